// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// What the network can do to a search, end to end through the loaded plugin against the
// local marketplace: the search returns, keeps the ads of the pages before the fault, and
// lastError() says what went wrong and where.

#include "boundedtext.h"
#include "eventloops.h"
#include "hostileroutes.h"
#include "httpsserver.h"
#include "marketpages.h"
#include "processmemory.h"
#include "searchagentinterface.h"
#include "testcertificates.h"

#include <QPluginLoader>
#include <QRandomGenerator>
#include <QtTest>

namespace {

constexpr int AdsPerPage = 25;
constexpr int LargePageBytes = 50 * 1024 * 1024;
constexpr int MaxAdsPerPage = 1000;

QString pathName(QString name)
{
    return name.replace(QLatin1Char(' '), QLatin1Char('-'));
}

HttpResponse withStatus(int status)
{
    HttpResponse response = HttpResponse::page("<html><body>Fehler</body></html>");
    response.status = status;
    return response;
}

// An answer written byte for byte: the status line and headers given, then the body.
QByteArray rawAnswer(const QByteArray &head, const QByteArray &body)
{
    return head + "Connection: close\r\n\r\n" + body;
}

QByteArray contentLength(qint64 length)
{
    return "Content-Length: " + QByteArray::number(length) + "\r\n";
}

// What the host does from an event delivered while a page it asked for is half loaded.
// DeleteAgentThenFail deletes it, then the page's connection drops.
enum class During { Nothing, Quit, DeleteAgent, DeleteAgentThenFail, Unload };

} // namespace

Q_DECLARE_METATYPE(During)

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void faults_data();
    void faults();

private:
    // A search at /f/NAME/1 (spaces in NAME become '-') whose pages are good but for the
    // one at faultPage, which answers with fault. Returns the fault page's path.
    QString addSearch(const QString &name, int pageCount, int faultPage, const HttpHandler &fault);
    QByteArray goodPage(const QString &name, int pageNo, int pageCount) const;

    QPluginLoader loader{QStringLiteral(ZETTELBORD_PLUGIN)};
    SearchAgentInterface *agent = nullptr;
    LocalHttpsServer server;
    LocalHttpsServer stranger;
    LocalHttpsServer plain; // speaks http
    QByteArray largePage;
};

QByteArray TestFaults::goodPage(const QString &tag, int pageNo, int pageCount) const
{
    const QString name = pathName(tag);
    const QString next = pageNo < pageCount ? QStringLiteral("/f/%1/%2?p=%2").arg(name).arg(pageNo + 1) : QString();
    return resultsPage(generateAds(quint32(pageNo), AdsPerPage), pageNo, pageCount, next);
}

QString TestFaults::addSearch(const QString &tag, int pageCount, int faultPage, const HttpHandler &fault)
{
    const QString name = pathName(tag);
    for (int pageNo = 1; pageNo <= pageCount; ++pageNo) {
        const QByteArray path = QStringLiteral("/f/%1/%2").arg(name).arg(pageNo).toUtf8();
        if (pageNo == faultPage) {
            server.route(path, fault);
            continue;
        }
        const QByteArray body = goodPage(name, pageNo, pageCount);
        server.route(path, [body](const HttpRequest &) { return HttpResponse::page(body, "text/html; charset=utf-8"); });
    }
    return QStringLiteral("/f/%1/%2").arg(name).arg(faultPage);
}

