// SPDX-License-Identifier: MIT

#ifndef PAGEDECODING_H
#define PAGEDECODING_H

#include <QByteArray>
#include <QString>

// Decodes a downloaded page the way browsers choose its character set: a byte-order mark;
// else the charset parameter of the Content-Type header, when Qt knows it; else the
// page's own <meta charset> or http-equiv declaration near its start; else Latin-1, one
// character per byte. Every byte is kept (a zero byte becomes U+0000); malformed sequences
// become replacement characters. The result is never null.
QString decodePage(const QByteArray &body, const QByteArray &contentType);

// The charset parameter of a Content-Type header value ("text/html; charset=\"UTF-8\""),
// empty when there is none.
QByteArray charsetOfContentType(const QByteArray &contentType);

#endif // PAGEDECODING_H
