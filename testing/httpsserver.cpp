// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "httpsserver.h"

#include <QFile>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QElapsedTimer>
#include <QTimer>

namespace {

// Answers HTTP requests on the loopback address, over TLS or plain, and can deliver an answer
// slowly, in part, late or not at all. The server creates one connection object per accepted
// socket; that object gathers bytes until a request is complete, asks respond() for the answer and
// starts writing it. From then on socket signals, timers and the release signal lead to the same
// write routine, which sends what the allowed count permits. The answered and finishing flags tell
// the phases apart and are reset when a kept-open connection goes on to its next request.
constexpr int MaxHeaderBytes = 64 * 1024;
// Bounds the Content-Length a request may declare; being far below 2^31, it also lets
// readRequest() cast bodyLength to int.
constexpr qint64 MaxBodyBytes = qint64(16) * 1024 * 1024;
constexpr int WriteChunk = 64 * 1024;
// Tested before a chunk is added, so the queue can overshoot: with 255 KiB pending, one more chunk
// of 64 KiB still goes in.
constexpr qint64 MaxPendingBytes = qint64(256) * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

} // namespace

QByteArray HttpRequest::path() const
{
    const int query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

// Names match without regard to case and the first match wins. An absent header gives a null
// array, which parseHead() uses to tell a missing Content-Length from an unreadable one.
QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return QByteArray();
}

HttpResponse HttpResponse::page(const QByteArray &body, const QByteArray &contentType)
{
    HttpResponse response;
    response.headers << qMakePair(QByteArray("Content-Type"), contentType);
    response.body = body;
    return response;
}

HttpResponse HttpResponse::redirect(const QByteArray &location, int status)
{
    HttpResponse response;
    response.status = status;
    response.headers << qMakePair(QByteArray("Location"), location);
    return response;
}

// A non-null raw is what makes answer() skip the status line, headers and framing, so bytes must
// hold all that the client is to receive.
HttpResponse HttpResponse::rawBytes(const QByteArray &bytes, Delivery delivery)
{
    HttpResponse response;
    response.raw = bytes;
    response.delivery = delivery;
    return response;
}

// One client connection: reads a request, has the server answer it, writes the answer in
// chunks as the socket drains (so a large page is never buffered twice), then closes, or,
// when the server keeps connections open, waits for the next request.
// "allowed" is how much of the body may go out by now: all of it, half of it while held,
// or what the pieces sent so far add up to.
class HttpConnection : public QObject
{
public:
    HttpConnection(LocalHttpsServer *server, qintptr descriptor)
        : QObject(server)
        , server(server)
        , socket(new QSslSocket(this))
    {
        connect(socket, &QSslSocket::readyRead, this, [this] { readRequest(); });
        connect(socket, &QSslSocket::bytesWritten, this, [this] { writeMore(); });
        // Under TLS, data waits first as plain text and then encrypted. writeMore() counts both
        // queues, so it has to be woken when either one drains.
        connect(socket, &QSslSocket::encryptedBytesWritten, this, [this] { writeMore(); });
        connect(socket, &QSslSocket::disconnected, this, &QObject::deleteLater);
        idleClose.setSingleShot(true);
        idleClose.setInterval(int(server->keepAliveIdle.count()));
        connect(&idleClose, &QTimer::timeout, socket, [this] { socket->disconnectFromHost(); });
        // Queued, so that a slot of heldMidBody may call releaseHeld() at once: writeMore(), which
        // emits that signal, returns before release() enters it again.
        connect(server, &LocalHttpsServer::releasing, this, [this] { release(); }, Qt::QueuedConnection);
        connect(
            server, &LocalHttpsServer::dropping, this, [this] {
                if (held)
                    socket->abort();
            },
            Qt::QueuedConnection);
        // A client that gives up on TLS (an untrusted certificate) just goes away.
        connect(socket, QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors), this,
                [this] { socket->abort(); });
        // No disconnected signal will come for a socket that was never set up, so the object is
        // disposed of here. It must outlive the constructor, because incomingConnection() still
        // connects to its destroyed signal to keep the open count right.
        if (!socket->setSocketDescriptor(descriptor)) {
            deleteLater();
            return;
        }
        // Certificate, key and offered protocols must be in place before the handshake starts. The
        // protocol agreed on is read back in readRequest().
        if (server->isTls()) {
            socket->setLocalCertificate(server->certificate);
            socket->setPrivateKey(server->key);
            if (!server->offered.isEmpty()) {
                QSslConfiguration configuration = socket->sslConfiguration();
                configuration.setAllowedNextProtocols(server->offered);
                socket->setSslConfiguration(configuration);
            }
            socket->startServerEncryption();
        }
    }

