// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// searchagent watch, run as a child process against a marketplace whose ads the test
// changes between runs: what it reports, and that it never loses or repeats an ad.

#include "childprocess.h"
#include "filecontent.h"
#include "httpsserver.h"
#include "marketpages.h"
#include "testcertificates.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <csignal>
#include <unistd.h>
#include <sys/stat.h>

namespace {

QStringList idsOf(const QList<QJsonObject> &records)
{
    QStringList ids;
    for (const QJsonObject &record : records)
        ids << record.value("id").toString();
    return ids;
}

QList<QJsonObject> recordsOf(const QString &jsonLines)
{
    QList<QJsonObject> records;
    for (const QString &line : jsonLines.split('\n', Qt::SkipEmptyParts))
        records << QJsonDocument::fromJson(line.toUtf8()).object();
    return records;
}

HttpResponse brokenPage(const HttpRequest &)
{
    HttpResponse response = HttpResponse::page("<html>broken</html>");
    response.status = 500;
    return response;
}

MarketAd withPrice(MarketAd ad, int euros)
{
    ad.price = euros;
    ad.priceText = QString::number(euros);
    return ad;
}

// Rewrites a state of this version as version 9 kept the same: its ads and prices by the
// search's address, with that version's indexes and no numbers of searches.
bool writeAsVersion9(const QString &file)
{
    bool written = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("version9"));
        db.setDatabaseName(file);
        written = db.open();
        QSqlQuery query(db);
        for (const char *statement :
             {"BEGIN",
              "CREATE TABLE oldAds (key TEXT NOT NULL, search TEXT NOT NULL, lowestPrice INTEGER NOT NULL, lastSeen "
              "INTEGER NOT NULL, hidden INTEGER NOT NULL DEFAULT 0, silent INTEGER NOT NULL DEFAULT 0, shownPrice "
              "INTEGER NOT NULL DEFAULT 0, fingerprint INTEGER, firstSeen INTEGER, firstPrice INTEGER, firstPriceSeen "
              "INTEGER, PRIMARY KEY (key, search)) WITHOUT ROWID",
              "INSERT INTO oldAds SELECT key, address, lowestPrice, lastSeen, hidden, silent, shownPrice, fingerprint, "
              "firstSeen, firstPrice, firstPriceSeen FROM ads JOIN searchIds ON id = search",
              "CREATE TABLE oldPrices (search TEXT NOT NULL, key TEXT NOT NULL, seen INTEGER NOT NULL, price INTEGER NOT "
              "NULL, PRIMARY KEY (search, key, seen)) WITHOUT ROWID",
              "INSERT INTO oldPrices SELECT address, key, seen, price FROM prices JOIN searchIds ON id = search",
              "DROP TABLE ads", "DROP TABLE prices", "DROP TABLE searchIds", "ALTER TABLE oldAds RENAME TO ads",
              "ALTER TABLE oldPrices RENAME TO prices", "CREATE INDEX adsByLastSeen ON ads (lastSeen)",
              "CREATE INDEX adsByFingerprint ON ads (fingerprint)", "PRAGMA user_version = 9", "COMMIT"}) {
            if (written && !query.exec(QString::fromLatin1(statement))) {
                qWarning() << statement << query.lastError().text();
                written = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("version9"));
    return written;
}

} // namespace

// A desktop's notification service, of the test's own, on a private session bus: it
// records each notice and can refuse them.
class FakeNotifications : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QStringList capabilities{"body", "body-hyperlinks"};
    bool refuse = false;
    struct Notice
    {
        QString application;
        QString summary;
        QString body;
        uint replaces = 0;
    };
    QList<Notice> notices;

public slots:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString &application, uint replaces, const QString &, const QString &summary,
                const QString &body, const QStringList &, const QVariantMap &, int)
    {
        if (refuse) {
            sendErrorReply(QDBusError::Failed, QStringLiteral("too many notices"));
            return 0;
        }
        notices << Notice{application, summary, body, replaces};
        // A notice that replaces another keeps its id, as notification services do.
        return replaces != 0 ? replaces : uint(100 + notices.size());
    }
};

class TestWatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { reportChildrenOfFailedTest(); }
    void init();
    void firstRun_data();
    void firstRun();
    void newAndCheaper();
    void cheaperThanTheLowestPrice_data();
    void cheaperThanTheLowestPrice();
    void anAdTwiceInARun();
    void stateOfTheFirstVersion();
    void stateOfVersion9();
    void forgottenAdIsNewAgain_data();
    void forgottenAdIsNewAgain();
    void sharedAdReportedOnce();
    void tableNamesEachSearch();
    void failedWriteIsReportedAgain();
    void killedAtAnyMoment_data();
    void killedAtAnyMoment();
    void runsAtOnce();
    void stateInUse();
    void stateBeingRead();
    void refusedState_data();
    void refusedState();
    void failingSearchAmongThree();
    void endedEarly_data();
    void endedEarly();
    void status();
    void stateFileModes();
    void stateThroughADanglingLink();
    void emptyFileIsANewState();
    void stateOfAnotherUser();
    void thenCommand_data();
    void thenCommand();
    void thenCommandGroupEnds();
    void thenThroughApprise();
    void notify_data();
    void notify();
    void alertNotice();
    void noticePerSearch_data();
    void noticePerSearch();
    void thenRunsForEachSearch();
    void feedOverRuns();
    void refusedFeed_data();
    void refusedFeed();
    void noticeTexts_data();
    void noticeTexts();
    void noPlaceForTheState();
    void stateInAReadOnlyFolder();
    void searchesFile_data();
    void searchesFile();
    void failingSearchForgetsInTime();
    void emptyFirstRunIsNoBaseline();
    void baselineOutlivesAnEmptyPage();
    void hotJournalOfOurState();
    void firstRunKilledAtAnyMoment();
    void fullDisk_data();
    void fullDisk();
    void longIdsKeepTheStateSmall();
    void idsOfEveryForm_data();
    void idsOfEveryForm();
    void searchKeepsTheAdsItMetLast();

private:
    // The search NAME: one results page with these ads, at /w/NAME.
    void setAds(const QString &name, const QList<MarketAd> &ads);
    QString url(const QString &name) const { return server.url(QStringLiteral("/w/") + name).toString(); }
    QStringList watchArguments(const QStringList &names, const QStringList &options) const;
    Run watch(const QStringList &names, const QStringList &options = {}) const;
    QProcessEnvironment environment() const;
    // A watch run of the search with --notify, on a private session bus ("service": with
    // the service, "no service": without it, "none": no bus at all).
    Run watchWithNotices(const QString &name, const QString &bus, FakeNotifications &service,
                         const QStringList &options = {"--report-first"}) const;
    Run watchWithNotices(const QStringList &names, const QString &bus, FakeNotifications &service,
                         const QStringList &options) const;

    LocalHttpsServer server;
    QHash<QString, QByteArray> pages;
    std::unique_ptr<QTemporaryDir> dir;
    QString state;
};

void TestWatch::initTestCase()
{
    qRegisterMetaType<QProcess::ExitStatus>("QProcess::ExitStatus");
    qRegisterMetaType<HttpRequest>("HttpRequest");
    QString error;
    QVERIFY2(TestCertificates::setIdentity(server, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    server.route("/w/broken", brokenPage);
    QVERIFY(server.start());
}

void TestWatch::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    state = dir->filePath("watch.sqlite");
}

void TestWatch::setAds(const QString &name, const QList<MarketAd> &ads)
{
    const QByteArray path = QByteArray("/w/") + name.toUtf8();
    if (!pages.contains(name)) {
        server.route(path, [this, name](const HttpRequest &) {
            return HttpResponse::page(pages.value(name), "text/html; charset=utf-8");
        });
    }
    pages.insert(name, resultsPage(ads, 1, 1, QString()));
}

QStringList TestWatch::watchArguments(const QStringList &names, const QStringList &options) const
{
    // Searches of one site one after the other: what the tests here look at is not the pace.
    QStringList arguments{"watch", "--plugin", ZETTELBORD_PLUGIN, "--state", state, "--ca-cert",
                          TestCertificates::caFile(), "--format", "jsonl", "--pace", "0"};
    for (const QString &name : names)
        arguments << url(name);
    return arguments + options;
}

QProcessEnvironment TestWatch::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_STATE_HOME", dir->filePath("xdg"));
    return environment;
}

Run TestWatch::watch(const QStringList &names, const QStringList &options) const
{
    return runProgram(QStringLiteral(SEARCHAGENT_EXE), watchArguments(names, options), environment());
}

void TestWatch::firstRun_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("reported");
    QTest::addColumn<QString>("said");
    QTest::newRow("silent") << QStringList() << 0 << "first run of \"%1\": remembered 25 ads; later runs report what is new";
    QTest::newRow("--report-first") << QStringList{"--report-first"} << 25 << "";
    QTest::newRow("silent and quiet") << QStringList{"-q"} << 0 << "";
}

void TestWatch::firstRun()
{
    QFETCH(QStringList, options);
    QFETCH(int, reported);
    QFETCH(QString, said);
    setAds("first", generateAds(101, 25));
    const Run run = watch({"first"}, options);
    QCOMPARE(run.status, 0);
    const QList<QJsonObject> records = recordsOf(run.out);
    QCOMPARE(records.size(), reported);
    for (const QJsonObject &record : records) {
        QCOMPARE(record.value("change").toString(), QStringLiteral("new"));
        QVERIFY(record.value("previousPrice").isNull());
        QCOMPARE(record.value("search").toString(), url("first"));
    }
    if (said.isEmpty())
        QVERIFY2(!run.err.contains("first run"), qPrintable(run.err));
    else
        QVERIFY2(run.err.contains(said.arg(url("first"))), qPrintable(run.err));
    // The next run has nothing to tell, and prints nothing at all; as JSON, an empty array.
    const Run again = watch({"first"});
    QCOMPARE(again.status, 0);
    QCOMPARE(again.out, QString());
    const Run json = watch({"first"}, {"--format", "json"});
    QCOMPARE(json.status, 0);
    QCOMPARE(json.out, QStringLiteral("[\n]\n"));
    QCOMPARE(watch({"first"}, {"--format", "csv"}).out, QString());
}

void TestWatch::newAndCheaper()
{
    QList<MarketAd> ads = generateAds(102, 6);
    ads[0] = withPrice(ads[0], 500);
    ads[1] = withPrice(ads[1], 300);
    ads[2] = withPrice(ads[2], 0); // VB
    setAds("changes", ads);
    QCOMPARE(watch({"changes"}).status, 0);

    QList<MarketAd> changed = ads;
    changed[0] = withPrice(ads[0], 450); // cheaper
    changed[1] = withPrice(ads[1], 350); // dearer: not reported
    changed[2] = withPrice(ads[2], 100); // a price where there was none: not cheaper
    changed.removeAt(5);                 // gone
    const QList<MarketAd> fresh = generateAds(103, 2);
    changed += fresh;
    setAds("changes", changed);
    const Run second = watch({"changes"});
    QCOMPARE(second.status, 0);
    const QList<QJsonObject> records = recordsOf(second.out);
    QCOMPARE(idsOf(records), QStringList({ads[0].id, fresh[0].id, fresh[1].id}));
    QCOMPARE(records[0].value("change").toString(), QStringLiteral("cheaper"));
    QCOMPARE(records[0].value("previousPrice").toInt(), 500);
    QCOMPARE(records[0].value("price").toInt(), 450);
    QCOMPARE(records[1].value("change").toString(), QStringLiteral("new"));

    // The table and CSV show the change too.
    changed[0] = withPrice(ads[0], 400);
    setAds("changes", changed);
    const Run table = watch({"changes"}, {"--format", "table"});
    QVERIFY2(table.out.contains(QRegularExpression(QStringLiteral("Price +Was"))), qPrintable(table.out));
    QVERIFY2(table.out.contains(QRegularExpression(QStringLiteral(" 400 +450 "))), qPrintable(table.out));
    changed[0] = withPrice(ads[0], 300);
    setAds("changes", changed);
    const QStringList csv = watch({"changes"}, {"--format", "csv"}).out.split("\r\n");
    QVERIFY2(csv.first().endsWith(",address,change,previousPrice,search,searchName,repostOf,firstSeen,firstPrice"),
             qPrintable(csv.first()));
    QVERIFY2(csv.at(1).endsWith(",cheaper,400," + url("changes") + ",,,,500"), qPrintable(csv.at(1)));
}

