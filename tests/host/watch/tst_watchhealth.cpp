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

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// What a route answers.
enum class Answer { Page, Reset, Busy, BusyForTwo, NotFound, Empty, Refused, WaitLong };

// The status is set after page() has built a whole response, so an error answer still carries a
// small body. BusyForTwo adds its Retry-After header to what this returns.
HttpResponse statusPage(int status)
{
    HttpResponse response = HttpResponse::page("<html>not now</html>");
    response.status = status;
    return response;
}

// Gives "ID CHANGE" for each nonempty line, in the order of the output, so a comparison with it
// checks the order too. A line that is no JSON object is not skipped: it gives a lone space, and
// the comparison fails on it.
QStringList idsOf(const QString &jsonLines)
{
    QStringList ids;
    for (const QString &line : jsonLines.split('\n', Qt::SkipEmptyParts)) {
        const QJsonObject record = QJsonDocument::fromJson(line.toUtf8()).object();
        ids << record.value("id").toString() + QLatin1Char(' ') + record.value("change").toString();
    }
    return ids;
}

// The title serves as the description as well, so a word filter meets the same words in both. The
// id also goes into the url, which keeps ads with different ids at different addresses.
MarketAd ad(const QString &id, const QString &title, int price)
{
    MarketAd made;
    made.id = id;
    made.title = title;
    made.description = title;
    made.url = QStringLiteral("/anzeige/rad-%1.html").arg(id);
    made.location = QStringLiteral("89073 Ulm");
    made.price = price;
    // A price of 0 stands for an ad without one: ad("104", "Fahrrad", 0) shows "VB" where a price
    // of 250 shows "250".
    made.priceText = price > 0 ? QString::number(price) : QStringLiteral("VB");
    return made;
}

} // namespace

// With the element types declared, QList<Answer> and QList<QList<MarketAd>> can be data columns
// too. The macro has to stand outside any namespace and before the first addColumn() that uses the
// type.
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
    void siteAskedToWait();
    void pacing_data();
    void pacing();
    void signalEndsThePace();
    void refusedAlertIsToldAgain();
    void emptyPageWhereThereWereMany();
    void failureInTheReadersLanguage_data();
    void failureInTheReadersLanguage();
    void filterOverRuns_data();
    void filterOverRuns();

