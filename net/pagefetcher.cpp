// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "pagefetcher.h"

#include "agenttext.h"
#include "bodyinflater.h"
#include "boundedtext.h"
#include "pagedecoder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

constexpr auto FormContentType = "application/x-www-form-urlencoded";
constexpr auto AcceptCharset = "ISO-8859-1,utf-8;q=0.7,*;q=0.7";
// What the network module asks for by itself; asked for here, the body comes as sent and
// BodyInflater undoes the compression.
constexpr auto AcceptEncoding = "gzip, deflate";
constexpr int MaxRedirects = 10;
// What Qt's network thread may hold of a body that this thread has not read yet. Small, the
// two threads take turns closely: the decoding and the scan keep up with the transfer, and
// less of the page waits in memory (an 11 MB page: 23 ms against 28 with 1 MB, and 5 MB
// less at the peak).
constexpr qint64 ReadBufferBytes = 64 * 1024;
// Compressed data goes to the inflater this much at a time: zlib makes at most about a
// thousand times as much of it, so no piece of text grows past a few megabytes however
// well the server packed it.
constexpr int InflateSliceBytes = 4096;
// The answers that are pages. Qt reports every other 2xx and 3xx without error: 204 and
// 205 have no page, 206 only a part of one, 226 and 299 are no answer to a GET, and a 3xx
// that was not followed is no page at all.
constexpr int PageStatuses[] = {200, 203};

bool isPageStatus(int status)
{
    return std::find(std::begin(PageStatuses), std::end(PageStatuses), status) != std::end(PageStatuses);
}

bool isInterim(int status)
{
    return status >= 100 && status < 200;
}

// What the headers' status may still turn into a page: a 3xx that Qt follows; an interim
// 1xx that Qt takes for the answer is told once the reply has ended.
bool mayBePage(int status)
{
    return isPageStatus(status) || isInterim(status) || (status >= 300 && status < 400);
}

// The status's phrase as the server wrote it, at most MaxPhraseChars of it. Qt keeps the
// whole phrase; it is read only for a failure text, and converted only as far as it is kept.
QString reasonPhrase(const QNetworkReply &reply)
{
    const QVariant phrase = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute);
    constexpr int Max = BoundedText::MaxPhraseChars;
    if (phrase.userType() == QMetaType::QByteArray)
        return BoundedText::cutLatin1(phrase.toByteArray(), Max);
    return BoundedText::cut(phrase.toString().left(Max + 1), Max);
}

// Headers a capture never keeps: the person's session and credentials.
bool isSecretHeader(const QByteArray &name)
{
    for (const char *secret : {"cookie", "set-cookie", "authorization", "proxy-authorization"}) {
        if (qstricmp(name.constData(), secret) == 0)
            return true;
    }
    return false;
}

// The page as it came, for a capture: the request as this call made it (Qt adds a few
// headers of its own on the way, which it does not show) and the final answer's head, its
// body's length as kept (Qt has undone a chunked transfer coding already).
KeptExchange keptExchange(const QNetworkRequest &request, const QByteArray &form, const QNetworkReply &reply,
                          const QByteArray &body)
{
    const QUrl url = reply.url().adjusted(QUrl::RemoveUserInfo);
    QByteArray requestHead = (form.isNull() ? "GET " : "POST ")
                             + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment)
                             + " HTTP/1.1\r\nHost: " + url.authority(QUrl::FullyEncoded).toUtf8() + "\r\n";
    for (const QByteArray &name : request.rawHeaderList()) {
        if (!isSecretHeader(name))
            requestHead += name + ": " + request.rawHeader(name) + "\r\n";
    }
    requestHead += "\r\n" + form;
    QByteArray responseHead = "HTTP/1.1 " + QByteArray::number(reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt())
                              + ' ' + reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray() + "\r\n";
    for (const auto &[name, value] : reply.rawHeaderPairs()) {
        if (isSecretHeader(name) || qstricmp(name.constData(), "Transfer-Encoding") == 0
            || qstricmp(name.constData(), "Content-Length") == 0)
            continue;
        // Qt joins a repeated header's values with ", " (and Set-Cookie's with newlines).
        responseHead += name + ": " + QByteArray(value).replace('\n', ' ') + "\r\n";
    }
    responseHead += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    return KeptExchange{url, QDateTime::currentDateTimeUtc(), requestHead, responseHead, body};
}