void TestWatch::cheaperThanTheLowestPrice_data()
{
    QTest::addColumn<QList<int>>("prices");   // the ad's price in the runs after a first at 500
    QTest::addColumn<QList<int>>("previous"); // the previousPrice each run reports, 0 for none
    QTest::newRow("cheaper") << QList<int>{450} << QList<int>{500};
    QTest::newRow("the same price") << QList<int>{500} << QList<int>{0};
    QTest::newRow("dearer") << QList<int>{550} << QList<int>{0};
    // Cheaper means a new lowest price, which a person can follow from report to report.
    QTest::newRow("a rise, then a fall above the lowest") << QList<int>{550, 520} << QList<int>{0, 0};
    QTest::newRow("a rise, a fall, then below the lowest") << QList<int>{900, 850, 450} << QList<int>{0, 0, 500};
    QTest::newRow("cheaper twice") << QList<int>{450, 400} << QList<int>{500, 450};
    QTest::newRow("no price (VB) keeps the last one") << QList<int>{0, 480} << QList<int>{0, 500};
    QTest::newRow("no price is not cheaper") << QList<int>{0} << QList<int>{0};
}

void TestWatch::cheaperThanTheLowestPrice()
{
    QFETCH(QList<int>, prices);
    QFETCH(QList<int>, previous);
    QList<MarketAd> ads = generateAds(170, 2);
    ads[0] = withPrice(ads[0], 500);
    setAds("prices", ads);
    QCOMPARE(watch({"prices"}).status, 0);
    for (int i = 0; i < prices.size(); ++i) {
        ads[0] = withPrice(ads[0], prices.at(i));
        setAds("prices", ads);
        const QList<QJsonObject> records = recordsOf(watch({"prices"}).out);
        QCOMPARE(idsOf(records), previous.at(i) > 0 ? QStringList{ads[0].id} : QStringList());
        if (previous.at(i) > 0) {
            QCOMPARE(records[0].value("change").toString(), QStringLiteral("cheaper"));
            QCOMPARE(records[0].value("previousPrice").toInt(), previous.at(i));
            QCOMPARE(records[0].value("price").toInt(), prices.at(i));
        }
    }
}

