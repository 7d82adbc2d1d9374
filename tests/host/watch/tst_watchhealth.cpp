// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// How searchagent watch (and search) meets a site that fails: what is tried again, and the
// alert of a search that keeps failing and of one that works again; and the filters of a
// watched search over runs whose prices change. Child processes against a server of the
// test's own, whose answers the test sets before each run.

#include "childprocess.h"
#include "httpsserver.h"
#include "marketpages.h"
#include "testcertificates.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What a route answers.
enum class Answer { Page, Reset, Busy, BusyForTwo, NotFound, Empty };

HttpResponse statusPage(int status)
{
    HttpResponse response = HttpResponse::page("<html>not now</html>");
    response.status = status;
    return response;
}

QStringList idsOf(const QString &jsonLines)
{
    QStringList ids;
    for (const QString &line : jsonLines.split('\n', Qt::SkipEmptyParts)) {
        const QJsonObject record = QJsonDocument::fromJson(line.toUtf8()).object();
        ids << record.value("id").toString() + QLatin1Char(' ') + record.value("change").toString();
    }
    return ids;
}

MarketAd ad(const QString &id, const QString &title, int price)
{
    MarketAd made;
    made.id = id;
    made.title = title;
    made.description = title;
    made.url = QStringLiteral("/anzeige/rad-%1.html").arg(id);
    made.location = QStringLiteral("89073 Ulm");
    made.price = price;
    made.priceText = price > 0 ? QString::number(price) : QStringLiteral("VB");
    return made;
}

} // namespace

Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(MarketAd)

class TestWatchHealth : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { reportChildrenOfFailedTest(); }
    void init();
    void retries_data();
    void retries();
    void searchRetriesOnlyWhenAsked();
    void alertsOverRuns_data();
    void alertsOverRuns();
    void refusedAlertIsToldAgain();
    void emptyPageWhereThereWereMany();
    void filterOverRuns_data();
    void filterOverRuns();

private:
    // Each request of /h/NAME takes the next answer; the last one stays.
    void answer(const QString &name, const QList<Answer> &answers);
    QString url(const QString &name) const { return server.url(QStringLiteral("/h/") + name).toString(); }
    Run watch(const QStringList &arguments) const;
    int requestsOf(const QString &name) const;

    LocalHttpsServer server;
    QHash<QString, QList<Answer>> answers;
    QList<MarketAd> ads;
    std::unique_ptr<QTemporaryDir> dir;
};

void TestWatchHealth::initTestCase()
{
    qRegisterMetaType<QProcess::ExitStatus>("QProcess::ExitStatus");
    QString error;
    QVERIFY2(TestCertificates::setIdentity(server, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    QVERIFY(server.start());
}

void TestWatchHealth::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    ads = generateAds(701, 8);
    server.clearRequests();
}

void TestWatchHealth::answer(const QString &name, const QList<Answer> &list)
{
    if (!answers.contains(name)) {
        server.route("/h/" + name.toUtf8(), [this, name](const HttpRequest &) {
            QList<Answer> &queue = answers[name];
            const Answer next = queue.size() > 1 ? queue.takeFirst() : queue.constFirst();
            switch (next) {
            case Answer::Page:
                return HttpResponse::page(resultsPage(ads, 1, 1, QString()), "text/html; charset=utf-8");
            case Answer::Empty:
                return HttpResponse::page(resultsPage({}, 1, 1, QString()), "text/html; charset=utf-8");
            case Answer::Reset: {
                // Cut off in the middle of the page: a connection that breaks on the way.
                HttpResponse response = HttpResponse::page(resultsPage(ads, 1, 1, QString()), "text/html; charset=utf-8");
                response.delivery = HttpResponse::Delivery::CloseMidBody;
                return response;
            }
            case Answer::Busy:
                return statusPage(503);
            case Answer::BusyForTwo: {
                HttpResponse response = statusPage(503);
                response.headers << qMakePair(QByteArray("Retry-After"), QByteArray("2"));
                return response;
            }
            case Answer::NotFound:
                break;
            }
            return statusPage(404);
        });
    }
    answers.insert(name, list);
}

Run TestWatchHealth::watch(const QStringList &arguments) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", dir->filePath("config"));
    environment.insert("XDG_STATE_HOME", dir->filePath("state"));
    return runProgram(QStringLiteral(SEARCHAGENT_EXE),
                      QStringList{"watch", "--plugin", ZETTELBORD_PLUGIN, "--ca-cert", TestCertificates::caFile(),
                                  "--format", "jsonl"}
                          + arguments,
                      environment);
}

