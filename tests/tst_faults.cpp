// SPDX-License-Identifier: MIT
// What the network can do to a search, end to end through the loaded plugin against the
// local marketplace: the search returns, keeps the ads of the pages before the fault, and
// lastError() says what went wrong and where.

#include "httpsserver.h"
#include "marketpages.h"
#include "searchagentinterface.h"
#include "testcertificates.h"

#include <QFile>
#include <QPluginLoader>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Rows of faults_data() each set up a search on a local HTTPS server, most with one bad page, and
// faults() runs it through the plugin's agent and checks the ad count, the first ad's id and
// lastError(). Qt Test calls initTestCase() before them, which gives both servers their
// certificates, starts them, builds the large page and casts the plugin's object. The searches
// share one server and are kept apart by paths made from the row names, so those names must
// differ.
constexpr int AdsPerPage = 25;
constexpr int LargePageBytes = 50 * 1024 * 1024;

// Peak memory of this process from now on is measured by resetting the kernel's
// high-water mark (Linux: /proc/self/clear_refs) and reading it back.
qint64 statusKilobytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line such as "VmRSS:    1234 kB" gives 1234: the part behind the colon is trimmed, and
        // its first word is the number.
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Without the reset, VmHWM could still hold an earlier peak, such as the one from building
// largePage, and the row would measure that instead of the search.
bool resetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// The sanitizer's own bookkeeping inflates resident memory, so a limit on it would mean little.
// __has_feature is tested in a directive of its own because a preprocessor without it cannot parse
// the call, even behind a defined() in the same condition.
bool underAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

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

} // namespace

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
    // Stays null until initTestCase() has loaded the plugin, and also when the loaded object does
    // not cast.
    SearchAgentInterface *agent = nullptr;
    LocalHttpsServer server;
    LocalHttpsServer stranger;
    // Built once, since it is costly; the handler shares its bytes.
    QByteArray largePage;
};

// The page number is the seed, so page 1 holds the same ads in every search, which faults() relies
// on for the first id. Page 1 of 2 links to "/f/NAME/2?p=2"; the last page gets an empty link,
// which ends the search.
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
        // The body is captured by value because the handler runs long after this round of the loop
        // has ended.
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

    // About 50 MB of ads on one page.
    const QByteArray onePage = resultsPage(generateAds(99, 1000), 2, 2, QString());
    // The page of 1000 ads serves as a ruler. If it took 500,000 bytes, 52,428,800 * 1000 /
    // 500,000 gives 104,857, and one more makes up for the rounding down. The product is over 52
    // thousand million, hence qint64.
    largePage = resultsPage(generateAds(99, int(qint64(LargePageBytes) * 1000 / onePage.size()) + 1), 2, 2, QString());
    QVERIFY(largePage.size() >= LargePageBytes);

    agent = qobject_cast<SearchAgentInterface *>(loader.instance());
    QVERIFY2(agent, qPrintable(loader.errorString()));
}

