// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// A search through the built plugin, loaded as a host loads it, against the local marketplace.

#include "faultroutes.h"
#include "httpsserver.h"
#include "marketpages.h"
#include "searchagentinterface.h"
#include "testcertificates.h"

#include <QDir>
#include <QPluginLoader>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// Keeps the order and any duplicates, so comparing two such lists also catches pages in the wrong
// order or read twice.
QStringList idsOf(const QList<SearchItem> &items)
{
    QStringList ids;
    for (const SearchItem &item : items)
        ids << item.id;
    return ids;
}

QStringList idsOf(const QList<MarketAd> &ads)
{
    QStringList ids;
    for (const MarketAd &ad : ads)
        ids << ad.id;
    return ids;
}

// Counts the entries of /proc/self/fd, so it works on Linux only. QDir::System is needed because
// the links of sockets and pipes lead to no real path, and QDir leaves such broken links out
// otherwise. Reading the folder takes a descriptor too, but it does so in both counts that are
// compared.
int openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
}

// Runs one function on a thread that Qt started. As run() is overridden and does not call exec(),
// the thread has no event loop of its own running around the search, and it ends when the function
// returns.
class Worker : public QThread
{
public:
    explicit Worker(std::function<void()> work)
        : work(std::move(work))
    {
    }

protected:
    void run() override { work(); }

private:
    std::function<void()> work;
};

} // namespace

// Calls the agent in this process, with the local servers in the same process too. One agent
// serves the tests in turn, so what a search leaves behind, such as its error, would show in the
// next. Tests that count connections or hold an answer back start a server of their own.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void threePages();
    void pagesShareAConnection_data();
    void pagesShareAConnection();
    void lastErrorTellsAboutThisSearchOnly();
    void failedFirstPage();
    void secondSearchDuringTheWait();
    void searchOnAWorkerThread();
    void searchOnAThreadQtDidNotStart();
    void noDescriptorsLeftBehind();
    void defaultPortSpeltEitherWay_data();
    void defaultPortSpeltEitherWay();

private:
    // The loader's root object seen through its interface; it belongs to the plugin loader and is
    // not deleted here.
    SearchAgentInterface *agent = nullptr;
    QPluginLoader loader{QStringLiteral(ZETTELBORD_PLUGIN)};
    LocalHttpsServer server;
    // Five pages of 25 ads: three pages give 75 items, and page 5 is the last one.
    const MarketSearch market{42, 5, 25};
};

