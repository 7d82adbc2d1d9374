// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// The user's language: the agent's texts through the plugin loaded as a host loads it, in
// the host's default locale, and searchagent's as a child process, in the locale of its
// environment. What scripts read stays the same in every language.

#include "childprocess.h"
#include "faultroutes.h"
#include "httpsserver.h"
#include "marketpages.h"
#include "searchagentinterface.h"
#include "testcertificates.h"

#include <QLibraryInfo>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Checks that texts come out in the right language along two paths: the plugin loaded into this
// process, where QLocale's default decides, and searchagent run as a child, where LC_ALL,
// LC_MESSAGES and LANG decide. One local HTTPS server, filled with routes and started in
// initTestCase, answers both paths. The data functions build addresses from that server, so they
// rely on initTestCase having run, which Qt Test sees to. Expected texts often carry %1, which the
// test replaces with the address, since the port is known only at run time.
HttpResponse noContent(const HttpRequest &)
{
    HttpResponse response = HttpResponse::page(QByteArray());
    response.status = 204;
    return response;
}

// Compressed in a way that was not asked for.
HttpResponse brotli(const HttpRequest &)
{
    // The header set below is what the tests count on: the expected message names "br" and says
    // nothing of the body. The length 9 is three bytes outside readable text and the six of
    // <html>.
    HttpResponse response = HttpResponse::page(QByteArray("\x0b\x02\x80<html>", 9));
    response.headers << qMakePair(QByteArray("Content-Encoding"), QByteArray("br"));
    return response;
}

// Counts the LanguageChange events an object is sent.
class LanguageChanges : public QObject
{
public:
    int count = 0;

protected:
    // Counts first, then hands on to QObject's filter, which returns false, so that the event
    // still reaches its receiver and watching changes nothing.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// The host's default locale for as long as it lives.
class DefaultLocale
{
public:
    // The member before is initialised ahead of this body, and a QLocale made without arguments is
    // the current default, so it holds the old locale by the time the new one is set.
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    // Runs on the early return of a failed QVERIFY too, so a failing test does not leave its
    // locale to the next. Nested objects must end in reverse order, as scopes make them do.
    ~DefaultLocale() { QLocale::setDefault(before); }
    // A copy would set the default back a second time, at the end of its own life.
    DefaultLocale(const DefaultLocale &) = delete;
    DefaultLocale &operator=(const DefaultLocale &) = delete;

private:
    const QLocale before;
};

} // namespace

// Qt Test calls the private slots in the order declared: initTestCase once before the rest, a
// _data slot before the test of the same name, and cleanup after each row, passed or failed.
class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { reportChildrenOfFailedTest(); }
    void agentSpeaksTheHostsLanguage_data();
    void agentSpeaksTheHostsLanguage();
    void agentLeavesTheApplicationAlone();
    void searchDuringTheWaitKeepsEachLanguage();
    void searchagentFollowsTheLocale_data();
    void searchagentFollowsTheLocale();
    void scriptsReadTheSameBytes_data();
    void scriptsReadTheSameBytes();
    void tableInTheLocalesForm();
    void checkReportInTheLocalesLanguage_data();
    void checkReportInTheLocalesLanguage();
    void hintsKnowQtsTextsInTheLocalesLanguage_data();
    void hintsKnowQtsTextsInTheLocalesLanguage();
    void germanAsGermansWriteIt_data();
    void germanAsGermansWriteIt();
    void terminalInALatin1Locale();

private:
    Run searchagent(const QStringList &arguments, const QStringList &locale) const;

    // Belongs to the plugin loader, so it is not deleted here. It is null until initTestCase has
    // loaded the plugin.
    SearchAgentInterface *agent = nullptr;
    QPluginLoader loader{QStringLiteral(ZETTELBORD_PLUGIN)};
    // A member and not a local of initTestCase: the folder goes when the object does, and children
    // started by later tests still write there.
    QTemporaryDir stateHome;
    LocalHttpsServer server;
    // The 25 comes back in the expected texts, such as "25 Anzeigen", "25 von 25 Anzeigen" and ":
    // 25 neu"; change it here and those must change too.
    const MarketSearch market{61, 2, 25};
};