void TestFaults::faults_data()
{
    QTest::addColumn<QUrl>("start");
    QTest::addColumn<QString>("faultPath"); // the address lastError() must name, empty when none fails
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("items");

    // The start address is made from the row's name, so addSearch() must be given the same name or
    // the search would ask for paths with no route. An empty reason also clears the fault path, as
    // no error is expected then.
    const auto row = [this](const char *name, const QString &faultPath, const QString &reason, int items) {
        QTest::newRow(name) << server.url(QStringLiteral("/f/%1/1").arg(pathName(QString::fromLatin1(name))))
                            << (reason.isEmpty() ? QString() : faultPath) << reason << items;
    };

    row("never answers",
        addSearch("never answers", 2, 2, [](const HttpRequest &) {
            HttpResponse response;
            response.delivery = HttpResponse::Delivery::Never;
            return response;
        }),
        "Timed out: no data from", AdsPerPage);
    row("closed mid-body",
        addSearch("closed mid-body", 2, 2, [this](const HttpRequest &) {
            HttpResponse response = HttpResponse::page(goodPage("closed mid-body", 2, 2));
            response.delivery = HttpResponse::Delivery::CloseMidBody;
            return response;
        }),
        "Connection closed", AdsPerPage);
    row("500", addSearch("500", 2, 2, [](const HttpRequest &) { return withStatus(500); }), "Internal Server Error",
        AdsPerPage);
    // Each answer points back at the address just asked for, so following it never ends by itself.
    row("endless redirect",
        addSearch("endless redirect", 2, 2, [](const HttpRequest &request) { return HttpResponse::redirect(request.target); }),
        "Too many redirects", AdsPerPage);
    // Pages 1 and 2 count, 50 ads; the good pages 4 and 5 behind the fault must not be reached.
    row("failure on page 3 of 5", addSearch("failure on page 3 of 5", 5, 3, [](const HttpRequest &) { return withStatus(500); }),
        "Internal Server Error", 2 * AdsPerPage);

    // A local copy, so that the lambda can capture it by value; QByteArray shares its data
    // implicitly, so the 50 MB are not duplicated.
    const QByteArray large = largePage;
    const int largeAds = largePage.count("srl-item-cont");
    row("a page of 50 MB",
        addSearch("a page of 50 MB", 2, 2, [large](const HttpRequest &) { return HttpResponse::page(large); }),
        QString(), AdsPerPage + largeAds);

    QByteArray noise(1024 * 1024, Qt::Uninitialized);
    // The fixed seed makes the noise the same in each run, so a failure can be repeated.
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
    // Starting at -1 makes the first search begin at 0; each further one begins just behind the
    // last hit, so ten rounds end at the tenth ad. That ad still counts although it is cut off,
    // hence 25 + 10.
    int tenth = -1;
    for (int i = 0; i < 10; ++i)
        tenth = cut.indexOf("srl-item-cont", tenth + 1);
    cut.truncate(cut.indexOf("itemprop=\"name\"", tenth));
    row("markup cut off in an ad",
        addSearch("markup cut off in an ad", 2, 2, [cut](const HttpRequest &) { return HttpResponse::page(cut); }), QString(),
        AdsPerPage + 10);

    stranger.route("/f/untrusted/1", [](const HttpRequest &) { return HttpResponse::page("<html></html>"); });
    QTest::newRow("untrusted certificate") << stranger.url("/f/untrusted/1") << "/f/untrusted/1"
                                           << "self-signed, and untrusted" << 0;
}

void TestFaults::faults()
{
    QFETCH(QUrl, start);
    QFETCH(QString, faultPath);
    QFETCH(QString, reason);
    QFETCH(int, items);

    const bool large = QTest::currentDataTag() == QLatin1String("a page of 50 MB");
    const qint64 before = statusKilobytes("VmRSS");
    // The order matters: the peak is reset only for the large row, and only when there is a
    // starting value to subtract.
    const bool measuring = large && !underAddressSanitizer() && before > 0 && resetPeakMemory();
    if (large && !measuring)
        qInfo("peak memory is not measured here (AddressSanitizer, or no /proc/self/clear_refs)");

    const QList<SearchItem> found = agent->search(start, 5);

    QCOMPARE(found.size(), items);
    // Guards against a right count of wrong ads: the search must begin with the first ad of page
    // 1.
    if (!found.isEmpty())
        QCOMPARE(found.first().id, generateAds(1, 1).first().id);
    const QString error = agent->lastError();
    if (reason.isEmpty()) {
        // isNull() is stricter than isEmpty(): an empty but non-null text would fail here.
        QVERIFY2(error.isNull(), qPrintable(error));
    } else {
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY2(error.contains(faultPath), qPrintable(error));
    }
    if (measuring) {
        const qint64 peak = statusKilobytes("VmHWM") - before;
        qInfo("peak memory for a page of %d MB: %lld MB above the start", int(largePage.size() >> 20), peak >> 10);
        // The peak is in kilobytes, the page in bytes. For a page of exactly 50 MB the search may
        // add just under 300 MB.
        QVERIFY2(peak * 1024 < 6 * qint64(largePage.size()), qPrintable(QString::number(peak)));
    }
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
