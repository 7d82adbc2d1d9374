// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef BODYINFLATER_H
#define BODYINFLATER_H

#include <QByteArray>
#include <QString>

#include <memory>

// Undoes the Content-Encoding of a body while it arrives. The fetcher does this itself,
// instead of letting the network module do it, so that it sees the bytes as sent: the
// announced length counts them, and a compressed stream that stops before its end is a
// page that did not arrive whole, not a shorter page.
class BodyInflater
{
public:
    // contentEncoding as the header gives it: empty or "identity" (the bytes are the body),
    // "gzip", "x-gzip" or "deflate" (with or without the zlib wrapper, as servers send it).
    // More than maxBytes of body is not made, however small the compressed data.
    BodyInflater(const QByteArray &contentEncoding, qint64 maxBytes);
    ~BodyInflater();
    BodyInflater(const BodyInflater &) = delete;
    BodyInflater &operator=(const BodyInflater &) = delete;

    // The body's next bytes, as far as they can be had from this piece; empty after an
    // error. An unsupported encoding, or corrupt data, sets error().
    QByteArray feed(const QByteArray &piece);
    // After the last piece: true when the body is whole. A compressed stream that has not
    // reached its end sets error(); a compressed body of no bytes at all is an empty body.
    bool finish();
    // The body would be larger than maxBytes; error() says so too.
    bool tooLarge() const { return overLimit; }
    // Null while all is well; else what is wrong with the body, for a failure text.
    QString error() const { return errorText; }

private:
    struct Stream;
    bool begin(bool raw);
    QByteArray inflateSome(const QByteArray &input);

    enum class Kind { Identity, Gzip, Deflate, Unsupported };
    Kind kind;
    std::unique_ptr<Stream> stream;
    bool ended = false;   // the compressed stream has reached its end
    bool trailing = false; // what follows that end is not compressed data: it is dropped
    qint64 fed = 0;       // bytes of compressed data handed in
    QByteArray head;      // "deflate": its first bytes, until they tell whether a zlib header is there
    bool overLimit = false;
    qint64 maxBytes;
    qint64 made = 0;
    QString errorText;
};

#endif // BODYINFLATER_H