void TestLanguage::initTestCase()
{
    // QSignalSpy stores the arguments of QProcess::finished as QVariants, for which Qt 5 needs the
    // enum registered under this name.
    qRegisterMetaType<QProcess::ExitStatus>("QProcess::ExitStatus");
    // check keeps its history of runs there, not in the user's.
    qputenv("XDG_STATE_HOME", stateHome.path().toLocal8Bit());
    QString error;
    QVERIFY2(TestCertificates::setIdentity(server, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    // This trust holds for searches made inside this process. Children do not inherit it: they get
    // --ca-cert, or go without it where a test wants the certificate refused.
    QVERIFY2(TestCertificates::trustCertificateFile(TestCertificates::caFile(), &error), qPrintable(error));
    addMarketRoutes(server, market);
    addDriftRoutes(server, market);
    addFaultRoutes(server);
    server.route("/no-content", noContent);
    server.route("/brotli", brotli);
    // Ads whose addresses end in no digits: their ids are not ids.
    QList<MarketAd> lettered = market.adsOfPage(1);
    // An id of 123 gives /anzeige/123-nummer.html: the digits are still in the address but no
    // longer at its end.
    for (MarketAd &ad : lettered)
        ad.url = QStringLiteral("/anzeige/%1-nummer.html").arg(ad.id);
    // Built once and captured by value below, because the route is called long after this
    // function's locals are gone. The /drift/ in its path lets checkReportInTheLocalesLanguage
    // reach it as one more kind of drift.
    const QByteArray letteredPage = resultsPage(lettered, 1, 1, QString());
    server.route("/drift/lettered-ids", [letteredPage](const HttpRequest &) {
        return HttpResponse::page(letteredPage, "text/html; charset=utf-8");
    });
    QVERIFY(server.start());
    agent = qobject_cast<SearchAgentInterface *>(loader.instance());
    // The cast gives null both when loading failed and when the object has another interface. A
    // failure here makes Qt Test run none of the tests, which is why they use agent without
    // asking.
    QVERIFY2(agent, qPrintable(loader.errorString()));
}

// The expected texts are beginnings, not whole messages. Those about a 204 stop after the number
// and a space, which leaves open the words that follow the status.
void TestLanguage::agentSpeaksTheHostsLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    const QLocale german(QLocale::German, QLocale::Germany);
    // Another country than the catalogue rows above, to show that the language alone is enough to
    // get German texts.
    const QLocale austrian(QLocale::German, QLocale::Austria);
    QTest::newRow("German, not a page") << german << "/no-content" << "Keine Seite: %1 antwortete 204 ";
    QTest::newRow("Austrian German, compressed as not asked")
        << austrian << "/brotli"
        << "Unbrauchbare Seite: %1 kam nicht vollständig oder nicht wie erbeten an: der Server hat die Seite als „br“ "
           "komprimiert, was nicht erbeten war";
    QTest::newRow("C") << QLocale::c() << "/no-content" << "Not a page: %1 answered 204 ";
    QTest::newRow("American English") << QLocale(QLocale::English, QLocale::UnitedStates) << "/no-content"
                                      << "Not a page: %1 answered 204 ";
    // Without a catalogue the source texts are shown, so French gets the same English as the C
    // locale.
    QTest::newRow("French, which has no catalogue")
        << QLocale(QLocale::French, QLocale::France) << "/brotli"
        << "Unusable page: %1 did not arrive whole or as asked: the server compressed the page as \"br\", which was not "
           "asked for";
}

void TestLanguage::agentSpeaksTheHostsLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    // Must stand before the search: the language is taken from the default locale when a search
    // starts.
    const DefaultLocale host(locale);
    const QUrl address = server.url(path);
    // A search that fails on its first page returns an empty list and leaves the reason in
    // lastError().
    QVERIFY(agent->search(address, 1).isEmpty());
    QVERIFY2(agent->lastError().startsWith(expected.arg(address.toString())), qPrintable(agent->lastError()));
}