private:
    // Each request of /h/NAME takes the next answer; the last one stays.
    void answer(const QString &name, const QList<Answer> &answers);
    QString url(const QString &name) const { return server.url(QStringLiteral("/h/") + name).toString(); }
    Run watch(const QStringList &arguments, const QString &locale = QString()) const;
    int requestsOf(const QString &name) const;

    LocalHttpsServer server;
    QHash<QString, QList<Answer>> answers;
    // Each request's route and when it came, on clock.
    QList<QPair<QString, qint64>> arrivals;
    QElapsedTimer clock;
    // What a Page or Reset answer shows. It is read when the request comes, so a change between
    // two runs is a change of the site.
    QList<MarketAd> ads;
    // Holds the config and state of the watch runs. Runs within one test function or data row
    // share it, and so remember each other.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestWatchHealth::initTestCase()
{
    qRegisterMetaType<QProcess::ExitStatus>("QProcess::ExitStatus");
    qRegisterMetaType<HttpRequest>("HttpRequest");
    QString error;
    QVERIFY2(TestCertificates::setIdentity(server, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    QVERIFY(server.start());
    clock.start();
}

// Called before each test function and before each row of its data, so every row starts with no
// remembered run.
void TestWatchHealth::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // Eight ads: emptyPageWhereThereWereMany() expects this number in the message.
    ads = generateAds(701, 8);
    // requestsOf() counts from here on; without this, requests of earlier tests would stay in the
    // server's list.
    server.clearRequests();
}

void TestWatchHealth::answer(const QString &name, const QList<Answer> &list)
{
    if (!answers.contains(name)) {
        server.route("/h/" + name.toUtf8(), [this, name](const HttpRequest &) {
            arrivals << qMakePair(name, clock.elapsed());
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
            case Answer::Refused:
                return statusPage(403);
            case Answer::WaitLong: {
                HttpResponse response = statusPage(429);
                response.headers << qMakePair(QByteArray("Retry-After"), QByteArray("600"));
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

Run TestWatchHealth::watch(const QStringList &arguments, const QString &locale) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!locale.isEmpty())
        environment.insert("LC_ALL", locale);
    environment.insert("XDG_CONFIG_HOME", dir->filePath("config"));
    environment.insert("XDG_STATE_HOME", dir->filePath("state"));
    return runProgram(QStringLiteral(SEARCHAGENT_EXE),
                      QStringList{"watch", "--plugin", ZETTELBORD_PLUGIN, "--ca-cert", TestCertificates::caFile(),
                                  "--format", "jsonl", "--pace", "0"}
                          + arguments,
                      environment);
}

// Counts by path alone, so first tries and retries count alike: one try and one retry make 2.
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
    QTest::newRow("--retry 0") << cut << QStringList{"--retry", "0"} << 1 << 1 << "the search failed";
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
    // Each row gets a route of its own. The hash turns the tag, which holds spaces and colons,
    // into digits that fit in a path; it needs to be the same only within this process.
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
    // The page behind the cut proves that there was no second try: a retry would have met it and
    // ended with status 0.
    answer("oneoff", {Answer::Reset, Answer::Page});
    QCOMPARE(runProgram(QStringLiteral(SEARCHAGENT_EXE), search).status, 1);
    // Set again because the first run used up the Reset; with only Page left, the second run would
    // succeed without its retry.
    answer("oneoff", {Answer::Reset, Answer::Page});
    const Run retried = runProgram(QStringLiteral(SEARCHAGENT_EXE),
                                   search + QStringList{"--retry", "1", "--max-price", "100", "--unpriced", "drop"});
    QVERIFY2(retried.status == 0, qPrintable(retried.err));
    // Counted from the ads themselves, by the rule the options ask for: a price of 100 is still
    // in, and an ad without a price is out. The output has one line for each ad.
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
    QTest::addColumn<QString>("said");     // in the failing alert, when given
    QTest::addColumn<QString>("kind");     // the failure's kind in --status after the last run
    const Answer fail = Answer::NotFound;
    QTest::newRow("fail, fail, fail: one alert") << QList<Answer>{Answer::Page, fail, fail, fail, fail}
                                                 << QStringList{"", "", "", "failing", ""}
                                                 << "'" SEARCHAGENT_NAME " search" << "other";
    QTest::newRow("fail: none") << QList<Answer>{Answer::Page, fail, Answer::Page} << QStringList{"", "", ""} << QString()
                                << QString();
    // Working again is told after two whole runs in a row.
    QTest::newRow("heal: one, after two whole runs") << QList<Answer>{fail, fail, fail, Answer::Page, Answer::Page, fail}
                                                     << QStringList{"", "", "failing", "", "healed", ""} << QString()
                                                     << "other";
    QTest::newRow("the count begins again after a whole run")
        << QList<Answer>{fail, fail, Answer::Page, fail, fail, fail} << QStringList{"", "", "", "", "", "failing"}
        << QString() << "other";
    // Three kinds of blind, each with its own advice.
    QTest::newRow("a 403: the site refuses this program")
        << QList<Answer>{Answer::Refused, Answer::Refused, Answer::Refused} << QStringList{"", "", "failing"}
        << "the site refuses this program: run it less often (--pace, the timer's interval)" << "refused";
    QTest::newRow("a 503: the site is down") << QList<Answer>{Answer::Busy, Answer::Busy, Answer::Busy}
                                             << QStringList{"", "", "failing"}
                                             << "the site is down or busy: it is tried again" << "down";
    QTest::newRow("a page emptied: the site changed")
        << QList<Answer>{Answer::Page, Answer::Empty, Answer::Empty, Answer::Empty} << QStringList{"", "", "", "failing"}
        << "check " << "changed";
    QTest::newRow("no ad from the very first run")
        << QList<Answer>{Answer::Empty, Answer::Empty, Answer::Empty, Answer::Empty}
        << QStringList{"", "", "failing", ""} << "has met no ad in 3 runs, since" << "changed";
    // Under -q a failing search is told once, not on each run.
    QTest::newRow("six failing runs: said once") << QList<Answer>{Answer::Page, fail, fail, fail, fail, fail, fail}
                                                 << QStringList{"", "", "", "failing", "", "", ""} << QString() << "other";
    // A site that comes and goes does not flood.
    QList<Answer> flapping;
    QStringList flappingTold;
    for (int i = 0; i < 4; ++i) {
        flapping << fail << fail << fail << Answer::Page;
        flappingTold << "" << "" << (i == 0 ? "failing" : "") << "";
    }
    QTest::newRow("fails three runs of four") << flapping << flappingTold << QString() << QString();
    QTest::newRow("failing again within a day of working again")
        << QList<Answer>{fail, fail, fail, Answer::Page, Answer::Page, fail, fail, fail, fail}
        << QStringList{"", "", "failing", "", "healed", "", "", "", ""} << QString() << "other";
}

void TestWatchHealth::alertsOverRuns()
{
    QFETCH(QList<Answer>, runs);
    QFETCH(QStringList, told);
    QFETCH(QString, said);
    QFETCH(QString, kind);
    const QString name = QStringLiteral("health%1").arg(qHash(QString::fromLatin1(QTest::currentDataTag())));
    const QString log = dir->filePath("events");
    bool metAds = false;
    int alertsTold = 0;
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
        QCOMPARE(run.err.contains(" has failed on 3 runs in a row, since ") || run.err.contains(" has met no ad in 3 runs"),
                 told.at(i) == "failing");
        QCOMPARE(run.err.contains(" works again, after failing since "), told.at(i) == "healed");
        if (told.at(i) == "failing" && !said.isEmpty())
            QVERIFY2(run.err.contains(said), qPrintable(run.err));
        // Under -q, stderr holds the alert and nothing else.
        QCOMPARE(run.err.isEmpty(), told.at(i).isEmpty());
        alertsTold += !told.at(i).isEmpty();
        // A search that never met an ad fails for its alert, not for the exit status.
        metAds |= runs.at(i) == Answer::Page;
        QCOMPARE(run.status, runs.at(i) == Answer::Page || (runs.at(i) == Answer::Empty && !metAds) ? 0 : 1);
    }
    qInfo("%lld runs, %d alerts", qint64(runs.size()), alertsTold);
    const Run status = runProgram(QStringLiteral(SEARCHAGENT_EXE),
                                  {"watch", "--status", "--state", dir->filePath("state/searchagent/watch.sqlite"),
                                   "--format", "json"});
    const QJsonObject search = QJsonDocument::fromJson(status.out.toUtf8()).array().first().toObject();
    QCOMPARE(search.value("failureKind").toString(), kind);
}

// A site that asks to be left alone for longer than a run waits (429, Retry-After: 600)
// is left alone: its other searches wait for a later run without failing, and the next
// run asks it nothing before then.
void TestWatchHealth::siteAskedToWait()
{
    answer("toofast", {Answer::WaitLong});
    answer("sametoo", {Answer::Page});
    const QStringList options{url("toofast"), url("sametoo"), "--retry", "2", "--state", dir->filePath("wait.sqlite")};
    const Run first = watch(options);
    QCOMPARE(first.status, 1);
    QCOMPARE(requestsOf("toofast"), 1);
    QCOMPARE(requestsOf("sametoo"), 0);
    QVERIFY2(first.err.contains("\"" + url("sametoo") + "\": left for later: the site asked to wait until "),
             qPrintable(first.err));
    server.clearRequests();
    const Run again = watch(options);
    QVERIFY2(again.status == 0, qPrintable(again.err));
    QCOMPARE(server.requests().size(), 0);
    QVERIFY2(again.err.contains("\"" + url("toofast") + "\": left for later"), qPrintable(again.err));
    // Only the search that got the answer has failed.
    const Run status = runProgram(QStringLiteral(SEARCHAGENT_EXE),
                                  {"watch", "--status", "--state", dir->filePath("wait.sqlite"), "--format", "json"});
    for (const QJsonValue &search : QJsonDocument::fromJson(status.out.toUtf8()).array()) {
        QCOMPARE(search.toObject().value("failureKind").toString(),
                 search.toObject().value("address").toString() == url("toofast") ? QStringLiteral("refused") : QString());
    }
}

void TestWatchHealth::pacing_data()
{
    QTest::addColumn<QString>("pace");
    QTest::newRow("--pace 1") << "1";
    QTest::newRow("--pace 0") << "0";
}

// Between two searches of one site the run waits 0.5 to 1.5 times the pace; a search of
// another host (localhost, the same server under another name) is not held back.
void TestWatchHealth::pacing()
{
    QFETCH(QString, pace);
    answer("pacea", {Answer::Page});
    answer("paceb", {Answer::Page});
    answer("pacec", {Answer::Page});
    QString other = url("pacec");
    other.replace("127.0.0.1", "localhost");
    arrivals.clear();
    // The search of the other host stands between the two of one host.
    const Run run = watch({url("pacea"), other, url("paceb"), "--report-first", "--pace", pace});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(arrivals.size(), 3);
    const qint64 toOtherHost = arrivals.at(1).second - arrivals.at(0).second;
    const qint64 toSameHost = arrivals.at(2).second - arrivals.at(0).second;
    qInfo("--pace %s: the other host asked after %lld ms, the same host after %lld ms", qPrintable(pace), toOtherHost,
          toSameHost);
    QVERIFY2(toOtherHost < 500, qPrintable(QString::number(toOtherHost)));
    if (pace == "0") {
        QVERIFY2(toSameHost < 500, qPrintable(QString::number(toSameHost)));
    } else {
        QVERIFY2(toSameHost >= 500 && toSameHost <= 2500, qPrintable(QString::number(toSameHost)));
    }
}

// A signal ends the wait between two searches at once.
void TestWatchHealth::signalEndsThePace()
{
    answer("waita", {Answer::Page});
    answer("waitb", {Answer::Page});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_STATE_HOME", dir->filePath("state"));
    QProcess process;
    process.setProcessEnvironment(environment);
    QSignalSpy finished(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    QSignalSpy asked(&server, &LocalHttpsServer::requestReceived);
    process.start(QStringLiteral(SEARCHAGENT_EXE),
                  {"watch", "--plugin", ZETTELBORD_PLUGIN, "--ca-cert", TestCertificates::caFile(), url("waita"),
                   url("waitb"), "--pace", "600", "-q"});
    QVERIFY(asked.wait(30000));
    // The first search's answer is on its way; the run then waits at least 300 s.
    QElapsedTimer ended;
    ended.start();
    ::kill(pid_t(process.processId()), SIGTERM);
    const Run run = finish(process, finished, Run());
    QCOMPARE(run.status, 128 + SIGTERM);
    QVERIFY2(ended.elapsed() < 20000, qPrintable(QString::number(ended.elapsed())));
    QCOMPARE(requestsOf("waitb"), 0);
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
    // A whole run first: its 8 ads are what the empty page is measured against.
    answer("emptied", {Answer::Page});
    QCOMPARE(watch({url("emptied"), "-q"}).status, 0);
    answer("emptied", {Answer::Empty});
    const Run run = watch({url("emptied"), "-q", "--alert-after", "1"});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("no ad on the page, where the last whole run met 8"), qPrintable(run.err));
    QVERIFY2(run.err.contains("check " + url("emptied")), qPrintable(run.err));
    // It does not become the measure: the next empty page fails too.
    const Run again = watch({url("emptied"), "-q"});
    // Had the empty page replaced the 8 ads as the measure, this run would find nothing amiss and
    // end with 0.
    QCOMPARE(again.status, 1);
}

// A failure is kept in parts: --status says it in the reader's language, whichever the
// run that met it spoke (cron sets no LANG; the person's terminal does).
void TestWatchHealth::failureInTheReadersLanguage_data()
{
    QTest::addColumn<QList<Answer>>("runs");
    QTest::addColumn<QString>("runIn");
    QTest::addColumn<QString>("readIn");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("notSaid");
    QTest::newRow("German run, English reader") << QList<Answer>{Answer::Busy} << "de_DE.UTF-8" << "C"
        << "the server answered with status 503 (in the agent's words, in German: Bei der Übertragung von "
        << "Error transferring";
    QTest::newRow("English run, German reader") << QList<Answer>{Answer::Busy} << "C" << "de_DE.UTF-8"
        << "der Server antwortete mit dem Status 503 (in den Worten des Agenten, auf Englisch: Error transferring "
        << "Bei der Übertragung";
    QTest::newRow("the same language") << QList<Answer>{Answer::Busy} << "de_DE.UTF-8" << "de_DE.UTF-8"
        << "Bei der Übertragung von " << "in den Worten";
    QTest::newRow("no ad where there were, English reader") << QList<Answer>{Answer::Page, Answer::Empty}
        << "de_DE.UTF-8" << "C" << "no ad on the page, where the last whole run met 8" << "keine Anzeige";
    QTest::newRow("no ad yet, German reader") << QList<Answer>{Answer::Empty} << "C" << "de_DE.UTF-8"
        << "keine Anzeige auf der Seite, bisher in keinem Lauf" << "no ad";
}

void TestWatchHealth::failureInTheReadersLanguage()
{
    QFETCH(QList<Answer>, runs);
    QFETCH(QString, runIn);
    QFETCH(QString, readIn);
    QFETCH(QString, said);
    QFETCH(QString, notSaid);
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-').replace(',', '-');
    for (const Answer answered : runs) {
        answer(name, {answered});
        watch({url(name), "-q", "--retry", "0"}, runIn);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_STATE_HOME", dir->filePath("state"));
    environment.insert("LC_ALL", readIn);
    const Run table = runProgram(QStringLiteral(SEARCHAGENT_EXE), {"watch", "--status"}, environment);
    QCOMPARE(table.status, 0);
    QVERIFY2(table.out.contains(said), qPrintable(table.out));
    QVERIFY2(!table.out.contains(notSaid), qPrintable(table.out));
    const Run json = runProgram(QStringLiteral(SEARCHAGENT_EXE), {"watch", "--status", "--format", "json"}, environment);
    QCOMPARE(json.status, 0);
    const QJsonObject search = QJsonDocument::fromJson(json.out.toUtf8()).array().at(0).toObject();
    QVERIFY2(search.value("lastFailure").toString().startsWith(said), qPrintable(json.out));
    QCOMPARE(search.value("failureStatus").toInt(), runs.constLast() == Answer::Busy ? 503 : 0);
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
    // Shown once, then held back for a run, then through again at the same price: not new.
    QTest::newRow("shown, held back, shown again: told once")
        << QStringList{"--max-price", "200"}
        << QList<QList<MarketAd>>{{sofa}, {sofa, priced(bike, 150)}, {sofa, priced(bike, 250)}, {sofa, priced(bike, 150)}}
        << QList<QStringList>{{"101 new"}, {}, {}};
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
    // The route answers with a page throughout; what changes between runs is the ads on it.
    answer(name, {Answer::Page});
    for (int i = 0; i < runs.size(); ++i) {
        ads = runs.at(i);
        // The first run remembers; a page without ads is no baseline, so the next with ads is
        // a first run too: the first run's ads are those of the second.
        if (i == 0 && ads.isEmpty()) {
            // An ad that is in none of the later runs, so that all ads of the second run count as
            // new.
            ads = {ad("999", "Tisch", 10)};
        }
        const Run run = watch(QStringList{url(name), "-q"} + filter);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // The first run has no entry in reported, so run 2 (i = 1) is compared with entry 0.
        if (i > 0)
            QCOMPARE(idsOf(run.out), reported.at(i - 1));
    }
}

QTEST_GUILESS_MAIN(TestWatchHealth)
#include "tst_watchhealth.moc"
