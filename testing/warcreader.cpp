// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "warcreader.h"

#include <zlib.h>

namespace {

// A capture this large is no capture of a search's pages.
constexpr qint64 MaxWarcBytes = qint64(1) << 30;

// Every gzip member of bytes, one after another, inflated; null when they are broken.
// windowBits 15 + 32 also takes a zlib stream, and a member that is plain deflate after
// "deflate" content coding is handled by inflating raw.
QByteArray inflated(const QByteArray &bytes, int windowBits, bool members)
{
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return QByteArray();
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    char buffer[65536];
    int result = Z_OK;
    while (true) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, int(sizeof buffer - stream.avail_out));
        if (out.size() > MaxWarcBytes) {
            result = Z_DATA_ERROR;
            break;
        }
        if (result == Z_STREAM_END && members && stream.avail_in > 0) {
            inflateReset(&stream);
            continue;
        }
        if (result != Z_OK)
            break;
        if (stream.avail_in == 0 && stream.avail_out != 0) {
            result = Z_BUF_ERROR; // the input ended inside a member
            break;
        }
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

// The head's lines up to the empty line at offset (CRLF or LF), as name and value.
bool readFields(const QByteArray &bytes, qsizetype *at, QByteArray *firstLine, HttpHeaders *fields)
{
    bool first = true;
    while (*at < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', *at);
        if (end < 0)
            return false;
        const QByteArray line = bytes.mid(*at, end - *at).trimmed();
        *at = end + 1;
        if (first) {
            *firstLine = line;
            first = false;
            continue;
        }
        if (line.isEmpty())
            return true;
        const int colon = line.indexOf(':');
        if (colon <= 0)
            return false;
        *fields << qMakePair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return false;
}

QByteArray valueOf(const HttpHeaders &fields, const QByteArray &name)
{
    for (const auto &[key, value] : fields) {
        if (qstricmp(key.constData(), name.constData()) == 0)
            return value;
    }
    return QByteArray();
}

// A chunked body's data; null when the chunks are broken.
QByteArray unchunked(const QByteArray &body)
{
    QByteArray data;
    qsizetype at = 0;
    while (at < body.size()) {
        const qsizetype end = body.indexOf('\n', at);
        if (end < 0)
            return QByteArray();
        bool ok = false;
        const qint64 size = body.mid(at, end - at).split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0 || end + 1 + size > body.size())
            return QByteArray();
        if (size == 0)
            return data.isNull() ? QByteArray("") : data;
        data += body.mid(end + 1, size);
        at = end + 1 + size;
        // Each chunk's data ends in CRLF.
        while (at < body.size() && (body.at(at) == '\r' || body.at(at) == '\n'))
            ++at;
    }
    return QByteArray();
}

} // namespace

QByteArray WarcRecord::field(const QByteArray &name) const
{
    return valueOf(fields, name);
}

QUrl WarcRecord::target() const
{
    QByteArray uri = field("WARC-Target-URI");
    if (uri.startsWith('<') && uri.endsWith('>'))
        uri = uri.mid(1, uri.size() - 2);
    return QUrl::fromEncoded(uri);
}

QByteArray HttpAnswer::header(const QByteArray &name) const
{
    return valueOf(headers, name);
}

bool readWarc(const QByteArray &file, QList<WarcRecord> *records, QString *error)
{
    // A gzip member begins with 1f 8b.
    const bool gzipped = file.size() >= 2 && quint8(file.at(0)) == 0x1f && quint8(file.at(1)) == 0x8b;
    const QByteArray bytes = gzipped ? inflated(file, 15 + 16, true) : file;
    if (bytes.isNull()) {
        *error = QStringLiteral("not a whole gzip file");
        return false;
    }
    qsizetype at = 0;
    while (at < bytes.size()) {
        // Records are separated by two CRLFs; more blank lines are taken as they come.
        if (bytes.at(at) == '\r' || bytes.at(at) == '\n') {
            ++at;
            continue;
        }
        WarcRecord record;
        if (!readFields(bytes, &at, &record.version, &record.fields) || !record.version.startsWith("WARC/")) {
            *error = QStringLiteral("no WARC record at byte %1").arg(at);
            return false;
        }
        bool ok = false;
        const qint64 length = record.field("Content-Length").toLongLong(&ok);
        if (!ok || length < 0 || at + length > bytes.size()) {
            *error = QStringLiteral("a record at byte %1 is cut short").arg(at);
            return false;
        }
        record.block = bytes.mid(at, length);
        at += length;
        *records << record;
    }
    return true;
}

bool readAnswer(const QByteArray &block, HttpAnswer *answer)
{
    qsizetype at = 0;
    QByteArray statusLine;
    if (!readFields(block, &at, &statusLine, &answer->headers) || !statusLine.startsWith("HTTP/"))
        return false;
    const QList<QByteArray> parts = statusLine.split(' ');
    bool ok = false;
    answer->status = parts.value(1).toInt(&ok);
    if (!ok)
        return false;
    answer->reason = parts.mid(2).join(' ');
    answer->body = block.mid(at);
    if (answer->header("Transfer-Encoding").toLower().contains("chunked")) {
        answer->body = unchunked(answer->body);
        if (answer->body.isNull())
            return false;
    }
    return true;
}

QByteArray decodedBody(const HttpAnswer &answer)
{
    const QByteArray coding = answer.header("Content-Encoding").trimmed().toLower();
    if (coding.isEmpty() || coding == "identity")
        return answer.body.isNull() ? QByteArray("") : answer.body;
    if (coding == "gzip" || coding == "x-gzip")
        return inflated(answer.body, 15 + 16, false);
    if (coding == "deflate") {
        const QByteArray wrapped = inflated(answer.body, 15, false);
        return wrapped.isNull() ? inflated(answer.body, -15, false) : wrapped;
    }
    return QByteArray();
}