private:
    void readRequest()
    {
        if (answered) {
            // Without keep-alive one request per connection: the rest is not read. With
            // it, the next request waits in the buffer until this answer has gone.
            if (server->keepAlive)
                buffer += socket->readAll();
            else
                socket->readAll();
            return;
        }
        idleClose.stop();
        buffer += socket->readAll();
        // headerEnd persists between calls, so the head is parsed once even when the body arrives
        // in many reads; parsing it again would append its headers a second time.
        if (headerEnd < 0) {
            headerEnd = buffer.indexOf("\r\n\r\n");
            if (headerEnd < 0) {
                if (buffer.size() > MaxHeaderBytes)
                    fail(400);
                return;
            }
            if (!parseHead(buffer.left(headerEnd)))
                return fail(400);
        }
        // The 4 is the length of the blank-line separator. With headerEnd 100 and bodyLength 5,
        // the body starts at 104 and the request is complete once 109 bytes are there.
        if (buffer.size() - (headerEnd + 4) < bodyLength)
            return;
        request.body = buffer.mid(headerEnd + 4, int(bodyLength));
        request.protocol = socket->sslConfiguration().nextNegotiatedProtocol();
        // Takes off just this request; bytes of a following one stay in the buffer for
        // awaitNextRequest().
        buffer.remove(0, headerEnd + 4 + int(bodyLength));
        answer(server->respond(request));
    }

    // Splits at line feeds and lets trimmed() drop the carriage returns. The request line must
    // have exactly three parts, and each further line a colon with a name before it; otherwise the
    // caller answers 400.
    bool parseHead(const QByteArray &head)
    {
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        if (requestLine.size() != 3)
            return false;
        request.method = requestLine.at(0);
        request.target = requestLine.at(1);
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const int colon = line.indexOf(':');
            if (colon <= 0)
                return false;
            request.headers << qMakePair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
        }
        // ok starts true so that a request without Content-Length passes with an empty body, while
        // a value that is no number, negative or above the limit is refused.
        bool ok = true;
        const QByteArray length = request.header("Content-Length");
        bodyLength = length.isNull() ? 0 : length.toLongLong(&ok);
        return ok && bodyLength >= 0 && bodyLength <= MaxBodyBytes;
    }

    void fail(int status)
    {
        HttpResponse response;
        response.status = status;
        answer(response);
    }

    // Sends the body response.pieceBytes at a time, one piece each response.pieceInterval.
    void trickle(const HttpResponse &response)
    {
        allowed = 0;
        auto *pieces = new QTimer(this);
        connect(pieces, &QTimer::timeout, this, [this, pieces, step = qMax(1, response.pieceBytes)] {
            // A body of 10 bytes with a step of 4 is let out up to 4, 8 and then 10, the first
            // piece one interval after the start.
            allowed = qMin(allowed + step, body.size());
            if (allowed >= body.size()) {
                pieces->stop();
                pieces->deleteLater();
            }
            writeMore();
        });
        pieces->start(int(response.pieceInterval.count()));
    }

    void answer(const HttpResponse &response)
    {
        answered = true;
        if (response.delivery == HttpResponse::Delivery::Never)
            return;
        cut = response.delivery == HttpResponse::Delivery::WholeThenCut;
        // Only a whole answer in the protocol's own form leaves the connection usable.
        keepOpen = server->keepAlive && response.raw.isNull() && response.delivery == HttpResponse::Delivery::Whole
                   && request.header("Connection").compare("close", Qt::CaseInsensitive) != 0;
        // chunked stays false on this path, so send() adds no framing to the raw bytes.
        if (!response.raw.isNull()) {
            body = response.raw;
            allowed = body.size();
            if (response.pieceInterval.count() > 0)
                trickle(response);
            else
                writeMore();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
                          + reasonPhrase(response.status) + "\r\n";
        for (const auto &header : response.headers)
            head += header.first + ": " + header.second + "\r\n";
        if (response.chunked)
            head += "Transfer-Encoding: chunked\r\n";
        else
            head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        head += keepOpen ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
        socket->write(head);
        chunked = response.chunked;
        body = response.body;
        allowed = body.size();
        switch (response.delivery) {
        // Content-Length was written from the full body above, so a body of 4000 bytes is
        // announced as 4000 but ends after 2000.
        case HttpResponse::Delivery::CloseMidBody:
            body.truncate(body.size() / 2);
            allowed = body.size();
            break;
        // Here the body keeps its full size and only allowed is halved: writeMore() then sees
        // bytes outstanding and does not finish until release() raises allowed.
        case HttpResponse::Delivery::HoldMidBody:
            held = true;
            allowed = body.size() / 2;
            break;
        default:
            break;
        }
        if (response.pieceInterval.count() > 0) {
            trickle(response);
        } else if (server->bytesPerSecond > 0) {
            // Paced: by now, as much as the rate allows since the body started.
            const qint64 rate = server->bytesPerSecond;
            // Keeps the ceiling chosen by the switch, so that a held body, paced or not, stops at
            // its half.
            const int limit = allowed;
            allowed = 0;
            auto *pace = new QTimer(this);
            pace->setTimerType(Qt::PreciseTimer);
            QElapsedTimer clock;
            clock.start();
            connect(pace, &QTimer::timeout, this, [this, pace, clock, rate, limit] {
                // Computed from the elapsed time rather than added up per tick, so late ticks do
                // not lower the rate. At 1000000 bytes a second, 5 ms are 5000 microseconds and
                // allow 5000 bytes.
                allowed = int(qMin<qint64>(limit, clock.nsecsElapsed() / 1000 * rate / 1000000));
                if (allowed >= limit) {
                    pace->stop();
                    pace->deleteLater();
                }
                writeMore();
            });
            pace->start(1);
        }
        writeMore();
    }

    // The server's signal reaches each connection; those not holding a body ignore it.
    void release()
    {
        if (!held)
            return;
        held = false;
        allowed = body.size();
        writeMore();
    }

    // In chunked form the size line is hexadecimal: 65536 bytes go out after "10000". A size of 0
    // would mark the end of the body, but writeMore() calls this only with bytes left to send.
    void send(const char *data, int size)
    {
        if (chunked)
            socket->write(QByteArray::number(size, 16) + "\r\n");
        socket->write(data, size);
        if (chunked)
            socket->write("\r\n");
    }

    void writeMore()
    {
        // Drain signals also arrive before an answer exists and after it is finished. A connection
        // to be cut must still pass here once finished, to notice when its queues are empty.
        if (!answered || (finishing && !cut))
            return;
        while (written < allowed
               && socket->bytesToWrite() + socket->encryptedBytesToWrite() < MaxPendingBytes) {
            const int chunk = qMin(WriteChunk, allowed - written);
            send(body.constData() + written, chunk);
            written += chunk;
        }
        if (written < body.size()) {
            // Reported once, and only when both queues are empty, so that the listener knows the
            // permitted half has left this process's socket buffers.
            if (held && !heldReported && written >= allowed && socket->bytesToWrite() == 0
                && socket->encryptedBytesToWrite() == 0) {
                heldReported = true;
                emit server->heldMidBody(request);
            }
            return;
        }
        // Clearing the body frees it early and keeps later passes out of the branch above, since
        // written is then no longer below its size.
        if (!finishing) {
            finishing = true;
            body.clear();
            if (chunked)
                socket->write("0\r\n\r\n");
        }
        if (keepOpen) {
            awaitNextRequest();
        } else if (!cut) {
            // Qt sends what is still queued before it closes, so the end of the answer is not
            // lost.
            socket->disconnectFromHost();
        } else if (socket->bytesToWrite() == 0 && socket->encryptedBytesToWrite() == 0) {
            // Everything is with the kernel: a close now ends the TCP stream without the
            // TLS close_notify. Not from within the socket's own signal, which Qt 6's TLS
            // backend does not survive.
            QMetaObject::invokeMethod(socket, &QSslSocket::abort, Qt::QueuedConnection);
        }
    }

    // The answer has gone whole: the connection starts over with the next request, which
    // may have come already.
    void awaitNextRequest()
    {
        // cut, held and heldReported need no reset: keepOpen requires delivery Whole, under which
        // none of them is set.
        headerEnd = -1;
        bodyLength = 0;
        request = HttpRequest();
        answered = finishing = chunked = keepOpen = false;
        allowed = written = 0;
        idleClose.start();
        // These bytes have left the socket already, so readyRead may not fire for them again. The
        // queued call keeps a row of waiting requests from nesting answer within answer.
        if (!buffer.isEmpty())
            QMetaObject::invokeMethod(this, [this] { readRequest(); }, Qt::QueuedConnection);
    }

    LocalHttpsServer *server;
    QSslSocket *socket;
    QTimer idleClose;
    QByteArray buffer;
    int headerEnd = -1;
    qint64 bodyLength = 0;
    HttpRequest request;
    bool answered = false;
    bool finishing = false;
    bool chunked = false;
    bool cut = false;
    bool keepOpen = false;
    bool held = false;
    bool heldReported = false;
    QByteArray body;
    int allowed = 0;
    // Counts body bytes handed to the socket, without the chunk framing.
    int written = 0;
};