void TestLanguage::agentLeavesTheApplicationAlone()
{
    LanguageChanges changes;
    // Installing a translator makes Qt send LanguageChange to the application object. A filter
    // there would thus count a translator put in even for the length of one search.
    QCoreApplication::instance()->installEventFilter(&changes);
    {
        const DefaultLocale host(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(agent->search(server.url("/no-content"), 1).isEmpty());
        QVERIFY2(agent->lastError().startsWith("Keine Seite"), qPrintable(agent->lastError()));
    }
    QCoreApplication::instance()->removeEventFilter(&changes);
    // Read after the block, so that it also covers the return to the old locale.
    QCOMPARE(changes.count, 0);
    // The host's own texts are not looked up in the agent's catalogue.
    QCOMPARE(QCoreApplication::translate("PageFetcher", "Not a page: %1 answered %2, not 200 OK"),
             QStringLiteral("Not a page: %1 answered %2, not 200 OK"));
}

// A search started while another waits for a page speaks the host's language of its own
// start; the other goes on in its own when it resumes.
void TestLanguage::searchDuringTheWaitKeepsEachLanguage()
{
    // A server of its own, so that the page held back here does not touch the routes that the
    // other tests share.
    LocalHttpsServer slow;
    QString error;
    QVERIFY2(TestCertificates::setIdentity(slow, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    const MarketSearch outerSearch(62, 2, 25);
    addMarketRoutes(slow, outerSearch);
    const QByteArray held = outerSearch.page(1);
    // Set after addMarketRoutes, this and the route for page 2 stand in for the market's own pages
    // at those paths.
    slow.route(MarketSearch::pagePath(1).toUtf8(), [held](const HttpRequest &) {
        HttpResponse response = HttpResponse::page(held, "text/html; charset=utf-8");
        response.delivery = HttpResponse::Delivery::HoldMidBody;
        return response;
    });
    slow.route(MarketSearch::pagePath(2).toUtf8(), noContent);
    QVERIFY(slow.start());

    QString innerError;
    connect(&slow, &LocalHttpsServer::heldMidBody, this, [&] {
        // Ends with the slot, which puts German back as the default before the outer search comes
        // to its second page.
        const DefaultLocale otherHost(QLocale::c());
        agent->search(server.url("/no-content"), 1);
        // Copied before the held page is released: the outer search uses the same agent and
        // overwrites lastError() with its own failure.
        innerError = agent->lastError();
        slow.releaseHeld();
    });
    const DefaultLocale host(QLocale(QLocale::German, QLocale::Germany));
    const QList<SearchItem> outer = agent->search(slow.url(MarketSearch::pagePath(1)), 2);
    // The 25 ads of page 1 are kept although page 2 failed; an error does not empty the list.
    QCOMPARE(outer.size(), 25);
    QVERIFY2(innerError.startsWith("Not a page"), qPrintable(innerError));
    QVERIFY2(agent->lastError().startsWith("Keine Seite"), qPrintable(agent->lastError()));
}

// Takes the command first and its own arguments after it, and puts the plugin and CA options
// between them: {"search", address} runs as search --plugin … --ca-cert … address. The list must
// not be empty.
Run TestLanguage::searchagent(const QStringList &arguments, const QStringList &locale) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed before the test's settings go in, since a value from the developer's own shell,
    // above all LC_ALL or LANGUAGE, could outrank the one under test.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    for (const QString &setting : locale)
        environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    return runProgram(QStringLiteral(SEARCHAGENT_EXE),
                      QStringList{arguments.first(), "--plugin", ZETTELBORD_PLUGIN, "--ca-cert", TestCertificates::caFile()}
                          + arguments.mid(1),
                      environment);
}

// The rows follow the order of POSIX: LC_ALL before LC_MESSAGES before LANG, an empty variable
// counting as unset. In "LC_ALL over both" two variables ask for German, yet C wins.
void TestLanguage::searchagentFollowsTheLocale_data()
{
    QTest::addColumn<QStringList>("locale");
    QTest::addColumn<QString>("said");
    const QString german = "die Suche ist fehlgeschlagen: Keine Seite: %1 antwortete 204 ";
    const QString english = "the search failed: Not a page: %1 answered 204 ";
    QTest::newRow("LANG=de_DE.UTF-8") << QStringList{"LANG=de_DE.UTF-8"} << german;
    QTest::newRow("LANG=de") << QStringList{"LANG=de"} << german;
    QTest::newRow("LC_MESSAGES over LANG") << QStringList{"LANG=C", "LC_MESSAGES=de_AT.UTF-8"} << german;
    QTest::newRow("LC_ALL over both") << QStringList{"LANG=de_DE.UTF-8", "LC_MESSAGES=de_DE.UTF-8", "LC_ALL=C"} << english;
    QTest::newRow("an empty LC_ALL is not set") << QStringList{"LC_ALL=", "LANG=de_DE.UTF-8"} << german;
    QTest::newRow("LANG=C") << QStringList{"LANG=C"} << english;
    QTest::newRow("LANG=POSIX") << QStringList{"LANG=POSIX"} << english;
    QTest::newRow("LANG=en_GB.UTF-8") << QStringList{"LANG=en_GB.UTF-8"} << english;
    QTest::newRow("no catalogue: fr_FR") << QStringList{"LANG=fr_FR.UTF-8"} << english;
    QTest::newRow("nothing set") << QStringList() << english;
}

void TestLanguage::searchagentFollowsTheLocale()
{
    QFETCH(QStringList, locale);
    QFETCH(QString, said);
    const QString address = server.url("/no-content").toString();
    const Run run = searchagent({"search", address}, locale);
    QCOMPARE(run.status, 1);
    // Looked for anywhere in stderr, since the program may put words before and after the agent's
    // message.
    QVERIFY2(run.err.contains(said.arg(address)), qPrintable(run.err));
}

void TestLanguage::scriptsReadTheSameBytes_data()
{
    QTest::addColumn<QStringList>("arguments");
    const QString address = server.url(MarketSearch::pagePath(1)).toString();
    QTest::newRow("json") << QStringList{"search", address, "--pages", "2", "--format", "json"};
    QTest::newRow("jsonl") << QStringList{"search", address, "--pages", "2", "--format", "jsonl"};
    QTest::newRow("csv") << QStringList{"search", address, "--pages", "2", "--format", "csv"};
    // (Without the history that the first run would leave for the second.)
    QTest::newRow("check json") << QStringList{"check", address, "--format", "json", "--min-records", "100",
                                               "--no-history"};
}

void TestLanguage::scriptsReadTheSameBytes()
{
    QFETCH(QStringList, arguments);
    const Run english = searchagent(arguments, {"LANG=C"});
    const Run german = searchagent(arguments, {"LANG=de_DE.UTF-8"});
    // 3 is the status of a check that suspects drift and is a valid outcome here. Any other
    // failure could make two empty or broken outputs look alike.
    QVERIFY2(english.status == 0 || english.status == 3, qPrintable(english.err));
    QCOMPARE(german.status, english.status);
    QVERIFY(!english.out.isEmpty());
    // The two searches ran at different times: their times differ, in the same form.
    const QRegularExpression time(QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(\\.\\d+)?(Z|[+-]\\d\\d:\\d\\d)?"));
    // Guards the comparison below: if a search's times no longer had this form, the pattern would
    // replace nothing, and the failure would seem to be one of language.
    QVERIFY(english.out.contains(time) || arguments.first() == QLatin1String("check"));
    // Only what the pattern matches is levelled. A fraction written with a German comma, as in
    // 07,5, would leave ",5" behind the word TIME and so still show as a difference.
    QCOMPARE(QString(german.out).replace(time, QStringLiteral("TIME")), QString(english.out).replace(time, QStringLiteral("TIME")));
}

void TestLanguage::tableInTheLocalesForm()
{
    const QString address = server.url(MarketSearch::pagePath(1)).toString();
    const Run german = searchagent({"search", address}, {"LANG=de_DE.UTF-8"});
    QCOMPARE(german.status, 0);
    QVERIFY2(german.out.contains("Preis") && german.out.contains("Ort") && german.out.endsWith("25 Anzeigen\n"),
             qPrintable(german.out));
    const Run english = searchagent({"search", address}, {"LANG=C"});
    QVERIFY2(english.out.contains("Price") && english.out.endsWith("25 ads\n"), qPrintable(english.out));
    // Every price of a thousand euros or more: with a thousands point in German, plain in C.
    int thousands = 0;
    for (const MarketAd &ad : market.adsOfPage(1)) {
        // Below 1000 both languages write the price alike, so such an ad proves nothing.
        if (ad.price < 1000)
            continue;
        ++thousands;
        const QString plain = QString::number(ad.price);
        // 1250 becomes "1" + "." + "250", that is 1.250. One point is enough for prices below a
        // million. The spaces put around it in the search keep it from matching the tail of a
        // longer number, such as 11.250.
        const QString pointed = plain.left(plain.size() - 3) + QLatin1Char('.') + plain.right(3);
        QVERIFY2(german.out.contains(QLatin1Char(' ') + pointed + QLatin1Char(' ')), qPrintable(german.out));
        QVERIFY2(english.out.contains(QLatin1Char(' ') + plain + QLatin1Char(' ')), qPrintable(english.out));
    }
    // If no ad of the page cost 1000 or more, the loop would pass without having compared
    // anything.
    QVERIFY(thousands > 0);
}

void TestLanguage::checkReportInTheLocalesLanguage_data()
{
    QTest::addColumn<QString>("drift");
    QTest::addColumn<QStringList>("german");
    QTest::addColumn<QStringList>("english");
    // The texts are whole lines of the report, leading spaces and column padding included, because
    // the test splits the output at line ends and looks for equal lines.
    QTest::newRow("titles gone") << "renamed-title"
                                 << QStringList{"Ergebnis: Abweichung vermutet", "  - title leer bei 25 von 25 Anzeigen"}
                                 << QStringList{"Verdict: drift suspected", "  - title empty on 25 of 25 ads"};
    // German sets a no-break space before the percent sign. The column keeps its width of eight:
    // five spaces and three characters in German, six spaces and two in English.
    QTest::newRow("prices gone") << "no-price"
                                 << QStringList{"price               0     0\u00a0%  über 0", "  - kein Datensatz hat einen Preis"}
                                 << QStringList{"price               0      0%  above 0", "  - no record has a price"};
    // Every word of the reason in the reader's language, the rule's own included.
    QTest::newRow("ids that are not digits") << "lettered-ids"
                                             << QStringList{"  - id bei 25 von 25 Anzeigen nicht „nur Ziffern“"}
                                             << QStringList{"  - id not digits only on 25 of 25 ads"};
}

// The report is a person's, in the locale's language; its JSON stays English (above).
void TestLanguage::checkReportInTheLocalesLanguage()
{
    QFETCH(QString, drift);
    QFETCH(QStringList, german);
    QFETCH(QStringList, english);
    const QString address = server.url(QStringLiteral("/drift/") + drift).toString();
    const Run inGerman = searchagent({"check", address}, {"LANG=de_DE.UTF-8"});
    const Run inEnglish = searchagent({"check", address}, {"LANG=C"});
    // Both runs must suspect drift: the language changes the report's words, not its verdict or
    // status.
    QCOMPARE(inGerman.status, 3);
    QCOMPARE(inEnglish.status, 3);
    for (const QString &line : german)
        QVERIFY2(inGerman.out.split(QLatin1Char('\n')).contains(line), qPrintable(inGerman.out));
    for (const QString &line : english)
        QVERIFY2(inEnglish.out.split(QLatin1Char('\n')).contains(line), qPrintable(inEnglish.out));
}

void TestLanguage::hintsKnowQtsTextsInTheLocalesLanguage_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("qtSays");
    QTest::addColumn<QString>("hint");
    // Each row pairs the text Qt gives for the failure with the hint searchagent adds to it. Both
    // must appear: the first shows that Qt really spoke German, the second that the program still
    // recognised it.
    QTest::newRow("a certificate of an unknown CA")
        << server.url("/page").toString() << "Im Ablauf des SSL-Protokolls ist ein Fehler aufgetreten"
        << "; stammt das Zertifikat der Website von einer eigenen Zertifizierungsstelle, geben Sie deren Zertifikat mit --ca-cert DATEI an";
    // Plain HTTP sent to the TLS port: the server cannot read it as a handshake, and the client
    // sees just a closed connection.
    QTest::newRow("http:// to a server that speaks https")
        << "http://127.0.0.1:" + QString::number(server.serverPort()) + "/page" << "Verbindung beendet"
        << "; spricht der Server nur https, die https://-Adresse angeben";
}

// The hints that read Qt's texts know them in the language of Qt's catalogue too.
void TestLanguage::hintsKnowQtsTextsInTheLocalesLanguage()
{
    QFETCH(QString, address);
    QFETCH(QString, qtSays);
    QFETCH(QString, hint);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    const QString qtFolder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
    // Without this catalogue Qt's errors stay English in any locale, and the German text expected
    // here could not appear.
    if (!QFile::exists(qtFolder + QStringLiteral("/qtbase_de.qm")))
        QSKIP("Qt's German catalogue is not installed (qttranslations5-l10n, qt6-translations-l10n)");
    // Built here and not through searchagent(), which would add --ca-cert and so take away the
    // certificate error that the first row needs.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LC_ALL"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    // Without --ca-cert: the test's CA is not trusted.
    const Run run = runProgram(QStringLiteral(SEARCHAGENT_EXE), {"search", ZETTELBORD_PLUGIN, address}, environment);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(qtSays), qPrintable(run.err));
    // The hint must close the message; trimming takes off the line end that follows it.
    QVERIFY2(run.err.trimmed().endsWith(hint), qPrintable(run.err));
}

// What a German reader sees: German placeholders and words, the decimal comma, the whole
// year, and the system's texts in German too. Each row a text that once was wrong.
void TestLanguage::germanAsGermansWriteIt_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the program; "%state" and "%dir" stand for files
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("shown");   // on stdout or stderr
    QTest::addColumn<QString>("missing"); // nowhere in either
    const QString page = server.url(MarketSearch::pagePath(1)).toString();
    // The options that rows with a working search add at the end. The info row takes the first two
    // alone, which are --plugin and its value.
    const QStringList agent{"--plugin", ZETTELBORD_PLUGIN, "--ca-cert", TestCertificates::caFile()};
    QTest::newRow("placeholders: DATEI") << QStringList{"search", "--help"} << 0 << "--plugin <DATEI>" << "<FILE>";
    QTest::newRow("placeholders: SEKUNDEN, TAGE, BEFEHL")
        << QStringList{"watch", "--help"} << 0 << "--forget-after <TAGE>" << "<COMMAND>";
    QTest::newRow("the usage line") << QStringList{"search", "--help"} << 0
                                    << "Aufruf: " SEARCHAGENT_NAME " search [PLUGIN] URL [Optionen]" << "[options]";
    // Further lines stand under the first word after "Aufruf: ", which is 8 characters wide, hence
    // 8 spaces. The text that must be missing has 7, the width of "Usage: ".
    QTest::newRow("a usage of several lines, under its first word")
        << QStringList{"watch", "--help"} << 0 << "[Optionen]\n        " SEARCHAGENT_NAME " watch add URL"
        << "\n       " SEARCHAGENT_NAME " watch add";
    QTest::newRow("a usage error") << QStringList{"check"} << 2 << "[--ca-cert DATEI]" << "FILE";
    QTest::newRow("a flag's value") << QStringList{"info"} + agent.mid(0, 2) << 0 << "Zusatzmerkmal:  nein" << "false";
    QTest::newRow("help for no command") << QStringList{"help", "frobnicate"} << 2 << "„frobnicate“ ist kein Befehl"
                                         << "zu dem es Hilfe gäbe";
    // 1,5 must be read as one and a half seconds; the missing text is from the complaint about a
    // value that is not accepted.
    QTest::newRow("--max-time 1,5") << QStringList{"search", page, "-q", "--max-time", "1,5"} + agent << 0 << "25 Anzeigen"
                                    << "Sekunden über 0";
    // With --report-first the first run already counts its 25 ads as news. The command after
    // --then writes the title it is given to stderr, where the test can read it.
    QTest::newRow("counts of news") << QStringList{"watch", page, "--state", "%state", "--report-first", "-q", "--then",
                                                   "printf '%s' \"$SEARCHAGENT_TITLE\" >&2"} + agent
                                    << 0 << ": 25 neu" << "25 new";
    // Leaves out the list agent on purpose: without --ca-cert the test server's certificate is
    // refused, and the hint follows.
    QTest::newRow("the ca-cert hint") << QStringList{"search", "--plugin", ZETTELBORD_PLUGIN, page, "-q"} << 1
                                      << "geben Sie deren Zertifikat mit --ca-cert DATEI an" << "--ca-cert FILE";
    // The kernel lets no file be made in /proc and answers with "no such file", whose German words
    // come from the C library and not from a catalogue of the program.
    QTest::newRow("the system's text") << QStringList{"watch", "add", page, "--searches", "/proc/searches"}
                                       << 2 << "Datei oder Verzeichnis nicht gefunden" << "No such file";
    // Point, four digits and a space: a year cut to two digits after the point would not match.
    QTest::newRow("the whole year") << QStringList{"watch", "--status", "--state", "%state"} << 0
                                    << "." + QString::number(QDate::currentDate().year()) + " " << "none";
    const QString gone = server.url("/404").toString();
    QTest::newRow("quotes around a failing search") << QStringList{"watch", gone, "--state", "%state"} + agent << 1
                                                    << "„" + gone + "“: die Suche ist fehlgeschlagen" << "\"" + gone + "\"";
    // The file is written by the test itself before each run, with content that SQLite refuses.
    QTest::newRow("SQLite's text") << QStringList{"watch", "--status", "--state", "%dir/notastate"} << 2
                                   << "die Datei ist keine Datenbank" << "file is not a database";
    QTest::newRow("Qt's parser text, as ours is written")
        << QStringList{"search", page, "--bogus"} << 2
        << SEARCHAGENT_NAME ": unbekannte Option „bogus“; siehe „" SEARCHAGENT_NAME " search --help“" << "'bogus'";
    QTest::newRow("an unknown option before the command")
        << QStringList{"--bogus"} << 2 << SEARCHAGENT_NAME ": unbekannte Option „bogus“; siehe" << "Unbekannte";
}

