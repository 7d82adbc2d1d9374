// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// searchagent watch under what the person changes between runs: the searches files, the
// lines in them, the files named for it; run as child processes on a local marketplace.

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
#include <QLocalServer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

QStringList idsOf(const QString &jsonLines)
{
    QStringList ids;
    for (const QString &line : jsonLines.split('\n', Qt::SkipEmptyParts))
        ids << QJsonDocument::fromJson(line.toUtf8()).object().value("id").toString();
    return ids;
}

QStringList idsOf(const QList<MarketAd> &ads)
{
    QStringList ids;
    for (const MarketAd &ad : ads)
        ids << ad.id;
    return ids;
}

bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// A desktop's notification service of the test's own, on a private session bus: it keeps
// the body of each notice, or (busy) answers nothing.
class Notices : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QStringList bodies;
    bool busy = false;

public slots:
    QStringList GetCapabilities()
    {
        // Taken, and never answered: the caller's wait runs out.
        if (busy)
            setDelayedReply(true);
        return {"body"};
    }
    uint Notify(const QString &, uint, const QString &, const QString &, const QString &body, const QStringList &,
                const QVariantMap &, int)
    {
        bodies << body;
        return uint(bodies.size());
    }
};

class TestWatchChanges : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { reportChildrenOfFailedTest(); }
    void init();
    void runSequences_data();
    void runSequences();
    void addsAtOnce();
    void eachChannelOnce();
    void feedKeepsWhatAReaderNeeds();
    void busyIsNotAbsent();
    void noPriceIsVbEverywhere();
    void alertSinceInLocalTime();
    void removeThatCannotForget();
    void specialFiles_data();
    void specialFiles();
    void repeatedLine();
    void noPasswordShown();
    void quietHours_data();
    void quietHours();
    void reposts_data();
    void reposts();
    void priceHistory();

private:
    // The search NAME: one results page with these ads, at /w/NAME.
    void setAds(const QString &name, const QList<MarketAd> &ads);
    QString url(const QString &name) const { return server.url(QStringLiteral("/w/") + name).toString(); }
    QProcessEnvironment environment() const;
    // searchagent with arguments, the test's agent, certificate and folders.
    Run searchagent(QStringList arguments) const;
    // The same on a private session bus, with service as its notification service (none
    // when null).
    Run onBus(const QStringList &arguments, Notices *service) const;

    LocalHttpsServer server;
    QHash<QString, QByteArray> pages;
    std::unique_ptr<QTemporaryDir> dir;
};