LocalHttpsServer::LocalHttpsServer(QObject *parent)
    : QTcpServer(parent)
{
}

LocalHttpsServer::~LocalHttpsServer() = default;

void LocalHttpsServer::setIdentity(const QSslCertificate &certificate, const QSslKey &key)
{
    this->certificate = certificate;
    this->key = key;
}

// Replaces the identity only after both files have been read, so a failure leaves the earlier one
// in place. error is written on each failure and must not be null. A key that is not RSA is
// refused.
bool LocalHttpsServer::loadIdentity(const QString &certificateFile, const QString &keyFile, QString *error)
{
    QFile certFile(certificateFile);
    if (!certFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(certificateFile, certFile.errorString());
        return false;
    }
    const QSslCertificate cert(&certFile, QSsl::Pem);
    if (cert.isNull()) {
        *error = QStringLiteral("%1: not a PEM certificate").arg(certificateFile);
        return false;
    }
    QFile keyFileHandle(keyFile);
    if (!keyFileHandle.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(keyFile, keyFileHandle.errorString());
        return false;
    }
    const QSslKey privateKey(&keyFileHandle, QSsl::Rsa, QSsl::Pem);
    if (privateKey.isNull()) {
        *error = QStringLiteral("%1: not a PEM RSA private key").arg(keyFile);
        return false;
    }
    setIdentity(cert, privateKey);
    return true;
}

