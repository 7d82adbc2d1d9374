// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// The body's compression undone piece by piece, as the network hands the body over, must
// give what one pass over the whole body gives, and say the same of whether it is whole.
// And a body compressed here comes back exactly when whole, and is never whole when cut.
// The input's first byte chooses the cuts, its second the encoding, the rest is the body.

#include "bodyinflater.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>

namespace {

constexpr qint64 Limit = 8 * 1024 * 1024;

struct Inflated
{
    QByteArray body;
    bool whole = false;
    bool failed = false;
};

quint32 step(quint32 random)
{
    random ^= random << 13;
    random ^= random >> 17;
    random ^= random << 5;
    return random;
}

// pieces 0: all at once.
Inflated inflateIn(const QByteArray &encoding, const QByteArray &data, quint32 random, bool pieces)
{
    BodyInflater inflater(encoding, Limit);
    Inflated result;
    for (int at = 0; at < data.size();) {
        random = step(random);
        const int length = pieces ? qMin(int(random >> 27) + 1, data.size() - at) : data.size();
        result.body += inflater.feed(data.mid(at, length));
        at += length;
    }
    result.whole = inflater.finish();
    result.failed = !inflater.error().isNull();
    if (result.whole == result.failed)
        __builtin_trap();
    return result;
}

QByteArray compressed(const QByteArray &data, int windowBits)
{
    z_stream z {};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        __builtin_trap();
    QByteArray out(int(deflateBound(&z, uLong(data.size()))) + 64, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        __builtin_trap();
    out.truncate(int(z.total_out));
    deflateEnd(&z);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const quint32 random = data[0] * 2654435761u + 1;
    static const QByteArray Encodings[] = {"gzip", "deflate", "x-gzip", "identity", "br"};
    const QByteArray &encoding = Encodings[data[1] % 5];
    const QByteArray body = QByteArray(reinterpret_cast<const char *>(data + 2), int(size - 2));

    // Whatever the bytes, pieces and one pass agree.
    const Inflated whole = inflateIn(encoding, body, random, false);
    const Inflated pieces = inflateIn(encoding, body, random, true);
    if (whole.whole != pieces.whole || (whole.whole && whole.body != pieces.body))
        __builtin_trap();
    if (whole.body.size() > Limit || pieces.body.size() > Limit)
        __builtin_trap();

    // A real compressed body comes back exactly, and cut anywhere it is not whole.
    if (encoding == "gzip" || encoding == "deflate") {
        const int windowBits = encoding == "gzip" ? 15 + 16 : ((data[0] & 1) ? 15 : -15);
        const QByteArray sent = compressed(body, windowBits);
        const Inflated back = inflateIn(encoding, sent, random, true);
        if (!back.whole || back.body != body)
            __builtin_trap();
        const int cut = int(random % quint32(sent.size()));
        if (cut > 0 && inflateIn(encoding, sent.left(cut), random, true).whole)
            __builtin_trap();
    }
    return 0;
}