void TestWatchChanges::initTestCase()
{
    qRegisterMetaType<QProcess::ExitStatus>("QProcess::ExitStatus");
    qRegisterMetaType<HttpRequest>("HttpRequest");
    QString error;
    QVERIFY2(TestCertificates::setIdentity(server, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    QVERIFY(server.start());
}

void TestWatchChanges::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestWatchChanges::setAds(const QString &name, const QList<MarketAd> &ads)
{
    if (!pages.contains(name)) {
        server.route(QByteArray("/w/") + name.toUtf8(), [this, name](const HttpRequest &) {
            return HttpResponse::page(pages.value(name), "text/html; charset=utf-8");
        });
    }
    pages.insert(name, resultsPage(ads, 1, 1, QString()));
}

QProcessEnvironment TestWatchChanges::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", dir->filePath("config"));
    environment.insert("XDG_STATE_HOME", dir->filePath("state"));
    return environment;
}

Run TestWatchChanges::searchagent(QStringList arguments) const
{
    // Options of a run only: add, edit, remove and list take none of these.
    // Searches of one site one after the other: what the tests here look at is not the pace.
    if (arguments.value(0) == "watch" && !QStringList{"add", "edit", "remove", "list", "news", "history"}.contains(arguments.value(1)))
        arguments << "--plugin" << ZETTELBORD_PLUGIN << "--ca-cert" << TestCertificates::caFile() << "--pace" << "0";
    return runProgram(QStringLiteral(SEARCHAGENT_EXE), arguments, environment());
}

void TestWatchChanges::runSequences_data()
{
    // Steps, one after the other, on a pool of ten ads (0 to 9) and the default files:
    //   "page S 0 1 2"    the search S's results page shows those ads
    //   "price 3 150"     ad 3 costs 150 € from now on
    //   "file F S T"      the searches file F lists the searches S and T (F "-": the default)
    //   "run F => 1 2"    watch -q --searches F reports those ads, no more (F "-": the default)
    //   "watch S ..."     watch S ... as a command (add, edit, remove), which must succeed
    //   "rewind 400"      the state's times go back 400 days: the next run's clock is ahead
    //   "said TEXT"       the last run said TEXT on stderr
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("an hourly and a daily file, one state")
        << QStringList{"file hourly bikes", "file daily sofas", "page bikes 0 1", "page sofas 2 3",
                       "run hourly =>", "run daily =>", "page bikes 0 1 4", "run hourly => 4",
                       "page sofas 2 3 5", "run daily => 5", "run hourly =>", "page bikes 0 1 4 6",
                       "page sofas 2 3 5 7", "run daily => 7", "run hourly => 6"};
    QTest::newRow("a search that left its file is forgotten, and new again")
        << QStringList{"file f bikes sofas", "page bikes 0", "page sofas 1", "run f =>", "file f bikes", "run f =>",
                       "page sofas 1 2", "file f bikes sofas", "run f =>", "page sofas 1 2 3", "run f => 3"};
    QTest::newRow("a search given on the command line forgets none of the file's")
        << QStringList{"file f bikes", "page bikes 0", "run f =>", "page sofas 1", "run sofas =>",
                       "page bikes 0 2", "run f => 2"};
    QTest::newRow("a first run written above another search")
        << QStringList{"file f bikes", "page bikes 0 1", "run f =>", "page sofas 2 3", "page bikes 0 1 2 3",
                       "file f sofas bikes", "run f => 2 3", "run f =>"};
    QTest::newRow("a line taken back in from a comment")
        << QStringList{"file f bikes sofas", "page bikes 0", "page sofas 1", "run f =>", "file f bikes",
                       "run f =>", "page sofas 4 5", "page bikes 0 5", "file f sofas bikes", "run f => 5"};
    QTest::newRow("an edit keeps what the search remembers")
        << QStringList{"price 0 50", "price 1 150", "price 2 60", "watch add bikes --max-price 100",
                       "page bikes 0 1", "run - =>", "page bikes 0 1 2", "watch edit bikes --max-price 200",
                       "run - => 1 2", "run - =>"};
    QTest::newRow("remove and add is a first run again")
        << QStringList{"watch add bikes", "page bikes 0", "run - =>", "page bikes 0 1", "watch remove bikes",
                       "watch add bikes --exclude zzzz", "run - =>", "page bikes 0 1 2", "run - => 2"};
    QTest::newRow("a clock far ahead for a run forgets nothing")
        << QStringList{"file f bikes", "page bikes 0 1 2", "run f =>", "page bikes 0", "rewind 400",
                       "run f =>", "said this run is 400 days after the state's last run", "page bikes 0 1 2",
                       "run f =>"};
}

// Runs of watch as a person's changes come between them; each checked by what it printed.
void TestWatchChanges::runSequences()
{
    QFETCH(QStringList, steps);
    QList<MarketAd> pool = generateAds(620, 10);
    const QString tag = QString::number(qHash(QString::fromLatin1(QTest::currentDataTag())));
    const auto search = [&](const QString &name) { return name + tag; };
    const QString state = dir->filePath("state/searchagent/watch.sqlite");
    const auto fileOf = [this](const QString &name) {
        return name == "-" ? dir->filePath("config/searchagent/searches") : dir->filePath(name);
    };
    Run last;
    for (const QString &step : qAsConst(steps)) {
        QStringList words = step.split(' ', Qt::SkipEmptyParts);
        const QString verb = words.takeFirst();
        if (verb == "page") {
            const QString name = words.takeFirst();
            QList<MarketAd> ads;
            for (const QString &index : qAsConst(words))
                ads << pool.at(index.toInt());
            setAds(search(name), ads);
        } else if (verb == "price") {
            MarketAd &ad = pool[words.at(0).toInt()];
            ad.price = words.at(1).toInt();
            ad.priceText = words.at(1);
        } else if (verb == "file") {
            QByteArray text = "# " + step.toUtf8() + "\n";
            for (const QString &name : words.mid(1))
                text += (url(search(name)) + " name=" + name + "\n").toUtf8();
            QVERIFY(writeFile(fileOf(words.first()), text));
        } else if (verb == "run") {
            const QString arrow = words.takeAt(1);
            QCOMPARE(arrow, QStringLiteral("=>"));
            QStringList expected;
            for (const QString &index : words.mid(1))
                expected << pool.at(index.toInt()).id;
            const QString target = words.first();
            QStringList arguments{"watch", "-q", "--format", "jsonl"};
            if (pages.contains(search(target)))
                arguments << url(search(target));
            else if (target != "-")
                arguments << "--searches" << fileOf(target);
            last = searchagent(arguments);
            QVERIFY2(last.status == 0, qPrintable(step + ": " + last.err));
            QVERIFY2(idsOf(last.out) == expected, qPrintable(step + ": " + idsOf(last.out).join(' ')));
        } else if (verb == "watch") {
            // "add S": the search's address, saved under its name; edit and remove take the name.
            if (words.first() == "add")
                words = QStringList{"add", url(search(words.at(1))), "--name", words.at(1)} + words.mid(2);
            const Run run = searchagent(QStringList{"watch"} + words + QStringList{"-q"});
            QVERIFY2(run.status == 0, qPrintable(step + ": " + run.err));
        } else if (verb == "rewind") {
            const qint64 back = words.first().toLongLong() * 86400000;
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rewind"));
            db.setDatabaseName(state);
            QVERIFY(db.open());
            QSqlQuery query(db);
            for (const QString &statement : {QStringLiteral("UPDATE searches SET lastRun = lastRun - %1"),
                                             QStringLiteral("UPDATE ads SET lastSeen = lastSeen - %1")})
                QVERIFY2(query.exec(statement.arg(back)), qPrintable(query.lastError().text()));
            query.finish();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("rewind"));
        } else if (verb == "said") {
            const QString text = step.mid(5);
            QVERIFY2(last.err.contains(text), qPrintable(last.err));
        } else {
            QFAIL(qPrintable("no such step: " + step));
        }
    }
}