void TestLanguage::germanAsGermansWriteIt()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, shown);
    QFETCH(QString, missing);
    // A German locale of the system's own, for the C library's texts: built once.
    static QTemporaryDir locales;
    if (!QFileInfo(locales.filePath("de_DE.UTF-8")).isDir()) {
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"), {"-i", "de_DE", "-f", "UTF-8", locales.filePath("de_DE.UTF-8")});
        // The folder and not the exit status decides: waitForFinished() is also true when
        // localedef ran and built nothing. It is false when the program could not be started.
        if (!localedef.waitForFinished(60000) || !QFileInfo(locales.filePath("de_DE.UTF-8")).isDir())
            QSKIP("localedef cannot build de_DE.UTF-8 here (Debian's locales package has what it needs)");
    }
    QTemporaryDir dir;
    QFile notAState(dir.filePath("notastate"));
    QVERIFY(notAState.open(QIODevice::WriteOnly));
    // The size 16 is needed, since the text ends in a NUL byte at which a plain conversion would
    // stop. The header is thus right and the 200 bytes after it are not, so SQLite gets past the
    // first bytes before it refuses the file.
    notAState.write(QByteArray("SQLite format 3\0", 16) + QByteArray(200, '\x7f'));
    notAState.close();
    // Changes this row's copy of the arguments. The %s of the printf command stays, as neither
    // placeholder matches it.
    for (QString &argument : arguments)
        argument.replace("%state", dir.filePath("state.sqlite")).replace("%dir", dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert("LANG", "de_DE.UTF-8");
    // Makes the C library look for locales in the folder built above, so that de_DE.UTF-8 need not
    // be installed on the system.
    environment.insert("LOCPATH", locales.path());
    // A state with a run in it, for --status to tell of.
    if (arguments.contains("--status") && arguments.contains(dir.filePath("state.sqlite"))) {
        const QStringList watch{"watch", server.url(MarketSearch::pagePath(1)).toString(), "--state",
                                dir.filePath("state.sqlite"), "-q", "--plugin", ZETTELBORD_PLUGIN, "--ca-cert",
                                TestCertificates::caFile()};
        QCOMPARE(runProgram(QStringLiteral(SEARCHAGENT_EXE), watch, environment).status, 0);
    }
    const Run run = runProgram(QStringLiteral(SEARCHAGENT_EXE), arguments, environment);
    // Not QCOMPARE, so that a wrong status shows what the program said.
    QVERIFY2(run.status == status, qPrintable(run.err));
    QVERIFY2(run.out.contains(shown) || run.err.contains(shown), qPrintable(run.out + run.err));
    QVERIFY2(!run.out.contains(missing) && !run.err.contains(missing), qPrintable(run.out + run.err));
}

