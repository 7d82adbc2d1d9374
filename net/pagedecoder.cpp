// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "pagedecoder.h"

#include "pagedecoding.h"

#include <QTextCodec>

#include <limits>

namespace {

constexpr int Utf8Mib = 106;
constexpr int Latin1Mib = 4;

} // namespace

PageDecoder::PageDecoder(const QByteArray &contentType, qint64 expectedBytes)
    : contentType(contentType)
    , expectedBytes(expectedBytes)
{
}

PageDecoder::PageDecoder(const QByteArray &contentType, TextSink sink)
    : contentType(contentType)
    , expectedBytes(-1)
    , sink(std::move(sink))
{
}

void PageDecoder::handOn(const QString &piece)
{
    if (sink)
        sink(piece);
    else
        text += piece;
}

void PageDecoder::choose()
{
    codec = codecForPage(pending, contentType);
    if (!codec || codec->mibEnum() == Latin1Mib)
        mode = Mode::Latin1;
    else if (codec->mibEnum() == Utf8Mib)
        mode = Mode::Utf8;
    else
        mode = Mode::Whole;
    // Each byte gives at most one UTF-16 unit in Latin-1 and UTF-8.
    if (mode != Mode::Whole && expectedBytes > 0)
        text.reserve(int(qMin<qint64>(expectedBytes, std::numeric_limits<int>::max() / 2)));
}

void PageDecoder::decode(const char *data, int size)
{
    if (size <= 0)
        return;
    if (mode == Mode::Latin1) {
        if (sink)
            sink(QString::fromLatin1(data, size));
        else
            text.append(QLatin1String(data, size));
    } else if (!started) {
        // Only the body's first bytes may be a byte-order mark, which is dropped.
        handOn(codec->toUnicode(data, size));
    } else {
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        handOn(codec->toUnicode(data, size, &state));
    }
    started = true;
}

// UTF-8 pieces end just after an ASCII byte. No sequence, whole or broken, goes on past
// one, so there a decode of the whole body starts afresh, and a piece holds no cut
// sequence for a decoder to carry over (which Qt's decoders do differently for broken
// ones). The bytes after a piece's last ASCII byte wait for the next piece.
void PageDecoder::feedUtf8(const char *data, int size)
{
    const auto isAscii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    int last = size - 1;
    while (last >= 0 && !isAscii(data[last]))
        --last;
    if (last < 0) {
        pending.append(data, size);
        return;
    }
    int from = 0;
    if (!pending.isEmpty()) {
        int first = 0;
        while (!isAscii(data[first]))
            ++first;
        pending.append(data, first + 1);
        decode(pending.constData(), pending.size());
        pending.clear();
        from = first + 1;
    }
    decode(data + from, last + 1 - from);
    pending.append(data + last + 1, size - last - 1);
}

void PageDecoder::feed(const char *data, int size)
{
    if (size <= 0)
        return;
    switch (mode) {
    case Mode::Undecided: {
        pending.append(data, size);
        if (pending.size() < CharsetDeclarationBytes)
            return;
        choose();
        if (mode == Mode::Whole)
            return;
        QByteArray head;
        head.swap(pending);
        feed(head.constData(), head.size());
        return;
    }
    case Mode::Whole:
        pending.append(data, size);
        return;
    case Mode::Latin1:
        decode(data, size);
        return;
    case Mode::Utf8:
        feedUtf8(data, size);
        return;
    }
}

QString PageDecoder::finish()
{
    if (mode == Mode::Undecided) {
        // The whole body is the head: decoded in one go.
        const QString whole = decodePage(pending, contentType);
        pending = QByteArray();
        if (!sink)
            return whole;
        sink(whole);
        return QString(QLatin1String(""));
    }
    if (mode == Mode::Whole) {
        handOn(withoutLoneSurrogates(codec->toUnicode(pending)));
    } else if (mode == Mode::Latin1 || !started) {
        decode(pending.constData(), pending.size());
    } else if (!pending.isEmpty()) {
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        handOn(codec->toUnicode(pending.constData(), pending.size(), &state));
        // A sequence cut off by the end of the body, which the decoder keeps back: a
        // decode of the whole body turns it into replacement characters, and so does a
        // decode of those bytes on their own.
        if (state.remainingChars > 0)
            handOn(codec->toUnicode(pending.right(state.remainingChars)));
    }
    pending = QByteArray();
    QString result;
    result.swap(text);
    // Not a QStringLiteral: its data would live in this library, which may be unloaded.
    return result.isNull() ? QString(QLatin1String("")) : result;
}