// Several watch add at the same moment, on one file: every search is kept.
void TestWatchChanges::addsAtOnce()
{
    constexpr int Rounds = 4;
    constexpr int AtOnce = 10;
    int kept = 0;
    for (int round = 0; round < Rounds; ++round) {
        std::vector<std::unique_ptr<QProcess>> adds;
        std::vector<std::unique_ptr<QSignalSpy>> ended;
        for (int i = 0; i < AtOnce; ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(environment());
            ended.push_back(std::make_unique<QSignalSpy>(process.get(), QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished)));
            process->start(QStringLiteral(SEARCHAGENT_EXE),
                           {"watch", "add", QStringLiteral("https://a.test/s/%1/%2").arg(round).arg(i), "-q"});
            adds.push_back(std::move(process));
        }
        for (int i = 0; i < AtOnce; ++i) {
            const Run run = finish(*adds.at(size_t(i)), *ended.at(size_t(i)), Run());
            QVERIFY2(run.status == 0, qPrintable(run.err));
        }
        const Run list = searchagent({"watch", "list", "--format", "json"});
        kept = int(QJsonDocument::fromJson(list.out.toUtf8()).array().size());
        QCOMPARE(kept, (round + 1) * AtOnce);
    }
    QCOMPARE(QDir(dir->filePath("config/searchagent")).entryList(QDir::Files), QStringList{"searches"});
}

Run TestWatchChanges::onBus(const QStringList &arguments, Notices *service) const
{
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address"});
    if (!daemon.waitForStarted(10000))
        return Run{-1, QString(), QStringLiteral("dbus-daemon is not installed")};
    QSignalSpy ready(&daemon, &QProcess::readyReadStandardOutput);
    if (!daemon.canReadLine() && !ready.wait(10000))
        return Run{-1, QString(), QStringLiteral("dbus-daemon said no address")};
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    QProcessEnvironment session = environment();
    session.insert("DBUS_SESSION_BUS_ADDRESS", address);
    const QString connectionName = QStringLiteral("notices");
    if (service) {
        QDBusConnection connection = QDBusConnection::connectToBus(address, connectionName);
        if (!connection.isConnected() || !connection.registerService(QStringLiteral("org.freedesktop.Notifications"))
            || !connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), service,
                                          QDBusConnection::ExportAllSlots))
            return Run{-1, QString(), connection.lastError().message()};
    }
    const Run run = runProgram(QStringLiteral(SEARCHAGENT_EXE),
                               arguments + QStringList{"--plugin", ZETTELBORD_PLUGIN, "--ca-cert", TestCertificates::caFile(),
                                                       "--pace", "0"},
                               session);
    QDBusConnection::disconnectFromBus(connectionName);
    daemon.kill();
    daemon.waitForFinished(10000);
    return run;
}

// Three channels, one of which cannot deliver (a session bus without a notification
// service, as cron has none): each channel is told each ad once, the failing one on the
// next run that can.
void TestWatchChanges::eachChannelOnce()
{
    const QList<MarketAd> ads = generateAds(640, 4);
    setAds("channels", ads.mid(0, 3));
    const QString feed = dir->filePath("feed.xml");
    const QString log = dir->filePath("then.log");
    const QStringList arguments{"watch", url("channels"), "--report-first", "--feed", feed,
                                "--then", "cat >> " + log, "--notify", "--format", "jsonl"};
    Run run = onBus(arguments, nullptr);
    QVERIFY2(run.status == 1, qPrintable(run.err));
    QVERIFY2(run.err.contains("--notify: no notification service on the session bus")
                 && run.err.contains("its 3 new or cheaper ads will be reported to it again by the next run"),
             qPrintable(run.err));
    QStringList printed = idsOf(run.out);
    setAds("channels", ads);
    Notices service;
    run = onBus(arguments, &service);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    printed += idsOf(run.out);
    // A third run with nothing new tells no channel anything.
    run = onBus(arguments, &service);
    QVERIFY2(run.status == 0 && run.out.isEmpty(), qPrintable(run.err));
    QCOMPARE(printed, idsOf(ads));
    QString told = service.bodies.join('\n');
    for (const MarketAd &ad : ads)
        QCOMPARE(told.count(ad.title), 1);
    // (With --format, --then is given the records in it.)
    const QStringList then = idsOf(QString::fromUtf8(contentOf(log)));
    QCOMPARE(then, idsOf(ads));
    const QString entries = QString::fromUtf8(contentOf(feed));
    QCOMPARE(entries.count("<entry>"), 4);
    qInfo("printed %lld, --then %lld, --notify %lld (after a failed run), --feed %lld ads", qint64(printed.size()),
          qint64(then.size()), qint64(service.bodies.size() ? told.count('\n') + 1 : 0),
          qint64(entries.count("<entry>")));
}

// A notification service that is there but does not answer in time is said as such, not
// as no service at all; its ads wait for the next run's notices.
void TestWatchChanges::busyIsNotAbsent()
{
    setAds("busy", generateAds(670, 1));
    Notices service;
    service.busy = true;
    const Run run = onBus({"watch", url("busy"), "--report-first", "--notify"}, &service);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("--notify: the notification service did not answer within 10 seconds; its 1 new or "
                              "cheaper ad will be reported to it again by the next run"),
             qPrintable(run.err));
}

