// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef PAGEDECODER_H
#define PAGEDECODER_H

#include <QByteArray>
#include <QString>

#include <functional>

class QTextCodec;

// Decodes a page while its body arrives, piece by piece, to exactly the text that
// decodePage() gives for the whole body: the same codec, chosen from the byte-order mark,
// the header's charset and the page's own declaration in its first 1024 bytes (which are
// kept until they are all there), and the same characters, however the body is cut.
// Latin-1 and UTF-8 pages are decoded as they come, so their bytes are never held whole;
// other codecs keep the bytes and decode them at the end. The text is kept for finish(),
// or handed on piece by piece as it is decoded.
class PageDecoder
{
public:
    // Takes a piece of the text as soon as it is decoded.
    using TextSink = std::function<void(const QString &piece)>;

    // expectedBytes: the announced length, when there is one, to size the text once.
    explicit PageDecoder(const QByteArray &contentType, qint64 expectedBytes = -1);
    // Hands the text to sink in pieces instead of keeping it: their concatenation is the
    // text that finish() would return, which then returns an empty text.
    PageDecoder(const QByteArray &contentType, TextSink sink);

    void feed(const char *data, int size);
    void feed(const QByteArray &bytes) { feed(bytes.constData(), bytes.size()); }
    // The page's text, never null. The decoder is spent afterwards.
    QString finish();

private:
    enum class Mode { Undecided, Latin1, Utf8, Whole };

    void choose();
    void decode(const char *data, int size);
    void feedUtf8(const char *data, int size);
    void handOn(const QString &piece);

    QByteArray contentType;
    qint64 expectedBytes;
    Mode mode = Mode::Undecided;
    QTextCodec *codec = nullptr;
    QByteArray pending; // the head until the codec is chosen; the whole body for other codecs
    bool started = false;
    QString text;
    TextSink sink;
};

#endif // PAGEDECODER_H