// An ad that a run meets twice is seen the second time as the first meeting left it: here
// first held back by the filter at a new lowest price, then through it, cheaper than the
// lowest price it was shown at (the one held back was never shown).
void TestWatch::anAdTwiceInARun()
{
    QList<MarketAd> ads = generateAds(171, 3);
    ads[0] = withPrice(ads[0], 500);
    setAds("twice", ads);
    QCOMPARE(watch({"twice"}).status, 0);
    ads[2] = withPrice(ads[0], 450);
    ads[0] = withPrice(ads[0], 460);
    setAds("twice", ads);
    const Run run = watch({"twice"}, {"--max-price", "455"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QList<QJsonObject> records = recordsOf(run.out);
    QCOMPARE(idsOf(records), QStringList{ads[0].id});
    QCOMPARE(records[0].value("change").toString(), QStringLiteral("cheaper"));
    QCOMPARE(records[0].value("previousPrice").toInt(), 500);
    QCOMPARE(records[0].value("price").toInt(), 450);
}

// A state that the first version made, which kept each ad's last price, is taken on:
// that price is the lowest known from then on.
void TestWatch::stateOfTheFirstVersion()
{
    QList<MarketAd> ads = generateAds(171, 2);
    const QString search = url("version1");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        db.setDatabaseName(state);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const QString &statement :
             {QStringLiteral("CREATE TABLE searches (address TEXT PRIMARY KEY, firstRunDone INTEGER NOT NULL, lastRun "
                             "INTEGER, lastFailure TEXT)"),
              QStringLiteral("CREATE TABLE ads (key TEXT PRIMARY KEY, lastPrice INTEGER NOT NULL, lastSeen INTEGER NOT "
                             "NULL, search TEXT NOT NULL) WITHOUT ROWID"),
              QStringLiteral("CREATE INDEX adsByLastSeen ON ads (lastSeen)"),
              QStringLiteral("INSERT INTO searches VALUES ('%1', 1, 0, NULL)").arg(search),
              QStringLiteral("INSERT INTO ads VALUES ('%1', 500, %2, '%3')")
                  .arg(ads[0].id)
                  .arg(QDateTime::currentMSecsSinceEpoch())
                  .arg(search),
              QStringLiteral("INSERT INTO ads VALUES ('%1', 0, %2, '%3')")
                  .arg(ads[1].id)
                  .arg(QDateTime::currentMSecsSinceEpoch())
                  .arg(search),
              QStringLiteral("PRAGMA application_id = %1").arg(0x5a425741), QStringLiteral("PRAGMA user_version = 1")})
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
    for (const auto &[price, previous] : {std::pair<int, int>{450, 500}, {480, 0}, {440, 450}}) {
        ads[0] = withPrice(ads[0], price);
        setAds("version1", ads);
        const Run run = watch({"version1"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QList<QJsonObject> records = recordsOf(run.out);
        QCOMPARE(idsOf(records), previous > 0 ? QStringList{ads[0].id} : QStringList());
        if (previous > 0)
            QCOMPARE(records[0].value("previousPrice").toInt(), previous);
    }
}

// A state that kept ads and prices by the search's address: brought up to this version, it
// knows the same ads, their prices, and the gone ads that come back under a new id.
void TestWatch::stateOfVersion9()
{
    QList<MarketAd> ads = generateAds(175, 3);
    const MarketAd shared = generateAds(176, 1).at(0);
    setAds("nine", ads + QList<MarketAd>{shared});
    setAds("nineToo", {shared});
    for (const int price : {300, 280, 250}) {
        ads[0] = withPrice(ads[0], price);
        setAds("nine", ads + QList<MarketAd>{shared});
        QCOMPARE(watch({"nine", "nineToo"}).status, 0);
    }
    // The third ad leaves, and comes back under a new id.
    const MarketAd gone = ads.takeLast();
    setAds("nine", ads + QList<MarketAd>{shared});
    QCOMPARE(watch({"nine", "nineToo"}).status, 0);
    QVERIFY(writeAsVersion9(state));
    // The reading commands read it as it is, before a run brings it up to date.
    const auto remembered = [this] {
        const Run status = runProgram(QStringLiteral(SEARCHAGENT_EXE),
                                      {"watch", "--status", "--state", state, "--format", "json"}, environment());
        QMap<QString, int> counts;
        for (const QJsonValue &search : QJsonDocument::fromJson(status.out.toUtf8()).array())
            counts.insert(search.toObject().value("address").toString(), search.toObject().value("ads").toInt());
        return counts;
    };
    const auto pricesOf = [this](const QString &id) {
        const Run history = runProgram(QStringLiteral(SEARCHAGENT_EXE),
                                       {"watch", "history", id, "--state", state, "--format", "json"}, environment());
        QList<int> prices;
        for (const QJsonValue &entry : QJsonDocument::fromJson(history.out.toUtf8()).array())
            prices << entry.toObject().value("price").toInt();
        return prices;
    };
    QCOMPARE(remembered(), (QMap<QString, int>{{url("nine"), 4}, {url("nineToo"), 1}}));
    QCOMPARE(pricesOf(ads[0].id), (QList<int>{300, 280, 250}));

    MarketAd back = generateAds(177, 1).at(0);
    back.title = gone.title;
    back.location = gone.location;
    back = withPrice(back, gone.price);
    ads[0] = withPrice(ads[0], 240);
    setAds("nine", ads + QList<MarketAd>{shared, back});
    const Run run = watch({"nine", "nineToo"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QList<QJsonObject> records = recordsOf(run.out);
    QCOMPARE(idsOf(records), (QStringList{ads[0].id, back.id}));
    QCOMPARE(records[0].value("change").toString(), QStringLiteral("cheaper"));
    QCOMPARE(records[0].value("previousPrice").toInt(), 250);
    QCOMPARE(records[0].value("firstPrice").toInt(), 300);
    QCOMPARE(records[1].value("change").toString(), QStringLiteral("reposted"));
    QCOMPARE(records[1].value("repostOf").toString(), gone.id);
    QCOMPARE(pricesOf(ads[0].id), (QList<int>{300, 280, 250, 240}));
    // Each search's ads are its own still: the one both met, and counted for each.
    QCOMPARE(remembered(), (QMap<QString, int>{{url("nine"), 5}, {url("nineToo"), 1}}));
    QCOMPARE(watch({"nine", "nineToo"}).out, QString());
}

void TestWatch::forgottenAdIsNewAgain_data()
{
    QTest::addColumn<QString>("forgetAfter"); // days, for the run the ad is gone from
    QTest::addColumn<bool>("withBroken");     // that run also has a search that fails
    QTest::addColumn<bool>("newAgain");
    // A thousandth of a second: passed by the time the next run has started.
    QTest::newRow("forgotten") << "0.00000001" << false << true;
    QTest::newRow("remembered") << "60" << false << false;
    // A failing search keeps no other's ads from being forgotten.
    QTest::newRow("forgotten in a run where another search fails") << "0.00000001" << true << true;
}

void TestWatch::forgottenAdIsNewAgain()
{
    QFETCH(QString, forgetAfter);
    QFETCH(bool, withBroken);
    QFETCH(bool, newAgain);
    const QList<MarketAd> ads = generateAds(104, 5);
    setAds("forget", ads);
    QCOMPARE(watch({"forget"}).status, 0);
    setAds("forget", ads.mid(1));
    const Run gone = watch(withBroken ? QStringList{"forget", "broken"} : QStringList{"forget"}, {"--forget-after", forgetAfter});
    QCOMPARE(gone.status, withBroken ? 1 : 0);
    QCOMPARE(gone.out, QString());
    setAds("forget", ads);
    const Run back = watch({"forget"}, {"--forget-after", forgetAfter});
    QCOMPARE(idsOf(recordsOf(back.out)), newAgain ? QStringList{ads[0].id} : QStringList());
}

void TestWatch::sharedAdReportedOnce()
{
    QList<MarketAd> shared = generateAds(105, 3);
    shared[0] = withPrice(shared[0], 500);
    const QList<MarketAd> own = generateAds(106, 2);
    setAds("left", shared);
    setAds("right", own);
    // The right search's silent first run remembers nothing of the left's ads yet.
    QCOMPARE(watch({"left", "right"}).status, 0);
    const QList<MarketAd> fresh = generateAds(107, 2);
    setAds("left", shared + fresh);
    setAds("right", own + fresh + shared);
    const QList<QJsonObject> records = recordsOf(watch({"left", "right"}).out);
    QCOMPARE(idsOf(records), QStringList({fresh[0].id, fresh[1].id}));
    for (const QJsonObject &record : records)
        QCOMPARE(record.value("search").toString(), url("left"));

    // Cheaper in both searches of one run, at two prices: reported once, by the first.
    QList<MarketAd> cheaper = shared;
    cheaper[0] = withPrice(shared[0], 450);
    QList<MarketAd> cheapest = shared;
    cheapest[0] = withPrice(shared[0], 400);
    setAds("left", cheaper + fresh);
    setAds("right", own + fresh + cheapest);
    const QList<QJsonObject> once = recordsOf(watch({"left", "right"}).out);
    QCOMPARE(idsOf(once), QStringList{shared[0].id});
    QCOMPARE(once[0].value("search").toString(), url("left"));
    QCOMPARE(once[0].value("price").toInt(), 450);

    // A new search's silent first run takes its ads in for itself alone: another search
    // that meets them in the same run has them as news.
    const QList<MarketAd> later = generateAds(108, 2);
    setAds("third", later);
    setAds("left", shared + fresh + later);
    const QList<QJsonObject> theirs = recordsOf(watch({"third", "left"}).out);
    QCOMPARE(idsOf(theirs), QStringList({later[0].id, later[1].id}));
    QCOMPARE(theirs[0].value("search").toString(), url("left"));
    // Once told, by either, they are not told again.
    QCOMPARE(watch({"third", "left"}).out, QString());
}

// Reports of several searches in one table stand under their search's address; those of
// one search need no such line.
void TestWatch::tableNamesEachSearch()
{
    const QList<MarketAd> north = generateAds(172, 2);
    const QList<MarketAd> south = generateAds(173, 1);
    setAds("north", north);
    setAds("south", south);
    const QStringList lines = watch({"north", "south"}, {"--format", "table", "--report-first"}).out.split('\n');
    QCOMPARE(lines.at(2), url("north") + ":");
    QVERIFY2(lines.at(3).contains(north.at(0).title) && lines.at(4).contains(north.at(1).title), qPrintable(lines.join('\n')));
    QCOMPARE(lines.at(5), url("south") + ":");
    QVERIFY2(lines.at(6).contains(south.at(0).title), qPrintable(lines.join('\n')));
    QCOMPARE(lines.at(7), QStringLiteral("3 new"));
    setAds("north", north + generateAds(174, 1));
    const QStringList alone = watch({"north", "south"}, {"--format", "table"}).out.split('\n');
    QVERIFY2(!alone.join('\n').contains(url("north") + ":"), qPrintable(alone.join('\n')));
}

// Output that could not be written waits in the state for the next run's output.
void TestWatch::failedWriteIsReportedAgain()
{
    const QList<MarketAd> ads = generateAds(109, 4);
    setAds("write", ads.mid(0, 1));
    QCOMPARE(watch({"write"}).status, 0);
    setAds("write", ads);

    QProcess process;
    process.setProcessEnvironment(environment());
    process.setStandardOutputFile("/dev/full");
    QSignalSpy finished(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    process.start(QStringLiteral(SEARCHAGENT_EXE), watchArguments({"write"}, {}));
    const Run full = finish(process, finished, Run());
    QCOMPARE(full.status, 1);
    QVERIFY2(full.err.contains("cannot write the results"), qPrintable(full.err));

    const Run next = watch({"write"});
    QCOMPARE(next.status, 0);
    QCOMPARE(idsOf(recordsOf(next.out)), QStringList({ads[1].id, ads[2].id, ads[3].id}));
    // Once written, never again.
    QCOMPARE(watch({"write"}).out, QString());
}

void TestWatch::killedAtAnyMoment_data()
{
    QTest::addColumn<int>("moment");
    QTest::addColumn<bool>("fromVersion9"); // the killed run brings a state of version 9 up to date
    // While searching: after the first, second or third search's request.
    QTest::newRow("during the first search") << 1 << false;
    QTest::newRow("during the second search") << 2 << false;
    QTest::newRow("during the third search") << 3 << false;
    // While printing: the output is a pipe that is not read yet.
    QTest::newRow("while printing") << 4 << false;
    QTest::newRow("while printing, in the run that brings the state up to date") << 4 << true;
    // After printing: the output has been read whole.
    QTest::newRow("after printing") << 5 << false;
    QTest::newRow("after printing, in the run that brings the state up to date") << 5 << true;
}

// Every new ad is printed at least once, by the killed run or the next one; and what a run
// that ended with 0 printed is never printed again.
void TestWatch::killedAtAnyMoment()
{
    QFETCH(int, moment);
    QFETCH(bool, fromVersion9);
    const QStringList names{"kill1", "kill2", "kill3"};
    QStringList expected;
    for (int i = 0; i < names.size(); ++i) {
        setAds(names.at(i), generateAds(110 + quint32(i), 1));
        // Enough new ads to fill a pipe: the run blocks while printing until it is read.
        const QList<MarketAd> ads = generateAds(120 + quint32(i), 200);
        for (const MarketAd &ad : ads)
            expected << ad.id;
    }
    QCOMPARE(watch(names).status, 0);
    if (fromVersion9)
        QVERIFY(writeAsVersion9(state));
    for (int i = 0; i < names.size(); ++i)
        setAds(names.at(i), generateAds(110 + quint32(i), 1) + generateAds(120 + quint32(i), 200));

    QProcess process;
    process.setProcessEnvironment(environment());
    QSignalSpy finished(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    QSignalSpy requests(&server, &LocalHttpsServer::requestReceived);
    process.start(QStringLiteral(SEARCHAGENT_EXE), watchArguments(names, {}));
    QByteArray printed;
    if (moment <= 3) {
        QTRY_VERIFY_WITH_TIMEOUT(requests.count() >= moment || !finished.isEmpty(), 30000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(process.bytesAvailable() > 0 || !finished.isEmpty(), 30000);
        if (moment == 5) {
            // Read until the last line of the output is in.
            QTRY_VERIFY_WITH_TIMEOUT((printed += process.readAllStandardOutput()).count('\n') >= expected.size()
                                         || !finished.isEmpty(),
                                     30000);
        }
    }
    // (A process that has ended has no id: kill(0) would hit this test's own group.)
    if (process.processId() > 0)
        ::kill(pid_t(process.processId()), SIGKILL);
    QVERIFY(!finished.isEmpty() || finished.wait(30000));
    printed += process.readAllStandardOutput();
    const bool endedWell = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // A line cut by the kill is not printed: its ad must come again.
    const QStringList first = idsOf(recordsOf(QString::fromUtf8(printed.left(printed.lastIndexOf('\n') + 1))));

    const Run next = watch(names);
    QCOMPARE(next.status, 0);
    const QStringList second = idsOf(recordsOf(next.out));
    QSet<QString> all(first.begin(), first.end());
    all.unite(QSet<QString>(second.begin(), second.end()));
    QCOMPARE(all, QSet<QString>(expected.begin(), expected.end()));
    if (endedWell)
        QCOMPARE(second, QStringList());
    // The state is whole: a third run has nothing to tell.
    QCOMPARE(watch(names).out, QString());
}

void TestWatch::runsAtOnce()
{
    setAds("together", generateAds(130, 30));
    QProcess one;
    QProcess two;
    QSignalSpy oneFinished(&one, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    QSignalSpy twoFinished(&two, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    for (QProcess *process : {&one, &two}) {
        process->setProcessEnvironment(environment());
        process->start(QStringLiteral(SEARCHAGENT_EXE), watchArguments({"together"}, {"--report-first"}));
    }
    const Run first = finish(one, oneFinished, Run());
    const Run second = finish(two, twoFinished, Run());
    QVERIFY2(first.status == 0, qPrintable(first.err));
    QVERIFY2(second.status == 0, qPrintable(second.err));
    const QStringList ids = idsOf(recordsOf(first.out)) + idsOf(recordsOf(second.out));
    QCOMPARE(ids.size(), 30);
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 30);
}

void TestWatch::stateInUse()
{
    setAds("busy", generateAds(131, 3));
    QCOMPARE(watch({"busy"}).status, 0);
    const QByteArray before = contentOf(state);
    {
        // Another run in the middle of updating the state.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(state);
        QVERIFY(holder.open());
        QSqlQuery query(holder);
        QVERIFY(query.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QProcessEnvironment waitBriefly = environment();
        waitBriefly.insert("SEARCHAGENT_WATCH_WAIT", "1");
        const Run run = runProgram(QStringLiteral(SEARCHAGENT_EXE), watchArguments({"busy"}, {}), waitBriefly);
        QCOMPARE(run.status, 4);
        QVERIFY2(run.err.contains(state + " is in use by another " SEARCHAGENT_NAME
                                  "; waited 1 seconds for it (SEARCHAGENT_WATCH_WAIT sets how long)"),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains("waiting for it"), qPrintable(run.err));
        // A wait that is no whole number of seconds is the user's to mend.
        for (const char *wait : {"abc", "-5", "0.5"}) {
            waitBriefly.insert("SEARCHAGENT_WATCH_WAIT", QString::fromLatin1(wait));
            const Run wrong = runProgram(QStringLiteral(SEARCHAGENT_EXE), watchArguments({"busy"}, {}), waitBriefly);
            QCOMPARE(wrong.status, 2);
            QVERIFY2(wrong.err.contains("SEARCHAGENT_WATCH_WAIT: must be a whole number of seconds from 0 to 3600, not \""
                                        + QString::fromLatin1(wait) + "\""),
                     qPrintable(wrong.err));
        }
        QVERIFY(query.exec(QStringLiteral("ROLLBACK")));
        holder.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    QCOMPARE(contentOf(state), before);
}


void TestWatch::stateBeingRead()
{
    setAds("read", generateAds(132, 3));
    QCOMPARE(watch({"read"}).status, 0);
    setAds("read", generateAds(132, 3) + generateAds(133, 2));
    // Another run reads the state (as --status does) while this one prints and remembers:
    // its commit waits for the reader instead of failing.
    QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
    reader.setDatabaseName(state);
    QVERIFY(reader.open());
    {
        QSqlQuery query(reader);
        QVERIFY(query.exec(QStringLiteral("BEGIN")));
        QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM ads")) && query.next());
        QProcess process;
        process.setProcessEnvironment(environment());
        QSignalSpy finished(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
        process.start(QStringLiteral(SEARCHAGENT_EXE), watchArguments({"read"}, {}));
        QByteArray printed;
        QTRY_VERIFY_WITH_TIMEOUT((printed += process.readAllStandardOutput()).count('\n') >= 2 || !finished.isEmpty(),
                                 30000);
        QVERIFY2(finished.isEmpty(), process.readAllStandardError().constData());
        QVERIFY(query.exec(QStringLiteral("ROLLBACK")));
        const Run run = finish(process, finished, Run());
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(idsOf(recordsOf(QString::fromUtf8(printed) + run.out)).size(), 2);
    }
    reader.close();
    reader = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    QCOMPARE(watch({"read"}).out, QString());
}


void TestWatch::refusedState_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a text file") << "text" << "not a state of " SEARCHAGENT_NAME " watch";
    QTest::newRow("another program's SQLite database") << "foreign" << "an SQLite database, but not a state of";
    QTest::newRow("a state of a newer version") << "newer" << "a state of a newer " SEARCHAGENT_NAME " (version 11";
    QTest::newRow("no layout number") << "PRAGMA user_version = 0"
                                      << "a state made by another version of " SEARCHAGENT_NAME ", or changed by hand "
                                         "(version 0, without a layout number); it is left as it is: remove it to start again";
    QTest::newRow("a table dropped") << "DROP TABLE ads" << "a state made by another version of " SEARCHAGENT_NAME
                                                           ", or changed by hand (version 10, without the table ads)";
    QTest::newRow("the searches' numbers dropped")
        << "DROP TABLE searchIds"
        << "a state made by another version of " SEARCHAGENT_NAME ", or changed by hand (version 10, without the table searchIds)";
    QTest::newRow("a column dropped") << "ALTER TABLE searches DROP COLUMN lastWholeRun"
                                      << "a state made by another version of " SEARCHAGENT_NAME ", or changed by hand "
                                         "(version 10, without the column searches.lastWholeRun)";
    QTest::newRow("a damaged page") << "damage" << "the state is damaged (database disk image is malformed); 'sqlite3 "
                                                   "%1 .recover' may save what it holds, or remove it";
}

void TestWatch::refusedState()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    if (kind == QLatin1String("text")) {
        QFile file(state);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("my shopping list\nmilk\n");
    } else {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
            db.setDatabaseName(state);
            QVERIFY(db.open());
            QSqlQuery query(db);
            if (kind == QLatin1String("foreign")) {
                QVERIFY(query.exec(QStringLiteral("CREATE TABLE recipes (name TEXT)")));
            } else {
                setAds("newer", generateAds(132, 300));
                db.close();
                QCOMPARE(watch({"newer"}).status, 0);
                QVERIFY(db.open());
                if (kind == QLatin1String("newer"))
                    QVERIFY(query.exec(QStringLiteral("PRAGMA user_version = 11")));
                else if (kind != QLatin1String("damage"))
                    QVERIFY2(query.exec(kind), qPrintable(query.lastError().text()));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("maker"));
        // The state's pages, past the first two, written over as a failing disk may.
        if (kind == QLatin1String("damage")) {
            QFile file(state);
            // Every page past the schema's: which of them a run reads depends on the layout.
            QVERIFY(file.open(QIODevice::ReadWrite) && file.size() > 8 * 4096);
            QVERIFY(file.seek(2 * 4096));
            file.write(QByteArray(int(file.size()) - 2 * 4096, '\x55'));
        }
    }
    reason.replace("%1", state);
    setAds("refused", generateAds(133, 2));
    const QByteArray before = contentOf(state);
    for (const QStringList &arguments : {watchArguments({"refused"}, {}),
                                         QStringList{"watch", "--status", "--state", state}}) {
        const Run run = runProgram(QStringLiteral(SEARCHAGENT_EXE), arguments, environment());
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(state + ": " + reason), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        QCOMPARE(contentOf(state), before);
        QVERIFY(!QFile::exists(state + "-journal"));
    }
}

void TestWatch::failingSearchAmongThree()
{
    setAds("good1", generateAds(140, 2));
    setAds("good3", generateAds(141, 2));
    const Run run = watch({"good1", "broken", "good3"}, {"--report-first"});
    QCOMPARE(run.status, 1);
    QStringList expected;
    for (const MarketAd &ad : generateAds(140, 2) + generateAds(141, 2))
        expected << ad.id;
    QCOMPARE(idsOf(recordsOf(run.out)), expected);
    const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts).filter(url("broken"));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(SEARCHAGENT_NAME ": \"" + url("broken") + "\": the search failed: "),
             qPrintable(lines.first()));
    QVERIFY2(lines.first().contains("500 Internal Server Error"), qPrintable(lines.first()));
    // A failure says what a search's says, the fix for an unknown CA included.
    setAds("untrusted", generateAds(143, 1));
    const Run untrusted = runProgram(QStringLiteral(SEARCHAGENT_EXE),
                                     {"watch", "--plugin", ZETTELBORD_PLUGIN, "--state", state, url("untrusted")}, environment());
    QCOMPARE(untrusted.status, 1);
    QVERIFY2(untrusted.err.contains(url("untrusted") + "\": the search failed: SSL handshake failed"),
             qPrintable(untrusted.err));
    QVERIFY2(untrusted.err.contains("trust it with --ca-cert FILE"), qPrintable(untrusted.err));

    // The broken search's first run is still to come; the others have had theirs.
    setAds("good1", generateAds(140, 3));
    QCOMPARE(recordsOf(watch({"good1", "good3"}).out).size(), 1);
    server.route("/w/broken", [](const HttpRequest &) {
        return HttpResponse::page(resultsPage(generateAds(142, 2), 1, 1, QString()), "text/html; charset=utf-8");
    });
    const Run firstWhole = watch({"broken"});
    server.route("/w/broken", brokenPage);
    QCOMPARE(firstWhole.status, 0);
    QCOMPARE(firstWhole.out, QString());
    QVERIFY2(firstWhole.err.contains("first run of \"" + url("broken")), qPrintable(firstWhole.err));
}

void TestWatch::endedEarly_data()
{
    QTest::addColumn<int>("signal"); // 0: --max-time
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::newRow("SIGINT") << int(SIGINT) << 130 << "interrupted by SIGINT; reported the 2 new or cheaper ads";
    QTest::newRow("SIGTERM") << int(SIGTERM) << 143 << "interrupted by SIGTERM; reported the 2 new or cheaper ads";
    QTest::newRow("--max-time") << 0 << 1 << "stopped by --max-time 1 (seconds); reported the 2 new or cheaper ads";
}

// The search that is running ends as search's does, what came whole is reported and
// remembered, and no further search runs.
void TestWatch::endedEarly()
{
    QFETCH(int, signal);
    QFETCH(int, status);
    QFETCH(QString, said);
    const QList<MarketAd> before = generateAds(180, 2);
    setAds("early", before);
    const QByteArray held = resultsPage(generateAds(181, 25), 1, 1, QString());
    server.route("/w/held", [held](const HttpRequest &) {
        HttpResponse response = HttpResponse::page(held, "text/html; charset=utf-8");
        response.delivery = HttpResponse::Delivery::HoldMidBody;
        return response;
    });
    setAds("never", generateAds(182, 2));

    QProcess process;
    process.setProcessEnvironment(environment());
    QSignalSpy finished(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    QSignalSpy holding(&server, &LocalHttpsServer::heldMidBody);
    server.clearRequests();
    process.start(QStringLiteral(SEARCHAGENT_EXE),
                  watchArguments({"early", "held", "never"}, signal ? QStringList{"--report-first"}
                                                                    : QStringList{"--report-first", "--max-time", "1"}));
    QVERIFY(holding.wait(30000));
    if (signal != 0)
        ::kill(pid_t(process.processId()), signal);
    const Run run = finish(process, finished, Run());
    QCOMPARE(run.status, status);
    QStringList ids;
    for (const MarketAd &ad : before)
        ids << ad.id;
    QCOMPARE(idsOf(recordsOf(run.out)), ids);
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    // The held search failed of the interruption, which is said once, above.
    QVERIFY2(!run.err.contains("\"" + url("held") + "\": "), qPrintable(run.err));
    for (const HttpRequest &request : server.requests())
        QVERIFY2(!request.target.startsWith("/w/never"), request.target.constData());
    const Run listed =
        runProgram(QStringLiteral(SEARCHAGENT_EXE), {"watch", "--status", "--state", state, "--format", "json"}, environment());
    QVERIFY2(!listed.out.contains(url("never")), qPrintable(listed.out));
    // A search cut short by a signal neither fails nor heals: it is not failing since this
    // run. One that --max-time cut short was held back by its site: it fails, as a site down.
    for (const QJsonValue &search : QJsonDocument::fromJson(listed.out.toUtf8()).array()) {
        if (search.toObject().value("address").toString() != url("held"))
            continue;
        QCOMPARE(search.toObject().value("failingSince").isNull(), signal != 0);
        QCOMPARE(search.toObject().value("failureKind").toString(), signal != 0 ? QString() : QStringLiteral("down"));
    }
    // What was reported is remembered; the held search's first run is still to come.
    server.route("/w/held", [held](const HttpRequest &) { return HttpResponse::page(held, "text/html; charset=utf-8"); });
    const Run next = watch({"early", "held"});
    QCOMPARE(next.status, 0);
    QCOMPARE(next.out, QString());
    QVERIFY2(next.err.contains("first run of \"" + url("held")), qPrintable(next.err));
}

void TestWatch::status()
{
    // No state: said, nothing made.
    const Run none = runProgram(QStringLiteral(SEARCHAGENT_EXE), {"watch", "--status", "--state", state}, environment());
    QCOMPARE(none.status, 0);
    QVERIFY2(none.err.contains(state + ": no such state"), qPrintable(none.err));
    QVERIFY(!QFile::exists(state));

    setAds("listed", generateAds(150, 4));
    QCOMPARE(watch({"listed", "broken"}).status, 1);
    const QByteArray before = contentOf(state);
    const Run json =
        runProgram(QStringLiteral(SEARCHAGENT_EXE), {"watch", "--status", "--state", state, "--format", "json"}, environment());
    QCOMPARE(json.status, 0);
    const QJsonArray searches = QJsonDocument::fromJson(json.out.toUtf8()).array();
    QCOMPARE(searches.size(), 2);
    const QJsonObject broken = searches.at(0).toObject();
    const QJsonObject listed = searches.at(1).toObject();
    QCOMPARE(broken.value("address").toString(), url("broken"));
    QVERIFY(broken.value("lastFailure").toString().contains("500"));
    QCOMPARE(listed.value("ads").toInt(), 4);
    QVERIFY(listed.value("lastFailure").isNull());
    // For scripts, times in UTC.
    const QDateTime lastRun = QDateTime::fromString(listed.value("lastRun").toString(), Qt::ISODate);
    QVERIFY(lastRun.isValid());
    QVERIFY2(listed.value("lastRun").toString().endsWith('Z'), qPrintable(listed.value("lastRun").toString()));
    QCOMPARE(listed.value("lastWholeRun").toString(), listed.value("lastRun").toString());
    QCOMPARE(listed.value("metInLastWholeRun").toInt(), 4);
    QVERIFY(broken.value("lastWholeRun").isNull());
    QVERIFY(broken.value("metInLastWholeRun").isNull());
    QCOMPARE(contentOf(state), before);
    // A run that does not come whole leaves the last whole one as it was.
    server.route("/w/listed", brokenPage);
    QCOMPARE(watch({"listed"}).status, 1);
    const QByteArray unchanged = contentOf(state);
    const QJsonObject after = QJsonDocument::fromJson(runProgram(QStringLiteral(SEARCHAGENT_EXE),
                                                                 {"watch", "--status", "--state", state, "--format", "json"},
                                                                 environment())
                                                          .out.toUtf8())
                                  .array()
                                  .at(1)
                                  .toObject();
    QCOMPARE(after.value("lastWholeRun").toString(), listed.value("lastWholeRun").toString());
    QCOMPARE(after.value("metInLastWholeRun").toInt(), 4);
    QVERIFY(after.value("lastFailure").toString().contains("500"));
    // For a person, local time with its zone.
    QProcessEnvironment berlin = environment();
    berlin.insert("TZ", "Europe/Berlin");
    const Run table = runProgram(QStringLiteral(SEARCHAGENT_EXE), {"watch", "--status", "--state", state}, berlin);
    QVERIFY2(table.out.contains(url("listed") + "\n  last run:"), qPrintable(table.out));
    QVERIFY2(table.out.contains(QRegularExpression(" CE[S]?T, which met 4 ads\n")), qPrintable(table.out));
    QVERIFY2(table.out.contains("remembered:     4 ads"), qPrintable(table.out));
    QVERIFY2(table.out.contains(QRegularExpression(url("broken") + "\n  last run: +[-0-9]+ [:0-9]+ CE[S]?T\n  last whole run: none\n")),
             qPrintable(table.out));
    QCOMPARE(contentOf(state), unchanged);
}

// The default state is the user's alone: folder 0700, file 0600.
void TestWatch::stateFileModes()
{
    setAds("modes", generateAds(160, 1));
    QStringList arguments = watchArguments({"modes"}, {});
    arguments.removeAt(arguments.indexOf("--state") + 1);
    arguments.removeAll("--state");
    QCOMPARE(runProgram(QStringLiteral(SEARCHAGENT_EXE), arguments, environment()).status, 0);
    const QString file = dir->filePath("xdg/searchagent/watch.sqlite");
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0600));
    QCOMPARE(::stat(QFile::encodeName(dir->filePath("xdg/searchagent")).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0700));
}

// A state made where a symbolic link points, the folder there, is its user's alone too.
void TestWatch::stateThroughADanglingLink()
{
    setAds("linked", generateAds(161, 1));
    const QString target = dir->filePath("elsewhere.sqlite");
    QVERIFY(QFile::link(target, state));
    QCOMPARE(watch({"linked"}).status, 0);
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0600));
}

// An empty file (touch made it, 0644) is taken as a new state, and made the user's alone.
void TestWatch::emptyFileIsANewState()
{
    QFile file(state);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    setAds("empty", generateAds(162, 2));
    const Run run = watch({"empty"}, {"--report-first"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(recordsOf(run.out).size(), 2);
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(state).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0600));
}

// A state that is another user's (0600) is said as such, with its owner, by a run and by
// --status; not as SQLite's "unable to open database file".
void TestWatch::stateOfAnotherUser()
{
    const QStringList asNobody{"--reuid=65534", "--regid=65534", "--clear-groups", SEARCHAGENT_EXE};
    if (::geteuid() != 0 || runProgram(QStringLiteral("setpriv"), asNobody + QStringList{"--version"}).status != 0)
        QSKIP("needs root, setpriv, and a build that another user may run");
    setAds("theirs", generateAds(163, 2));
    QCOMPARE(watch({"theirs"}).status, 0);
    QVERIFY(QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                                   | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    for (const QStringList &arguments : {watchArguments({"theirs"}, {}), QStringList{"watch", "--status", "--state", state}}) {
        const Run run = runProgram(QStringLiteral("setpriv"), asNobody + arguments, environment());
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(state + ": belongs to root, and you may not read it; run as root, or give --state FILE "
                                          "of your own"),
                 qPrintable(run.err));
    }
}

void TestWatch::thenCommand_data()
{
    QTest::addColumn<QString>("command"); // its input goes to $INPUT, its counts to $COUNTS
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("remembered");
    const QString records = QStringLiteral("cat >\"$INPUT\"; echo \"$SEARCHAGENT_NEW $SEARCHAGENT_CHEAPER\" >\"$COUNTS\"");
    QTest::newRow("exits 0") << records << QStringList() << 0 << QString() << true;
    QTest::newRow("exits 1") << records + "; exit 1" << QStringList() << 1 << "--then: the command exited with 1; its 3 new or cheaper ads will be reported to it again by the next run" << false;
    QTest::newRow("killed") << records + "; kill -9 $$" << QStringList() << 1 << "--then: the command was killed by SIGKILL" << false;
    QTest::newRow("does not read its input") << QStringLiteral("true") << QStringList() << 0 << QString() << true;
    QTest::newRow("hangs past --then-timeout") << QStringLiteral("sleep 70") << QStringList{"--then-timeout", "0.5"} << 1
                                               << "--then: the command was ended: it ran for --then-timeout 0.5 seconds; "
                                                  "its 3 new or cheaper ads will be reported to it again by the next run"
                                               << false;
    QTest::newRow("with --format, stdout too") << records << QStringList{"--format", "jsonl"} << 0 << QString() << true;
    QTest::newRow("what it says goes to stderr") << records + "; echo notifier: no route" << QStringList() << 0
                                                 << "notifier: no route" << true;
}

// --then hands the run's news to a command, which has taken them exactly when it exits 0;
// otherwise the next run's --then (a command mended meanwhile, say) is given them again.
void TestWatch::thenCommand()
{
    QFETCH(QString, command);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, said);
    QFETCH(bool, remembered);
    const QList<MarketAd> ads = generateAds(175, 3);
    setAds("then", ads);
    QProcessEnvironment files = environment();
    files.insert("INPUT", dir->filePath("input"));
    files.insert("COUNTS", dir->filePath("counts"));
    // What watch itself inherited is not what it tells the command.
    files.insert("SEARCHAGENT_NEW", "99");
    QStringList arguments = watchArguments({"then"}, QStringList{"--report-first", "--then", command} + options);
    // watchArguments asks for JSON Lines; --then's stdout rule depends on --format.
    const int format = arguments.indexOf("--format");
    arguments.removeAt(format);
    arguments.removeAt(format);
    const Run run = runProgram(QStringLiteral(SEARCHAGENT_EXE), arguments, files);
    QVERIFY2(run.status == status, qPrintable(run.err));
    if (!said.isEmpty())
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QCOMPARE(idsOf(recordsOf(run.out)), options.isEmpty() ? QStringList() : idsOf(recordsOf(QString::fromUtf8(
                                                                                 contentOf(dir->filePath("input"))))));
    if (command.startsWith(QLatin1String("cat"))) {
        const QString input = QString::fromUtf8(contentOf(dir->filePath("input")));
        for (const MarketAd &ad : ads)
            QVERIFY2(input.contains(ad.title), qPrintable(input));
        // A message made for notifiers, unless --format asks for records: a title line, a line an ad.
        const QString title = "Zettelbord.de · " + QUrl(url("then")).host() + "/w/then: 3 new\n";
        QVERIFY2(options.isEmpty() == input.startsWith(title), qPrintable(input));
        if (options.isEmpty())
            QCOMPARE(input.count("\nnew: "), 3);
        QVERIFY2(!input.contains(QChar(0x1b)), qPrintable(input));
        QCOMPARE(contentOf(dir->filePath("counts")), QByteArray("3 0\n"));
    }
    files.insert("NEXT", dir->filePath("next"));
    const Run next = runProgram(QStringLiteral(SEARCHAGENT_EXE),
                                watchArguments({"then"}, {"--report-first", "--then", "cat >\"$NEXT\""}), files);
    QCOMPARE(next.status, 0);
    QCOMPARE(idsOf(recordsOf(QString::fromUtf8(contentOf(dir->filePath("next"))))).size(), remembered ? 0 : 3);
}

// A command still running when --max-time passes is ended with all that it started, and
// the ads come again.
void TestWatch::thenCommandGroupEnds()
{
    setAds("slowthen", generateAds(176, 2));
    const QString pidFile = dir->filePath("sleep.pid");
    const Run run = watch({"slowthen"}, {"--report-first", "--max-time", "3", "--then",
                                         "sleep 60 & echo $! >" + pidFile + "; wait"});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("--then: the command was ended: --max-time passed"), qPrintable(run.err));
    bool ok = false;
    const pid_t sleeper = pid_t(QString::fromUtf8(contentOf(pidFile)).trimmed().toInt(&ok));
    QVERIFY(ok && sleeper > 0);
    // Gone, or dead and not yet reaped by whoever took the orphan in.
    const auto ended = [sleeper] {
        const QByteArray stat = contentOf(QStringLiteral("/proc/%1/stat").arg(sleeper));
        return stat.isEmpty() || stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
    };
    QTRY_VERIFY_WITH_TIMEOUT(ended(), 5000);
    const QString next = dir->filePath("next");
    QCOMPARE(watch({"slowthen"}, {"--report-first", "--then", "cat >" + next}).status, 0);
    QCOMPARE(idsOf(recordsOf(QString::fromUtf8(contentOf(next)))).size(), 2);
}

void TestWatch::notify_data()
{
    QTest::addColumn<QString>("bus");      // "service", "refusing", "no service" or "none"
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("remembered");
    const QStringList links{"body", "body-hyperlinks"};
    QTest::newRow("shown, with links") << "service" << links << 0 << QString() << true;
    QTest::newRow("shown, plain") << "service" << QStringList{"body"} << 0 << QString() << true;
    QTest::newRow("shown as markup, without links")
        << "service" << QStringList{"body", "body-markup"} << 0 << QString() << true;
    QTest::newRow("refused by the service")
        << "refusing" << links << 1 << "--notify: the notification service did not take the notice" << false;
    QTest::newRow("no service on the bus") << "no service" << links << 1 << "--notify: no notification service on the session bus" << false;
    QTest::newRow("no session bus") << "none" << links << 1 << "--notify: no session bus to show a notice on" << false;
}

Run TestWatch::watchWithNotices(const QString &name, const QString &bus, FakeNotifications &service,
                                const QStringList &options) const
{
    return watchWithNotices(QStringList{name}, bus, service, options);
}

Run TestWatch::watchWithNotices(const QStringList &names, const QString &bus, FakeNotifications &service,
                                const QStringList &options) const
{
    QProcessEnvironment session = environment();
    session.remove("DBUS_SESSION_BUS_ADDRESS");
    QProcess daemon;
    const QString connectionName = QStringLiteral("notices");
    if (bus != QLatin1String("none")) {
        daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address"});
        if (!daemon.waitForStarted(10000))
            return Run{-1, QString(), QStringLiteral("dbus-daemon is not installed")};
        QSignalSpy ready(&daemon, &QProcess::readyReadStandardOutput);
        if (!daemon.canReadLine() && !ready.wait(10000))
            return Run{-1, QString(), QStringLiteral("dbus-daemon said no address")};
        const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
        session.insert("DBUS_SESSION_BUS_ADDRESS", address);
        if (bus != QLatin1String("no service")) {
            QDBusConnection connection = QDBusConnection::connectToBus(address, connectionName);
            if (!connection.isConnected() || !connection.registerService(QStringLiteral("org.freedesktop.Notifications"))
                || !connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                              QDBusConnection::ExportAllSlots))
                return Run{-1, QString(), connection.lastError().message()};
        }
    }
    QStringList arguments = watchArguments(names, options + QStringList{"--notify"});
    const int format = arguments.indexOf("--format");
    arguments.removeAt(format);
    arguments.removeAt(format);
    const Run run = runProgram(QStringLiteral(SEARCHAGENT_EXE), arguments, session);
    QDBusConnection::disconnectFromBus(connectionName);
    if (daemon.state() != QProcess::NotRunning) {
        daemon.kill();
        daemon.waitForFinished(10000);
    }
    return run;
}

// --notify shows one notice a run with news, and the ads are remembered only once the
// service has answered with its id.
void TestWatch::notify()
{
    QFETCH(QString, bus);
    QFETCH(QStringList, capabilities);
    QFETCH(int, status);
    QFETCH(QString, said);
    QFETCH(bool, remembered);
    FakeNotifications service;
    service.capabilities = capabilities;
    service.refuse = bus == QLatin1String("refusing");
    QList<MarketAd> ads = generateAds(177, 7);
    // The page author's text, "Tisch <b>neu</b>" once its references are decoded, which a
    // service that reads markup must get escaped.
    ads.first().title = QStringLiteral("Tisch &lt;b&gt;neu&lt;/b&gt;");
    setAds("notified", ads);
    const Run run = watchWithNotices("notified", bus, service);
    QVERIFY2(run.status == status, qPrintable(run.err));
    QCOMPARE(run.out, QString());
    if (!said.isEmpty())
        QVERIFY2(run.err.contains(said)
                     && run.err.contains("its 7 new or cheaper ads will be reported to it again by the next run"),
                 qPrintable(run.err));
    QCOMPARE(service.notices.size(), remembered ? 1 : 0);
    if (remembered) {
        const FakeNotifications::Notice &notice = service.notices.first();
        QCOMPARE(notice.application, QStringLiteral(SEARCHAGENT_NAME));
        QCOMPARE(notice.summary, "Zettelbord.de · " + QUrl(url("notified")).host() + "/w/notified: 7 new");
        const bool markup = capabilities.contains("body-markup") || capabilities.contains("body-hyperlinks");
        QVERIFY2(notice.body.contains(markup ? QStringLiteral("Tisch &lt;b&gt;neu&lt;/b&gt;") : QStringLiteral("Tisch <b>neu</b>")),
                 qPrintable(notice.body));
        QCOMPARE(notice.body.contains("<b>"), !markup);
        QVERIFY2(notice.body.endsWith("and 2 more: '" SEARCHAGENT_NAME " watch news' lists them"), qPrintable(notice.body));
        QCOMPARE(notice.body.contains("<a href=\"https://"), capabilities.contains("body-hyperlinks"));
    }
    // The next run's notices have what this one's did not show; stdout, no channel of this
    // run, has nothing: every ad was told once.
    FakeNotifications later;
    later.capabilities = QStringList{"body"};
    QCOMPARE(watchWithNotices("notified", "service", later, {}).status, 0);
    QCOMPARE(later.notices.size(), remembered ? 0 : 1);
    if (!remembered)
        QVERIFY2(later.notices.first().summary.endsWith(": 7 new"), qPrintable(later.notices.first().summary));
    QCOMPARE(watch({"notified"}).out, QString());
}

// A search that fails is told of as a notice of its own, which names it and why.
void TestWatch::alertNotice()
{
    FakeNotifications service;
    service.capabilities = QStringList{"body"};
    const Run run = watchWithNotices("broken", "service", service, {"--alert-after", "1"});
    QCOMPARE(run.status, 1);
    QCOMPARE(service.notices.size(), 1);
    QCOMPARE(service.notices.first().summary, "Zettelbord.de · " + url("broken") + ": failing");
    QVERIFY2(service.notices.first().body.contains("failed on its last run")
                 && service.notices.first().body.contains("500 Internal Server Error"),
             qPrintable(service.notices.first().body));
    // Once told, not again.
    FakeNotifications again;
    QCOMPARE(watchWithNotices("broken", "service", again, {"--alert-after", "1"}).status, 1);
    QCOMPARE(again.notices.size(), 0);
}

// A notice for each search with news, five at most and one for the rest, each naming its
// search; the next run's notices are notices of their own, replacing none.
void TestWatch::noticePerSearch_data()
{
    QTest::addColumn<int>("searches");
    QTest::newRow("one search") << 1;
    QTest::newRow("two") << 2;
    QTest::newRow("six: a rest of one is shown on its own") << 6;
    QTest::newRow("seven: five, and one for the other two") << 7;
}

void TestWatch::noticePerSearch()
{
    QFETCH(int, searches);
    QStringList names;
    for (int i = 0; i < searches; ++i) {
        names << QStringLiteral("each%1of%2").arg(i).arg(searches);
        setAds(names.last(), generateAds(quint32(300 + i), 2));
    }
    FakeNotifications service;
    service.capabilities = QStringList{"body"};
    // --then is run for every search, however many there are.
    const QString log = dir->filePath("then.log");
    const Run run = watchWithNotices(names, "service", service, {"--report-first", "--then", "echo run >> " + log});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(contentOf(log).count('\n'), searches);
    const int notices = searches <= 6 ? searches : 6;
    const int alone = searches <= 6 ? searches : 5;
    QCOMPARE(service.notices.size(), notices);
    const QString host = QUrl(url(names.first())).host();
    for (int i = 0; i < alone; ++i) {
        QCOMPARE(service.notices.at(i).summary, "Zettelbord.de · " + host + "/w/" + names.at(i) + ": 2 new");
        QCOMPARE(service.notices.at(i).body.count('\n'), 1);
        QCOMPARE(service.notices.at(i).replaces, 0u);
    }
    if (searches > 6)
        QCOMPARE(service.notices.last().summary, QStringLiteral("Zettelbord.de · 2 more searches: 4 new"));
    // News again: new notices, which leave the last ones for the person to close.
    for (int i = 0; i < searches; ++i)
        setAds(names.at(i), generateAds(quint32(300 + i), 2) + generateAds(quint32(400 + i), 1));
    FakeNotifications next;
    next.capabilities = QStringList{"body"};
    QCOMPARE(watchWithNotices(names, "service", next, {}).status, 0);
    QCOMPARE(next.notices.size(), notices);
    for (const FakeNotifications::Notice &notice : qAsConst(next.notices))
        QCOMPARE(notice.replaces, 0u);
}

// --then runs once for each search with news, its environment naming that search.
void TestWatch::thenRunsForEachSearch()
{
    setAds("thenfirst", generateAds(311, 2));
    setAds("thensecond", generateAds(312, 1));
    const QString log = dir->filePath("then.log");
    const QString command = "{ printf '%s|%s|%s|%s\\n' \"$SEARCHAGENT_EVENT\" \"$SEARCHAGENT_SEARCH\" \"$SEARCHAGENT_NEW\" "
                            "\"$SEARCHAGENT_TITLE\"; cat; } >> " + log;
    QStringList arguments = watchArguments({"thenfirst", "thensecond"}, {"--report-first", "--then", command});
    arguments.removeAt(arguments.indexOf("--format") + 1);
    arguments.removeAll("--format");
    const Run run = runProgram(QStringLiteral(SEARCHAGENT_EXE), arguments, environment());
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QStringList lines = QString::fromUtf8(contentOf(log)).split('\n', Qt::SkipEmptyParts);
    const QString host = QUrl(url("thenfirst")).host();
    QVERIFY2(lines.size() == 2 + 1 + 2 + 1 + 1, qPrintable(lines.join("\n")));
    QCOMPARE(lines.at(0), "news|" + host + "/w/thenfirst|2|Zettelbord.de · " + host + "/w/thenfirst: 2 new");
    QCOMPARE(lines.at(1), "Zettelbord.de · " + host + "/w/thenfirst: 2 new");
    QVERIFY2(lines.at(2).startsWith("new: ") && lines.at(2).endsWith(".html"), qPrintable(lines.at(2)));
    QCOMPARE(lines.at(4), "news|" + host + "/w/thensecond|1|Zettelbord.de · " + host + "/w/thensecond: 1 new");
}

namespace {

// The feed as Debian's feedparser reads it: whether it is well-formed Atom, then each entry's
// id, title and link, a line each.
QStringList parsedFeed(const QString &file)
{
    const QString python = QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    const Run run = runProgram(python, {"-c", "import feedparser, sys\n"
                                              "d = feedparser.parse(sys.argv[1])\n"
                                              "print(d.bozo, d.version)\n"
                                              "for e in d.entries: print(e.id, e.title, e.link, sep='|')\n",
                                        file});
    return run.status == 0 ? run.out.split('\n', Qt::SkipEmptyParts) : QStringList{"feedparser: " + run.err};
}

} // namespace

// The feed over runs: each report an entry, newest first, the same report one entry with
// one id however often it comes, every report of a run, Atom that feedparser and
// QXmlStreamReader read.
void TestWatch::feedOverRuns()
{
    const QString feed = dir->filePath("feed.xml");
    const QList<MarketAd> first = generateAds(320, 150);
    setAds("feed", first);
    QCOMPARE(watch({"feed"}, {"--feed", feed}).status, 0); // remembers only
    QCOMPARE(QFile::exists(feed), false);
    QList<MarketAd> second = first + generateAds(321, 30);
    second[0] = withPrice(second[0], 1); // cheaper
    setAds("feed", second);
    QCOMPARE(watch({"feed"}, {"--feed", feed}).status, 0);
    QStringList parsed = parsedFeed(feed);
    QCOMPARE(parsed.value(0), QStringLiteral("False atom10"));
    QCOMPARE(parsed.size(), 1 + 31);
    // In the order of the page: the cheaper ad is its first.
    QVERIFY2(parsed.at(1).startsWith("urn:searchagent:ad:" + second.first().id + ":1|Cheaper: ")
                 && parsed.at(1).endsWith(".html"),
             qPrintable(parsed.at(1)));
    QVERIFY2(parsed.at(31).contains("|New: "), qPrintable(parsed.at(31)));
    QCOMPARE(QFileInfo(feed).permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                                                          | QFile::ReadGroup | QFile::ReadOther);
    const QStringList before = parsed.mid(1);
    setAds("feed", second + generateAds(322, 200));
    QCOMPARE(watch({"feed"}, {"--feed", feed}).status, 0);
    parsed = parsedFeed(feed);
    QCOMPARE(parsed.size(), 1 + 231);
    // The 200 new ads of this run first, then those of the run before, which stay.
    QCOMPARE(parsed.mid(201), before);
    // A run that is reported again (its notifier failed) keeps one entry a report.
    setAds("feed", second + generateAds(322, 200) + generateAds(323, 1));
    QCOMPARE(watch({"feed"}, {"--feed", feed, "--then", "exit 1"}).status, 1);
    QCOMPARE(watch({"feed"}, {"--feed", feed}).status, 0);
    parsed = parsedFeed(feed);
    QCOMPARE(parsed.size(), 1 + 232);
    QCOMPARE(parsed.mid(1).filter(generateAds(323, 1).first().id + ":").size(), 1);
    // Two searches with news in one run: both are in the feed.
    setAds("feed", second + generateAds(322, 200) + generateAds(323, 1) + generateAds(324, 1));
    setAds("feedtoo", generateAds(325, 1));
    QCOMPARE(watch({"feed", "feedtoo"}, {"--feed", feed, "--report-first"}).status, 0);
    parsed = parsedFeed(feed);
    QCOMPARE(parsed.mid(1).filter(generateAds(324, 1).first().id + ":").size(), 1);
    QCOMPARE(parsed.mid(1).filter(generateAds(325, 1).first().id + ":").size(), 1);
    QFile file(feed);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int entries = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("entry"))
            ++entries;
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(entries, 234);
}

void TestWatch::refusedFeed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("a folder") << "folder" << "a folder; give the feed's file";
    QTest::newRow("a file of someone else's") << "foreign" << "not a feed";
    QTest::newRow("another program's feed") << "atom" << "a feed, but not one of searchagent watch";
    QTest::newRow("no such folder") << "nofolder" << "does not exist";
}

