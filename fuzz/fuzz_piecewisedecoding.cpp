// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// A body fed to the decoder in pieces, as the network hands it over, must decode to exactly
// the text of one decode of the whole body, whether it keeps the text or hands it on piece
// by piece. The input's first byte chooses where the body is cut, its first line after that is the Content-Type header, the rest the body.

#include "pagedecoder.h"
#include "pagedecoding.h"

#include <cstddef>
#include <cstdint>

namespace {

void ignoreMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Qt's codec lookups for names nobody lists may log; that is not what is tested here.
    qInstallMessageHandler(ignoreMessage);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    quint32 random = data[0] * 2654435761u + 1;
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const int lineEnd = input.indexOf('\n');
    const QByteArray contentType = lineEnd < 0 ? QByteArray() : input.left(lineEnd);
    const QByteArray body = lineEnd < 0 ? input : input.mid(lineEnd + 1);

    QString handedOn;
    const bool sinks = random & 2;
    PageDecoder decoder = sinks ? PageDecoder(contentType, [&handedOn](const QString &piece) { handedOn += piece; })
                                : PageDecoder(contentType, (random & 1) ? body.size() : -1);
    for (int at = 0; at < body.size();) {
        random ^= random << 13;
        random ^= random >> 17;
        random ^= random << 5;
        // Mostly pieces of a few bytes, to cut sequences and the head at every place.
        const int piece = (random & 3) ? int(random >> 28) + 1 : int(random >> 20) + 1;
        const int length = qMin(piece, body.size() - at);
        decoder.feed(body.constData() + at, length);
        at += length;
    }
    const QString kept = decoder.finish();
    const QString pieces = sinks ? handedOn : kept;
    const QString whole = decodePage(body, contentType);
    if (pieces != whole || kept.isNull() || (sinks && !kept.isEmpty()))
        __builtin_trap();
    return 0;
}