// An ad without a price reads "VB" in each channel's text, never "0 €".
void TestWatchChanges::noPriceIsVbEverywhere()
{
    QList<MarketAd> ads = generateAds(680, 1);
    ads[0].price = 0;
    ads[0].priceText = QStringLiteral("VB");
    setAds("vb", ads);
    const QString feed = dir->filePath("feed.xml");
    const QString message = dir->filePath("message");
    Notices service;
    const Run run = onBus({"watch", url("vb"), "--report-first", "--feed", feed, "--then", "cat > " + message, "--notify",
                           "--state", dir->filePath("watch.sqlite")},
                          &service);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(service.bodies.size(), 1);
    for (const QString &text : {QString::fromUtf8(contentOf(message)), QString::fromUtf8(contentOf(feed)),
                                service.bodies.first()}) {
        QVERIFY2(text.contains(QStringLiteral("VB")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("0\u00a0€")) && !text.contains(QStringLiteral("0 €")), qPrintable(text));
    }
}

// Quiet hours hold the news and alerts for --then (as for --notify), never for stdout or
// the feed; the first run after them hands on what they held, each ad once, at its newest
// price, before its own news. Local time is the zone's of TZ, whose minutes are not UTC's.
void TestWatchChanges::quietHours_data()
{
    // Steps on a pool of four ads (0 to 3), one after the other:
    //   "page 0 1"      the page shows those ads
    //   "price 0 80"    ad 0 costs 80 € from now on
    //   "run in|wide|out|saved|failing-in|failing-out"
    //                   watch --then: --quiet-hours around now (in; wide: all of the day but
    //                   the half hour before now, past midnight), away from now (out), or
    //                   no --quiet-hours and a saved search's quiet= around now; failing-:
    //                   with a second search that fails, --alert-after 1
    //   "printed 0 1"   that run printed those ads on stdout
    //   "fed 0 1"       the feed (--feed) holds those ads
    //   "told 0 1:80"   --then was given those ads since the last "told", each once (":80":
    //                   new, at 80 €); nothing for "told" alone
    //   "alerted"       --then was told of the failing search since the last "told"
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("held, then handed on before the run's own news")
        << QStringList{"page 0 1", "run in", "printed 0 1", "fed 0 1", "told", "page 0 1 2", "run out", "printed 2",
                       "told 0 1 2"};
    QTest::newRow("held over two runs")
        << QStringList{"page 0", "run in", "told", "page 0 1", "run wide", "told", "run out", "told 0 1", "run out", "told"};
    QTest::newRow("cheaper while held: told once, at the newest price")
        << QStringList{"page 0 1", "price 0 100", "run in", "price 0 80", "run in", "printed 0", "told", "run out",
                       "told 0:80 1"};
    QTest::newRow("a saved search's own quiet hours")
        << QStringList{"page 0", "run saved", "printed 0", "told", "page 0 1", "run out", "told 0 1"};
    QTest::newRow("an alert held") << QStringList{"page 0", "run failing-in", "told", "run failing-out", "alerted"};
}