// A FILE that cannot become the feed is said before any search runs, and left as it is.
void TestWatch::refusedFeed()
{
    QFETCH(QString, kind);
    QFETCH(QString, said);
    QString feed = dir->filePath("feed.xml");
    if (kind == "folder")
        QVERIFY(QDir().mkpath(feed));
    else if (kind == "nofolder")
        feed = dir->filePath("nothing/feed.xml");
    QFile file(feed);
    if (kind == "foreign" || kind == "atom") {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kind == "foreign" ? "meine Einkaufsliste\n"
                                     : "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Blog</title></feed>\n");
        file.close();
    }
    const QByteArray before = contentOf(feed);
    setAds("refusedfeed", generateAds(330, 2));
    server.clearRequests();
    const Run run = watch({"refusedfeed"}, {"--feed", feed});
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains("--feed: " + feed + ": ") && run.err.contains(said), qPrintable(run.err));
    QCOMPARE(server.requests().size(), 0);
    QCOMPARE(contentOf(feed), before);
}

// The case --then is made for: Debian's apprise, here to a JSON endpoint of the test's own.
// While that endpoint is down, apprise fails and the ads wait for the next run.
void TestWatch::noticeTexts_data()
{
    QTest::addColumn<QString>("title");    // of the first ad, as the markup has it
    QTest::addColumn<QString>("location"); // of every ad
    QTest::addColumn<QString>("shown");    // a piece of the body, where the row says one
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<int>("adsShown"); // of the 7
    const QStringList links{"body", "body-hyperlinks"};
    const QStringList plain{"body"};
    QTest::newRow("a NUL in a title") << QStringLiteral("Rad") + QChar(0) + QStringLiteral("Sattel") << "Stuttgart"
                                       << "Rad\\x00Sattel" << plain << 5;
    QTest::newRow("a NUL in a title, with links") << QStringLiteral("Rad") + QChar(0) + QStringLiteral("Sattel")
                                                   << "Stuttgart" << "Rad\\x00Sattel</a>" << links << 5;
    QTest::newRow("controls in a title") << "Rad\x1b[31mrot\x07\nneu\u202e" << "Stuttgart"
                                          << "Rad\\e[31mrot\\a\\nneu\\u202e" << plain << 5;
    QTest::newRow("an emoji where a title is cut") << QString(79, 'a') + QStringLiteral("\U0001F6B2 Fahrrad") << "Ulm"
                                                    << QString(79, 'a') + QStringLiteral("… —") << plain << 5;
    QTest::newRow("a combining mark where a title is cut")
        << QString(78, 'a') + QStringLiteral("e\u0301e\u0301 Rad") << "Ulm" << QString(78, 'a') + QStringLiteral("e\u0301… —")
        << plain << 5;
    QTest::newRow("places of 10,000 characters") << "Rad" << QString(10000, 'x') << QString(59, 'x') + QStringLiteral("…")
                                                 << links << 5;
    QTest::newRow("titles that markup makes five times as long")
        << QString(1500, '&') << QString(1500, '<') << QString(79, '&').toHtmlEscaped() + QStringLiteral("…") << links << 2;
}

