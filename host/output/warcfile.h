// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef WARCFILE_H
#define WARCFILE_H

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantList>

class QIODevice;

// A page as the agent read it (its "keptPages" property): the request it sent and the
// answer as the site sent it, its body still in its content coding.
struct KeptPage
{
    QUrl url;            // where the page came from, after any redirects
    QDateTime date;      // when its answer came (UTC)
    QByteArray request;  // the request's line and headers, ending in an empty line
    QByteArray response; // the status line and headers, ending in an empty line
    QByteArray body;

    // The pages of the agent's property; those without an address are left out.
    static QList<KeptPage> fromProperty(const QVariantList &pages);
};

// Writes pages as a WARC 1.1 file, the standard file of saved web pages (ISO 28500), which
// web archives, wget and warcio read: a warcinfo record, then a request and a response
// record a page, each with its target address, date and digests. Gzipped, each record is
// a gzip member of its own, as .warc.gz files are. The address's user and password, and
// every Cookie, Set-Cookie, Authorization and Proxy-Authorization header, are never written.
class WarcFile
{
public:
    WarcFile(QIODevice &device, bool gzipped);

    // False, with error() set, when the device would not take it.
    bool writeInfo(const QString &fileName, const QString &software);
    bool writePage(const KeptPage &page);
    QString error() const { return failure; }

    // A message's head without the headers that carry secrets.
    static QByteArray withoutSecrets(const QByteArray &head);
    // The WARC digest of bytes: "sha1:" and the SHA-1 in base 32.
    static QByteArray digestOf(const QByteArray &bytes);
    // Whether a file of this name is written gzipped: one that ends in ".gz".
    static bool gzippedByName(const QString &fileName);

private:
    // A record whose block is the parts one after another.
    bool writeRecord(const QList<QPair<QByteArray, QByteArray>> &fields, const QList<QByteArray> &block);

    QIODevice &out;
    const bool gzipped;
    QString failure;
};

#endif // WARCFILE_H
