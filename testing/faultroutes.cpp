// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "faultroutes.h"

#include "httpsserver.h"

#include <QUrlQuery>

namespace {

// "Grüße ä" in UTF-8.
const QByteArray Utf8Text = "Gr\xc3\xbc\xc3\x9f" "e \xc3\xa4";
// Forty bytes, sent one at a time.
const QByteArray TrickledText = "one byte at a time, forty in all, slowly";

// Starts from page(), so the answer keeps a Content-Type header. The reason phrase is not set
// here: the connection derives it from the number when it writes the head.
HttpResponse withStatus(int status, const QByteArray &body)
{
    HttpResponse response = HttpResponse::page(body);
    response.status = status;
    return response;
}

} // namespace

// The handlers only describe an answer. Its delivery, pieceInterval, pieceBytes and chunked fields
// take effect later, when the connection writes it. A handler runs anew for each request and keeps
// nothing between requests, so even /redirect carries its countdown in the URL.
void addFaultRoutes(LocalHttpsServer &server)
{
    server.route("/page", [](const HttpRequest &) {
        return HttpResponse::page("<html><body>page</body></html>");
    });
    server.route("/empty", [](const HttpRequest &) { return HttpResponse::page(QByteArray()); });
    server.route("/404", [](const HttpRequest &) { return withStatus(404, "<html>gone</html>"); });
    server.route("/500", [](const HttpRequest &) { return withStatus(500, "<html>broken</html>"); });
    // The explicit length 3 keeps the zero byte and what follows it; built from the literal alone,
    // the array would end after "a".
    server.route("/zero-byte", [](const HttpRequest &) {
        return HttpResponse::page(QByteArray("a\0b", 3), "application/octet-stream");
    });
    server.route("/redirect", [](const HttpRequest &request) {
        const QUrlQuery query(QUrl::fromEncoded(request.target).query());
        // A missing or non-numeric n reads as 0 and so leads straight to /page.
        const int left = query.queryItemValue(QStringLiteral("n")).toInt();
        // With n=3 the client is sent to n=2, then n=1, then /page: three redirects in all.
        if (left <= 1)
            return HttpResponse::redirect("/page");
        return HttpResponse::redirect("/redirect?n=" + QByteArray::number(left - 1));
    });
    server.route("/redirect-with-body", [](const HttpRequest &) {
        HttpResponse response = HttpResponse::redirect("/page");
        // redirect() leaves the body empty, so it is filled in here. Content-Length then counts
        // it, and the client has to get past these bytes before it follows Location.
        response.body = "<html><body>moved to /page</body></html>";
        return response;
    });
    server.route("/to-file", [](const HttpRequest &) { return HttpResponse::redirect("file:///etc/passwd"); });
    server.route("/large", [](const HttpRequest &) { return HttpResponse::page(QByteArray(4 * 1024 * 1024, 'x')); });
    server.route("/large-chunked", [](const HttpRequest &) {
        HttpResponse response = HttpResponse::page(QByteArray(4 * 1024 * 1024, 'x'));
        // Unless the server paces its answers, the 4 MB go out as 64 chunks of 64 KB each.
        response.chunked = true;
        return response;
    });
    server.route("/trickle", [](const HttpRequest &) {
        HttpResponse response = HttpResponse::page(TrickledText);
        response.pieceInterval = std::chrono::milliseconds(30);
        return response;
    });
    server.route("/trickle-endless", [](const HttpRequest &) {
        HttpResponse response = HttpResponse::page(QByteArray(1024 * 1024, 'x'));
        // At one byte each 10 ms, the 1048576 bytes would take almost three hours.
        response.pieceInterval = std::chrono::milliseconds(10);
        return response;
    });
    // A header block that goes on and on: the status and headers never come whole.
    server.route("/endless-headers", [](const HttpRequest &) {
        QByteArray head = "HTTP/1.1 200 OK\r\n";
        // A filler line is 112 bytes long, so this makes some 37000 of them. The blank line that
        // would end the headers is never added.
        while (head.size() < 4 * 1024 * 1024)
            head += "X-Filler: " + QByteArray(100, 'x') + "\r\n";
        // Raw, because the head of an ordinary answer is written in one go and is not slowed by
        // pieceInterval.
        HttpResponse response = HttpResponse::rawBytes(head);
        response.pieceInterval = std::chrono::milliseconds(10);
        // 4096 bytes each 10 ms: the whole block takes about ten seconds.
        response.pieceBytes = 4096;
        return response;
    });
    server.route("/silent-body", [](const HttpRequest &) {
        HttpResponse response = HttpResponse::page(QByteArray(100, 'x'));
        // The status and headers go out at once, but the first body byte is due only when the
        // timer first fires, after a minute.
        response.pieceInterval = std::chrono::milliseconds(60000);
        return response;
    });
    server.route("/hold", [](const HttpRequest &) {
        HttpResponse response = HttpResponse::page(QByteArray(4000, 'x'));
        response.delivery = HttpResponse::Delivery::HoldMidBody;
        return response;
    });
    server.route("/loop", [](const HttpRequest &) { return HttpResponse::redirect("/loop"); });
    // The port is read when the request comes, not when the route is added, so the routes can be
    // set up before the server listens.
    server.route("/downgrade", [&server](const HttpRequest &) {
        return HttpResponse::redirect("http://127.0.0.1:" + QByteArray::number(server.serverPort()) + "/page");
    });
    server.route("/utf8-declared", [](const HttpRequest &) {
        return HttpResponse::page(Utf8Text, "text/html; charset=utf-8");
    });
    server.route("/utf8-undeclared", [](const HttpRequest &) { return HttpResponse::page(Utf8Text); });
    server.route("/utf8-meta", [](const HttpRequest &) {
        return HttpResponse::page("<html><head><meta charset=\"utf-8\"></head><body>" + Utf8Text);
    });
    server.route("/close-mid-body", [](const HttpRequest &) {
        // Content-Length still says 4000 while 2000 bytes are sent, so the client can tell that
        // the body is short.
        HttpResponse response = HttpResponse::page(QByteArray(4000, 'x'));
        response.delivery = HttpResponse::Delivery::CloseMidBody;
        return response;
    });
    server.route("/never", [](const HttpRequest &) {
        // Status and body play no part here, since the connection returns before it writes
        // anything. It then stays open until the client leaves.
        HttpResponse response;
        response.delivery = HttpResponse::Delivery::Never;
        return response;
    });
    server.route("/echo", [](const HttpRequest &request) {
        QByteArray echo = request.method + ' ' + request.target + '\n';
        // Headers come in the order received, repeated ones included, with the blanks around name
        // and value already trimmed.
        for (const auto &header : request.headers)
            echo += header.first + ": " + header.second + '\n';
        echo += '\n' + request.body;
        return HttpResponse::page(echo, "text/plain; charset=utf-8");
    });
}
