// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef FAULTROUTES_H
#define FAULTROUTES_H

class LocalHttpsServer;

// Routes that misbehave in the ways a real server or network can:
//   /page                a small page            /empty          200 with no body
//   /404, /500           errors with a body      /zero-byte      a body holding a zero byte
//   /redirect?n=N        N redirects, then /page /loop           redirects to itself
//   /downgrade           redirects to http       /never          accepts and never answers
//   /to-file             redirects to a file     /large          a page of 4 MB
//   /large-chunked       4 MB, chunked, with no Content-Length
//   /trickle             40 bytes, one every 30 ms  /trickle-endless  1 MB, a byte every 10 ms
//   /hold                announces 4000 bytes, sends half and waits for releaseHeld()
//   /utf8-declared       UTF-8 "Grüße ä" with charset=utf-8 in Content-Type
//   /utf8-undeclared     the same bytes, no charset anywhere
//   /utf8-meta           the same bytes after <meta charset="utf-8">, no header charset
//   /close-mid-body      announces a body, sends half of it and closes
//   /echo                the request's method, target, headers and body, as received
void addFaultRoutes(LocalHttpsServer &server);

#endif // FAULTROUTES_H
