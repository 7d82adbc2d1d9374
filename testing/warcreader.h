// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef WARCREADER_H
#define WARCREADER_H

#include "httpsserver.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

// A record of a WARC file (1.0 or 1.1): its type, its target address and its block.
struct WarcRecord
{
    QByteArray version; // "WARC/1.1"
    HttpHeaders fields; // in the order written
    QByteArray block;

    QByteArray field(const QByteArray &name) const;
    QByteArray type() const { return field("WARC-Type"); }
    // WARC-Target-URI, without the <...> that WARC 1.0 writers (wget) put around it.
    QUrl target() const;
};

// An HTTP answer as a response record holds it: its body as it went over the wire, less a
// chunked transfer coding (wget keeps the chunks), in its content coding still.
struct HttpAnswer
{
    int status = 0;
    QByteArray reason;
    HttpHeaders headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
};

// Reads a WARC file, plain or gzipped (any number of gzip members, as .warc.gz files are
// made). False with error set when it is none, or is cut short.
bool readWarc(const QByteArray &file, QList<WarcRecord> *records, QString *error);

// The answer a response record's block holds; false when it holds none.
bool readAnswer(const QByteArray &block, HttpAnswer *answer);

// The body without its content coding (gzip, deflate or none); null when it cannot be undone.
QByteArray decodedBody(const HttpAnswer &answer);

#endif // WARCREADER_H
