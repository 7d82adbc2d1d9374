// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "bodyinflater.h"

#include "agenttext.h"

#include <zlib.h>

#include <climits>

namespace {

// Input is handed to zlib this much at a time (its counts are unsigned int); output grows
// by this much while zlib fills it.
constexpr int OutputStep = 64 * 1024;

// With 32 added, zlib reads a gzip or a zlib header, whichever it finds.
constexpr int GzipOrZlibWindow = 15 + 32;
constexpr int RawDeflateWindow = -15;
constexpr Bytef GzipFirstByte = 0x1f;

} // namespace

struct BodyInflater::Stream
{
    z_stream z {};
};

BodyInflater::BodyInflater(const QByteArray &contentEncoding, qint64 maxBytes)
    : maxBytes(maxBytes)
{
    const QByteArray name = contentEncoding.trimmed().toLower();
    if (name.isEmpty() || name == "identity")
        kind = Kind::Identity;
    else if (name == "gzip" || name == "x-gzip")
        kind = Kind::Gzip;
    else if (name == "deflate")
        kind = Kind::Deflate;
    else
        kind = Kind::Unsupported;
    if (kind == Kind::Unsupported) {
        errorText = AgentText::translate("BodyInflater", "the server compressed the page as \"%1\", which was not asked for")
                        .arg(QString::fromLatin1(contentEncoding.trimmed()));
    } else if (kind == Kind::Gzip) {
        begin(false);
    }
}

BodyInflater::~BodyInflater()
{
    if (stream)
        inflateEnd(&stream->z);
}

bool BodyInflater::begin(bool raw)
{
    if (stream)
        inflateEnd(&stream->z);
    stream = std::make_unique<Stream>();
    if (inflateInit2(&stream->z, raw ? RawDeflateWindow : GzipOrZlibWindow) != Z_OK) {
        stream.reset();
        errorText = AgentText::translate("BodyInflater", "cannot start decompressing the page");
        return false;
    }
    return true;
}

QByteArray BodyInflater::feed(const QByteArray &piece)
{
    if (!errorText.isNull())
        return QByteArray();
    if (kind == Kind::Identity)
        return piece;
    fed += piece.size();
    if (trailing)
        return QByteArray();
    if (!stream) {
        // "deflate" means a zlib stream, but some servers send the bare deflate data. A
        // zlib header is two bytes: compression method 8, and a check that makes them a
        // multiple of 31.
        head += piece;
        if (head.size() < 2)
            return QByteArray();
        const uint first = uchar(head.at(0));
        const bool zlibHeader = (first & 0x0f) == 8 && ((first << 8) | uchar(head.at(1))) % 31 == 0;
        if (!begin(!zlibHeader))
            return QByteArray();
        const QByteArray all = head;
        head.clear();
        return inflateSome(all);
    }
    return inflateSome(piece);
}

QByteArray BodyInflater::inflateSome(const QByteArray &input)
{
    QByteArray out;
    const auto *next = reinterpret_cast<const Bytef *>(input.constData());
    qint64 left = input.size();
    while (left > 0) {
        if (ended) {
            // A gzip body may hold several members one after the other. Anything else
            // after the end of the stream is not the page's (some servers pad the body),
            // and is dropped as browsers drop it.
            if (kind != Kind::Gzip || *next != GzipFirstByte) {
                trailing = true;
                break;
            }
            if (inflateReset(&stream->z) != Z_OK) {
                errorText = AgentText::translate("BodyInflater", "cannot go on decompressing the page");
                return QByteArray();
            }
            ended = false;
        }
        z_stream &z = stream->z;
        const uInt given = uInt(qMin<qint64>(left, UINT_MAX));
        z.next_in = const_cast<Bytef *>(next);
        z.avail_in = given;
        int status = Z_OK;
        do {
            const int had = out.size();
            out.resize(had + OutputStep);
            z.next_out = reinterpret_cast<Bytef *>(out.data() + had);
            z.avail_out = OutputStep;
            status = inflate(&z, Z_NO_FLUSH);
            out.resize(had + OutputStep - int(z.avail_out));
            if (made + out.size() > maxBytes) {
                overLimit = true;
                errorText = AgentText::translate("BodyInflater", "the page decompresses to more than %1 bytes").arg(maxBytes);
                return QByteArray();
            }
        } while (status == Z_OK && z.avail_out == 0);
        const uInt used = given - z.avail_in;
        next += used;
        left -= used;
        if (status == Z_STREAM_END) {
            ended = true;
        } else if (status != Z_OK && status != Z_BUF_ERROR) {
            errorText = AgentText::translate("BodyInflater", "the compressed page is corrupt (%1)")
                            .arg(QString::fromLatin1(z.msg ? z.msg : "zlib error"));
            return QByteArray();
        } else if (used == 0) {
            // zlib took nothing and made nothing: it cannot go on with this input.
            errorText = AgentText::translate("BodyInflater", "the compressed page is corrupt");
            return QByteArray();
        }
    }
    made += out.size();
    return out;
}

bool BodyInflater::finish()
{
    if (!errorText.isNull())
        return false;
    if (kind == Kind::Identity || ended || fed == 0)
        return true;
    errorText = AgentText::translate("BodyInflater", "the compressed page ends before its compressed stream does");
    return false;
}
