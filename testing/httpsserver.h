// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef HTTPSSERVER_H
#define HTTPSSERVER_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <functional>

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// A request as the server received it; headers in the order they came.
struct HttpRequest
{
    QByteArray method;
    QByteArray target; // path and query, as sent
    HttpHeaders headers;
    QByteArray body;
    // The protocol agreed in the TLS handshake (ALPN); empty when none was.
    QByteArray protocol;

    QByteArray path() const;
    // The first header of that name (case-insensitive), null when there is none.
    QByteArray header(const QByteArray &name) const;
};

struct HttpResponse
{
    enum class Delivery {
        Whole,        // headers and the whole body, then close
        CloseMidBody, // announce the whole body, send half of it, then close
        HoldMidBody,  // announce the whole body, send half of it, then wait for releaseHeld()
        Never,        // accept the request and never answer
        // Send everything, then close the connection without ending TLS (no close_notify):
        // what a connection cut by the network looks like.
        WholeThenCut,
    };

    int status = 200;
    HttpHeaders headers;
    QByteArray body;
    Delivery delivery = Delivery::Whole;
    // Transfer-Encoding: chunked instead of a Content-Length.
    bool chunked = false;
    // When set, the body (or raw) goes out pieceBytes at a time, one piece each pieceInterval.
    std::chrono::milliseconds pieceInterval{0};
    int pieceBytes = 1;
    // When not null, these bytes are sent as they are instead of a status line, the headers
    // and the body: for answers that break the protocol.
    QByteArray raw;

    static HttpResponse page(const QByteArray &body, const QByteArray &contentType = "text/html");
    static HttpResponse redirect(const QByteArray &location, int status = 302);
    static HttpResponse rawBytes(const QByteArray &bytes, Delivery delivery = Delivery::Whole);
};

using HttpHandler = std::function<HttpResponse(const HttpRequest &)>;

// A small HTTPS (or plain HTTP) server on 127.0.0.1 for tests and the demo. It runs on the
// thread that owns it, so a test that fetches synchronously on that thread is served by the
// fetch's own event loop. Routes match the request's path exactly; a connection answers
// one request and is closed, unless the server keeps connections open.
class LocalHttpsServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit LocalHttpsServer(QObject *parent = nullptr);
    ~LocalHttpsServer() override;

    // Serves TLS with this certificate and key; without one the server speaks plain HTTP.
    void setIdentity(const QSslCertificate &certificate, const QSslKey &key);
    // Loads a PEM certificate and key; false with error set when either cannot be read.
    bool loadIdentity(const QString &certificateFile, const QString &keyFile, QString *error);

    // A path with no route gets a 404, or the fallback's answer when there is one.
    void route(const QByteArray &path, const HttpHandler &handler);
    void setFallback(const HttpHandler &handler) { fallback = handler; }

    // Sends every body at no more than this many bytes a second (0: as fast as it can),
    // unless the answer sends its body in pieces of its own.
    void setBytesPerSecond(qint64 rate) { bytesPerSecond = rate; }
    // Keeps a connection open after a whole answer for the client's next request (HTTP/1.1
    // keep-alive), as web servers do, for up to idle between requests; a client that sends
    // "Connection: close" and an answer cut or broken on purpose still close it.
    void setKeepAlive(bool on, std::chrono::milliseconds idle = std::chrono::seconds(5))
    {
        keepAlive = on;
        keepAliveIdle = idle;
    }
    // How many connections clients have opened.
    int connectionCount() const { return connections; }
    // How many of them are still open on this side.
    int openConnectionCount() const { return open; }

    // Listens on 127.0.0.1; port 0 picks a free one.
    bool start(quint16 port = 0);
    bool isTls() const { return !certificate.isNull(); }
    // The protocols the server offers in the TLS handshake (ALPN), in its order of
    // preference; none by default. It speaks HTTP/1.1 whatever is agreed.
    void offerProtocols(const QList<QByteArray> &protocols) { offered = protocols; }
    QUrl url(const QString &pathAndQuery = QStringLiteral("/")) const;

    QList<HttpRequest> requests() const { return received; }
    void clearRequests() { received.clear(); }

    // Sends the rest of every body held mid-way, once control is back in the event loop.
    void releaseHeld();
    // Drops every connection whose body is held mid-way, once control is back in the event loop.
    void dropHeld();

signals:
    void requestReceived(const HttpRequest &request);
    // A HoldMidBody answer has handed its first half to the network and waits.
    void heldMidBody(const HttpRequest &request);
    // For the server's own connections: releaseHeld() or dropHeld() was called.
    void releasing();
    void dropping();

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    friend class HttpConnection;
    HttpResponse respond(const HttpRequest &request);

    QSslCertificate certificate;
    QSslKey key;
    QList<QByteArray> offered;
    QHash<QByteArray, HttpHandler> routes;
    HttpHandler fallback;
    QList<HttpRequest> received;
    qint64 bytesPerSecond = 0;
    bool keepAlive = false;
    std::chrono::milliseconds keepAliveIdle{0};
    int connections = 0;
    int open = 0;
};

#endif // HTTPSSERVER_H