// path must come without a query: respond() looks up "/redirect" for "/redirect?n=3", and the
// handler finds the query in the request's target.
void LocalHttpsServer::route(const QByteArray &path, const HttpHandler &handler)
{
    routes.insert(path, handler);
}

// Port 0 lets the system pick a free one, which url() then reports; call url() after this has
// succeeded.
bool LocalHttpsServer::start(quint16 port)
{
    return listen(QHostAddress::LocalHost, port);
}

QUrl LocalHttpsServer::url(const QString &pathAndQuery) const
{
    // pathAndQuery is filled in last, so that an escape in it such as "%2F" is not taken for a
    // placeholder.
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(isTls() ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(serverPort())
                    .arg(pathAndQuery));
}

void LocalHttpsServer::releaseHeld()
{
    emit releasing();
}

void LocalHttpsServer::dropHeld()
{
    emit dropping();
}

void LocalHttpsServer::incomingConnection(qintptr socketDescriptor)
{
    ++connections;
    ++open;
    // Owned by this server, deletes itself when closed.
    const auto *connection = new HttpConnection(this, socketDescriptor);
    connect(connection, &QObject::destroyed, this, [this] { --open; });
}

// The request is recorded and announced before the lookup, so directly connected listeners run
// before its handler. An exact path match wins over the fallback, and 404 is left for when there
// is neither.
HttpResponse LocalHttpsServer::respond(const HttpRequest &request)
{
    received << request;
    emit requestReceived(request);
    const auto route = routes.constFind(request.path());
    if (route != routes.constEnd())
        return route.value()(request);
    if (fallback)
        return fallback(request);
    HttpResponse notFound = HttpResponse::page("<html><body>No such page</body></html>");
    notFound.status = 404;
    return notFound;
}
