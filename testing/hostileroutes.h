// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef HOSTILEROUTES_H
#define HOSTILEROUTES_H

#include "httpsserver.h"

#include <QByteArray>

// The body compressed with gzip, as a server sends it with Content-Encoding: gzip.
QByteArray gzipped(const QByteArray &data);

// Routes of a server that means harm, small on the wire and large once read:
//   /hostile/tiny-ads?n=N        a gzip page of N ads of a few dozen bytes each
//   /hostile/long-title?mb=M&p=K a gzip page of one ad whose title takes M MB, linking to
//                                page K + 1 (the same again)
//   /hostile/long-reason?mb=M&status=S  status S (default 500) with a reason phrase of M MB
//   /hostile/reason-9b           500 with the byte 0x9b in its reason phrase
//   /hostile/status?code=S       status S with a page of 25 ads (S may be any text)
//   /hostile/gzip-chunked        a page of 25 ads in Transfer-Encoding: gzip, chunked
//   /hostile/lone-surrogate      a UTF-16 page of one ad whose title holds a lone surrogate
//   /hostile/maintenance         200, a page without ads ("Wartungsarbeiten")
void addHostileRoutes(LocalHttpsServer &server);
// The answer of one of those routes ("/hostile/tiny-ads?n=2000"), wherever it is routed.
HttpHandler hostileHandler(const QByteArray &pathAndQuery);

#endif // HOSTILEROUTES_H