int TestWatchHealth::requestsOf(const QString &name) const
{
    int count = 0;
    for (const HttpRequest &request : server.requests())
        count += request.path() == "/h/" + name.toUtf8();
    return count;
}

void TestWatchHealth::retries_data()
{
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("said");
    const QList<Answer> cut{Answer::Reset, Answer::Page};
    QTest::newRow("cut off, then the page") << cut << QStringList() << 0 << 2 << "trying again in 1 seconds (1 of 2)";
    QTest::newRow("503 with Retry-After: 2, then the page") << QList<Answer>{Answer::BusyForTwo, Answer::Page}
                                                            << QStringList() << 0 << 2
                                                            << "trying again in 2 seconds (1 of 2)";
    QTest::newRow("503 for good: the retries, then the failure")
        << QList<Answer>{Answer::Busy} << QStringList{"--retry", "1"} << 1 << 2 << "503 Service Unavailable";
    QTest::newRow("a 404 is never retried") << QList<Answer>{Answer::NotFound, Answer::Page} << QStringList() << 1 << 1
                                            << "404 Not Found";
    QTest::newRow("--retry 0") << cut << QStringList{"--retry", "0"} << 1 << 1 << "the search came back short";
    QTest::newRow("--max-time leaves no time for the pause")
        << QList<Answer>{Answer::BusyForTwo, Answer::Page} << QStringList{"--max-time", "1.5"} << 1 << 1 << "503";
}

void TestWatchHealth::retries()
{
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(int, requests);
    QFETCH(QString, said);
    const QString name = QStringLiteral("retry%1").arg(qHash(QString::fromLatin1(QTest::currentDataTag())));
    answer(name, answers);
    const Run run = watch(QStringList{url(name)} + options);
    QVERIFY2(run.status == status, qPrintable(run.err));
    QCOMPARE(requestsOf(name), requests);
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
}

// search tries once, as curl does, unless --retry says more; its filter works as watch's.
void TestWatchHealth::searchRetriesOnlyWhenAsked()
{
    const QStringList search{"search", url("oneoff"), "--plugin", ZETTELBORD_PLUGIN, "--ca-cert",
                             TestCertificates::caFile(), "--format", "jsonl", "-q"};
    answer("oneoff", {Answer::Reset, Answer::Page});
    QCOMPARE(runProgram(QStringLiteral(SEARCHAGENT_EXE), search).status, 1);
    answer("oneoff", {Answer::Reset, Answer::Page});
    const Run retried = runProgram(QStringLiteral(SEARCHAGENT_EXE),
                                   search + QStringList{"--retry", "1", "--max-price", "100", "--unpriced", "drop"});
    QVERIFY2(retried.status == 0, qPrintable(retried.err));
    int cheap = 0;
    for (const MarketAd &made : qAsConst(ads))
        cheap += made.price > 0 && made.price <= 100;
    QCOMPARE(retried.out.count('\n'), cheap);
}