// Whatever the page's texts hold, the notice's body keeps its form: each ad a line, the
// rest counted, no control, no half character, and at most 2,000 characters.
void TestWatch::noticeTexts()
{
    QFETCH(QString, title);
    QFETCH(QString, location);
    QFETCH(QString, shown);
    QFETCH(QStringList, capabilities);
    QFETCH(int, adsShown);
    FakeNotifications service;
    service.capabilities = capabilities;
    QList<MarketAd> ads = generateAds(178, 7);
    for (MarketAd &ad : ads) {
        ad.title = title.toHtmlEscaped();
        ad.location = location.toHtmlEscaped();
    }
    setAds("noticetexts", ads);
    const Run run = watchWithNotices("noticetexts", "service", service);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(service.notices.size(), 1);
    const QString body = service.notices.first().body;
    QVERIFY2(body.size() <= 2000, qPrintable(QString::number(body.size())));
    QVERIFY2(body.contains(shown), qPrintable(body));
    const QStringList lines = body.split('\n');
    QCOMPARE(lines.size(), adsShown + 1);
    QCOMPARE(lines.last(), QStringLiteral("and %1 more: '" SEARCHAGENT_NAME " watch news' lists them").arg(7 - adsShown));
    for (const QString &line : lines)
        QVERIFY2(line.contains(" — ") || line == lines.last(), qPrintable(line));
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        QVERIFY2(c == '\n' || (c.unicode() >= 0x20 && (c.unicode() < 0x7f || c.unicode() > 0x9f)), qPrintable(body));
        if (c.isHighSurrogate())
            QVERIFY2(i + 1 < body.size() && body.at(i + 1).isLowSurrogate(), qPrintable(body));
        if (c.isLowSurrogate())
            QVERIFY2(i > 0 && body.at(i - 1).isHighSurrogate(), qPrintable(body));
    }
}