// A transfer coding other than chunked: Qt undoes only chunked, and hands on the rest as
// if it were the body. Null when there is none.
QString unaskedTransferCoding(const QNetworkReply &reply)
{
    const QByteArray codings = reply.rawHeader("Transfer-Encoding");
    for (const QByteArray &coding : codings.split(',')) {
        const QByteArray name = coding.trimmed().toLower();
        if (!name.isEmpty() && name != "chunked")
            return BoundedText::cutLatin1(codings, BoundedText::MaxPhraseChars);
    }
    return QString();
}

// The address as failure texts show it: a password in it is the user's secret, and a user
// name is not the page's.
QString shownAddress(const QString &address)
{
    const QUrl url(address, QUrl::TolerantMode);
    const QString shown = url.userInfo().isEmpty() ? address : url.adjusted(QUrl::RemoveUserInfo).toString();
    return BoundedText::cut(shown, BoundedText::MaxAddressChars);
}

// Takes the user info of address out of the addresses in text, in whichever form the
// network module wrote them.
QString withoutUserInfo(QString text, const QString &address)
{
    const QUrl url(address, QUrl::TolerantMode);
    for (const QUrl::ComponentFormattingOptions form : {QUrl::PrettyDecoded, QUrl::FullyEncoded}) {
        for (const QString &secret : {url.userInfo(form), url.userName(form)}) {
            if (!secret.isEmpty())
                text.replace(QStringLiteral("//") + secret + QLatin1Char('@'), QStringLiteral("//"));
        }
    }
    return text;
}

// The network module's text, with the reasons a certificate was refused (which that text
// leaves out) and the address where the text does not name it.
// Whether the network module's failure may pass by itself: the connection, not the peer's
// identity or the request.
bool isTransient(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

// The certificate errors that trusting the issuing CA cures.
bool isUnknownIssuer(QSslError::SslError error)
{
    switch (error) {
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::CertificateUntrusted:
        return true;
    default:
        return false;
    }
}

// The statuses of a server that is busy or whose gateway failed: asked again, it may answer.
bool isTransientStatus(int status)
{
    return status == 429 || status == 502 || status == 503 || status == 504;
}

// Retry-After's seconds (RFC 9110: a number of seconds, or an HTTP date); -1 when there
// is none or it is neither.
qint64 retryAfterSeconds(const QByteArray &value)
{
    const QByteArray text = value.trimmed();
    if (text.isEmpty())
        return -1;
    bool ok = false;
    const qint64 seconds = text.toLongLong(&ok);
    if (ok)
        return seconds >= 0 ? seconds : -1;
    const QDateTime when = QDateTime::fromString(QString::fromLatin1(text), Qt::RFC2822Date);
    if (!when.isValid())
        return -1;
    return qMax(qint64(0), QDateTime::currentDateTimeUtc().secsTo(when));
}

QString failureText(const QNetworkReply &reply, const QStringList &sslErrors, const QString &address)
{
    QString text = withoutUserInfo(reply.errorString(), address);
    if (!sslErrors.isEmpty()) {
        // Some of Qt's translations end the sentence ("... ein Fehler aufgetreten."): the
        // reasons follow it after a colon, not after ".:".
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        text += QStringLiteral(": ") + sslErrors.join(QStringLiteral("; "));
    }
    if (address.isEmpty())
        text += AgentText::translate("PageFetcher", " (no address given)");
    else if (!text.contains(address))
        text += QStringLiteral(" (%1)").arg(address);
    return text;
}

// Why a reply that the network module ended without error is not the whole page, as far as
// it can be seen here; null when nothing says so.
QString incompleteness(const QNetworkReply &reply, qint64 received, BodyInflater &inflater)
{
    // Qt takes an interim answer (103 Early Hints, say) for the final one, and the real
    // answer that follows it for garbage.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (isInterim(status)) {
        return AgentText::filled(AgentText::translate("PageFetcher", "the server sent only the interim status %1 %2"),
                                 {QString::number(status), reasonPhrase(reply)});
    }
    // Several lengths come as one header, joined with commas; equal ones are allowed.
    const QByteArray lengths = reply.rawHeader("Content-Length");
    qint64 announced = -1;
    for (const QByteArray &length : lengths.isEmpty() ? QList<QByteArray>() : lengths.split(',')) {
        bool ok = false;
        const qint64 value = length.trimmed().toLongLong(&ok);
        if (!ok || value < 0 || (announced >= 0 && value != announced))
            return AgentText::translate("PageFetcher", "its lengths disagree (Content-Length: %1)")
                .arg(BoundedText::cutLatin1(lengths, BoundedText::MaxPhraseChars));
        announced = value;
    }
    if (announced >= 0 && received < announced)
        return AgentText::translate("PageFetcher", "%1 bytes were announced and %2 came").arg(announced).arg(received);
    if (!inflater.finish())
        return inflater.error();
    return QString();
}

} // namespace

