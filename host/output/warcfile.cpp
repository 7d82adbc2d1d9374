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

// Turns captured pages into WARC records on a caller's QIODevice. writeInfo and writePage only
// gather fields and block parts; writeRecord frames them, adds Content-Length and writes them
// plain or as gzip. Message heads pass through withoutSecrets before they are hashed, so the block
// digests match the bytes written. The device is held by reference and must outlive the WarcFile.
// The class does not enforce that writeInfo comes first, so the caller keeps that order. A failed
// write leaves its reason in failure, which a later success does not clear.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(warc)
};

// The headers a capture never holds: the person's session and credentials.
bool isSecret(const QByteArray &line)
{
    // A line without a colon is compared whole, so a bare "Cookie" is dropped too. Trimming and
    // lower case make "Set-Cookie : a=b" match as "set-cookie".
    const int colon = line.indexOf(':');
    const QByteArray name = (colon < 0 ? line : line.left(colon)).trimmed().toLower();
    return name == "cookie" || name == "set-cookie" || name == "authorization" || name == "proxy-authorization";
}

// A whole digest in RFC 4648's base 32, as WARC's digests are written: "sha1:" and 32
// characters (160 bits, no padding).
QByteArray base32Digest(const QCryptographicHash &hash)
{
    static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    QByteArray text = "sha1:";
    quint64 buffer = 0;
    int bits = 0;
    for (const char byte : hash.result()) {
        // The cast stops a signed char from setting the higher bits. Bits already used stay in
        // buffer, but the mask below hides them.
        buffer = (buffer << 8) | quint8(byte);
        bits += 8;
        // Bytes 0xFF 0x00 give 31 ('7') with 3 bits left over, then 28 ('4') and 0 ('A') with 1
        // left. SHA-1's 160 bits divide evenly by 5, so nothing remains after the loop; a 256-bit
        // hash would lose its last bit here.
        while (bits >= 5) {
            text += Alphabet[(buffer >> (bits - 5)) & 31];
            bits -= 5;
        }
    }
    return text;
}

// Hashing the parts in order gives the digest of their concatenation, without joining them in
// memory.
QByteArray digestOfParts(const QList<QByteArray> &parts)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QByteArray &part : parts)
        hash.addData(part);
    return base32Digest(hash);
}

// A header field's value: a line break or other control in a file's name would end the
// field there and make the rest a field of its own.
QByteArray fieldValue(const QString &text)
{
    QByteArray value = text.toUtf8();
    for (char &c : value) {
        if (quint8(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    return value;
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
        // The values follow the order of KeptPage's fields. A missing key gives an empty value; a
        // missing date is filled in by writePage.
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
    // Splitting at the line feed accepts both line endings, and each kept line gets CRLF again.
    // Empty lines are skipped so that the one added at the end is the only one; an empty head
    // becomes just that line.
    for (const QByteArray &line : head.split('\n')) {
        if (line.trimmed().isEmpty() || isSecret(line))
            continue;
        kept += line.trimmed() + "\r\n";
    }
    return kept + "\r\n";
}

QByteArray WarcFile::digestOf(const QByteArray &bytes)
{
    return digestOfParts({bytes});
}

bool WarcFile::writeRecord(const QList<QPair<QByteArray, QByteArray>> &fields, const QList<QByteArray> &block)
{
    // The length stands ahead of the block, so it is summed first. It leaves out the two line
    // breaks that close the record.
    qint64 length = 0;
    for (const QByteArray &part : block)
        length += part.size();
    QByteArray head = "WARC/1.1\r\n";
    for (const auto &[name, value] : fields)
        head += name + ": " + value + "\r\n";
    head += "Content-Length: " + QByteArray::number(length) + "\r\n\r\n";
    const QList<QByteArray> parts = QList<QByteArray>{head} + block + QList<QByteArray>{"\r\n\r\n"};
    // Written as they are, or compressed as they go into one gzip member: a page's body is
    // never copied.
    if (!gzipped) {
        for (const QByteArray &part : parts) {
            // A short write counts as failure, and what the device already took stays there.
            if (out.write(part) != part.size()) {
                failure = out.errorString();
                return false;
            }
        }
        return true;
    }
    z_stream stream{};
    // 15 is the largest window, and adding 16 asks zlib for a gzip header and trailer instead of
    // its own.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        failure = Text::tr("zlib could not compress a record");
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (int i = 0; i < parts.size() && ok; ++i) {
        const bool last = i == parts.size() - 1;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(parts.at(i).constData()));
        stream.avail_in = uInt(parts.at(i).size());
        int result = Z_OK;
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer);
            stream.avail_out = sizeof buffer;
            // Only the last part finishes the stream; before that, zlib may hold data back and
            // make no output.
            result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            const qint64 made = qint64(sizeof buffer - stream.avail_out);
            // Z_BUF_ERROR is not a failure here: it comes when a call finds nothing left to do,
            // for example after output that exactly filled the buffer.
            if (result == Z_STREAM_ERROR) {
                failure = Text::tr("zlib could not compress a record");
                ok = false;
            } else if (made > 0 && out.write(buffer, made) != made) {
                failure = out.errorString();
                ok = false;
            }
        } while (ok && (stream.avail_in > 0 || stream.avail_out == 0 || (last && result != Z_STREAM_END)));
    }
    // Errors in the loop clear ok instead of returning, so that zlib's state is freed on every
    // path.
    deflateEnd(&stream);
    return ok;
}

bool WarcFile::writeInfo(const QString &fileName, const QString &software)
{
    const QByteArray fields = "software: " + software.toUtf8() + "\r\nformat: WARC File Format 1.1\r\n";
    return writeRecord({{"WARC-Type", "warcinfo"},
                        {"WARC-Date", warcDate(QDateTime::currentDateTimeUtc())},
                        {"WARC-Filename", fieldValue(fileName)},
                        {"WARC-Record-ID", recordId()},
                        {"Content-Type", "application/warc-fields"}},
                       {fields});
}

bool WarcFile::writePage(const KeptPage &page)
{
    const QByteArray target = page.url.adjusted(QUrl::RemoveUserInfo).toEncoded();
    const QByteArray date = warcDate(page.date.isValid() ? page.date : QDateTime::currentDateTimeUtc());
    // Both ids exist before either record is written, since each record names the other. If the
    // request record fails, the response is not tried.
    const QByteArray request = recordId();
    const QByteArray response = recordId();
    // The same list is hashed and written. The block digest covers head and body, the payload
    // digest the body alone.
    const QList<QByteArray> responseBlock{withoutSecrets(page.response), page.body};
    const QList<QByteArray> requestBlock{withoutSecrets(page.request)};
    // The request first, as web archives write them; each names the other's record.
    return writeRecord({{"WARC-Type", "request"},
                        {"WARC-Record-ID", request},
                        {"WARC-Date", date},
                        {"WARC-Target-URI", target},
                        {"WARC-Concurrent-To", response},
                        {"WARC-Block-Digest", digestOfParts(requestBlock)},
                        {"Content-Type", "application/http;msgtype=request"}},
                       requestBlock)
           && writeRecord({{"WARC-Type", "response"},
                           {"WARC-Record-ID", response},
                           {"WARC-Date", date},
                           {"WARC-Target-URI", target},
                           {"WARC-Concurrent-To", request},
                           {"WARC-Block-Digest", digestOfParts(responseBlock)},
                           {"WARC-Payload-Digest", digestOf(page.body)},
                           {"Content-Type", "application/http;msgtype=response"}},
                          responseBlock);
}