void TestWatchChanges::quietHours()
{
    QFETCH(QStringList, steps);
    const QTimeZone zone("Asia/Kathmandu"); // UTC+5:45
    if (!zone.isValid())
        QSKIP("needs the time zone data (tzdata)");
    QProcessEnvironment local = environment();
    local.insert("TZ", "Asia/Kathmandu");
    const QTime now = QDateTime::currentDateTimeUtc().toTimeZone(zone).time();
    // Half an hour on either side: around now, or all of the day but that hour.
    const auto range = [&now](int from, int to) {
        return now.addSecs(from * 60).toString("HH:mm") + '-' + now.addSecs(to * 60).toString("HH:mm");
    };
    const QString around = range(-30, 30);
    const QString away = range(30, -30);
    const QString wide = range(-30, -60);
    QList<MarketAd> pool = generateAds(910, 4);
    QList<int> shown;
    const QString name = QString::fromLatin1(QTest::currentDataTag()).left(12).replace(' ', '-').replace(',', '-');
    const QString told = dir->filePath("told");
    const QString searches = dir->filePath("searches");
    QVERIFY(writeFile(searches, (url(name) + " quiet=" + around + "\n").toUtf8()));
    qint64 readUpTo = 0;
    Run last;
    for (const QString &step : qAsConst(steps)) {
        QStringList words = step.split(' ', Qt::SkipEmptyParts);
        const QString verb = words.takeFirst();
        if (verb == "page" || verb == "price") {
            if (verb == "page") {
                shown.clear();
                for (const QString &word : qAsConst(words))
                    shown << word.toInt();
            } else {
                pool[words.at(0).toInt()].price = words.at(1).toInt();
                pool[words.at(0).toInt()].priceText = words.at(1);
            }
            QList<MarketAd> ads;
            for (const int index : qAsConst(shown))
                ads << pool.at(index);
            setAds(name, ads);
        } else if (verb == "run") {
            const QString how = words.value(0);
            QStringList arguments{"watch",     "--report-first", "--format", "jsonl", "--state", dir->filePath("w.sqlite"),
                                  "--plugin",  ZETTELBORD_PLUGIN, "--ca-cert", TestCertificates::caFile(), "--pace", "0",
                                  "--retry",   "0", "--then", "{ echo \"event $SEARCHAGENT_EVENT\"; cat; } >> " + told,
                                  "--feed",    dir->filePath("feed.xml")};
            if (how == "saved")
                arguments << "--searches" << searches;
            else
                arguments << url(name) << "--quiet-hours" << (how == "wide" ? wide : how.endsWith("in") ? around : away);
            if (how.startsWith("failing"))
                arguments << server.url("/nothing-here").toString() << "--alert-after" << "1";
            last = runProgram(QStringLiteral(SEARCHAGENT_EXE), arguments, local);
            QVERIFY2(last.status == (how.startsWith("failing") ? 1 : 0), qPrintable(step + ": " + last.err));
        } else if (verb == "printed") {
            QStringList expected;
            for (const QString &word : qAsConst(words))
                expected << pool.at(word.toInt()).id;
            QCOMPARE(idsOf(last.out), expected);
        } else if (verb == "fed") {
            const QByteArray feed = contentOf(dir->filePath("feed.xml"));
            for (int index = 0; index < pool.size(); ++index)
                QCOMPARE(feed.contains(pool.at(index).id.toUtf8() + ".html"), words.contains(QString::number(index)));
        } else {
            const QByteArray all = contentOf(told);
            const QString since = QString::fromUtf8(all.mid(readUpTo));
            readUpTo = all.size();
            if (verb == "alerted") {
                QVERIFY2(since.contains("event failing"), qPrintable(since));
                continue;
            }
            QVERIFY2(!since.contains("event failing"), qPrintable(step + ":\n" + since));
            // What was held first, in the order met; then the run's own.
            QStringList order;
            for (const QString &word : qAsConst(words))
                order << pool.at(word.section(':', 0, 0).toInt()).id;
            QCOMPARE(idsOf(since.split('\n').filter("\"id\"").join('\n')), order);
            for (int index = 0; index < pool.size(); ++index) {
                const MarketAd &ad = pool.at(index);
                const QString wanted = words.filter(QRegularExpression("^" + QString::number(index) + "(:|$)")).value(0);
                // --then is given the records as --format has them: JSON Lines.
                const QStringList lines = since.split('\n').filter("\"id\":\"" + ad.id + "\"");
                QVERIFY2(lines.size() == (wanted.isEmpty() ? 0 : 1),
                         qPrintable(step + ": ad " + QString::number(index) + "\n" + since));
                if (wanted.contains(':')) {
                    QVERIFY2(lines.constFirst().contains("\"change\":\"new\"")
                                 && lines.constFirst().contains("\"price\":" + wanted.section(':', 1) + ","),
                             qPrintable(step + ": " + lines.constFirst()));
                }
            }
        }
    }
}

// The same title and place under a new id, the old ad gone from the page: told as
// re-posted (or cheaper than the old ad was shown at), never hidden.
void TestWatchChanges::reposts_data()
{
    // Steps, one after the other, on ads a, b and c:
    //   "page a a2:80"   the page shows ad a, and a2: a under a new id, at 80 € ("a2~": its
    //                    title with a soft hyphen and in capitals; "a3": another new id)
    //   "run => a2:reposted:a b:new a2:cheaper:a:100"
    //                    watch reports those ads, no more: the change, the old ad, the price
    //                    before; none after "=>": nothing ("run 200 =>": with --max-price 200)
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("re-posted at the same price") << QStringList{"page a", "run =>", "page a2", "run => a2:reposted:a"};
    QTest::newRow("re-posted cheaper") << QStringList{"page a:100", "run =>", "page a2:80", "run => a2:cheaper:a:100"};
    QTest::newRow("re-posted dearer") << QStringList{"page a:100", "run =>", "page a2:120", "run => a2:reposted:a"};
    QTest::newRow("a soft hyphen and capitals") << QStringList{"page a", "run =>", "page a2~", "run => a2~:reposted:a"};
    QTest::newRow("a genuinely new ad") << QStringList{"page a", "run =>", "page b", "run => b:new"};
    QTest::newRow("the old ad still on the page: two sofas")
        << QStringList{"page a", "run =>", "page a a2", "run => a2:new"};
    QTest::newRow("an old ad the filter held back: new")
        << QStringList{"page a:300", "run 200 =>", "page a2:150", "run 200 => a2:new"};
    QTest::newRow("matched twice: the one met last")
        << QStringList{"page a", "run =>", "page a2", "run => a2:reposted:a", "page a3", "run => a3:reposted:a2"};
}