FetchSession::FetchSession() = default;

FetchSession::~FetchSession() = default;

bool FetchSession::keep(const KeptExchange &page)
{
    const qint64 bytes = page.request.size() + page.response.size() + page.body.size();
    if (!keeping || keptBytes + bytes > MaxKeptBytes)
        return false;
    keptBytes += bytes;
    kept << page;
    return true;
}

QNetworkAccessManager &FetchSession::manager()
{
    if (!network)
        network = std::make_unique<QNetworkAccessManager>();
    return *network;
}

FetchedPage fetchPage(const QString &address, const QUrlQuery &form, const QString &userAgent,
                      const FetchLimits &limits)
{
    FetchSession session;
    return fetchPage(session, address, form, userAgent, limits, FetchedText());
}

FetchedPage fetchPage(FetchSession &session, const QString &address, const QUrlQuery &form,
                      const QString &userAgent, const FetchLimits &limits)
{
    return fetchPage(session, address, form, userAgent, limits, FetchedText());
}

FetchedPage fetchPage(const QString &address, const QUrlQuery &form, const QString &userAgent,
                      const FetchLimits &limits, const FetchedText &onText)
{
    FetchSession session;
    return fetchPage(session, address, form, userAgent, limits, onText);
}

FetchedPage fetchPage(FetchSession &session, const QString &address, const QUrlQuery &form,
                      const QString &userAgent, const FetchLimits &limits, const FetchedText &onText)
{
    // Without an application object no event loop can run: the wait below would never
    // end, and neither limit's timer could end it. (Every thread of a process that has one,
    // a thread Qt did not start included, gets an event loop when it asks.)
    if (!QCoreApplication::instance()) {
        FetchedPage page;
        page.error = AgentText::translate("PageFetcher",
                                          "No Qt application object: the host must create its QCoreApplication (or "
                                          "QApplication) before it searches; %1 was not downloaded")
                         .arg(shownAddress(address));
        return page;
    }

    QNetworkAccessManager &manager = session.manager();
    const QUrl url(address, QUrl::TolerantMode);
    QEventLoop loop;

    QNetworkRequest request(url);
    // The site's server expects the form content type on every request, GET included.
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(FormContentType));
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setRawHeader("Accept-Charset", AcceptCharset);
    request.setRawHeader("Accept-Encoding", AcceptEncoding);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // HTTP/1.1 only, as Qt 5 asks by default: one protocol, whose limits are the ones below.
    // (Qt 6's HTTP/2 lets a server grow the process without bound while no limit fires.)
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
#endif

    // Declared before what its signals reach, so that it goes after them. (The manager
    // would delete it only when the session goes.)
    const std::unique_ptr<QNetworkReply> owned(
        form.isEmpty() ? manager.get(request) : manager.post(request, form.toString(QUrl::FullyEncoded).toUtf8()));
    QNetworkReply *const reply = owned.get();
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    // Qt reads the socket on its own thread; unbounded, it queues a fast server's whole
    // page while this thread decodes. Bounded, the server waits instead.
    reply->setReadBufferSize(ReadBufferBytes);

    QStringList sslErrors;
    bool unknownIssuer = false;
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [&sslErrors, &unknownIssuer](const QList<QSslError> &errors) {
        for (const QSslError &error : errors) {
            sslErrors << error.errorString();
            unknownIssuer |= isUnknownIssuer(error.error());
        }
    });

    enum class GivenUp { No, Idle, Total, TooLarge, Interrupted, HttpError, NotAPage, Incomplete, Refused };
    GivenUp givenUp = GivenUp::No;
    // Ends the wait, not the reply: Qt may have queued its own error for it already (an
    // error status comes with one), and abort() would set a second one, which Qt complains
    // of on stderr. The reply goes when this call returns, and ends its request then.
    const auto giveUp = [&givenUp, &loop](GivenUp why) {
        if (givenUp == GivenUp::No)
            givenUp = why;
        loop.quit();
    };

    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(int(limits.idleTimeout.count()));
    QObject::connect(&idle, &QTimer::timeout, reply, [&giveUp] { giveUp(GivenUp::Idle); });
    // A server that sends a byte now and then never lets the idle timer run out.
    QTimer total;
    total.setSingleShot(true);
    total.setInterval(int(limits.totalTimeout.count()));
    QObject::connect(&total, &QTimer::timeout, reply, [&giveUp] { giveUp(GivenUp::Total); });
    // The body is decoded as it arrives, so it is never held twice (and, handed on to
    // onText, never held whole). Qt sends downloadProgress only now and then (once for a
    // whole fast page), so the limits watch readyRead, which comes with every piece of
    // data, and the announced length.
    std::optional<BodyInflater> inflater;
    std::optional<PageDecoder> decoder;
    QByteArray encoding;
    QString refusal; // why onText refused the page; null while it takes it
    qint64 received = 0;
    QByteArray keptBody; // the bytes as they came, for a session that keeps its pages
    const auto readBody = [&, reply] {
        // What is still delivered after the download was given up is not read.
        if (givenUp != GivenUp::No)
            return;
        const QByteArray piece = reply->readAll();
        received += piece.size();
        if (received > limits.maxPageBytes) {
            giveUp(GivenUp::TooLarge);
            return;
        }
        if (session.keepsPages())
            keptBody += piece;
        if (!decoder) {
            encoding = reply->rawHeader("Content-Encoding");
            inflater.emplace(encoding, limits.maxPageBytes);
            if (onText)
                decoder.emplace(reply->rawHeader("Content-Type"), [&refusal, &onText](const QString &text) {
                    if (refusal.isNull())
                        refusal = onText(text);
                });
            else
                decoder.emplace(reply->rawHeader("Content-Type"),
                                encoding.isEmpty() ? reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()
                                                   : -1);
        }
        const int slice = encoding.isEmpty() ? piece.size() : InflateSliceBytes;
        for (int at = 0; at < piece.size() && givenUp == GivenUp::No; at += slice) {
            const QByteArray body = inflater->feed(at == 0 && slice >= piece.size() ? piece : piece.mid(at, slice));
            if (inflater->tooLarge())
                giveUp(GivenUp::TooLarge);
            else if (!inflater->error().isNull())
                giveUp(GivenUp::Incomplete);
            else
                decoder->feed(body);
            // The reader has seen enough of the page to refuse it.
            if (!refusal.isNull())
                giveUp(GivenUp::Refused);
        }
    };
    // An answer that is no page ends the download at its headers: its body, however long,
    // is not read. (A redirect's headers come here too when Qt follows it.)
    int status = 0;
    QByteArray retryAfter;
    QString transferCoding;
    const auto keepAlive = [&idle] { idle.start(); };
    // Until the status and headers have come whole, Qt says nothing of what arrives: a
    // header block without end runs into the idle limit, which says so.
    bool answered = false;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&, reply] {
        if (givenUp != GivenUp::No)
            return;
        answered = true;
        idle.start();
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        retryAfter = reply->rawHeader("Retry-After");
        transferCoding = unaskedTransferCoding(*reply);
        if (status >= 400)
            giveUp(GivenUp::HttpError);
        else if (!mayBePage(status))
            giveUp(GivenUp::NotAPage);
        else if (!transferCoding.isNull())
            giveUp(GivenUp::Incomplete);
        else if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > limits.maxPageBytes)
            giveUp(GivenUp::TooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        idle.start();
        readBody();
    });
    QObject::connect(reply, &QNetworkReply::uploadProgress, &idle, keepAlive);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&] {
        answered = false;
        idle.start();
    });
    idle.start();
    total.start();

    // A reply can be finished before the loop runs (an address Qt rejects at once, say);
    // the manager's signal has then already gone and the loop would wait for ever.
    if (!reply->isFinished() && givenUp == GivenUp::No)
        loop.exec();
    // QCoreApplication::exit() ends every event loop of the thread at once, this one
    // included, and makes the next ones return at once: what has arrived is only part of
    // the page.
    if (!reply->isFinished() && givenUp == GivenUp::No)
        givenUp = GivenUp::Interrupted;
    // What came with the end of the reply, which the size limit counts too.
    if (givenUp == GivenUp::No && reply->error() == QNetworkReply::NoError)
        readBody();
    // The final answer, once no redirect follows: only a page is a page. (An interim status
    // taken for the answer is told below.)
    if (givenUp == GivenUp::No && reply->error() == QNetworkReply::NoError) {
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!isPageStatus(status) && !isInterim(status))
            givenUp = GivenUp::NotAPage;
    }
    // The network module ends some replies that are cut off as if they were whole; what it
    // lets this call see of them makes the page a failed download.
    QString incomplete;
    if (givenUp == GivenUp::Incomplete && !transferCoding.isNull())
        incomplete = AgentText::translate("PageFetcher",
                                          "it came in the transfer coding \"%1\", of which only chunked is understood")
                         .arg(transferCoding);
    else if (givenUp == GivenUp::Incomplete)
        incomplete = inflater->error();
    else if (givenUp == GivenUp::No && reply->error() == QNetworkReply::NoError)
        incomplete = incompleteness(*reply, received, *inflater);
    if (!incomplete.isNull())
        givenUp = GivenUp::Incomplete;

    FetchedPage page;
    page.url = reply->url();
    const QString shown = shownAddress(address);
    // Each text's parts go in at once: an address may hold "%2F", which a later arg() would
    // take for its place.
    const auto seconds = [](std::chrono::milliseconds limit) { return QString::number(double(limit.count()) / 1000.0); };
    const auto answer = [&] { return QString::number(status) + QLatin1Char(' ') + reasonPhrase(*reply); };
    if (givenUp == GivenUp::Interrupted) {
        page.error = AgentText::translate("PageFetcher", "Download interrupted: the wait for %1 was ended before the "
                                                         "page was complete")
                         .arg(shown);
    } else if (givenUp == GivenUp::HttpError) {
        // The network module's own text for an HTTP error, which the host's catalogue of Qt
        // translates (and so not the agent's: lupdate does not collect it).
        static const char QtContext[] = "QNetworkReply";
        static const char QtText[] = "Error transferring %1 - server replied: %2";
        page.error = AgentText::filled(QCoreApplication::translate(QtContext, QtText), {shown, answer()});
    } else if (givenUp == GivenUp::NotAPage) {
        page.error = AgentText::filled(AgentText::translate("PageFetcher", "Not a page: %1 answered %2, not 200 OK"),
                                       {shown, answer()});
    } else if (givenUp == GivenUp::Refused) {
        page.error = AgentText::filled(AgentText::translate("PageFetcher", "Unusable page: %1 %2"), {shown, refusal});
    } else if (givenUp == GivenUp::Incomplete) {
        page.error = AgentText::filled(
            AgentText::translate("PageFetcher", "Unusable page: %1 did not arrive whole or as asked: %2"), {shown, incomplete});
    } else if (givenUp == GivenUp::Idle && !answered) {
        page.error = AgentText::filled(
            AgentText::translate("PageFetcher",
                                 "Timed out: no complete response (status and headers) from %1 within %2 seconds"),
            {shown, seconds(limits.idleTimeout)});
    } else if (givenUp == GivenUp::Idle) {
        page.error = AgentText::filled(AgentText::translate("PageFetcher", "Timed out: no data from %1 for %2 seconds"),
                                       {shown, seconds(limits.idleTimeout)});
    } else if (givenUp == GivenUp::Total) {
        page.error = AgentText::filled(
            AgentText::translate("PageFetcher", "Timed out: %1 did not send the whole page within %2 seconds"),
            {shown, seconds(limits.totalTimeout)});
    } else if (givenUp == GivenUp::TooLarge) {
        page.error = AgentText::filled(AgentText::translate("PageFetcher", "Page too large: %1 sends more than %2 MB"),
                                       {shown, QString::number(double(limits.maxPageBytes) / (1024 * 1024))});
    } else if (reply->error() != QNetworkReply::NoError) {
        page.error = failureText(*reply, sslErrors, shown);
    } else {
        // The last readBody() made the decoder if no data had come before.
        page.text = decoder->finish();
        if (session.keepsPages())
            session.keep(keptExchange(request, form.isEmpty() ? QByteArray() : form.toString(QUrl::FullyEncoded).toUtf8(),
                                      *reply, keptBody));
    }
    page.error = BoundedText::cut(page.error, BoundedText::MaxFailureChars);
    switch (givenUp) {
    case GivenUp::Idle:
    case GivenUp::Total:
        page.transient = true;
        break;
    case GivenUp::HttpError:
    case GivenUp::NotAPage:
        page.transient = isTransientStatus(status);
        break;
    case GivenUp::Incomplete:
        // Cut off on the way; a transfer coding that is not understood stays so.
        page.transient = transferCoding.isNull();
        break;
    case GivenUp::No:
        page.transient = !page.error.isNull() && isTransient(reply->error());
        break;
    default:
        break;
    }
    if (givenUp == GivenUp::HttpError || givenUp == GivenUp::NotAPage)
        page.status = status;
    if (page.transient)
        page.retryAfterSeconds = retryAfterSeconds(retryAfter);
    page.unknownIssuer = !page.error.isNull() && unknownIssuer;
    // The reply goes with this call, after its other locals: none of its signals may reach them.
    QObject::disconnect(reply, nullptr, nullptr, nullptr);
    return page;
}