void TestWatch::thenThroughApprise()
{
    if (QStandardPaths::findExecutable(QStringLiteral("apprise")).isEmpty())
        QSKIP("apprise is not installed (scripts/deps.sh installs it)");
    LocalHttpsServer endpoint; // plain HTTP, as apprise's json:// speaks
    endpoint.route("/", [](const HttpRequest &) { return HttpResponse::page("{}", "application/json"); });
    QVERIFY(endpoint.start());
    const QString notifier = QStringLiteral("apprise -t \"Zettelbord: $SEARCHAGENT_NEW new\" json://127.0.0.1:%1/")
                                 .arg(endpoint.serverPort());
    const QList<MarketAd> ads = generateAds(178, 2);
    setAds("apprise", ads);

    const quint16 port = endpoint.serverPort();
    endpoint.close();
    const Run down = watch({"apprise"}, {"--report-first", "--then", notifier});
    QCOMPARE(down.status, 1);
    QVERIFY2(down.err.contains("--then: the command exited with 1"), qPrintable(down.err));

    QVERIFY(endpoint.start(port));
    const Run up = watch({"apprise"}, {"--report-first", "--then", notifier});
    QVERIFY2(up.status == 0, qPrintable(up.err));
    QCOMPARE(endpoint.requests().size(), 1);
    const QJsonObject message = QJsonDocument::fromJson(endpoint.requests().first().body).object();
    QCOMPARE(message.value("title").toString(), QStringLiteral("Zettelbord: 2 new"));
    for (const MarketAd &ad : ads)
        QVERIFY2(message.value("message").toString().contains(ad.title), qPrintable(message.value("message").toString()));
    QCOMPARE(watch({"apprise"}, {"--then", notifier}).out, QString());
    QCOMPARE(endpoint.requests().size(), 1);
}