void TestWatchChanges::reposts()
{
    QFETCH(QStringList, steps);
    const QList<MarketAd> pool = generateAds(930, 3);
    const auto adNamed = [&pool](const QString &word) {
        const QString name = word.section(':', 0, 0);
        MarketAd ad = pool.at(name.at(0).unicode() - 'a');
        if (name.size() > 1 && name.at(1).isDigit())
            ad.id += name.at(1); // a new id: the same ad put up again
        if (name.endsWith('~'))
            ad.title = ad.title.toUpper().insert(3, QChar(0x00ad));
        ad.url = QStringLiteral("/anzeige/ad-%1.html").arg(ad.id);
        if (word.contains(':')) {
            ad.price = word.section(':', 1).toInt();
            ad.priceText = word.section(':', 1);
        }
        return ad;
    };
    const QString name = QString::fromLatin1(QTest::currentDataTag()).left(14).replace(' ', '-').replace(':', '-');
    const QString feed = dir->filePath("feed.xml");
    const QDateTime started = QDateTime::currentDateTimeUtc().addSecs(-1);
    for (const QString &step : qAsConst(steps)) {
        QStringList words = step.split(' ', Qt::SkipEmptyParts);
        if (words.takeFirst() == "page") {
            QList<MarketAd> ads;
            for (const QString &word : qAsConst(words))
                ads << adNamed(word);
            setAds(name, ads);
            continue;
        }
        QStringList filter;
        if (words.first() != "=>")
            filter << "--max-price" << words.takeFirst();
        words.removeFirst(); // "=>"
        const Run run = searchagent(QStringList{"watch", url(name), "--format", "jsonl", "--feed", feed, "--state",
                                                dir->filePath("w.sqlite")}
                                    + filter);
        QVERIFY2(run.status == 0, qPrintable(step + ": " + run.err));
        QStringList told;
        for (const QString &line : run.out.split('\n', Qt::SkipEmptyParts)) {
            const QJsonObject record = QJsonDocument::fromJson(line.toUtf8()).object();
            QString text = record.value("id").toString() + ':' + record.value("change").toString();
            if (!record.value("repostOf").isNull()) {
                text += ':' + record.value("repostOf").toString();
                const QDateTime firstSeen = QDateTime::fromString(record.value("firstSeen").toString(), Qt::ISODate);
                QVERIFY2(firstSeen.isValid() && firstSeen >= started && firstSeen <= QDateTime::currentDateTimeUtc(),
                         qPrintable(line));
            }
            if (!record.value("previousPrice").isNull())
                text += ':' + QString::number(record.value("previousPrice").toInt());
            told << text;
        }
        QStringList expected;
        for (const QString &word : qAsConst(words)) {
            QStringList parts = word.split(':');
            parts[0] = adNamed(parts.at(0)).id;
            if (parts.size() > 2)
                parts[2] = adNamed(parts.at(2)).id;
            expected << parts.join(':');
        }
        QCOMPARE(told, expected);
        // The feed says so too.
        if (step.contains(":reposted:"))
            QVERIFY(contentOf(feed).contains("Re-posted: "));
    }
}

// An ad's prices over six runs, one the same as before and a rise between: each cheaper
// report names the price before and the first one, and watch history shows each change.
void TestWatchChanges::priceHistory()
{
    QList<MarketAd> ads = generateAds(940, 1);
    const QString then = dir->filePath("then");
    const QString state = dir->filePath("w.sqlite");
    for (const int price : {300, 280, 280, 250, 260, 240}) {
        ads[0].price = price;
        ads[0].priceText = QString::number(price);
        setAds("prices", ads);
        const Run run = searchagent({"watch", url("prices"), "--then", "cat >> " + then, "--state", state});
        QVERIFY2(run.status == 0, qPrintable(run.err));
    }
    // A row a change, not a meeting.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("prices"));
        db.setDatabaseName(state);
        QVERIFY(db.open());
        QSqlQuery rows(db);
        QVERIFY(rows.exec(QStringLiteral("SELECT count(*) FROM prices")) && rows.next());
        QCOMPARE(rows.value(0).toInt(), 4); // the first price is the ad's own
    }
    QSqlDatabase::removeDatabase(QStringLiteral("prices"));
    const auto euros = [](int price) { return QString::number(price) + QStringLiteral("\u00a0€"); };
    const QString day = QLocale::c().toString(QDate::currentDate(), "d MMM");
    const QString told = QString::fromUtf8(contentOf(then));
    QCOMPARE(told.count("cheaper: "), 3);
    QVERIFY2(told.contains(euros(280) + " (was " + euros(300) + ")"), qPrintable(told));
    QVERIFY2(told.contains(euros(250) + " (was " + euros(280) + "; " + euros(300) + " on " + day + ")"), qPrintable(told));
    QVERIFY2(told.contains(euros(240) + " (was " + euros(250) + "; " + euros(300) + " on " + day + ")"), qPrintable(told));
    const Run news = searchagent({"watch", "news", "--state", state, "--format", "json"});
    QCOMPARE(QJsonDocument::fromJson(news.out.toUtf8()).array().at(0).toObject().value("firstPrice").toInt(), 300);

    // By id, or by the ad's address, as JSON or as a table with its sparkline.
    for (const QString &given : {ads[0].id, server.url(ads[0].url).toString()}) {
        const Run json = searchagent({"watch", "history", given, "--state", state, "--format", "json"});
        QVERIFY2(json.status == 0, qPrintable(json.err));
        QList<int> prices;
        for (const QJsonValue &entry : QJsonDocument::fromJson(json.out.toUtf8()).array()) {
            prices << entry.toObject().value("price").toInt();
            QVERIFY(QDateTime::fromString(entry.toObject().value("seen").toString(), Qt::ISODate).isValid());
        }
        QCOMPARE(prices, (QList<int>{300, 280, 250, 260, 240}));
    }
    const Run table = searchagent({"watch", "history", ads[0].id, "--state", state});
    QVERIFY2(table.out.contains(QStringLiteral("\u2588\u2585\u2582\u2583\u2581  ") + euros(300) + " \u2192 " + euros(240)),
             qPrintable(table.out));
    const Run unknown = searchagent({"watch", "history", "12345", "--state", state});
    QCOMPARE(unknown.status, 2);
    QVERIFY2(unknown.err.contains("no price of the ad \"12345\" is remembered"), qPrintable(unknown.err));

    // Of many changes, the first and the last ones are kept.
    for (int run = 0; run < 52; ++run) {
        ads[0].price = 100 + run % 2;
        ads[0].priceText = QString::number(ads[0].price);
        setAds("prices", ads);
        QCOMPARE(searchagent({"watch", url("prices"), "-q", "--state", state, "--format", "jsonl"}).status, 0);
    }
    const Run many = searchagent({"watch", "history", ads[0].id, "--state", state, "--format", "json"});
    const QJsonArray kept = QJsonDocument::fromJson(many.out.toUtf8()).array();
    QCOMPARE(kept.size(), 51); // the first, and the last 50 changes
    QCOMPARE(kept.last().toObject().value("price").toInt(), 101);

    // Forgotten with the ad.
    setAds("prices", generateAds(941, 1));
    QCOMPARE(searchagent({"watch", url("prices"), "-q", "--state", state, "--forget-after", "0.00000001"}).status, 0);
    QCOMPARE(searchagent({"watch", "history", ads[0].id, "--state", state}).status, 2);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("prices"));
        db.setDatabaseName(state);
        QVERIFY(db.open());
        QSqlQuery rows(db);
        QVERIFY(rows.exec(QStringLiteral("SELECT count(*) FROM prices")) && rows.next());
        QCOMPARE(rows.value(0).toInt(), 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("prices"));
}

