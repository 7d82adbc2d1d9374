// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef PAGEDECODING_H
#define PAGEDECODING_H

#include <QByteArray>
#include <QString>

class QTextCodec;

// How much of a page's start is read for its own charset declaration: a decoder that gets
// the body in pieces holds this much before it chooses the codec.
constexpr int CharsetDeclarationBytes = 1024;

// Decodes a downloaded page the way browsers choose its character set: a byte-order mark;
// else the charset parameter of the Content-Type header; else the page's own <meta>
// declaration near its start; else Latin-1, one character per byte. A declared name
// counts only when Qt lists a codec by that name. Every byte is kept (a zero byte becomes
// U+0000); malformed sequences and unpaired surrogates become replacement characters. The
// result is never null.
QString decodePage(const QByteArray &body, const QByteArray &contentType);

// The text with each surrogate that is not half of a pair replaced by U+FFFD, as a broken
// UTF-8 sequence is: a codec such as UTF-16 hands them on, and no UTF-8 or JSON can carry one.
QString withoutLoneSurrogates(const QString &text);

// The codec decodePage uses for this body and header; null for Latin-1.
QTextCodec *codecForPage(const QByteArray &body, const QByteArray &contentType);

// The charset parameter of a Content-Type header value ("text/html; charset=\"UTF-8\""),
// empty when there is none.
QByteArray charsetOfContentType(const QByteArray &contentType);

// The charset name a page declares in its first 1024 bytes, read as QTextCodec::codecForHtml
// reads it: the text after the first "charset=" that follows the first "meta ", up to the
// next quote or '>' (its first character is never taken as the end), in lower case.
// Null when there is none.
QByteArray charsetOfMarkup(const QByteArray &body);

// The codec Qt lists under this name (compared as Qt compares codec names: letters and
// digits only, in any case); null when Qt lists none. Asking Qt for a name it does not
// list can make it write to the application's log.
QTextCodec *listedCodec(const QByteArray &name);

// Whether listedCodec has built the list of the names Qt lists (for tests: a page that
// declares UTF-8 or Latin-1 must not need it).
bool codecListIsBuilt();

#endif // PAGEDECODING_H
