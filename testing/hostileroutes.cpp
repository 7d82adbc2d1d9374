// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "hostileroutes.h"

#include "httpsserver.h"
#include "marketpages.h"

#include <QUrlQuery>

#include <zlib.h>

namespace {

// Falls back to otherwise when the parameter is missing, empty or not a whole number: "mb=abc"
// gives the default, while "n=0" does give 0.
int number(const QUrlQuery &query, const char *name, int otherwise)
{
    bool ok = false;
    const int value = query.queryItemValue(QString::fromLatin1(name)).toInt(&ok);
    return ok ? value : otherwise;
}

using HostileAnswer = std::function<HttpResponse(const QUrlQuery &query)>;

// The Content-Length written later counts the compressed bytes, while the charset describes the
// text after unpacking.
HttpResponse gzipPage(const QByteArray &page)
{
    HttpResponse response = HttpResponse::page(gzipped(page), "text/html; charset=utf-8");
    response.headers << qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip"));
    return response;
}

// Puts a whole answer together by hand, for status lines that the server would not write itself.
// The headers must be empty or end in CRLF, because Content-Length follows them directly.
QByteArray rawAnswer(const QByteArray &statusLine, const QByteArray &headers, const QByteArray &body)
{
    return statusLine + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size())
           + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

// Compresses in a single deflate() call, which works because the output buffer is made large
// enough for the worst case beforehand.
QByteArray gzipped(const QByteArray &data)
{
    // Zeroed, so that zlib finds null allocator functions and uses its own.
    z_stream z{};
    // 15 is the largest window (32 KB); adding 16 asks for a gzip header and trailer instead of
    // the zlib ones.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() gives the upper limit for this input. The array can stay uninitialized
    // because it is cut to total_out, the bytes really written.
    QByteArray out(int(deflateBound(&z, uLong(data.size()))) + 32, Qt::Uninitialized);
    // The cast only satisfies the type of next_in; deflate() reads the input and does not change
    // it.
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.truncate(int(z.total_out));
    deflateEnd(&z);
    return out;
}

namespace {

// One table for both ways of routing, built on first use and kept until the program ends, so the
// reference stays valid. The entries get only the parsed query, not the request, which lets an
// answer be served under a path other than its own.
const QList<QPair<QByteArray, HostileAnswer>> &hostileAnswers()
{
    static const QList<QPair<QByteArray, HostileAnswer>> answers{
        {"/hostile/tiny-ads", [](const QUrlQuery &query) {
        // An ad takes a little over 100 bytes, so the default million makes more than 100 MB of
        // page before compression.
        const int count = number(query, "n", 1000000);
        QByteArray page = "<html><body>";
        page.reserve(count * 96);
        for (int i = 0; i < count; ++i) {
            page += "<div class=\"srl-item-cont\"><meta itemprop=\"url\" content=\"/a-" + QByteArray::number(i)
                    + ".html\"><meta itemprop=\"price\" content=\"1\"></div>";
        }
        return gzipPage(page + "</body></html>");
        }},
        {"/hostile/long-title", [](const QUrlQuery &query) {
        const int megabytes = number(query, "mb", 200);
        const int pageNo = number(query, "p", 1);
        // The link carries mb along and counts p up, so page 1 leads to page 2 and so on without
        // end, each as large as the last.
        const QByteArray next = "/hostile/long-title?mb=" + QByteArray::number(megabytes) + "&p="
                                + QByteArray::number(pageNo + 1);
        // One letter repeated is deflate's best case, about a thousand to one: the default 200 MB
        // shrink to roughly 200 KB.
        return gzipPage("<html><body><div class=\"srl-item-cont\"><meta itemprop=\"name\" content=\""
                        + QByteArray(megabytes * 1024 * 1024, 'T')
                        + "\"><meta itemprop=\"url\" content=\"/a-1.html\"><meta itemprop=\"price\" content=\"1\">"
                          "</div><a href=\""
                        + next + "\"><i class=\"icon-angle-right\"></i></a></body></html>");
        }},
        {"/hostile/long-reason", [](const QUrlQuery &query) {
        const int megabytes = number(query, "mb", 16);
        const QByteArray status = QByteArray::number(number(query, "status", 500));
        // Raw, since the server picks the reason phrase of an ordinary answer from the status.
        // Nothing is compressed here, so all the megabytes cross the wire.
        return HttpResponse::rawBytes(
            rawAnswer("HTTP/1.1 " + status + ' ' + QByteArray(megabytes * 1024 * 1024, 'R'), "", "<html></html>"));
        }},
        {"/hostile/reason-9b", [](const QUrlQuery &) {
        // 0x9b is a control character (CSI) in Latin-1 and, standing alone, not valid UTF-8. The
        // space after it also ends the hex escape.
        return HttpResponse::rawBytes(rawAnswer("HTTP/1.1 500 Kaputt \x9b Ende", "", "<html></html>"));
        }},
        {"/hostile/status", [](const QUrlQuery &query) {
        // Kept as text and not parsed, so that "code=abc" gives the status line "HTTP/1.1 abc
        // Whatever".
        const QByteArray code = query.queryItemValue(QStringLiteral("code")).toLatin1();
        const QByteArray page = resultsPage(generateAds(5, 25), 1, 1, QString());
        return HttpResponse::rawBytes(rawAnswer("HTTP/1.1 " + code + " Whatever", "Content-Type: text/html\r\n", page));
        }},
        {"/hostile/gzip-chunked", [](const QUrlQuery &) {
        const QByteArray zipped = gzipped(resultsPage(generateAds(5, 25), 1, 1, QString()));
        // The chunk framing is written by hand: the size in hex (2600 bytes would be "a28"), the
        // data, then the empty chunk that ends the body. Here gzip is a transfer coding, so there
        // is no Content-Encoding header.
        return HttpResponse::rawBytes("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: gzip, chunked\r\n"
                                      "Connection: close\r\n\r\n"
                                      + QByteArray::number(zipped.size(), 16) + "\r\n" + zipped + "\r\n0\r\n\r\n");
        }},
        {"/hostile/lone-surrogate", [](const QUrlQuery &) {
        QList<MarketAd> ads = generateAds(6, 2);
        // A plain marker stands in for the surrogate at first, because the page is made as UTF-8,
        // which cannot carry a lone surrogate. It is swapped in once the page is UTF-16.
        ads.first().title = QStringLiteral("Sofa LONE gut");
        QString page = QString::fromUtf8(resultsPage(ads, 1, 1, QString()));
        page.replace(QStringLiteral("LONE"), QString(QChar(0xd800)));
        // Two bytes for each code unit, in the machine's own byte order; on a little-endian
        // machine that agrees with the byte order mark and charset below.
        QByteArray utf16(reinterpret_cast<const char *>(page.utf16()), int(page.size() * 2));
        return HttpResponse::page("\xff\xfe" + utf16, "text/html; charset=utf-16le");
        }},
        {"/hostile/maintenance", [](const QUrlQuery &) {
        return HttpResponse::page("<html><body><h1>Wartungsarbeiten</h1><p>Bald wieder da.</p></body></html>");
        }},
    };
    return answers;
}

} // namespace

// The query is parsed once, here, and bound to the handler, which ignores the query of the request
// it later answers. A path that is not in the table gives an empty handler.
HttpHandler hostileHandler(const QByteArray &pathAndQuery)
{
    const QUrl url = QUrl::fromEncoded(pathAndQuery);
    const QUrlQuery query(url.query());
    for (const auto &answer : hostileAnswers()) {
        if (answer.first == url.path().toLatin1())
            return [query, answer](const HttpRequest &) { return answer.second(query); };
    }
    return {};
}

// Unlike hostileHandler(), these routes read the query afresh from each request, so one route
// serves all values of its parameters.
void addHostileRoutes(LocalHttpsServer &server)
{
    for (const auto &answer : hostileAnswers()) {
        server.route(answer.first, [answer](const HttpRequest &request) {
            return answer.second(QUrlQuery(QUrl::fromEncoded(request.target).query()));
        });
    }
}