// A search's runs one after the other, with --alert-after 3: what each says of its health.
void TestWatchHealth::alertsOverRuns_data()
{
    QTest::addColumn<QList<Answer>>("runs");
    QTest::addColumn<QStringList>("told"); // "failing" or "healed" for each run that tells, "" for none
    const Answer fail = Answer::NotFound;
    QTest::newRow("fail, fail, fail: one alert") << QList<Answer>{Answer::Page, fail, fail, fail, fail}
                                                 << QStringList{"", "", "", "failing", ""};
    QTest::newRow("fail: none") << QList<Answer>{Answer::Page, fail, Answer::Page} << QStringList{"", "", ""};
    QTest::newRow("heal: one") << QList<Answer>{fail, fail, fail, Answer::Page, Answer::Page, fail}
                               << QStringList{"", "", "failing", "healed", "", ""};
    QTest::newRow("the count begins again after a whole run")
        << QList<Answer>{fail, fail, Answer::Page, fail, fail, fail} << QStringList{"", "", "", "", "", "failing"};
}

void TestWatchHealth::alertsOverRuns()
{
    QFETCH(QList<Answer>, runs);
    QFETCH(QStringList, told);
    const QString name = QStringLiteral("health%1").arg(qHash(QString::fromLatin1(QTest::currentDataTag())));
    const QString log = dir->filePath("events");
    for (int i = 0; i < runs.size(); ++i) {
        answer(name, {runs.at(i)});
        QFile::remove(log);
        const Run run = watch({url(name), "--retry", "0", "--alert-after", "3", "-q", "--then",
                               "printf '%s %s\\n' \"$SEARCHAGENT_EVENT\" \"$SEARCHAGENT_SEARCH\" >> " + log});
        QFile events(log);
        QString event = events.open(QIODevice::ReadOnly) ? QString::fromUtf8(events.readAll()) : QString();
        const QString expected = told.at(i).isEmpty() ? QString() : told.at(i) + ' ' + url(name) + '\n';
        QVERIFY2(event.remove("news " + url(name) + '\n') == expected,
                 qPrintable(QStringLiteral("run %1: %2 / %3").arg(i + 1).arg(event, run.err)));
        QCOMPARE(run.err.contains(" has failed on 3 runs in a row, since "), told.at(i) == "failing");
        QCOMPARE(run.err.contains(" works again, after failing since "), told.at(i) == "healed");
        QCOMPARE(run.status, runs.at(i) == Answer::Page ? 0 : 1);
    }
}

// An alert that no channel took is told by the next run, as news is.
void TestWatchHealth::refusedAlertIsToldAgain()
{
    answer("refused", {Answer::NotFound});
    const QString then = "test \"$SEARCHAGENT_EVENT\" != failing || test -e " + dir->filePath("take");
    const QStringList options{url("refused"), "--retry", "0", "--alert-after", "1", "-q", "--then", then};
    const Run refused = watch(options);
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains("--then: the command exited with 1; the alert of \"" + url("refused")
                                  + "\" will be told again"),
             qPrintable(refused.err));
    QFile(dir->filePath("take")).open(QIODevice::WriteOnly);
    // The failed run is remembered all the same: this one is the second in a row.
    const Run taken = watch(options);
    QVERIFY2(taken.err.contains("has failed on 2 runs in a row"), qPrintable(taken.err));
    QVERIFY2(!taken.err.contains("will be told again"), qPrintable(taken.err));
    const Run quiet = watch(options);
    QVERIFY2(!quiet.err.contains("runs in a row"), qPrintable(quiet.err));
}

// A site that answers with a page of no ads, where there were many, is as blind as one
// that fails.
void TestWatchHealth::emptyPageWhereThereWereMany()
{
    answer("emptied", {Answer::Page});
    QCOMPARE(watch({url("emptied"), "-q"}).status, 0);
    answer("emptied", {Answer::Empty});
    const Run run = watch({url("emptied"), "-q", "--alert-after", "1"});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("no ad on the page, where the last whole run met 8"), qPrintable(run.err));
    QVERIFY2(run.err.contains("check " + url("emptied")), qPrintable(run.err));
    // It does not become the measure: the next empty page fails too.
    const Run again = watch({url("emptied"), "-q"});
    QCOMPARE(again.status, 1);
}