// An alert tells the time of the first failure in the user's own zone.
void TestWatchChanges::alertSinceInLocalTime()
{
    const QTimeZone zone("Asia/Kathmandu"); // UTC+5:45: its minutes are not UTC's
    if (!zone.isValid())
        QSKIP("needs the time zone data (tzdata)");
    QProcessEnvironment local = environment();
    local.insert("TZ", "Asia/Kathmandu");
    const QString before = QDateTime::currentDateTimeUtc().toTimeZone(zone).toString("HH:mm");
    const Run run = runProgram(QStringLiteral(SEARCHAGENT_EXE),
                               {"watch", server.url("/nothing-here").toString(), "--alert-after", "1", "--retry", "0",
                                "-q", "--plugin", ZETTELBORD_PLUGIN, "--ca-cert", TestCertificates::caFile(), "--state",
                                dir->filePath("watch.sqlite")},
                               local);
    const QString after = QDateTime::currentDateTimeUtc().toTimeZone(zone).toString("HH:mm");
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("failed on its last run, at ")
                 && (run.err.contains(" " + before + ":") || run.err.contains(" " + after + ":")),
             qPrintable(before + " " + run.err));
}

// A search removed from the file whose ads the state cannot forget now (another run
// holds it) is said so, and the command fails: the person knows its ads linger.
void TestWatchChanges::removeThatCannotForget()
{
    QCOMPARE(searchagent({"watch", "add", url("held"), "--name", "Held", "-q"}).status, 0);
    setAds("held", generateAds(690, 2));
    QCOMPARE(searchagent({"watch"}).status, 0);
    const QString state = dir->filePath("state/searchagent/watch.sqlite");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
    db.setDatabaseName(state);
    QVERIFY(db.open());
    {
        QSqlQuery hold(db);
        QVERIFY2(hold.exec("BEGIN IMMEDIATE"), qPrintable(hold.lastError().text()));
        QProcessEnvironment noWait = environment();
        noWait.insert("SEARCHAGENT_WATCH_WAIT", "0");
        const Run run = runProgram(QStringLiteral(SEARCHAGENT_EXE), {"watch", "remove", "Held"}, noWait);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("removed \"Held\" from ") && run.err.contains(", but its ads stay in " + state),
                 qPrintable(run.err));
        hold.exec("ROLLBACK");
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
}

