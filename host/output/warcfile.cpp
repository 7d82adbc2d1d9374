// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "output/warcfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QIODevice>
#include <QUuid>
#include <QVariantMap>

#include <zlib.h>

namespace {

struct Text
{
    Q_DECLARE_TR_FUNCTIONS(warc)
};

// The headers a capture never holds: the person's session and credentials.
bool isSecret(const QByteArray &line)
{
    const int colon = line.indexOf(':');
    const QByteArray name = (colon < 0 ? line : line.left(colon)).trimmed().toLower();
    return name == "cookie" || name == "set-cookie" || name == "authorization" || name == "proxy-authorization";
}

// One gzip member of bytes.
QByteArray gzipped(const QByteArray &bytes, bool *ok)
{
    z_stream stream{};
    *ok = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    if (!*ok)
        return QByteArray();
    QByteArray out(int(deflateBound(&stream, uLong(bytes.size()))) + 32, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    *ok = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray recordId()
{
    return "<urn:uuid:" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '>';
}

QByteArray warcDate(const QDateTime &when)
{
    return when.toUTC().toString(Qt::ISODate).toLatin1();
}

} // namespace

QList<KeptPage> KeptPage::fromProperty(const QVariantList &pages)
{
    QList<KeptPage> kept;
    for (const QVariant &entry : pages) {
        const QVariantMap page = entry.toMap();
        KeptPage one{page.value(QStringLiteral("url")).toUrl(), page.value(QStringLiteral("date")).toDateTime(),
                     page.value(QStringLiteral("request")).toByteArray(),
                     page.value(QStringLiteral("response")).toByteArray(), page.value(QStringLiteral("body")).toByteArray()};
        if (one.url.isValid() && !one.response.isEmpty())
            kept << one;
    }
    return kept;
}

WarcFile::WarcFile(QIODevice &device, bool gzipped)
    : out(device)
    , gzipped(gzipped)
{
}

bool WarcFile::gzippedByName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".gz"), Qt::CaseInsensitive);
}

QByteArray WarcFile::withoutSecrets(const QByteArray &head)
{
    QByteArray kept;
    for (const QByteArray &line : head.split('\n')) {
        if (line.trimmed().isEmpty() || isSecret(line))
            continue;
        kept += line.trimmed() + "\r\n";
    }
    return kept + "\r\n";
}

QByteArray WarcFile::digestOf(const QByteArray &bytes)
{
    // RFC 4648's base 32, as WARC's digests are written.
    static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    QByteArray text = "sha1:";
    quint64 buffer = 0;
    int bits = 0;
    for (const char byte : hash) {
        buffer = (buffer << 8) | quint8(byte);
        bits += 8;
        while (bits >= 5) {
            text += Alphabet[(buffer >> (bits - 5)) & 31];
            bits -= 5;
        }
    }
    if (bits > 0)
        text += Alphabet[(buffer << (5 - bits)) & 31];
    return text; // 160 bits: 32 characters, no padding
}

bool WarcFile::writeRecord(const QList<QPair<QByteArray, QByteArray>> &fields, const QByteArray &block)
{
    QByteArray record = "WARC/1.1\r\n";
    for (const auto &[name, value] : fields)
        record += name + ": " + value + "\r\n";
    record += "Content-Length: " + QByteArray::number(block.size()) + "\r\n\r\n" + block + "\r\n\r\n";
    bool ok = true;
    const QByteArray bytes = gzipped ? ::gzipped(record, &ok) : record;
    if (ok && out.write(bytes) == bytes.size())
        return true;
    failure = ok ? out.errorString() : Text::tr("zlib could not compress a record");
    return false;
}

bool WarcFile::writeInfo(const QString &fileName, const QString &software)
{
    const QByteArray fields = "software: " + software.toUtf8() + "\r\nformat: WARC File Format 1.1\r\n"
                              "conformsTo: https://iipc.github.io/warc-specifications/specifications/warc-format/warc-1.1/\r\n";
    return writeRecord({{"WARC-Type", "warcinfo"},
                        {"WARC-Date", warcDate(QDateTime::currentDateTimeUtc())},
                        {"WARC-Filename", fileName.toUtf8()},
                        {"WARC-Record-ID", recordId()},
                        {"Content-Type", "application/warc-fields"}},
                       fields);
}

bool WarcFile::writePage(const KeptPage &page)
{
    const QByteArray target = page.url.adjusted(QUrl::RemoveUserInfo).toEncoded();
    const QByteArray date = warcDate(page.date.isValid() ? page.date : QDateTime::currentDateTimeUtc());
    const QByteArray request = recordId();
    const QByteArray response = recordId();
    const QByteArray responseBlock = withoutSecrets(page.response) + page.body;
    const QByteArray requestBlock = withoutSecrets(page.request);
    // The request first, as web archives write them; each names the other's record.
    return writeRecord({{"WARC-Type", "request"},
                        {"WARC-Record-ID", request},
                        {"WARC-Date", date},
                        {"WARC-Target-URI", target},
                        {"WARC-Concurrent-To", response},
                        {"WARC-Block-Digest", digestOf(requestBlock)},
                        {"Content-Type", "application/http;msgtype=request"}},
                       requestBlock)
           && writeRecord({{"WARC-Type", "response"},
                           {"WARC-Record-ID", response},
                           {"WARC-Date", date},
                           {"WARC-Target-URI", target},
                           {"WARC-Concurrent-To", request},
                           {"WARC-Block-Digest", digestOf(responseBlock)},
                           {"WARC-Payload-Digest", digestOf(page.body)},
                           {"Content-Type", "application/http;msgtype=response"}},
                          responseBlock);
}