void TestFaults::initTestCase()
{
    QString error;
    QVERIFY2(TestCertificates::setIdentity(server, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    QVERIFY2(TestCertificates::setIdentity(stranger, TestCertificates::Identity::Stranger, &error), qPrintable(error));
    QVERIFY2(TestCertificates::trustCertificateFile(TestCertificates::caFile(), &error), qPrintable(error));
    QVERIFY(server.start());
    QVERIFY(stranger.start());
    QVERIFY(plain.start());

    // A page of about 50 MB with as many ads as a page may hold, the rest markup around them.
    largePage = resultsPage(generateAds(99, MaxAdsPerPage), 2, 2, QString());
    QVERIFY(largePage.contains("<body"));
    largePage.insert(largePage.indexOf("<body"),
                     "<!--" + QByteArray(LargePageBytes - largePage.size(), 'x') + "-->");
    QVERIFY(largePage.size() >= LargePageBytes);

    agent = qobject_cast<SearchAgentInterface *>(loader.instance());
    QVERIFY2(agent, qPrintable(loader.errorString()));
}

void TestFaults::faults_data()
{
    QTest::addColumn<QUrl>("start");
    QTest::addColumn<QString>("faultPath"); // the address lastError() must name, empty when none fails
    QTest::addColumn<QString>("reason"); // or one of several texts, between '|'
    QTest::addColumn<int>("items");
    QTest::addColumn<During>("during");  // done when the server has sent half of the fault page
    QTest::addColumn<QString>("unasked"); // the page after the fault page: never requested

    const auto row = [this](const char *name, const QString &faultPath, const QString &reason, int items,
                            During during = During::Nothing) {
        const QString unasked = faultPath.left(faultPath.lastIndexOf(QLatin1Char('/')) + 1)
                                + QString::number(faultPath.section(QLatin1Char('/'), -1).toInt() + 1);
        QTest::newRow(name) << server.url(QStringLiteral("/f/%1/1").arg(pathName(QString::fromLatin1(name))))
                            << (reason.isEmpty() ? QString() : faultPath) << reason << items << during << unasked;
    };
    const auto heldPage = [this](const char *name) {
        return [this, name](const HttpRequest &) {
            HttpResponse response = HttpResponse::page(goodPage(QString::fromLatin1(name), 2, 5));
            response.delivery = HttpResponse::Delivery::HoldMidBody;
            return response;
        };
    };

    row("never answers",
        addSearch("never answers", 2, 2, [](const HttpRequest &) {
            HttpResponse response;
            response.delivery = HttpResponse::Delivery::Never;
            return response;
        }),
        "Timed out: no complete response (status and headers) from", AdsPerPage);
    row("closed mid-body",
        addSearch("closed mid-body", 2, 2, [this](const HttpRequest &) {
            HttpResponse response = HttpResponse::page(goodPage("closed mid-body", 2, 2));
            response.delivery = HttpResponse::Delivery::CloseMidBody;
            return response;
        }),
        "Connection closed", AdsPerPage);
    row("500", addSearch("500", 2, 2, [](const HttpRequest &) { return withStatus(500); }), "Internal Server Error",
        AdsPerPage);
    row("endless redirect",
        addSearch("endless redirect", 2, 2, [](const HttpRequest &request) { return HttpResponse::redirect(request.target); }),
        "Too many redirects", AdsPerPage);
    row("failure on page 3 of 5", addSearch("failure on page 3 of 5", 5, 3, [](const HttpRequest &) { return withStatus(500); }),
        "Internal Server Error", 2 * AdsPerPage);

    const QByteArray large = largePage;
    const int largeAds = largePage.count("srl-item-cont");
    row("a page of 50 MB",
        addSearch("a page of 50 MB", 2, 2, [large](const HttpRequest &) { return HttpResponse::page(large); }),
        QString(), AdsPerPage + largeAds);

    QByteArray noise(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator random(2026);
    random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    row("random bytes",
        addSearch("random bytes", 2, 2, [noise](const HttpRequest &) { return HttpResponse::page(noise); }),
        QString(), AdsPerPage);
    row("not HTML",
        addSearch("not HTML", 2, 2, [](const HttpRequest &) {
            return HttpResponse::page("{\"ads\": [{\"id\": 1, \"price\": \"99,-\"}], \"next\": \"/s?p=3\"}",
                                      "application/json");
        }),
        QString(), AdsPerPage);

    // Cut in the middle of the tenth ad, after its address and before its price.
    QByteArray cut = goodPage("markup cut off in an ad", 2, 3);
    int tenth = -1;
    for (int i = 0; i < 10; ++i)
        tenth = cut.indexOf("srl-item-cont", tenth + 1);
    cut.truncate(cut.indexOf("itemprop=\"name\"", tenth));
    row("markup cut off in an ad",
        addSearch("markup cut off in an ad", 2, 2, [cut](const HttpRequest &) { return HttpResponse::page(cut); }), QString(),
        AdsPerPage + 10);

    row("a page arriving in pieces",
        addSearch("a page arriving in pieces", 2, 2, [this](const HttpRequest &) {
            HttpResponse response = HttpResponse::page(goodPage("a page arriving in pieces", 2, 2));
            response.pieceInterval = std::chrono::milliseconds(5);
            response.pieceBytes = 1024;
            return response;
        }),
        QString(), 2 * AdsPerPage);

    // Nothing of a cut-off page is read; the pages before it are kept.
    row("application quits during a download",
        addSearch("application quits during a download", 5, 2, heldPage("application quits during a download")),
        "Download interrupted", AdsPerPage, During::Quit);
    // The page that was loading when the agent went is read whole; no further page is asked for.
    row("agent deleted during a download",
        addSearch("agent deleted during a download", 5, 2, heldPage("agent deleted during a download")), QString(),
        2 * AdsPerPage, During::DeleteAgent);
    // Its failure is not written into the deleted agent (AddressSanitizer sees it if it is).
    row("agent deleted, then the download fails",
        addSearch("agent deleted, then the download fails", 5, 2, heldPage("agent deleted, then the download fails")),
        QString(), AdsPerPage, During::DeleteAgentThenFail);
    row("plugin unloaded during a download",
        addSearch("plugin unloaded during a download", 5, 2, heldPage("plugin unloaded during a download")),
        QString(), 2 * AdsPerPage, During::Unload);

    // The next link is relative to where the first page came from, not where it was asked for.
    const QString upgraded = addSearch("start address redirects to https", 2, 3, {});
    plain.route("/f/start-address-redirects-to-https/1", [this](const HttpRequest &) {
        return HttpResponse::redirect(server.url("/f/start-address-redirects-to-https/1").toEncoded());
    });
    QTest::newRow("start address redirects to https")
        << plain.url("/f/start-address-redirects-to-https/1") << QString() << QString() << 2 * AdsPerPage
        << During::Nothing << upgraded;

    // Answers that end as if whole, but are not: each is a failed download, and nothing of
    // the page is read.
    const auto cutOff = [this](const char *name, const std::function<HttpResponse(const QByteArray &page)> &answer,
                               int pageCount = 3) {
        const QByteArray page = goodPage(QString::fromLatin1(name), 2, pageCount);
        return addSearch(QString::fromLatin1(name), pageCount, 2, [answer, page](const HttpRequest &) { return answer(page); });
    };
    const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n";
    row("interim answer before the page",
        cutOff("interim answer before the page", [ok](const QByteArray &page) {
            return HttpResponse::rawBytes("HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload\r\n\r\n"
                                          + rawAnswer(ok + contentLength(page.size()), page));
        }),
        "the server sent only the interim status 103", AdsPerPage);
    row("two lengths that disagree",
        cutOff("two lengths that disagree", [ok](const QByteArray &page) {
            const QByteArray half = page.left(page.size() / 2);
            return HttpResponse::rawBytes(
                rawAnswer(ok + contentLength(half.size()) + contentLength(page.size()), half));
        }),
        "its lengths disagree", AdsPerPage);
    row("gzip body cut short",
        cutOff("gzip body cut short", [ok](const QByteArray &page) {
            const QByteArray zipped = gzipped(page);
            const QByteArray half = zipped.left(zipped.size() / 2);
            return HttpResponse::rawBytes(rawAnswer(ok + "Content-Encoding: gzip\r\n" + contentLength(half.size()), half));
        }),
        "ends before its compressed stream does", AdsPerPage);
    row("fewer bytes than announced, then a close without TLS close_notify",
        cutOff("fewer bytes than announced, then a close without TLS close_notify", [ok](const QByteArray &page) {
            return HttpResponse::rawBytes(rawAnswer(ok + contentLength(page.size()), page.left(page.size() / 2)),
                                          HttpResponse::Delivery::WholeThenCut);
        }),
        "closed", AdsPerPage);
    for (const char *size : {"zz", "-10", "ffffffffffffffff"}) {
        const QByteArray name = QByteArray("bad chunk size ") + size;
        row(name.constData(),
            cutOff(name.constData(), [ok, size](const QByteArray &page) {
                const QByteArray half = page.left(page.size() / 2);
                return HttpResponse::rawBytes(rawAnswer(ok + "Transfer-Encoding: chunked\r\n",
                                                        QByteArray::number(half.size(), 16) + "\r\n" + half + "\r\n"
                                                            + size + "\r\n" + page.mid(half.size()) + "\r\n0\r\n\r\n"));
            }),
            "chunk", AdsPerPage);
    }
    // Without a length, the network module (or the stream's own end) sees the cut.
    row("no length, then a close without TLS close_notify",
        cutOff("no length, then a close without TLS close_notify", [ok](const QByteArray &page) {
            return HttpResponse::rawBytes(rawAnswer(ok, page.left(page.size() / 2)), HttpResponse::Delivery::WholeThenCut);
        }),
        "closed", AdsPerPage);
    row("gzip without length, then a close without TLS close_notify",
        cutOff("gzip without length, then a close without TLS close_notify", [ok](const QByteArray &page) {
            const QByteArray zipped = gzipped(page);
            return HttpResponse::rawBytes(rawAnswer(ok + "Content-Encoding: gzip\r\n", zipped.left(zipped.size() / 2)),
                                          HttpResponse::Delivery::WholeThenCut);
        }),
        "closed|ends before its compressed stream does", AdsPerPage);
    // A whole compressed page is read as any other.
    row("gzip body",
        cutOff("gzip body", [ok](const QByteArray &page) {
            const QByteArray zipped = gzipped(page);
            return HttpResponse::rawBytes(rawAnswer(ok + "Content-Encoding: gzip\r\n" + contentLength(zipped.size()), zipped));
        }, 2),
        QString(), 2 * AdsPerPage);
    // Padding after the compressed stream (some servers end the body with a blank line) is
    // not a second member: it is dropped, and the page read.
    row("gzip body padded with a blank line",
        cutOff("gzip body padded with a blank line", [ok](const QByteArray &page) {
            const QByteArray padded = gzipped(page) + "\r\n\r\n";
            return HttpResponse::rawBytes(rawAnswer(ok + "Content-Encoding: gzip\r\n" + contentLength(padded.size()), padded));
        }, 2),
        QString(), 2 * AdsPerPage);
    // A transfer coding's name is the server's: cut, and the cut shown.
    row("a transfer coding of 300 characters",
        cutOff("a transfer coding of 300 characters", [ok](const QByteArray &page) {
            return HttpResponse::rawBytes(rawAnswer(ok + "Transfer-Encoding: x" + QByteArray(299, 'y') + "\r\n"
                                                        + contentLength(page.size()),
                                                    page));
        }),
        QString(150, QLatin1Char('y')) + QChar(0x2026), AdsPerPage);
    row("an encoding that was not asked for",
        cutOff("an encoding that was not asked for", [ok](const QByteArray &page) {
            return HttpResponse::rawBytes(rawAnswer(ok + "Content-Encoding: br\r\n" + contentLength(page.size()), page));
        }),
        "compressed the page as \"br\", which was not asked for", AdsPerPage);
    // An error status, the first (400) too, ends the download at its headers: the body is
    // not waited for.
    for (const auto &[status, reason] : {std::pair<int, const char *>{500, "500 Internal Server Error"}, {400, "400 Bad Request"}}) {
        const QByteArray name = QByteArray::number(status) + " whose body never ends";
        row(name.constData(),
            cutOff(name.constData(), [status = status](const QByteArray &page) {
                HttpResponse response = HttpResponse::page(page.repeated(400));
                response.status = status;
                response.pieceInterval = std::chrono::milliseconds(50);
                response.pieceBytes = 1024;
                return response;
            }),
            QStringLiteral("server replied: ") + QLatin1String(reason), AdsPerPage);
    }
    // "deflate" is a zlib stream by its name; some servers send it bare (the inflater
    // takes both), and both must be read.
    row("zlib-wrapped deflate body",
        cutOff("zlib-wrapped deflate body", [ok](const QByteArray &page) {
            const QByteArray zlib = qCompress(page).mid(4); // Qt's own length prefix off
            return HttpResponse::rawBytes(rawAnswer(ok + "Content-Encoding: deflate\r\n" + contentLength(zlib.size()), zlib));
        }, 2),
        QString(), 2 * AdsPerPage);

    // What a server that means harm sends: small on the wire, past a limit once read.
    const auto hostile = [this](const char *name, const QByteArray &answer) {
        return addSearch(QString::fromLatin1(name), 3, 2, hostileHandler(answer));
    };
    row("a page of 1,001 ads", hostile("a page of 1,001 ads", "/hostile/tiny-ads?n=1001"),
        "holds more than 1000 ads, the most a page may have", AdsPerPage);
    row("a million tiny ads, gzip", hostile("a million tiny ads, gzip", "/hostile/tiny-ads?n=1000000"),
        "holds more than 1000 ads, the most a page may have", AdsPerPage);
    row("an ad with a title of 20 MB, gzip", hostile("an ad with a title of 20 MB, gzip", "/hostile/long-title?mb=20"),
        "holds an ad of more than 1048576 characters of markup", AdsPerPage);
    row("a 500 with a reason phrase of 16 MB",
        hostile("a 500 with a reason phrase of 16 MB", "/hostile/long-reason?mb=16"),
        "server replied: 500 " + QString(BoundedText::MaxPhraseChars - 1, QLatin1Char('R')) + QChar(0x2026), AdsPerPage);
    row("a reason phrase with the byte 0x9b", hostile("a reason phrase with the byte 0x9b", "/hostile/reason-9b"),
        QStringLiteral("server replied: 500 Kaputt ") + QChar(0x9b) + QStringLiteral(" Ende"), AdsPerPage);
    row("a 200 with a reason phrase of 16 MB",
        hostile("a 200 with a reason phrase of 16 MB", "/hostile/long-reason?mb=16&status=200"), QString(), AdsPerPage);
    for (const char *status : {"204", "205", "206", "226", "299", "300", "304", "-200"}) {
        const QByteArray name = QByteArray("status ") + status;
        row(name.constData(), hostile(name.constData(), "/hostile/status?code=" + QByteArray(status)),
            "answered " + QString::fromLatin1(status) + " Whatever, not 200 OK", AdsPerPage);
    }
    row("status 203", hostile("status 203", "/hostile/status?code=203"), QString(), 2 * AdsPerPage);
    row("gzip as a transfer coding", hostile("gzip as a transfer coding", "/hostile/gzip-chunked"),
        "transfer coding \"gzip, chunked\"", AdsPerPage);

    stranger.route("/f/untrusted/1", [](const HttpRequest &) { return HttpResponse::page("<html></html>"); });
    QTest::newRow("untrusted certificate") << stranger.url("/f/untrusted/1") << "/f/untrusted/1"
                                           << "self-signed, and untrusted" << 0 << During::Nothing << "/f/untrusted/2";
}

void TestFaults::faults()
{
    QFETCH(QUrl, start);
    QFETCH(QString, faultPath);
    QFETCH(QString, reason);
    QFETCH(int, items);
    QFETCH(During, during);
    QFETCH(QString, unasked);

    const bool large = QTest::currentDataTag() == QLatin1String("a page of 50 MB");
    const qint64 before = ProcessMemory::statusKilobytes("VmRSS");
    const bool measuring = large && !ProcessMemory::underAddressSanitizer() && before > 0 && ProcessMemory::resetPeak();
    if (large && !measuring)
        qInfo("peak memory is not measured here (AddressSanitizer, or no /proc/self/clear_refs)");

    bool unloaded = true;
    const QMetaObject::Connection acting = connect(&server, &LocalHttpsServer::heldMidBody, this, [&] {
        switch (during) {
        case During::Nothing:
            break;
        case During::Quit:
            // What quit() does in a running application; Qt 6's quit() does nothing outside
            // QCoreApplication::exec(), and the test runs outside it.
            QCoreApplication::exit();
            break;
        case During::DeleteAgent:
            delete loader.instance();
            break;
        case During::DeleteAgentThenFail:
            delete loader.instance();
            server.dropHeld();
            return;
        case During::Unload:
            unloaded = loader.unload();
            break;
        }
        server.releaseHeld();
    });
    server.clearRequests();
    stranger.clearRequests();

    const QList<SearchItem> found = agent->search(start, 5);

    disconnect(acting);
    if (during == During::Quit)
        EventLoops::recoverFromQuit();
    QVERIFY(unloaded);
    agent = qobject_cast<SearchAgentInterface *>(loader.instance());
    QVERIFY2(agent, qPrintable(loader.errorString()));
    const QList<HttpRequest> requests = server.requests() + stranger.requests();
    for (const HttpRequest &request : requests)
        QVERIFY2(request.path() != unasked.toUtf8(), request.target.constData());
    // Qt reads a chunk size that it cannot parse as the last chunk's: the reply ends without
    // error where the page goes on, and nothing of it tells the agent.
    if (QByteArray(QTest::currentDataTag()).startsWith("bad chunk size"))
        QEXPECT_FAIL("", "Qt's HTTP reader ends a chunked body at a chunk size it cannot read", Abort);
    QCOMPARE(found.size(), items);
    if (!found.isEmpty())
        QCOMPARE(found.first().id, generateAds(1, 1).first().id);
    const QString error = agent->lastError();
    QVERIFY2(error.size() <= BoundedText::MaxFailureChars, qPrintable(error.left(200)));
    if (reason.isEmpty()) {
        QVERIFY2(error.isNull(), qPrintable(error));
    } else {
        const QStringList reasons = reason.split(QLatin1Char('|'));
        QVERIFY2(std::any_of(reasons.begin(), reasons.end(), [&error](const QString &text) { return error.contains(text); }),
                 qPrintable(error));
        QVERIFY2(error.contains(faultPath), qPrintable(error));
    }
    if (measuring) {
        const qint64 peak = ProcessMemory::statusKilobytes("VmHWM") - before;
        qInfo("peak memory for a page of %d MB: %lld MB above the start", int(largePage.size() >> 20), peak >> 10);
        QVERIFY2(peak * 1024 < 6 * qint64(largePage.size()), qPrintable(QString::number(peak)));
    }
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