// Every report of a run goes in the feed, and it keeps at least the last thousand: a
// reader that looks now and then misses none. Its mode stays as the person set it.
void TestWatchChanges::feedKeepsWhatAReaderNeeds()
{
    const QString feed = dir->filePath("feed.xml");
    const QStringList arguments{"watch", url("feed"), "--feed", feed, "-q", "--state", dir->filePath("watch.sqlite")};
    QList<MarketAd> ads = generateAds(650, 250);
    setAds("feed", ads.mid(0, 1));
    QCOMPARE(searchagent(arguments + QStringList{"--report-first"}).status, 0);
    QVERIFY(QFile::setPermissions(feed, QFile::ReadOwner | QFile::WriteOwner));
    setAds("feed", ads);
    QCOMPARE(searchagent(arguments).status, 0);
    for (int run = 0; run < 5; ++run) {
        ads += generateAds(quint32(660 + run), 20);
        setAds("feed", ads);
        QCOMPARE(searchagent(arguments).status, 0);
    }
    // Debian's feedparser, which a python3 of someone else's may not have.
    const QString python = QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    const Run parsed = runProgram(python,
                                  {"-c", "import feedparser, sys; f = feedparser.parse(sys.argv[1]); "
                                         "print(f.bozo, len(f.entries), len({e.id for e in f.entries})); "
                                         "print(f.feed.title)",
                                   feed});
    if (parsed.status != 0 && parsed.err.contains("No module named"))
        QSKIP("needs python3-feedparser");
    // Titled with the site and the searches it holds.
    QCOMPARE(parsed.out.trimmed(),
             QStringLiteral("False 350 350\nZettelbord.de · %1/w/feed").arg(QUrl(url("feed")).host()));
    QCOMPARE(QFileInfo(feed).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
}

void TestWatchChanges::specialFiles_data()
{
    QTest::addColumn<QString>("option"); // --feed, --searches, --state; or what lies beside one
    QTest::addColumn<QString>("kind");   // device, fifo, socket, folder, or a link to nowhere
    for (const QString &option : QStringList{"--feed", "--searches", "--state", "state's journal", "watch add --searches"}) {
        for (const QString &kind : QStringList{"device", "fifo", "socket", "folder", "link"})
            QTest::newRow(qPrintable(option + " at a " + kind)) << option << kind;
    }
}

// A name that leads to anything but a regular file is refused at once (a FIFO would block
// the run for ever), before any search runs, and the node is left as it was.
void TestWatchChanges::specialFiles()
{
    QFETCH(QString, option);
    QFETCH(QString, kind);
    const QString node = dir->filePath(option == "state's journal" ? "watch.sqlite-journal" : "node");
    const QByteArray name = QFile::encodeName(node);
    if (kind == "device") {
        // The machine's null device, made anew in the test's own folder.
        if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("needs the right to make a device node (root)");
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(node));
    } else if (kind == "link") {
        // A link to a file in a folder that is not there: said plainly, nothing made.
        QVERIFY(QFile::link(dir->filePath("gone/file"), node));
    }
    QLocalServer socket;
    if (kind == "socket")
        QVERIFY2(socket.listen(node), qPrintable(socket.errorString()));
    struct stat before {};
    QCOMPARE(::lstat(name.constData(), &before), 0);
    setAds("special", generateAds(601, 2));
    server.clearRequests();
    const QString state = dir->filePath("watch.sqlite");
    QStringList arguments{"watch", url("special"), "--state", state};
    if (option == "--feed")
        arguments << "--feed" << node;
    else if (option == "--searches")
        arguments = QStringList{"watch", "--searches", node, "--state", state};
    else if (option == "--state")
        arguments = QStringList{"watch", url("special"), "--state", node};
    else if (option == "watch add --searches")
        arguments = QStringList{"watch", "add", url("special"), "--searches", node};
    const Run run = searchagent(arguments);
    QCOMPARE(run.status, 2);
    // (The feed's folder has a message of its own, naming a file to give.)
    const QString said = kind == "link" ? ": a symbolic link to " + dir->filePath("gone/file") + ", whose folder does not exist"
                         : kind == "folder" ? QString(": a ")
                                            : QString(", not a file; nothing was read from it or written to it");
    QVERIFY2(run.err.contains(node + ": a ") && run.err.contains(said), qPrintable(run.err));
    QCOMPARE(server.requests().size(), 0);
    struct stat after {};
    QCOMPARE(::lstat(name.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_rdev, before.st_rdev);
    QCOMPARE(after.st_ino, before.st_ino);
    QVERIFY(!QFileInfo::exists(dir->filePath("gone")));
}

// A second line with the address of an earlier one is said, whatever -q says, naming both
// lines; the other searches run and report as ever.
void TestWatchChanges::repeatedLine()
{
    const QList<MarketAd> bikes = generateAds(611, 2);
    const QList<MarketAd> sofas = generateAds(612, 2);
    setAds("bikes", bikes);
    setAds("sofas", sofas);
    const QString file = dir->filePath("searches");
    QVERIFY(writeFile(file, (url("bikes") + " name=Räder\n" + url("sofas") + "\n" + url("bikes") + " max-price=5\n").toUtf8()));
    const Run run = searchagent({"watch", "-q", "--searches", file, "--report-first", "--format", "jsonl",
                                 "--state", dir->filePath("watch.sqlite")});
    QVERIFY2(run.status == 2, qPrintable(run.err));
    QVERIFY2(run.err.contains(file + ":3: line 3 repeats the address of line 1, 'Räder'; only line 1 is watched"),
             qPrintable(run.err));
    QCOMPARE(idsOf(run.out), idsOf(bikes) + idsOf(sofas));
}

// The user part of an address (a password, say) is shown as *** in what is printed: the
// refusal of a mistyped scheme, watch list in each format, a failing search's message.
void TestWatchChanges::noPasswordShown()
{
    const QString secret = "bob:geheim@";
    const QString refused = "htps://" + secret + "127.0.0.1/w/x";
    Run run = searchagent({"watch", "add", refused});
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains("htps://***@127.0.0.1/w/x") && !run.err.contains("geheim"), qPrintable(run.err));
    QString address = url("pw");
    address.insert(address.indexOf("//") + 2, secret);
    QCOMPARE(searchagent({"watch", "add", address, "--name", "Geheim", "-q"}).status, 0);
    for (const QString &format : QStringList{"table", "json"}) {
        run = searchagent({"watch", "list", "--format", format});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains("https://***@127.0.0.1") && !run.out.contains("geheim"), qPrintable(run.out));
    }
    // No such page: the failure names the search by its address.
    QCOMPARE(searchagent({"watch", "add", address + "/gone", "-q"}).status, 0);
    run = searchagent({"watch", "--retry", "0"});
    QVERIFY2(!run.err.contains("geheim") && run.err.contains("***@"), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestWatchChanges)
#include "tst_watchchanges.moc"