// Under a Latin-1 locale (built for the test), what a terminal shows is Latin-1: an ad's
// "Û" is byte 0xDB, not UTF-8's C3 9B, whose 0x9B such a terminal takes for CSI; a
// character Latin-1 lacks is '?'; German messages are Latin-1 too. JSON stays UTF-8.
void TestLanguage::terminalInALatin1Locale()
{
    QTemporaryDir locales;
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"), {"-i", "de_DE", "-f", "ISO-8859-1", locales.filePath("de_DE.ISO-8859-1")});
    if (!localedef.waitForFinished(60000) || !QFileInfo(locales.filePath("de_DE.ISO-8859-1")).isDir())
        QSKIP("localedef cannot build de_DE.ISO-8859-1 here (Debian's locales package has what it needs)");
    QList<MarketAd> ads = generateAds(63, 2);
    // After the byte 0x9B, "31m" would turn a terminal's text red, so a wrongly encoded title
    // would act as a command. The euro sign is the character that Latin-1 lacks.
    ads[0].title = QStringLiteral("\u00db31mRED Fahrrad f\u00fcr 5 \u20ac");
    server.route("/latin1", [ads](const HttpRequest &) {
        return HttpResponse::page(resultsPage(ads, 1, 1, QString()), "text/html; charset=utf-8");
    });
    // Runs searchagent either on a pseudo-terminal, which script provides, or on plain pipes, and
    // returns stdout followed by stderr. Both ways use the same Latin-1 environment, so a
    // difference in encoding comes from the terminal alone.
    const auto run = [&](const QStringList &arguments, bool onTerminal) {
        QStringList command{"env", "LOCPATH=" + locales.path(), "LC_ALL=de_DE.ISO-8859-1", "TERM=xterm", "COLUMNS=200",
                            SEARCHAGENT_EXE, arguments.first(), "--plugin", ZETTELBORD_PLUGIN, "--ca-cert",
                            TestCertificates::caFile()};
        command += arguments.mid(1);
        QProcess process;
        if (onTerminal) {
            QStringList quoted;
            // script -c takes one string and gives it to a shell, so each word is quoted first; a
            // space or "&" in a path or address would otherwise split the command.
            for (const QString &word : command)
                quoted << shellQuoted(word);
            process.start(QStringLiteral("script"), {"-qec", quoted.join(' '), "/dev/null"});
        } else {
            process.start(command.first(), command.mid(1));
        }
        // wait() runs the event loop, which the server in this process needs to answer the child.
        // waitForFinished() would block it, and is used for localedef, which asks nothing of the
        // server.
        QSignalSpy finished(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
        // QVERIFY returns without a value, which the outer lambda cannot do as it returns bytes;
        // hence a lambda within it. A timeout is recorded as a failure, and the output read so far
        // is still returned.
        [&] { QVERIFY(finished.wait(60000)); }();
        return process.readAllStandardOutput() + process.readAllStandardError();
    };
    const QByteArray shown = run({"search", server.url("/latin1").toString()}, true)
                             + run({"search", server.url("/no-content").toString()}, true);
    // The literal is split after \xdb because a hex escape takes in every hex digit that follows
    // and would swallow the 31.
    QVERIFY2(shown.contains("\xdb" "31mRED Fahrrad f\xfcr 5 ?"), shown.constData());
    QVERIFY2(shown.contains("2 Anzeigen") && shown.contains("fehlgeschlagen"), shown.constData());
    // 0x80 to 0x9F are control codes in Latin-1, CSI among them, and none may reach the terminal.
    // Where char is signed, 0xDB is -37, so without uchar each byte above 0x7F would pass as less
    // than 0x80.
    for (const char byte : shown)
        QVERIFY2(uchar(byte) < 0x80 || uchar(byte) > 0x9f, shown.toHex(' ').constData());
    // Through a pipe and with the locale still Latin-1: the same "Û" must now be the two bytes C3
    // 9B, and the euro sign is kept as E2 82 AC.
    const QByteArray json = run({"search", server.url("/latin1").toString(), "--format", "json"}, false);
    QVERIFY2(json.contains("\xc3\x9b" "31mRED Fahrrad f\xc3\xbcr 5 \xe2\x82\xac"), json.constData());
}

// Creates a QCoreApplication without a GUI, which gives the tests their event loop and is the
// object that agentLeavesTheApplicationAlone watches.
QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