// With neither XDG_STATE_HOME nor HOME, there is no user's place for the state: said, and
// nothing made under "/".
void TestWatch::noPlaceForTheState()
{
    QStringList arguments = watchArguments({"nowhere"}, {});
    arguments.removeAt(arguments.indexOf("--state") + 1);
    arguments.removeAll("--state");
    QProcessEnvironment bare = environment();
    bare.remove("XDG_STATE_HOME");
    bare.remove("HOME");
    const Run run = runProgram(QStringLiteral(SEARCHAGENT_EXE), arguments, bare);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains("neither XDG_STATE_HOME nor HOME is set; give --state FILE"), qPrintable(run.err));
}

// A state whose folder cannot be written to (a read-only mount, which holds for root too)
// is said as such, not as SQLite's "attempt to write a readonly database".
void TestWatch::stateInAReadOnlyFolder()
{
    setAds("readonly", generateAds(167, 2));
    QCOMPARE(watch({"readonly"}).status, 0);
    if (::geteuid() != 0 || runProgram(QStringLiteral("unshare"), {"-m", "true"}).status != 0)
        QSKIP("needs root and a mount namespace for a read-only folder");
    const QString folder = dir->path();
    const Run run = runProgram(QStringLiteral("unshare"),
                               QStringList{"-m", "sh", "-c", "mount --bind -o ro \"$0\" \"$0\" && exec \"$@\"", folder,
                                           SEARCHAGENT_EXE}
                                   + watchArguments({"readonly"}, {}),
                               environment());
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(state + ": its folder " + folder + " cannot be written to"), qPrintable(run.err));
    QVERIFY2(!run.err.contains("readonly database"), qPrintable(run.err));
}

void TestWatch::searchesFile_data()
{
    QTest::addColumn<QByteArray>("second"); // the file's second line, after a search's
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::newRow("a comment") << QByteArray("# Fahrräder") << 0 << QString();
    QTest::newRow("a comment after the address") << "  " + QByteArray("https://127.0.0.1:1/s # Räder") << 1
                                                  << QString();
    QTest::newRow("a fragment is the address's") << QByteArray("https://127.0.0.1:1/s#Räder 2 3") << 2
                                                  << ":2: \"3\" is no word of a search";
    QTest::newRow("an address as long as a line may be")
        << "https://127.0.0.1:1/s?q=" + QByteArray(8192 - 25, 'a') << 1 << QString();
    QTest::newRow("a NUL in a line") << QByteArray("https://127.0.0.1:1/s\0 2 junk", 27) << 2
                                     << ":2: a NUL byte in the line";
    QTest::newRow("a line longer than any address")
        << QByteArray(100 * 1024 * 1024, 'a') << 2 << ":2: a line of more than 8192 bytes, longer than any search";
}