// If a check fails here, QtTest does not run the tests, so they can use the agent without testing
// for null.
void TestEndToEnd::initTestCase()
{
    QString error;
    QVERIFY2(TestCertificates::setIdentity(server, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    QVERIFY2(TestCertificates::trustCertificateFile(TestCertificates::caFile(), &error), qPrintable(error));
    addMarketRoutes(server, market);
    addFaultRoutes(server);
    QVERIFY(server.start());
    agent = qobject_cast<SearchAgentInterface *>(loader.instance());
    QVERIFY2(agent, qPrintable(loader.errorString()));
}

void TestEndToEnd::threePages()
{
    server.clearRequests();
    const QDateTime before = QDateTime::currentDateTime();
    const QList<SearchItem> items = agent->search(server.url(MarketSearch::pagePath(1)), 3);
    // A null string means that the search had no failure, which is stricter than an empty one.
    QVERIFY2(agent->lastError().isNull(), qPrintable(agent->lastError()));

    const QList<MarketAd> expected = market.adsOfPage(1) + market.adsOfPage(2) + market.adsOfPage(3);
    QCOMPARE(items.size(), expected.size());
    for (int i = 0; i < items.size(); ++i) {
        const SearchItem &item = items.at(i);
        const MarketAd &ad = expected.at(i);
        QCOMPARE(item.id, ad.id);
        QCOMPARE(item.title, ad.title);
        QCOMPARE(item.description, ad.description);
        QCOMPARE(item.url, ad.url);
        QCOMPARE(item.imageUrl, ad.imageUrl);
        QCOMPARE(item.location, ad.location);
        QCOMPARE(item.price, ad.price);
        QCOMPARE(item.kind, 1);
        // The lower bound is loose, letting a start up to one day before the search pass; the
        // start must also lie strictly before the end.
        QVERIFY(item.startTime >= before.addDays(-1) && item.startTime < item.endTime);
    }

    const QList<HttpRequest> requests = server.requests();
    // The marketplace has five pages, so exactly three requests show that the limit stops the
    // search and that no page is fetched twice.
    QCOMPARE(requests.size(), 3);
    QStringList targets;
    for (const HttpRequest &request : requests) {
        targets << QString::fromUtf8(request.target);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(request.header("User-Agent"),
                 QByteArray("Mozilla/5.0 (Windows; U; Windows NT 6.1; en-US) AppleWebKit/534.20 "
                            "(KHTML, like Gecko) Chrome/11.0.672.2 Safari/534.20"));
        QCOMPARE(request.header("Accept-Charset"), QByteArray("ISO-8859-1,utf-8;q=0.7,*;q=0.7"));
    }
    QCOMPARE(targets, QStringList({"/s/fahrrad/k0", "/s/seite:2/fahrrad/k0?p=2&sort=neu",
                                   "/s/seite:3/fahrrad/k0?p=3&sort=neu"}));
}

// A search's pages go over one connection when the server keeps it open, as a browser's
// do, and the search leaves none open behind it.
void TestEndToEnd::pagesShareAConnection_data()
{
    QTest::addColumn<bool>("keepAlive");
    QTest::addColumn<int>("connections");
    // Three pages are read in both rows: over one connection if it stays open, or over three if
    // the server closes it after each answer.
    QTest::newRow("kept open") << true << 1;
    QTest::newRow("closed after each answer") << false << 3;
}

void TestEndToEnd::pagesShareAConnection()
{
    QFETCH(bool, keepAlive);
    QFETCH(int, connections);
    // A separate server, so that its connection count starts at zero and the keep-alive setting
    // does not reach the other tests.
    LocalHttpsServer site;
    QString error;
    QVERIFY2(TestCertificates::setIdentity(site, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    addMarketRoutes(site, market);
    // Longer than the wait below: the search, not the server, has to close it.
    site.setKeepAlive(keepAlive, std::chrono::minutes(5));
    QVERIFY(site.start());

    const QList<SearchItem> items = agent->search(site.url(MarketSearch::pagePath(1)), 3);
    QVERIFY2(agent->lastError().isNull(), qPrintable(agent->lastError()));
    QCOMPARE(idsOf(items), idsOf(market.adsOfPage(1) + market.adsOfPage(2) + market.adsOfPage(3)));
    QCOMPARE(site.requests().size(), 3);
    QCOMPARE(site.connectionCount(), connections);
    // Closing takes a turn of the event loop, so the count is polled for up to ten seconds, far
    // less than the five minutes the server would wait.
    QTRY_COMPARE_WITH_TIMEOUT(site.openConnectionCount(), 0, 10000);
}

// lastError() and, beside it, the lastFailure property that a host reads through Qt's
// meta-object system: whether the failure may pass (a page cut off on the way) or not (a
// 404, with its status), and nothing after a search that came whole.
void TestEndToEnd::lastErrorTellsAboutThisSearchOnly()
{
    const QObject *object = loader.instance();
    QVERIFY(agent->search(server.url("/404"), 1).isEmpty());
    QVERIFY(agent->lastError().contains("Not Found"));
    QCOMPARE(object->property("lastFailure").toMap(), (QVariantMap{{"transient", false}, {"status", 404}}));
    QVERIFY(agent->search(server.url("/close-mid-body"), 1).isEmpty());
    // The whole map is compared, so a "status" key here would fail the test: a page that broke off
    // has no HTTP error to report.
    QCOMPARE(object->property("lastFailure").toMap(), (QVariantMap{{"transient", true}}));
    QCOMPARE(agent->search(server.url(MarketSearch::pagePath(5)), 1).size(), 25);
    QVERIFY(agent->lastError().isNull());
    QCOMPARE(object->property("lastFailure").toMap(), QVariantMap());
}

void TestEndToEnd::failedFirstPage()
{
    const QUrl address = server.url("/500");
    QVERIFY(agent->search(address, 3).isEmpty());
    QVERIFY(agent->lastError().contains("Internal Server Error"));
    QVERIFY(agent->lastError().contains(address.toString()));
}

// Starts a second search on the same agent while the first is still waiting inside search(). The
// slow server stops in the middle of page 2 and signals it, the slot runs the second search to its
// end, and only then is the page released. Each search must return its own ads, and the outer one
// must still finish.
void TestEndToEnd::secondSearchDuringTheWait()
{
    LocalHttpsServer slow;
    QString error;
    QVERIFY2(TestCertificates::setIdentity(slow, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    const MarketSearch first(7, 3, 25);
    addMarketRoutes(slow, first);
    const QByteArray held = first.page(2);
    // The lambda keeps its own copy of the page, which the server can use whenever the request
    // comes.
    slow.route(MarketSearch::pagePath(2).toUtf8(), [held](const HttpRequest &) {
        HttpResponse response = HttpResponse::page(held, "text/html; charset=utf-8");
        response.delivery = HttpResponse::Delivery::HoldMidBody;
        return response;
    });
    QVERIFY(slow.start());

    QList<SearchItem> second;
    // This runs from within the outer search() below, whose wait handles events. Without
    // releaseHeld() the held page would not be completed.
    connect(&slow, &LocalHttpsServer::heldMidBody, this, [&] {
        second = agent->search(server.url(MarketSearch::pagePath(1)), 2);
        slow.releaseHeld();
    });
    const QList<SearchItem> outer = agent->search(slow.url(MarketSearch::pagePath(1)), 3);

    // The two markets are made with different arguments, so items that strayed from one search
    // into the other would show in the ids.
    QCOMPARE(idsOf(second), idsOf(market.adsOfPage(1) + market.adsOfPage(2)));
    QCOMPARE(idsOf(outer), idsOf(first.allAds()));
    QVERIFY2(agent->lastError().isNull(), qPrintable(agent->lastError()));
}

void TestEndToEnd::searchOnAWorkerThread()
{
    QList<SearchItem> items;
    Worker worker([&] { items = agent->search(server.url(MarketSearch::pagePath(1)), 2); });
    // The spy is set up before the thread starts, so even a very quick finish is not missed. Its
    // wait() keeps this thread's events running meanwhile.
    QSignalSpy finished(&worker, &QThread::finished);
    worker.start();
    QVERIFY(finished.wait(60000));
    QCOMPARE(idsOf(items), idsOf(market.adsOfPage(1) + market.adsOfPage(2)));
}

// Qt adopts such a thread and gives it an event loop when the search asks for one.
void TestEndToEnd::searchOnAThreadQtDidNotStart()
{
    QList<SearchItem> items;
    QString error;
    // Set last, after items and error have been written, so this thread reads them only once the
    // search is over. Polling it keeps events running here, which a join() straight away would
    // block.
    std::atomic<bool> done{false};
    std::thread thread([&] {
        items = agent->search(server.url(MarketSearch::pagePath(1)), 2);
        error = agent->lastError();
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
    thread.join();
    QVERIFY2(error.isNull(), qPrintable(error));
    QCOMPARE(idsOf(items), idsOf(market.adsOfPage(1) + market.adsOfPage(2)));
}

void TestEndToEnd::noDescriptorsLeftBehind()
{
    // The first searches of a process open what Qt keeps for all of them.
    agent->search(server.url(MarketSearch::pagePath(1)), 2);
    // Taken after a first search, so that what Qt opens once for the whole process is not mistaken
    // for a leak.
    const int before = openDescriptors();
    for (int i = 0; i < 20; ++i)
        QCOMPARE(agent->search(server.url(MarketSearch::pagePath(1)), 3).size(), 75);
    // Sockets may close a little later, hence the retries. Fewer descriptors than before is fine,
    // whereas one left by each of the 20 searches would put the count 20 too high.
    QTRY_VERIFY2_WITH_TIMEOUT(openDescriptors() <= before, qPrintable(QString::number(openDescriptors())), 10000);
}

void TestEndToEnd::defaultPortSpeltEitherWay_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("link");
    QTest::newRow("link writes :443 out") << "https://127.0.0.1/dp/k0?p=1" << "https://127.0.0.1:443/dp/k0?p=1";
    QTest::newRow("start writes :443 out") << "https://127.0.0.1:443/dp/k0?p=1" << "https://127.0.0.1/dp/k0?p=1";
}

// A page whose next-page link names itself, with or without the default port written out,
// is read once. Only a server on port 443 can show it, which needs root (as CI runs).
void TestEndToEnd::defaultPortSpeltEitherWay()
{
    QFETCH(QString, start);
    QFETCH(QString, link);
    LocalHttpsServer standard;
    QString error;
    QVERIFY2(TestCertificates::setIdentity(standard, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    if (!standard.start(443))
        QSKIP("cannot listen on 127.0.0.1:443 (not root, or the port is taken)");
    // The page says it is 1 of 2, and its next link leads back to itself with the port spelt the
    // other way.
    const QByteArray page = resultsPage(market.adsOfPage(1), 1, 2, link);
    standard.route("/dp/k0", [page](const HttpRequest &) { return HttpResponse::page(page, "text/html; charset=utf-8"); });
    // The limit of 5 leaves room for a repeat: if the two spellings were taken for different
    // pages, more than one request would be counted below.
    const QList<SearchItem> items = agent->search(QUrl(start), 5);
    QVERIFY2(agent->lastError().isNull(), qPrintable(agent->lastError()));
    QCOMPARE(standard.requests().size(), 1);
    QCOMPARE(idsOf(items), idsOf(market.adsOfPage(1)));
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