// A watched search with a filter over runs in which the ads' prices change: which are
// reported, and how.
void TestWatchHealth::filterOverRuns_data()
{
    QTest::addColumn<QStringList>("filter");
    QTest::addColumn<QList<QList<MarketAd>>>("runs");
    QTest::addColumn<QList<QStringList>>("reported"); // "ID CHANGE", for each run after the first
    const MarketAd bike = ad("101", "Fahrrad, gut erhalten", 250);
    const MarketAd broken = ad("102", "Fahrrad defekt", 50);
    const MarketAd sofa = ad("103", "Sofa", 100);
    const MarketAd vb = ad("104", "Fahrrad", 0);
    const auto priced = [](MarketAd made, int price) {
        made.price = price;
        made.priceText = QString::number(price);
        return made;
    };
    QTest::newRow("words: keyword and exclude")
        << QStringList{"--keyword", "FAHRRAD", "--exclude", "Defekt"}
        << QList<QList<MarketAd>>{{}, {bike, broken, sofa}} << QList<QStringList>{{"101 new"}};
    QTest::newRow("Straße matches STRASSE") << QStringList{"--keyword", "straße"}
                                            << QList<QList<MarketAd>>{{}, {ad("105", "STRASSENRAD", 90), sofa}}
                                            << QList<QStringList>{{"105 new"}};
    // Held back until then, it was never shown: new, not cheaper.
    QTest::newRow("under --max-price later: new, never shown before")
        << QStringList{"--max-price", "200"} << QList<QList<MarketAd>>{{bike}, {bike, sofa}, {priced(bike, 180), sofa}}
        << QList<QStringList>{{"103 new"}, {"101 new"}};
    // The lower price held back was never shown: cheaper is told from the one that was.
    QTest::newRow("shown, held back lower, then cheaper than when shown")
        << QStringList{"--min-price", "160"}
        << QList<QList<MarketAd>>{{priced(bike, 190)}, {priced(bike, 150)}, {priced(bike, 170)}}
        << QList<QStringList>{{}, {"101 cheaper"}};
    QTest::newRow("VB kept by default") << QStringList{"--max-price", "200"} << QList<QList<MarketAd>>{{}, {vb}}
                                        << QList<QStringList>{{"104 new"}};
    QTest::newRow("VB dropped, then priced: new")
        << QStringList{"--max-price", "200", "--unpriced", "drop"}
        << QList<QList<MarketAd>>{{sofa}, {sofa, vb}, {sofa, priced(vb, 120)}} << QList<QStringList>{{}, {"104 new"}};
    QTest::newRow("--min-price") << QStringList{"--min-price", "100"} << QList<QList<MarketAd>>{{}, {bike, broken, sofa}}
                                 << QList<QStringList>{{"101 new", "103 new"}};
}

void TestWatchHealth::filterOverRuns()
{
    QFETCH(QStringList, filter);
    QFETCH(QList<QList<MarketAd>>, runs);
    QFETCH(QList<QStringList>, reported);
    const QString name = QStringLiteral("filter%1").arg(qHash(QString::fromLatin1(QTest::currentDataTag())));
    answer(name, {Answer::Page});
    for (int i = 0; i < runs.size(); ++i) {
        ads = runs.at(i);
        // The first run remembers; a page without ads is no baseline, so the next with ads is
        // a first run too: the first run's ads are those of the second.
        if (i == 0 && ads.isEmpty()) {
            ads = {ad("999", "Tisch", 10)};
        }
        const Run run = watch(QStringList{url(name), "-q"} + filter);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        if (i > 0)
            QCOMPARE(idsOf(run.out), reported.at(i - 1));
    }
}

QTEST_GUILESS_MAIN(TestWatchHealth)
#include "tst_watchhealth.moc"