// The file's lines are read only as far as an address can reach: a line of 100 MB is
// refused by its number, and never taken whole.
void TestWatch::searchesFile()
{
    QFETCH(QByteArray, second);
    QFETCH(int, status);
    QFETCH(QString, said);
    setAds("listedinfile", generateAds(166, 2));
    QFile file(dir->filePath("searches"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(url("listedinfile").toUtf8() + "\n" + second + "\n\n");
    file.close();
    QStringList arguments = watchArguments({}, {"--searches", file.fileName(), "--max-time", "20"});
    const Run run = runProgram(QStringLiteral(SEARCHAGENT_EXE), arguments, environment());
    QVERIFY2(run.status == status, qPrintable(run.err.left(500)));
    QVERIFY2(run.err.size() < 3000, qPrintable(QString::number(run.err.size())));
    if (!said.isEmpty())
        QVERIFY2(run.err.contains(file.fileName() + said), qPrintable(run.err));
}

namespace {

int remembered(const QString &state, const QString &search, const QProcessEnvironment &environment)
{
    const Run run = runProgram(QStringLiteral(SEARCHAGENT_EXE), {"watch", "--status", "--state", state, "--format", "json"},
                               environment);
    for (const QJsonValue &value : QJsonDocument::fromJson(run.out.toUtf8()).array()) {
        if (value.toObject().value("address").toString() == search)
            return value.toObject().value("ads").toInt();
    }
    return -1;
}

} // namespace

// A search that fails for good lets its ads go once no run has met them for the days
// given, so that the state does not grow for ever.
void TestWatch::failingSearchForgetsInTime()
{
    setAds("lasting", generateAds(162, 3));
    QCOMPARE(watch({"lasting"}).status, 0);
    QCOMPARE(remembered(state, url("lasting"), environment()), 3);
    QCOMPARE(watch({"lasting"}, {"--forget-after", "60"}).status, 0);
    QCOMPARE(remembered(state, url("lasting"), environment()), 3);
    server.route("/w/lasting", brokenPage);
    QCOMPARE(watch({"lasting"}, {"--forget-after", "60"}).status, 1);
    QCOMPARE(remembered(state, url("lasting"), environment()), 3);
    QCOMPARE(watch({"lasting"}, {"--forget-after", "0.00000001"}).status, 1);
    QCOMPARE(remembered(state, url("lasting"), environment()), 0);
}

// A first run that met no ad (the site's maintenance page) sets no baseline: the next run
// that meets ads does, quietly, and only the one after it reports news.
void TestWatch::emptyFirstRunIsNoBaseline()
{
    setAds("maintained", {});
    const Run empty = watch({"maintained"});
    QCOMPARE(empty.status, 0);
    QCOMPARE(empty.out, QString());
    QVERIFY2(empty.err.contains("met no ad"), qPrintable(empty.err));
    const QList<MarketAd> ads = generateAds(163, 4);
    setAds("maintained", ads.mid(0, 3));
    const Run baseline = watch({"maintained"});
    QCOMPARE(baseline.status, 0);
    QCOMPARE(baseline.out, QString());
    QVERIFY2(baseline.err.contains("remembered 3 ads"), qPrintable(baseline.err));
    setAds("maintained", ads);
    QCOMPARE(idsOf(recordsOf(watch({"maintained"}).out)), QStringList{ads[3].id});
}

// A page of none after the baseline (the site's maintenance page) does not undo it: the
// next run's new ads are reported.
void TestWatch::baselineOutlivesAnEmptyPage()
{
    const QList<MarketAd> ads = generateAds(164, 50);
    setAds("outlives", ads.mid(0, 25));
    QCOMPARE(watch({"outlives"}).status, 0);
    setAds("outlives", {});
    QCOMPARE(watch({"outlives"}).out, QString());
    setAds("outlives", ads);
    QStringList expected;
    for (const MarketAd &ad : ads.mid(25))
        expected << ad.id;
    QCOMPARE(idsOf(recordsOf(watch({"outlives"}).out)), expected);
}

// A run killed inside its transaction leaves a hot journal beside the state: the next run
// and --status roll it back and go on, with what the last whole run left.
void TestWatch::hotJournalOfOurState()
{
    const QList<MarketAd> ads = generateAds(164, 4);
    setAds("journal", ads.mid(0, 3));
    QCOMPARE(watch({"journal"}).status, 0);
    // A writer that dies with its changes half in the file: SQLite spills them early when
    // its cache holds a page.
    const QString script = QStringLiteral(
        "import os, signal, sqlite3, sys\n"
        "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
        "db.execute('PRAGMA cache_size = 1')\n"
        "db.execute('BEGIN IMMEDIATE')\n"
        "db.execute('DELETE FROM ads')\n"
        "db.execute('CREATE TABLE junk (x)')\n"
        "for i in range(2000): db.execute('INSERT INTO junk VALUES (?)', ('x' * 500,))\n"
        "os.kill(os.getpid(), signal.SIGKILL)\n");
    runProgram(QStringLiteral("python3"), {"-c", script, state});
    QVERIFY(QFileInfo(state + "-journal").size() > 0);
    QCOMPARE(remembered(state, url("journal"), environment()), 3);
    setAds("journal", ads);
    const Run next = watch({"journal"});
    QCOMPARE(next.status, 0);
    QCOMPARE(idsOf(recordsOf(next.out)), QStringList{ads[3].id});
}

// Killed at any moment of a state's very first run, the creation of the state included:
// every next run opens it and works.
void TestWatch::firstRunKilledAtAnyMoment()
{
    const QList<MarketAd> ads = generateAds(165, 200);
    setAds("firstkill", ads);
    // After the request, at the first bytes of output (the transaction is open while the
    // reports are written), and after all of them.
    for (int moment = 0; moment < 3; ++moment) {
        QFile::remove(state);
        QFile::remove(state + "-journal");
        QProcess process;
        process.setProcessEnvironment(environment());
        QSignalSpy finished(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
        QSignalSpy requests(&server, &LocalHttpsServer::requestReceived);
        process.start(QStringLiteral(SEARCHAGENT_EXE), watchArguments({"firstkill"}, {"--report-first"}));
        QByteArray printed;
        if (moment == 0) {
            QTRY_VERIFY_WITH_TIMEOUT(requests.count() >= 1 || !finished.isEmpty(), 30000);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(process.bytesAvailable() > 0 || !finished.isEmpty(), 30000);
            if (moment == 2)
                QTRY_VERIFY_WITH_TIMEOUT((printed += process.readAllStandardOutput()).count('\n') >= ads.size()
                                             || !finished.isEmpty(),
                                         30000);
        }
        if (process.processId() > 0)
            ::kill(pid_t(process.processId()), SIGKILL);
        QVERIFY(!finished.isEmpty() || finished.wait(30000));
        const Run status = runProgram(QStringLiteral(SEARCHAGENT_EXE), {"watch", "--status", "--state", state}, environment());
        QVERIFY2(status.status == 0, qPrintable(QStringLiteral("moment %1: %2").arg(moment).arg(status.err)));
        const Run next = watch({"firstkill"});
        QVERIFY2(next.status == 0, qPrintable(QStringLiteral("moment %1: %2").arg(moment).arg(next.err)));
    }
}

void TestWatch::fullDisk_data()
{
    QTest::addColumn<int>("freeKb"); // left free on the state's disk for the run that fails
    QTest::addColumn<bool>("firstRun");
    for (int kb = 4; kb <= 256; kb += 4)
        QTest::addRow("%d KB free", kb) << kb << false;
    for (int kb : {4, 8, 16, 32, 64})
        QTest::addRow("first run, %d KB free", kb) << kb << true;
}

// On a small disk of its own (a tmpfs in a mount namespace), filled to freeKb: a run of 800
// new ads, then the space freed, then a run. Every new ad is printed by one of them, and a
// run that could not remember says why and exits 1.
void TestWatch::fullDisk()
{
    QFETCH(int, freeKb);
    QFETCH(bool, firstRun);
    if (::geteuid() != 0 || runProgram(QStringLiteral("unshare"), {"-m", "true"}).status != 0)
        QSKIP("needs root and a mount namespace for a small disk of the test's own");
    const QString name = QStringLiteral("disk%1%2").arg(freeKb).arg(firstRun ? "first" : "");
    const QList<MarketAd> before = generateAds(190, 150);
    const QList<MarketAd> fresh = generateAds(191 + quint32(freeKb), 800);
    // The first request is the baseline's run; the later ones bring the new ads.
    auto requests = std::make_shared<int>(0);
    const QByteArray baselinePage = resultsPage(before, 1, 1, QString());
    const QByteArray newsPage = resultsPage(before + fresh, 1, 1, QString());
    server.route("/w/" + name.toUtf8(), [=](const HttpRequest &) {
        return HttpResponse::page(++*requests == 1 && !firstRun ? baselinePage : newsPage, "text/html; charset=utf-8");
    });
    const QString disk = dir->filePath("disk");
    QVERIFY(QDir().mkpath(disk));
    QStringList arguments = watchArguments({name}, {});
    arguments[arguments.indexOf("--state") + 1] = disk + "/watch.sqlite";
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=2m tmpfs \"$0\" || exit 99\n"
        "mode=$1; shift\n"
        "if [ \"$mode\" = baseline ]; then \"$@\" >/dev/null 2>&1 || exit 98; fi\n"
        "free=$(df --output=avail -B1 \"$0\" | tail -n 1)\n"
        "head -c $((free - %1 * 1024)) /dev/zero > \"$0/filler\" 2>/dev/null\n"
        "\"$@\" > \"$0.out1\" 2> \"$0.err1\"; echo $? > \"$0.status1\"\n"
        "rm \"$0/filler\"\n"
        "\"$@\" > \"$0.out2\" 2> \"$0.err2\"; echo $? > \"$0.status2\"\n")
        .arg(freeKb);
    const Run run = runProgram(QStringLiteral("unshare"),
                               QStringList{"-m", "sh", "-c", script, disk, firstRun ? "first" : "baseline",
                                           SEARCHAGENT_EXE} + arguments,
                               environment());
    QVERIFY2(run.status == 0, qPrintable(QStringLiteral("%1 %2").arg(run.status).arg(run.err)));
    const auto read = [&disk](const char *what) { return QString::fromUtf8(contentOf(disk + "." + what)); };
    const int failing = read("status1").trimmed().toInt();
    const QString failingErr = read("err1");
    QVERIFY2(failing == 0 || failing == 1, qPrintable(QStringLiteral("%1: %2").arg(failing).arg(failingErr)));
    if (failing == 1)
        QVERIFY2(failingErr.contains("the disk holding " + disk + "/watch.sqlite is full: free space, or give --state FILE elsewhere"),
                 qPrintable(failingErr));
    QVERIFY2(read("status2").trimmed() == "0", qPrintable(read("err2")));

    QStringList expected;
    for (const MarketAd &ad : fresh)
        expected << ad.id;
    if (firstRun) {
        // Nothing is new on a first run; one that failed left no baseline behind.
        QCOMPARE(read("out1") + read("out2"), QString());
        QCOMPARE(read("err2").contains("first run of"), failing == 1);
        return;
    }
    QStringList printed = idsOf(recordsOf(read("out1"))) + idsOf(recordsOf(read("out2")));
    printed.sort();
    printed.removeDuplicates();
    std::sort(expected.begin(), expected.end());
    expected.removeDuplicates(); // the generator may give two ads one id
    QVERIFY2(printed == expected, qPrintable(QStringLiteral("%1 of %2 printed; exit %3: %4; then %5")
                                                  .arg(printed.size()).arg(expected.size()).arg(failing)
                                                  .arg(failingErr, read("err2"))));
}

void TestWatch::idsOfEveryForm_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("seven digits") << QStringList{"1234567", "7654321"};
    QTest::newRow("eighteen digits") << QStringList{"123456789012345678", "999999999999999999"};
    QTest::newRow("more digits than a number holds") << QStringList{"9999999999999999999", "9999999999999999998"};
    QTest::newRow("the same digits after a 0") << QStringList{"0123", "123"};
    QTest::newRow("letters among the digits") << QStringList{"12ab34", "1234"};
}

// Ids of digits are kept as numbers: each is still known as itself, and never as another.
void TestWatch::idsOfEveryForm()
{
    QFETCH(QStringList, ids);
    QList<MarketAd> ads = generateAds(178, int(ids.size()));
    for (int i = 0; i < ids.size(); ++i) {
        ads[i].id = ids.at(i);
        ads[i].url = QStringLiteral("/anzeige/rad-%1.html").arg(ids.at(i));
        ads[i] = withPrice(ads[i], 500);
    }
    setAds("ids", ads);
    QCOMPARE(watch({"ids"}).status, 0);
    ads[0] = withPrice(ads[0], 400);
    setAds("ids", ads);
    const QList<QJsonObject> cheaper = recordsOf(watch({"ids"}).out);
    QCOMPARE(idsOf(cheaper), QStringList{ids.at(0)});
    QCOMPARE(cheaper[0].value("previousPrice").toInt(), 500);
    QCOMPARE(watch({"ids"}).out, QString());
}

// A server that gives every ad an id of nearly 10,000 characters, new each run: the
// state keeps digests, not the ids, and its reports of them keep them cut.
void TestWatch::longIdsKeepTheStateSmall()
{
    qint64 sizes[3] = {0, 0, 0};
    QList<MarketAd> first;
    for (int run = 0; run < 3; ++run) {
        QList<MarketAd> ads = generateAds(200 + quint32(run), 800);
        for (int i = 0; i < ads.size(); ++i) {
            ads[i].id = QString(9900, QLatin1Char('1' + run)) + QString::number(i);
            ads[i].url = QStringLiteral("/anzeige/rad-%1.html").arg(ads[i].id); // the id is the address's
        }
        if (run == 0)
            first = ads;
        setAds("longids", run == 2 ? ads + first.mid(0, 1) : ads);
        const Run ran = watch({"longids"});
        QVERIFY2(ran.status == 0, qPrintable(ran.err));
        // Known again by its digest: the ad of the first run is not new.
        if (run == 2)
            QVERIFY2(!idsOf(recordsOf(ran.out)).contains(first.at(0).id), qPrintable(ran.out.left(200)));
        sizes[run] = QFileInfo(state).size();
    }
    // About 1.3 KB an ad: its row, its fingerprint's index entry, and its report (the texts
    // cut); the ids whole would take 24 MB.
    QVERIFY2(sizes[2] < 3584 * 1024, qPrintable(QStringLiteral("%1, %2, %3 bytes").arg(sizes[0]).arg(sizes[1]).arg(sizes[2])));
    qInfo("three runs of 800 ids of 9,900 characters: %lld, %lld, %lld bytes", sizes[0], sizes[1], sizes[2]);
}

// However many new ads runs bring, a search keeps as many as one search can bring, those
// it met last; and a run's own ads are never the ones let go.
void TestWatch::searchKeepsTheAdsItMetLast()
{
    constexpr int Pages = 50;
    constexpr int AdsPerPage = 1000;
    auto run = std::make_shared<int>(0);
    for (int pageNo = 1; pageNo <= Pages; ++pageNo) {
        server.route(QStringLiteral("/w/cap/%1").arg(pageNo).toUtf8(), [run, pageNo](const HttpRequest &) {
            QList<MarketAd> ads = generateAds(quint32(300 + *run * Pages + pageNo), AdsPerPage);
            for (int i = 0; i < ads.size(); ++i) {
                ads[i].id = QString::number((*run * 100 + pageNo) * 10000 + i);
                ads[i].url = QStringLiteral("/anzeige/rad-%1.html").arg(ads[i].id);
            }
            const QString next = pageNo < Pages ? QStringLiteral("/w/cap/%1?p=%1").arg(pageNo + 1) : QString();
            return HttpResponse::page(resultsPage(ads, pageNo, Pages, next), "text/html; charset=utf-8");
        });
    }
    for (*run = 0; *run < 3; ++*run) {
        const Run ran = watch({"cap/1"}, {"--pages", QString::number(Pages), "--format", "json"});
        QVERIFY2(ran.status == 0, qPrintable(ran.err));
        if (*run > 0)
            QCOMPARE(QJsonDocument::fromJson(ran.out.toUtf8()).array().size(), Pages * AdsPerPage);
    }
    QCOMPARE(remembered(state, url("cap/1"), environment()), Pages * AdsPerPage);
    qInfo("a search's state at its bound of %d ads: %lld bytes", Pages * AdsPerPage, QFileInfo(state).size());
    // What the last run met is what is kept: a run that brings it again has no news.
    *run = 2;
    QCOMPARE(watch({"cap/1"}, {"--pages", QString::number(Pages)}).out, QString());
}

QTEST_GUILESS_MAIN(TestWatch)
#include "tst_watch.moc"
