// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// The command-line host: what it prints for an agent and how it turns away what is not one.

#include "childprocess.h"
#include "httpsserver.h"
#include "faultroutes.h"
#include "hostileroutes.h"
#include "marketpages.h"
#include "testcertificates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {

// Runs the built program with these arguments through runProgram, with no terminal made for it,
// and hands back a Run. The tests read its exit status, stdout and stderr, so a test that needs a
// terminal goes through onTerminal instead.
Run runHost(const QStringList &arguments)
{
    return runProgram(QStringLiteral(SEARCHAGENT_EXE), arguments);
}

// Runs the host with stdout going to outputFile (when not empty); sends it signal once
// server holds a page half-way (when signal is not 0).
Run runHostWith(const QStringList &arguments, const QString &outputFile, int signal, LocalHttpsServer &server)
{
    // The child stays owned by this function: the spies are declared after the process they watch,
    // and finish takes the process, the spy and the Run begun here to make the result.
    QProcess process;
    // Both spies exist before the child is started, so that nothing emitted early is lost.
    // QOverload picks the signal with the exit status, since QProcess::finished has more than one
    // form in Qt 5.
    QSignalSpy finished(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    QSignalSpy held(&server, &LocalHttpsServer::heldMidBody);
    // With a file set here the results go to it and not to the caller, so the row that uses it,
    // /dev/full, expects nothing in out and judges by the status and stderr.
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(QStringLiteral(SEARCHAGENT_EXE), arguments);
    Run run;
    // The signal waits for the held page, because the rows that send one count records: with the
    // third page of 25 ads stalled, two whole pages have come and the count is 50. Sent earlier,
    // it would find fewer. QSignalSpy::wait runs an event loop for up to 30 seconds. If the page
    // is not held by then, no signal goes out, and the note put in err tells why the expected
    // status did not come.
    if (signal != 0) {
        if (held.wait(30000))
            ::kill(pid_t(process.processId()), signal);
        else
            run.err = QStringLiteral("the page was never held; ");
    }
    return finish(process, finished, run);
}

} // namespace

// Runs the real program as a child process against HTTPS servers on the loopback and compares its
// exit status, stdout and stderr. Qt Test calls initTestCase once, which fills and starts the
// servers. It then calls the other slots in turn, each _data slot ahead of the test that fetches
// its rows, so rows can already use the servers' addresses. The statuses expected are 0 for
// success, 1 for a failed or stopped search, 2 for wrong usage, 3 for drift, and 130 or 143 after
// a signal.
class TestHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this after each test function and after each data row, also when a failed
    // QVERIFY or QCOMPARE has left the test early, so it is reached where code at the end of a
    // test would not be.
    void cleanup() { reportChildrenOfFailedTest(); }
    void info();
    void rejected_data();
    void rejected();
    void helpAndVersion();
    void messageCutInsideAnEmoji();
    void commandHelp_data();
    void commandHelp();
    void searchJson();
    void searchCsv();
    void searchTable();
    void searchJsonLines();
    void searchLoadsNoQtPlugin();
    void progressLineClearedOnATerminal();
    void quietOnATerminal();
    void closedPipe();
    void secondSignalEndsAtOnce();
    void check_data();
    void check();
    void checkAgainstEarlierRuns();
    void checksAtOnceKeepBothRuns();
    void searchFailures_data();
    void searchFailures();
    void searchUsage_data();
    void searchUsage();
    void rules_data();
    void rules();
    void hostileText_data();
    void hostileText();
    void hostileServerText_data();
    void hostileServerText();
    void secretsStayOut();
    void caCertAddsToTheSystemsTrust_data();
    void caCertAddsToTheSystemsTrust();
    void textsAsAPersonReadsThem_data();
    void textsAsAPersonReadsThem();
    void loneSurrogate_data();
    void loneSurrogate();
    void tableAtAnEightyColumnTerminal();

private:
    // The host's output on a pseudo-terminal of 80 columns, as script(1) copies it.
    Run onTerminal(const QStringList &arguments) const;

    // The order of this list matters to its callers: the command stands first, and check_data and
    // hostileServerText put another command in its place.
    QStringList search(const QString &path, const QStringList &options) const;

    // Shared by the tests for the files they write, and removed with this object. The file names
    // in it must differ from test to test: agent.so, not.pem, history.json, notes.json and
    // twice.json are taken, and none.so and none.pem must stay absent.
    QTemporaryDir dir;
    // check keeps its history of runs there, not in the user's.
    QTemporaryDir stateHome;
    // The server most tests search. Tests add routes of their own while it runs, so each new path
    // must differ from those that initTestCase and other tests have set.
    LocalHttpsServer server;
    // Three pages of 25 ads, 75 in all; the expected counts in searchTable and in the
    // --min-records rows rest on these numbers.
    const MarketSearch market{7, 3, 25};
    // A member and not a local, because the route of checkAgainstEarlierRuns reads it anew at each
    // request: the test changes the ads between two runs and the next page served shows it.
    QList<MarketAd> coverageAds = generateAds(179, 25);
    // A search of five pages whose third page stalls half-way.
    LocalHttpsServer stalling;
    // With the third page stalled, two pages of 25 come whole. That is where the 50 records in
    // rules_data come from.
    const MarketSearch stalled{8, 5, 25};
    // The same with pages whose records fill more than a pipe holds.
    LocalHttpsServer stallingLarge;
    // Two whole pages of 150 ads come before the stall, so 300 records are waiting to be written
    // when the search is interrupted.
    const MarketSearch stalledLarge{9, 3, 150};
    // The trusted certificate, on an address it is not for.
    LocalHttpsServer otherAddress;
};

// script hands the command to a shell as one string, so the program and each argument are quoted
// one by one; an unquoted & or ; in an address or option would split the command.
Run TestHost::onTerminal(const QStringList &arguments) const
{
    // The two assignments stand before the program's name, so the shell sets them for this run
    // alone. A fixed width and terminal type keep the result independent of where the tests are
    // run.
    QStringList command{QStringLiteral("COLUMNS=80"), QStringLiteral("TERM=xterm"), shellQuoted(QStringLiteral(SEARCHAGENT_EXE))};
    for (const QString &argument : arguments)
        command << shellQuoted(argument);
    // -q drops script's own messages, -e passes on the child's exit status, without which the
    // status checks would mean nothing, and /dev/null takes the typescript. The child's stdout and
    // stderr both go to the pseudo-terminal, so both arrive in the Run's out.
    return runProgram(QStringLiteral("script"), {"-qec", command.join(' '), "/dev/null"});
}

// The program's own links around titles: OSC 8 with an address that holds no control.
const QRegularExpression OwnLink(QStringLiteral("\x1b\\]8;;[!-~]*\x1b\\\\"));

// What no text may bring to a terminal: controls other than the line ends the terminal
// itself writes and the program's own links, and the characters that reorder or break
// what it shows.
QString steeringCharacters(QString text)
{
    // The program's links are made of escape characters and would be reported below, so they go
    // first. A link of the same shape from an ad's text would go too; the OSC 8 row of
    // hostileText_data catches that case by the escaped text it expects to see.
    text.remove(OwnLink);
    // Stays empty when nothing was found, which is what the callers check; otherwise it names each
    // find for the failure message. For "Rad\x1b[2J" it becomes "U+001b ".
    QString found;
    for (const QChar c : qAsConst(text)) {
        // The test is made on UTF-16 units. A character above U+FFFF comes as two surrogates, and
        // these lie outside all the ranges below, so an emoji passes.
        const ushort u = c.unicode();
        // In order: the C0 controls but for the two line-end characters, so that a tab counts as a
        // find too; DEL with the C1 controls, among them the one-character CSI 0x9b; the line and
        // paragraph separators; and the two ranges of bidirectional embeddings, overrides and
        // isolates.
        if ((u < 0x20 && u != '\n' && u != '\r') || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029
            || (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069))
            found += QStringLiteral("U+%1 ").arg(u, 4, 16, QLatin1Char('0'));
    }
    return found;
}

QStringList TestHost::search(const QString &path, const QStringList &options) const
{
    // The plugin is named by position, before the address, and the test CA is trusted, so a search
    // fails for its certificate only where a test builds its own arguments. The options come last,
    // where a test can append more.
    return QStringList{"search", ZETTELBORD_PLUGIN, server.url(path).toString(), "--ca-cert",
                       TestCertificates::caFile()}
           + options;
}

// Builds what the other tests share. A failed check here ends the function, and Qt Test then runs
// none of the tests, so no test meets a server that is only half set up.
void TestHost::initTestCase()
{
    // For the signal spies.
    qRegisterMetaType<QProcess::ExitStatus>("QProcess::ExitStatus");
    qRegisterMetaType<HttpRequest>("HttpRequest");
    // Set in this process, so that the children inherit it. It must come before the first run, or
    // a check without --history would keep its runs in the user's own state folder.
    qputenv("XDG_STATE_HOME", stateHome.path().toLocal8Bit());
    QString error;
    QVERIFY2(TestCertificates::setIdentity(server, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    // The drift routes are given the same market as the plain ones, so both kinds of page are made
    // from the same ads and a check that differs between them differs by the markup.
    addMarketRoutes(server, market);
    addDriftRoutes(server, market);
    addFaultRoutes(server);
    addHostileRoutes(server);
    // One ad whose title, place and address hold character references as the markup has them.
    // textsAsAPersonReadsThem expects these very texts under --raw and their decoded form without
    // it, so a change here needs one there.
    QList<MarketAd> referenced = generateAds(32, 1);
    referenced.first().title = QStringLiteral("Tisch &amp; St&uuml;hle &quot;Landhaus&quot; &#8211; 4 Stk.");
    referenced.first().location = QStringLiteral("50667 K&ouml;ln");
    referenced.first().url = QStringLiteral("/anzeige/tisch-1.html?x=1&amp;y=2");
    const QByteArray referencesPage = resultsPage(referenced, 1, 1, QString());
    // The page is captured by value, because the handler is called long after this function and
    // its locals are gone.
    server.route("/references", [referencesPage](const HttpRequest &) { return HttpResponse::page(referencesPage); });
    // A first page of two that looks drifted and whose next page is /404. A search of two pages
    // thus gets 25 records without a title and then a failed download, which check_data and
    // secretsStayOut both need from one run.
    const QByteArray drifted = resultsPage(market.adsOfPage(1), 1, 2, "/404?p=2", MarkupDrift::RenamedTitle);
    server.route("/drift-then-404", [drifted](const HttpRequest &) { return HttpResponse::page(drifted); });
    QVERIFY(server.start());
    QVERIFY2(TestCertificates::setIdentity(stalling, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    addMarketRoutes(stalling, stalled);
    // The third of five pages stalls, so that a whole 50 ads come before it. Another page number
    // here would change the counts in rules_data.
    stallPage(stalling, stalled, 3);
    QVERIFY(stalling.start());
    QVERIFY2(TestCertificates::setIdentity(stallingLarge, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    addMarketRoutes(stallingLarge, stalledLarge);
    stallPage(stallingLarge, stalledLarge, 3);
    QVERIFY(stallingLarge.start());
    // The identity is the same as the other servers', so its CA is trusted with --ca-cert, and
    // what is left to fail is the host name.
    QVERIFY2(TestCertificates::setIdentity(otherAddress, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    addFaultRoutes(otherAddress);
    QVERIFY(otherAddress.listen(QHostAddress(QStringLiteral("127.0.0.2"))));
}

// Compares whole lines with their labels and line ends, so a change to the layout of info fails
// here just as a change to the agent's answers does.
void TestHost::info()
{
    const Run run = runHost({"info", ZETTELBORD_PLUGIN});
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.contains("IID:            ZP.Inseratix.SearchAgentInterface\n"));
    QVERIFY(run.out.contains("Class name:     ZettelbordDe\n"));
    QVERIFY(run.out.contains("Keys:           (none)\n"));
    // The name and the identifier spell the site differently, "Zettlbord" and "Zettelbord". Both
    // are compared as the plugin gives them, so neither may be made to match the other.
    QVERIFY(run.out.contains("Name:           \"Zettlbord.de\"\n"));
    QVERIFY(run.out.contains("Identifier:     \"Zettelbord.de#1#1\"\n"));
    QVERIFY(run.out.contains("Short name:     \"Z\"\n"));
    QVERIFY(run.out.contains("(red 255, green 204, blue 0, alpha 255)"));
    QVERIFY(run.out.contains("Auxiliary text: \"\"\n"));
    QVERIFY(run.out.contains("Auxiliary flag: false\n"));
    QVERIFY(run.out.contains("Last error:     none\n"));
    // The agent's info line is for -v only, on a terminal too: cron would mail it daily, and
    // a person has no more use for it.
    QCOMPARE(run.err, QString());
    // Compared as a whole, so -v may add this one line and no more.
    QCOMPARE(runHost({"info", ZETTELBORD_PLUGIN, "-v"}).err, QStringLiteral("\"Zettlbord.de\" loaded\n"));
    // On the pseudo-terminal stderr ends up in out, which is why the line is looked for there.
    QVERIFY2(!onTerminal({"info", ZETTELBORD_PLUGIN}).out.contains("loaded"), "on a terminal");
    QVERIFY2(onTerminal({"info", ZETTELBORD_PLUGIN, "-v"}).out.contains("\"Zettlbord.de\" loaded"), "-v on a terminal");
}

void TestHost::rejected_data()
{
    // The rows below write into the temporary folder and name paths in it, so a folder that could
    // not be made must stop the test here.
    QVERIFY(dir.isValid());
    const QString textFile = dir.filePath("agent.so");
    QFile file(textFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The name ends in .so while the content is plain text, so that it is the content the program
    // has to turn down.
    file.write("not a library\n");
    file.close();

    QTest::addColumn<QStringList>("arguments");
    // The path that the message must name. It is empty where the fault is not in a file, and the
    // check then passes by itself, since every string contains the empty one.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << QStringList{"info", dir.filePath("none.so")} << dir.filePath("none.so")
                                  << "no such file";
    QTest::newRow("not a plugin") << QStringList{"info", textFile} << textFile << "not a Qt plugin";
    QTest::newRow("other interface") << QStringList{"info", OTHER_IID_PLUGIN} << OTHER_IID_PLUGIN
                                     << "a plugin for \"org.example.SomethingElse\", not a search agent";
    QTest::newRow("object does not cast") << QStringList{"info", NOT_AN_AGENT_PLUGIN} << NOT_AN_AGENT_PLUGIN
                                          << "is not a SearchAgentInterface";
    QTest::newRow("no command") << QStringList{} << QString() << "no command given";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << QString() << "unknown command";
    // The two swapped letters are close enough to "watch" for a suggestion; "frobnicate" above
    // expects just the complaint.
    QTest::newRow("a command mistyped") << QStringList{"wacth", "URL"} << QString()
                                        << "unknown command \"wacth\"; did you mean 'watch'? (try --help)";
    // The command is looked for behind an option that takes no value, so it is "frobnicate" that
    // is called unknown and not -q.
    QTest::newRow("unknown command after an option") << QStringList{"-q", "frobnicate"} << QString()
                                                     << "unknown command \"frobnicate\"";
    // The value of --plugin must not be taken for the command. The message has to name "serach",
    // the first argument that is neither an option nor an option's value.
    QTest::newRow("unknown command after a shared option's value")
        << QStringList{"--plugin", ZETTELBORD_PLUGIN, "serach", "https://example.org/"} << QString()
        << "unknown command \"serach\"";
    // With no command to go by, the message points to the general help; searchUsage_data has the
    // same fault behind a command, where it points to that command's help.
    QTest::newRow("no command, an option") << QStringList{"--verison"} << QString()
                                           << "unknown option 'verison'; try '" SEARCHAGENT_NAME " --help'";
    QTest::newRow("info with two plugins") << QStringList{"info", ZETTELBORD_PLUGIN, ZETTELBORD_PLUGIN} << QString()
                                           << "usage: " SEARCHAGENT_NAME " info [PLUGIN]";
    // Naming the same file by position and with --plugin is turned down although both mean one
    // agent, so there is no rule about which of the two wins.
    QTest::newRow("plugin named twice") << QStringList{"info", ZETTELBORD_PLUGIN, "--plugin", ZETTELBORD_PLUGIN}
                                        << QString() << "the agent is named twice";
}

// Wrong usage and a plugin that cannot be used share one form: status 2 and a single line on
// stderr.
void TestHost::rejected()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const Run run = runHost(arguments);
    QCOMPARE(run.status, 2);
    // Empty parts are skipped, so that the line end closing the message does not count as a second
    // line.
    const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(file), qPrintable(run.err));
    QVERIFY2(lines.first().contains(reason), qPrintable(run.err));
}

// Each row gives what a command's help must list and what belongs to another command, so an option
// shown in the wrong help fails as surely as one that is left out.
void TestHost::commandHelp_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QStringList>("options");    // that the help lists
    QTest::addColumn<QStringList>("notOptions"); // that it does not
    QTest::newRow("watch --help") << QStringList{"watch", "--help"} << "Usage: " SEARCHAGENT_NAME " watch [URL...]"
                                  << QStringList{"--state", "--forget-after", "--status", "--raw", "--then", "--notify",
                                                 "--retry", "--alert-after", "--keyword", SEARCHAGENT_NAME " watch add URL",
                                                 "systemctl --user enable --now " SEARCHAGENT_NAME "-watch.timer"}
                                  << QStringList{"--min-records"};
    QTest::newRow("help watch") << QStringList{"help", "watch"} << "Usage: " SEARCHAGENT_NAME " watch [URL...]"
                                << QStringList{"--searches"} << QStringList{"--min-records"};
    QTest::newRow("check -h") << QStringList{"check", "-h"} << "Usage: " SEARCHAGENT_NAME " check [PLUGIN] URL"
                              << QStringList{"--min-records", "--max-time"} << QStringList{"--state", "--raw"};
    QTest::newRow("help info") << QStringList{"help", "info"} << "Usage: " SEARCHAGENT_NAME " info [PLUGIN]"
                               << QStringList{"--format", "--plugin"} << QStringList{"--pages", "--ca-cert"};
    // The general help lists the commands with their arguments and leaves the options of single
    // commands to the help of each.
    QTest::newRow("help alone: the commands") << QStringList{"help"} << "Commands ("
                                              << QStringList{"info [PLUGIN]", "check [PLUGIN] URL", "watch [URL...]"}
                                              << QStringList{"--state", "--min-records"};
}

// Each command's help tells its own usage and options, as git's and apt's do.
void TestHost::commandHelp()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, usage);
    QFETCH(QStringList, options);
    QFETCH(QStringList, notOptions);
    const Run run = runHost(arguments);
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(usage), qPrintable(run.out));
    // The two spaces in front match an entry of the list, which is indented. For notOptions this
    // lets a help text mention another command's option within a sentence without failing.
    for (const QString &option : options)
        QVERIFY2(run.out.contains("  " + option), qPrintable(option));
    for (const QString &option : notOptions)
        QVERIFY2(!run.out.contains("  " + option), qPrintable(option));
    // Not tied to the row: help for a command that does not exist is wrong usage, and it is
    // checked again with each row.
    QCOMPARE(runHost({"help", "frobnicate"}).status, 2);
}

// The general help must also name the plugin that is used when none is given, so a user can see
// which one that is. The path is compared in its canonical form, with symbolic links resolved.
void TestHost::helpAndVersion()
{
    const Run help = runHost({"--help"});
    QCOMPARE(help.status, 0);
    QVERIFY(help.out.contains("info [PLUGIN]"));
    QVERIFY(help.out.contains("check [PLUGIN] URL"));
    QVERIFY(help.out.contains(QFileInfo(ZETTELBORD_PLUGIN).canonicalFilePath()));
    const Run version = runHost({"--version"});
    QCOMPARE(version.status, 0);
    QVERIFY(version.out.startsWith(SEARCHAGENT_NAME " "));
}

// Compares each record with the ad it was made from, field by field. The records must come in page
// order, first the 25 of page 1 and then the 25 of page 2, because they are matched by index.
void TestHost::searchJson()
{
    // --raw: the agent's records exactly.
    const Run run = runHost(search(MarketSearch::pagePath(1), {"--pages", "2", "--format", "json", "--raw"}));
    QCOMPARE(run.status, 0);
    QJsonParseError error;
    const QJsonArray records = QJsonDocument::fromJson(run.out.toUtf8(), &error).array();
    // Text that does not parse gives an empty array, so the parser's error is checked before the
    // count; otherwise a failure would speak of a wrong number of records.
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    const QList<MarketAd> expected = market.adsOfPage(1) + market.adsOfPage(2);
    QCOMPARE(records.size(), expected.size());
    for (int i = 0; i < records.size(); ++i) {
        const QJsonObject record = records.at(i).toObject();
        QCOMPARE(record.value("id").toString(), expected.at(i).id);
        QCOMPARE(record.value("title").toString(), expected.at(i).title);
        QCOMPARE(record.value("description").toString(), expected.at(i).description);
        QCOMPARE(record.value("url").toString(), expected.at(i).url);
        QCOMPARE(record.value("imageUrl").toString(), expected.at(i).imageUrl);
        QCOMPARE(record.value("location").toString(), expected.at(i).location);
        QCOMPARE(record.value("price").toInt(), expected.at(i).price);
        QCOMPARE(record.value("kind").toInt(), 1);
        const QDateTime start = QDateTime::fromString(record.value("startTime").toString(), Qt::ISODate);
        const QDateTime end = QDateTime::fromString(record.value("endTime").toString(), Qt::ISODate);
        // secsTo gives 0 for an invalid time, so an unreadable date must be caught here to fail
        // with a clear reason.
        QVERIFY(start.isValid() && end.isValid());
        // The agent gives each ad an end 31 days after its start, 2,678,400 seconds. Up to two
        // minutes either way are let through, so the two times need not come from the same
        // instant.
        QVERIFY(qAbs(start.secsTo(end) - 31 * 86400) < 120);
    }
}

// Splits at CRLF and not at LF, so rows that end in a bare line feed would run together and the
// count would be wrong. The header is compared whole, which fixes the names and the order of the
// columns for those who read the file by position.
void TestHost::searchCsv()
{
    const Run run = runHost(search(MarketSearch::pagePath(3), {"--format", "csv"}));
    QCOMPARE(run.status, 0);
    const QStringList lines = run.out.split("\r\n");
    QCOMPARE(lines.first(), QStringLiteral("id,title,description,url,startTime,endTime,imageUrl,location,price,kind,address"));
    QCOMPARE(lines.size(), 1 + 25 + 1); // the last line ends in CRLF too
    QVERIFY(lines.last().isEmpty());
    const MarketAd &first = market.adsOfPage(3).first();
    QVERIFY2(lines.at(1).startsWith(first.id + ",\"" + first.title + "\","), qPrintable(lines.at(1)));
}

// Asks for nine pages where the market has three. The search must end at the last page without an
// error and count 3 times 25, 75 ads.
void TestHost::searchTable()
{
    const Run run = runHost(search(MarketSearch::pagePath(1), {"--pages", "9"}));
    QCOMPARE(run.status, 0);
    // The pattern is anchored to the start of the output, so nothing may be printed on stdout
    // ahead of the header. The column widths are left open, since they depend on the ads.
    QVERIFY(run.out.contains(QRegularExpression("^ *# +ID +Price +Location +Title +Address\n")));
    QVERIFY(run.out.contains(market.adsOfPage(3).last().title));
    QVERIFY(run.out.endsWith("\n75 ads\n"));
}

// In this format each line must be a whole JSON object by itself, so that a reader can take the
// output line by line; the test parses the lines one at a time for that reason.
void TestHost::searchJsonLines()
{
    const Run run = runHost(search(MarketSearch::pagePath(1), {"--pages", "2", "--format", "jsonl"}));
    QCOMPARE(run.status, 0);
    // The last record must end its line too, or a reader that waits for line ends would miss it.
    // Empty parts are dropped below, so the split could not show this.
    QVERIFY(run.out.endsWith('\n'));
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    const QList<MarketAd> expected = market.adsOfPage(1) + market.adsOfPage(2);
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QJsonDocument record = QJsonDocument::fromJson(lines.at(i).toUtf8());
        QVERIFY2(record.isObject(), qPrintable(lines.at(i)));
        QCOMPARE(record.object().value("id").toString(), expected.at(i).id);
    }
}

void TestHost::check_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");
    // Takes the arguments of a search and swaps the command at index 0, so that check is given the
    // same plugin, address and certificate as the search tests.
    const auto check = [this](const QString &path, const QStringList &options) {
        QStringList arguments = search(path, options);
        arguments.replace(0, QStringLiteral("check"));
        return arguments;
    };
    QTest::newRow("healthy") << check(MarketSearch::pagePath(1), {"--pages", "2"}) << 0 << "Verdict: healthy";
    // The three drift rows differ in what is lost: a field empty on each ad, a field that no
    // record has, and the ads themselves. All must give status 3, while a page that could not be
    // loaded gives 1.
    QTest::newRow("title attribute renamed") << check("/drift/renamed-title", {}) << 3 << "title empty on 25 of 25 ads";
    QTest::newRow("price gone") << check("/drift/no-price", {}) << 3 << "no record has a price";
    QTest::newRow("item marker changed") << check("/drift/new-item-marker", {}) << 3 << "no ads on a page that loaded";
    QTest::newRow("download failed") << check("/404", {}) << 1 << "Verdict: download failed";
    QTest::newRow("as JSON") << check(MarketSearch::pagePath(1), {"--format", "json"}) << 0
                             << "\"verdict\": \"healthy\"";
    // In JSON the reason must be a string of its own, hence the quotation marks around it in the
    // expected text.
    QTest::newRow("drift as JSON") << check("/drift/renamed-title", {"--format", "json"}) << 3
                                   << "\"title empty on 25 of 25 ads\"";
    QTest::newRow("no failure is null in JSON") << check(MarketSearch::pagePath(1), {"--format", "json"}) << 0
                                                << "\"failure\": null,";
    // A failed download says nothing of drift, even after a page that looks drifted.
    QTest::newRow("drifted, then a download fails") << check("/drift-then-404", {"--pages", "2"}) << 1
                                                    << "Verdict: download failed\n  - title empty on 25 of 25 ads";
    QTest::newRow("drifted, then a download fails, as JSON")
        << check("/drift-then-404", {"--pages", "2", "--format", "json"}) << 1 << "\"verdict\": \"download failed\"";
    // Only the start of the message is expected, with no closing quotation mark, because the text
    // goes on after these words.
    QTest::newRow("a failure is its text in JSON") << check("/404", {"--format", "json"}) << 1
                                                   << "\"failure\": \"Error transferring";
}

// Besides the verdict of the row, each report must hold the coverage of the fields, also when the
// download failed and there is no record to count. In JSON that is the key "fields"; in text it is
// a line for the title with a count and a percentage.
void TestHost::check()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, says);
    const Run run = runHost(arguments);
    QCOMPARE(run.status, status);
    QVERIFY2(run.out.contains(says), qPrintable(run.out));
    if (arguments.contains(QStringLiteral("json")))
        QVERIFY(QJsonDocument::fromJson(run.out.toUtf8()).object().contains(QStringLiteral("fields")));
    else
        QVERIFY2(run.out.contains(QRegularExpression(QStringLiteral("\ntitle +\\d+ +\\d+%  not empty\n"))), qPrintable(run.out));
}

// A field that falls to less than half its share of the search's earlier runs is drift;
// a run that failed is not kept, and one that is cut by --no-history neither compares nor
// keeps.
void TestHost::checkAgainstEarlierRuns()
{
    // Gives all 25 ads a price, 100 to 124, so that the share of ads with a price starts at
    // exactly 100 % and does not hang on what generateAds made up.
    for (int i = 0; i < coverageAds.size(); ++i) {
        coverageAds[i].price = 100 + i;
        coverageAds[i].priceText = QString::number(coverageAds[i].price);
    }
    // The handler builds the page at each request from the member, so the changes made to the ads
    // further down are seen without a new route.
    server.route("/coverage", [this](const HttpRequest &) { return HttpResponse::page(resultsPage(coverageAds, 1, 1, QString())); });
    const QString history = dir.filePath(QStringLiteral("history.json"));
    // --history and its file must stay the last two arguments: further down the list is cut by two
    // to drop the option and by one to give it another file.
    const QStringList arguments{"check", server.url(QStringLiteral("/coverage")).toString(), "--plugin", ZETTELBORD_PLUGIN,
                                "--ca-cert", TestCertificates::caFile(), "-q", "--history", history};
    // Two runs with the same result make the history that the later ones are compared with. Both
    // must be healthy, the first with nothing to compare with.
    for (int run = 0; run < 2; ++run)
        QCOMPARE(runHost(arguments).status, 0);
    // Three ads of 25 keep their price: 12 %, where it was 100 %.
    const QList<MarketAd> full = coverageAds;
    // Starts at 3, so the first three ads keep their price: 3 of 25 is 12 %, well below half of
    // 100 %. The rest get the price 0 and a text without a number.
    for (int i = 3; i < coverageAds.size(); ++i) {
        coverageAds[i].price = 0;
        coverageAds[i].priceText = QStringLiteral("VB");
    }
    // The lambda is called on the spot to read the file as it stands before the run with
    // --no-history; the same bytes are expected after it.
    const QByteArray before = [&history] {
        QFile file(history);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // The prices are already gone from the page, yet the status must be 0: three ads still have
    // one, and without a history there is no earlier share to fall from.
    const Run untouched = runHost(QStringList(arguments.mid(0, arguments.size() - 2)) << "--no-history");
    QCOMPARE(untouched.status, 0);
    QFile kept(history);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), before);
    kept.close();
    // The same page, now with the history: 12 % against a mean of 100 % is drift. This run is kept
    // as well, and the numbers checked below include it.
    const Run fallen = runHost(arguments);
    QCOMPARE(fallen.status, 3);
    QVERIFY2(fallen.out.contains(QStringLiteral("  - price: 12 % of ads, was 100 %\n")), qPrintable(fallen.out));
    // The earlier shares are now 100, 100 and 12 %, a mean of about 70.7 %. Half of that is about
    // 35.3 %, and 12 % is still less, so the verdict is drift once more.
    const Run json = runHost(QStringList(arguments) << "--format" << "json");
    QCOMPARE(json.status, 3);
    const QJsonObject price =
        QJsonDocument::fromJson(json.out.toUtf8()).object().value("fields").toObject().value("price").toObject();
    QCOMPARE(price.value("share").toDouble(), 0.12);
    // The mean of the runs kept before it: two at 100 %, one at 12 %.
    QVERIFY2(qAbs(price.value("was").toDouble() - (2 * 1.0 + 0.12) / 3) < 1e-9, qPrintable(json.out));
    // A file that is no history is left alone.
    const QString other = dir.filePath(QStringLiteral("notes.json"));
    QFile notes(other);
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("{\"todo\": []}") > 0);
    notes.close();
    // Keeps --history and replaces the file after it. A JSON file of another kind must be refused
    // with status 2, as wrong usage, and named in the message.
    const Run refused = runHost(QStringList(arguments.mid(0, arguments.size() - 1)) << other);
    QCOMPARE(refused.status, 2);
    QVERIFY2(refused.err.contains(other + ": not a history of check's"), qPrintable(refused.err));
    // Puts back the ads with their prices; the copy was taken before they were removed.
    coverageAds = full;
}

// A check that ends while another was searching the same search keeps its run beside the
// other's, whichever writes the history last.
void TestHost::checksAtOnceKeepBothRuns()
{
    const QByteArray page = resultsPage(generateAds(180, 5), 1, 1, QString());
    // Counts the requests for this one route. It is a local that the handler holds by reference,
    // so the route belongs to this test alone and no other may ask for its path.
    int requests = 0;
    server.route("/coverage-twice", [&requests, page](const HttpRequest &) {
        // The first request gets a page that stops half-way and the second gets it whole at once,
        // so the check that starts later ends first.
        HttpResponse response = HttpResponse::page(page);
        // The first check's page waits half-way until the second has ended.
        if (requests++ == 0)
            response.delivery = HttpResponse::Delivery::HoldMidBody;
        return response;
    });
    const QString history = dir.filePath(QStringLiteral("twice.json"));
    const QStringList arguments{"check", server.url(QStringLiteral("/coverage-twice")).toString(), "--plugin",
                                ZETTELBORD_PLUGIN, "--ca-cert", TestCertificates::caFile(), "-q", "--history", history};
    QProcess first;
    QSignalSpy held(&server, &LocalHttpsServer::heldMidBody);
    QSignalSpy finished(&first, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    first.start(QStringLiteral(SEARCHAGENT_EXE), arguments);
    // The second check may start only when the first has its request in. Otherwise the second
    // could be the one that is held, and runHost would wait for a page that is released only after
    // it returns.
    QVERIFY(held.wait(30000));
    QCOMPARE(runHost(arguments).status, 0);
    // By now the second check has written its run. The first goes on to write its own, and if it
    // wrote back a history read before its search, the other run would be lost and the count below
    // would be 1.
    server.releaseHeld();
    QCOMPARE(finish(first, finished, Run()).status, 0);
    QFile file(history);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject searches = QJsonDocument::fromJson(file.readAll()).object().value("searches").toObject();
    // Both checks had the same address, so they must share one entry; two entries with a run each
    // would mean that later runs are compared with only half of the history.
    QCOMPARE(searches.size(), 1);
    QCOMPARE(searches.begin().value().toObject().value("runs").toArray().size(), 2);
    // The lock must not outlive the runs, since one left behind could keep a later check from its
    // history.
    QVERIFY(!QFile::exists(history + ".lock"));
}

// A search needs no Qt plugin: Qt 5's network manager would load every bearer plugin (3 ms
// of each run) unless none is looked for.
void TestHost::searchLoadsNoQtPlugin()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Makes Qt report each plugin it looks at as a debug message on stderr. The -v among the
    // arguments is needed as well: without it the program drops Qt's own messages, and finding no
    // "bearer" there would prove nothing.
    environment.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
    const Run run = runProgram(QStringLiteral(SEARCHAGENT_EXE),
                               {"search", server.url(MarketSearch::pagePath(1)).toString(), "--plugin", ZETTELBORD_PLUGIN,
                                "--ca-cert", TestCertificates::caFile(), "--format", "jsonl", "-v"},
                               environment);
    QCOMPARE(run.status, 0);
    QVERIFY2(!run.err.contains(QStringLiteral("bearer")), qPrintable(run.err.left(2000)));
}

// Checks the order of three things in the terminal's output: the progress line, the sequence that
// clears it, and the table's header. If the clearing came late or not at all, the header would be
// drawn over the rest of the progress text.
void TestHost::progressLineClearedOnATerminal()
{
    // script(1) runs the host on a pseudo-terminal and copies what it shows.
    QStringList command{shellQuoted(QStringLiteral(SEARCHAGENT_EXE))};
    for (const QString &argument : search(MarketSearch::pagePath(1), {}))
        command << shellQuoted(argument);
    const Run run = runProgram(QStringLiteral("script"), {"-qec", command.join(' '), "/dev/null"});
    QCOMPARE(run.status, 0);
    const int table = int(run.out.indexOf(QRegularExpression(QStringLiteral("# +ID +Price"))));
    QVERIFY2(table > 0, qPrintable(run.out));
    // Searches backwards from the header, so that the last progress line before the table is meant
    // where several were drawn.
    const int progress = int(run.out.lastIndexOf(QStringLiteral("searching "), table));
    QVERIFY2(progress >= 0, qPrintable(run.out));
    // A carriage return and then "erase to the end of the line". It is looked for from the last
    // progress line on and must stand before the table, so clearing an earlier line does not
    // count.
    const int cleared = int(run.out.indexOf(QStringLiteral("\r\033[K"), progress));
    QVERIFY2(cleared >= 0 && cleared < table, qPrintable(run.out.left(table)));
}

// The pseudo-terminal carries stdout and stderr together, so one look at out shows that the
// results are there and that neither the progress line nor the agent's info line is.
void TestHost::quietOnATerminal()
{
    QStringList command{shellQuoted(QStringLiteral(SEARCHAGENT_EXE))};
    for (const QString &argument : search(MarketSearch::pagePath(1), {"--quiet"}))
        command << shellQuoted(argument);
    const Run run = runProgram(QStringLiteral("script"), {"-qec", command.join(' '), "/dev/null"});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(QStringLiteral("25 ads")), qPrintable(run.out));
    QVERIFY2(!run.out.contains(QStringLiteral("searching ")), qPrintable(run.out));
    QVERIFY2(!run.out.contains(QStringLiteral("loaded")), qPrintable(run.out));
}

// The next command of a pipeline has ended before the results come: quietly, never 0.
void TestHost::closedPipe()
{
    // Builds the pipeline without a shell, so that the test can tell when the reader has ended and
    // hold the host back until then.
    QProcess reader;
    QProcess host;
    QSignalSpy readerGone(&reader, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    QSignalSpy held(&stalling, &LocalHttpsServer::heldMidBody);
    QSignalSpy finished(&host, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    // Both ends must be joined before either process is started; Qt makes the pipe from this when
    // they start.
    host.setStandardOutputProcess(&reader);
    reader.start(QStringLiteral("true"), QStringList());
    host.start(QStringLiteral(SEARCHAGENT_EXE), {"search", stalling.url(MarketSearch::pagePath(1)).toString(), "--pages",
                                                 "3", "-q", "--ca-cert", TestCertificates::caFile()});
    // The host is now in the middle of its third page and still has the results of the search to
    // write.
    QVERIFY(held.wait(30000));
    // wait looks out only for a further signal, so a reader that has already ended is seen by the
    // count; waiting alone would then run into the time limit.
    QVERIFY(readerGone.count() > 0 || readerGone.wait(30000));
    // Released only after the reader has gone, so that the host meets a closed pipe when it
    // writes. Released sooner, the results might still fit into the pipe and the run could end
    // with 0.
    stalling.releaseHeld();
    const Run run = finish(host, finished, Run());
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QString());
}

// The first signal ends the search, and the records then wait to be written into a pipe
// that nobody reads: only the second signal ends the program. (Two signals of one kind
// may reach it as one; a SIGINT and a SIGTERM always come as two.)
void TestHost::secondSignalEndsAtOnce()
{
    QProcess reader;
    QProcess host;
    QSignalSpy held(&stallingLarge, &LocalHttpsServer::heldMidBody);
    QSignalSpy finished(&host, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    host.setStandardOutputProcess(&reader);
    // Sleeps and reads nothing, yet keeps its end of the pipe open, so the pipe fills up and the
    // host is stuck in its write.
    reader.start(QStringLiteral("sleep"), {"600"});
    host.start(QStringLiteral(SEARCHAGENT_EXE), {"search", stallingLarge.url(MarketSearch::pagePath(1)).toString(),
                                                 "--pages", "3", "--format", "jsonl", "-q", "--ca-cert",
                                                 TestCertificates::caFile()});
    QVERIFY(held.wait(30000));
    ::kill(pid_t(host.processId()), SIGINT);
    ::kill(pid_t(host.processId()), SIGTERM);
    // The result is kept and checked only at the end, so that a failure does not leave the two
    // processes running.
    const bool ended = finished.wait(30000);
    // The reader is ended after the wait and not before: its end closes the pipe, which could let
    // the host end for that reason and not because of the second signal.
    reader.kill();
    reader.waitForFinished();
    // A host that outlasted both signals is killed here, so that finish below has a process that
    // has ended.
    if (!ended) {
        host.kill();
        host.waitForFinished();
    }
    const Run run = finish(host, finished, Run());
    QVERIFY(ended);
    // 128 plus the number of the signal: 130 for SIGINT, 143 for SIGTERM. Either is right, because
    // the test does not fix which of the two the program sees second.
    QVERIFY2(run.status == 130 || run.status == 143, qPrintable(QString::number(run.status)));
}

void TestHost::searchFailures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    // Checked in both directions, so a failure that --ca-cert would not cure must not suggest it.
    QTest::addColumn<bool>("hint"); // to use --ca-cert
    QTest::newRow("404") << search("/404", {}) << "Not Found" << false;
    // Built by hand and not with search(), which would add --ca-cert and so make the certificate a
    // trusted one.
    QTest::newRow("certificate from an unknown CA")
        << QStringList{"search", ZETTELBORD_PLUGIN, server.url("/page").toString()} << "SSL handshake failed" << true;
    // Trusting a CA does not cure a certificate for another host.
    const QString otherHost = QStringLiteral("https://127.0.0.2:%1/page").arg(otherAddress.serverPort());
    QTest::newRow("certificate for another host")
        << QStringList{"search", ZETTELBORD_PLUGIN, otherHost, "--ca-cert", TestCertificates::caFile()}
        << "host name did not match" << false;
    // The TLS server ends a connection that begins with plain HTTP, and "Connection closed" alone
    // would not tell a user why. The address is part of the expected text, so the hint must come
    // with the address that failed.
    QTest::newRow("http:// to a server that speaks https")
        << QStringList{"search", ZETTELBORD_PLUGIN, "http://127.0.0.1:" + QString::number(server.serverPort()) + "/page"}
        << "Connection closed (http://127.0.0.1:" + QString::number(server.serverPort())
               + "/page); if the server speaks only https, give the https:// address"
        << false;
}

// A search that cannot get its page has status 1, apart from the 2 of wrong usage, and it still
// prints its result on stdout: a table that ends in "0 ads". The reason goes to stderr.
void TestHost::searchFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    QFETCH(bool, hint);
    const Run run = runHost(arguments);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(SEARCHAGENT_NAME ": the search failed: "), qPrintable(run.err));
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QCOMPARE(run.err.contains(QLatin1String("trust it with --ca-cert FILE")), hint);
    QVERIFY(run.out.endsWith("0 ads\n"));
}

void TestHost::searchUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    const QString url = server.url("/page").toString();
    QTest::newRow("not http") << QStringList{"search", ZETTELBORD_PLUGIN, "ftp://127.0.0.1/x"} << "not an http or https address";
    // With one slash QUrl reads the rest as a path and finds no host, yet calls the address valid.
    // The program therefore has to ask for the host itself.
    QTest::newRow("valid to Qt, but no host") << QStringList{"search", ZETTELBORD_PLUGIN, "https:/s/fahrrad/k0"}
                                              << "not an http or https address: \"https:/s/fahrrad/k0\"";
    // The address stands in quotation marks in the message, so that a space at its end can be
    // seen.
    QTest::newRow("a space after the address shows") << QStringList{"search", ZETTELBORD_PLUGIN, "https://host/s k0 "}
                                                     << "not an http or https address: \"https://host/s k0 \"";
    QTest::newRow("unknown option") << QStringList{"search", ZETTELBORD_PLUGIN, url, "--bogus"}
                                    << "unknown option 'bogus'; try '" SEARCHAGENT_NAME " search --help'";
    // --status belongs to watch, as that command's help shows. An option that one command knows
    // must be as unknown to another as one that exists nowhere.
    QTest::newRow("another command's option")
        << QStringList{"search", url, "--status"} << "unknown option 'status'; try '" SEARCHAGENT_NAME " search --help'";
    QTest::newRow("a value missing") << QStringList{"check", url, "--pages"}
                                     << "missing value after '--pages'; try '" SEARCHAGENT_NAME " check --help'";
    QTest::newRow("no address") << QStringList{"search", ZETTELBORD_PLUGIN} << "usage: " SEARCHAGENT_NAME " search";
    QTest::newRow("pages not a number") << QStringList{"search", ZETTELBORD_PLUGIN, url, "--pages", "drei"} << "--pages";
    QTest::newRow("unknown format") << QStringList{"search", ZETTELBORD_PLUGIN, url, "--format", "xml"} << "--format";
    QTest::newRow("check has no csv") << QStringList{"check", ZETTELBORD_PLUGIN, url, "--format", "csv"} << "--format";
    QTest::newRow("missing certificate file")
        << QStringList{"search", ZETTELBORD_PLUGIN, url, "--ca-cert", dir.filePath("none.pem")}
        << "--ca-cert: \"" + dir.filePath("none.pem") + "\": no such file";
    const QString notPem = dir.filePath("not.pem");
    QFile notPemFile(notPem);
    QVERIFY(notPemFile.open(QIODevice::WriteOnly));
    notPemFile.write("no certificate here\n");
    notPemFile.close();
    // The first file is good, so the row fails unless each --ca-cert is read and checked, and the
    // message must name the file at fault.
    QTest::newRow("a second certificate file without a certificate")
        << QStringList{"search", ZETTELBORD_PLUGIN, url, "--ca-cert", TestCertificates::caFile(), "--ca-cert", notPem}
        << "--ca-cert: \"" + notPem + "\": no PEM certificate in it";
    QTest::newRow("--max-time 0") << QStringList{"search", ZETTELBORD_PLUGIN, url, "--max-time", "0"} << "--max-time";
    // "nan" can be read as a floating-point number, and comparisons with it are false, so a plain
    // test for "not above 0" would let it through; it must be turned down all the same.
    QTest::newRow("--max-time nan") << QStringList{"search", ZETTELBORD_PLUGIN, url, "--max-time", "nan"} << "--max-time";
    QTest::newRow("not an agent") << QStringList{"search", OTHER_IID_PLUGIN, url} << "not a search agent";
}

// Wrong usage must be found before anything is printed: stdout stays empty, without even the "0
// ads" of a failed search, so that a script does not take it for a result.
void TestHost::searchUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    const Run run = runHost(arguments);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
}

void TestHost::rules_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Where stdout goes; empty leaves it with the test.
    QTest::addColumn<QString>("outputFile");
    // 0 sends none. Any other number is sent once the stalling server holds a page, so such a row
    // must search that server or the wait ends without a signal.
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("lines"); // of stdout; -1: not counted
    QTest::addColumn<QString>("out"); // in stdout
    // Empty is a condition of its own here, whereas an empty text in the column before it asks for
    // nothing.
    QTest::addColumn<QString>("err"); // in stderr; empty: stderr stays empty
    const QString ca = TestCertificates::caFile();
    const QString url = server.url(MarketSearch::pagePath(1)).toString();
    const QString slow = stalling.url(MarketSearch::pagePath(1)).toString();
    // Asks for all five pages of the server that stalls on the third, so it does not end by
    // itself. Each row that uses it brings a signal or --max-time to end it.
    const QStringList slowSearch{"search", slow, "--pages", "5", "--format", "jsonl", "--ca-cert", ca};

    // One line per record in this format, so one page makes 25 lines. -v is there to bring the
    // "loaded" line, which shows that a plugin was found without being named.
    QTest::newRow("no plugin named: the build's") << QStringList{"search", url, "--format", "jsonl", "--ca-cert", ca, "-v"}
                                                  << QString() << 0 << 0 << 25 << "\"address\"" << "loaded";
    QTest::newRow("--plugin names it") << QStringList{"info", "--plugin", ZETTELBORD_PLUGIN, "--verbose"} << QString() << 0
                                       << 0 << -1 << "Class name:     ZettelbordDe" << "loaded";
    QTest::newRow("off a terminal: nothing on stderr") << QStringList{"search", url, "--ca-cert", ca} << QString() << 0 << 0
                                                       << -1 << "25 ads" << QString();
    // A certificate is not passed here: the plugin is one made for the tests, and what counts is
    // that its warning reaches stderr.
    QTest::newRow("off a terminal: an agent's warnings still")
        << QStringList{"search", "--plugin", WARNING_AGENT_PLUGIN, url} << QString() << 0 << 0 << -1 << "0 ads"
        << "warning agent: a warning";
    QTest::newRow("quiet: nothing on stderr") << QStringList{"search", url, "-q", "--ca-cert", ca} << QString() << 0 << 0
                                              << -1 << "25 ads" << QString();
    QTest::newRow("quiet keeps an agent's warnings")
        << QStringList{"search", "--plugin", WARNING_AGENT_PLUGIN, url, "-q"} << QString() << 0 << 0 << -1 << "0 ads"
        << "warning agent: a warning";
    QTest::newRow("-v shows Qt's own warnings") << QStringList{"search", "--plugin", WARNING_AGENT_PLUGIN, url, "-v"}
                                                << QString() << 0 << 0 << -1 << "0 ads" << "a warning of Qt's own";
    QTest::newRow("quiet still says failures")
        << QStringList{"search", server.url("/404").toString(), "--quiet", "--ca-cert", ca} << QString() << 0 << 1 << -1
        << "0 ads" << "Not Found";
    // Pages 1 and 2 give 50 lines. What had come of page 3 is dropped, and the message states the
    // same number, so a user can tell that the results are cut short.
    QTest::newRow("SIGINT keeps the whole pages") << slowSearch << QString() << SIGINT << 130 << 50 << "\"address\""
                                                  << "interrupted by SIGINT; printed the 50 records";
    QTest::newRow("SIGTERM keeps the whole pages") << slowSearch << QString() << SIGTERM << 143 << 50 << "\"id\""
                                                   << "interrupted by SIGTERM; printed the 50 records";
    QTest::newRow("SIGINT during check") << QStringList{"check", slow, "--pages", "5", "-q", "--ca-cert", ca} << QString()
                                         << SIGINT << 130 << -1 << "Records: 50"
                                         << "interrupted by SIGINT; checked the 50 records of the pages that came whole";
    // No signal is sent: the page stays held until the 3 seconds are over. The status is 1 and not
    // 130 or 143, which are kept for signals.
    QTest::newRow("--max-time keeps the whole pages") << slowSearch + QStringList{"--max-time", "3"} << QString() << 0
                                                      << 1 << 50 << "\"id\"" << "stopped by --max-time 3 (seconds)";
    QTest::newRow("--max-time during check") << QStringList{"check", slow, "--pages", "5", "-q", "--max-time", "3",
                                                            "--ca-cert", ca}
                                             << QString() << 0 << 1 << -1 << "Records: 50"
                                             << "stopped by --max-time 3 (seconds); checked the 50 records";
    // With the pager's markup changed the search finds no second page and ends, without an error,
    // with 25 records. The fields are all there, so only the expected number, 75, shows that
    // something is wrong.
    QTest::newRow("--min-records sees the pager change")
        << QStringList{"check", server.url("/drift/new-pager-arrow").toString(), "--pages", "3", "--min-records", "75",
                       "-q", "--ca-cert", ca}
        << QString() << 0 << 3 << -1 << "25 records, fewer than --min-records 75" << QString();
    // Exactly 75 records for a minimum of 75: reaching the number is enough.
    QTest::newRow("--min-records met") << QStringList{"check", url, "--pages", "3", "--min-records", "75", "-q",
                                                      "--ca-cert", ca}
                                       << QString() << 0 << 0 << -1 << "Verdict: healthy" << QString();
    QTest::newRow("certificate hint") << QStringList{"search", url, "-q"} << QString() << 0 << 1 << -1 << "0 ads"
                                      << "trust it with --ca-cert FILE";
    QTest::newRow("info as JSON") << QStringList{"info", "--format", "json", "-q"} << QString() << 0 << 0 << -1
                                  << "\"identifier\": \"Zettelbord.de#1#1\"" << QString();
    QTest::newRow("info as JSON: no error is null") << QStringList{"info", "--format", "json", "-q"} << QString() << 0
                                                   << 0 << -1 << "\"lastError\": null" << QString();
    // On Linux each write to /dev/full fails for lack of space. The search itself goes well, so
    // the status 1 can only come from the results not being written.
    QTest::newRow("full disk") << QStringList{"search", url, "-q", "--ca-cert", ca} << "/dev/full" << 0 << 1 << -1
                               << QString() << "cannot write the results to standard output: No space left on device";
    QTest::newRow("info takes no --pages") << QStringList{"info", "--pages", "2"} << QString() << 0 << 2 << 0 << QString()
                                           << "unknown option 'pages'; try '" SEARCHAGENT_NAME " info --help'";
    QTest::newRow("info takes no --max-time") << QStringList{"info", "--max-time", "3"} << QString() << 0 << 2 << 0
                                              << QString() << "unknown option 'max-time'; try '" SEARCHAGENT_NAME " info --help'";
    // The page loads and the search succeeds, so the status is 0; the question on stderr is there
    // because an address of the wrong kind looks just like a search without results. The next row
    // shows that -q silences it.
    QTest::newRow("no ad on the page is said") << QStringList{"search", server.url("/page").toString(), "--ca-cert", ca}
                                               << QString() << 0 << 0 << -1 << "0 ads"
                                               << "no ad found on the page: is it a search-results page?";
    QTest::newRow("no ad on the page, quietly") << QStringList{"search", server.url("/page").toString(), "-q", "--ca-cert", ca}
                                                << QString() << 0 << 0 << -1 << "0 ads" << QString();
    QTest::newRow("search without an address says so") << QStringList{"search"} << QString() << 0 << 2 << 0 << QString()
                                                       << "no URL given: the address of a search-results page; usage: ";
    // Lists each option of search in the order the usage prints them, so an option that is added,
    // renamed or moved has to be changed here as well.
    QTest::newRow("the usage tells every option of search")
        << QStringList{"search", ZETTELBORD_PLUGIN} << QString() << 0 << 2 << 0 << QString()
        << "[--plugin FILE] [-q] [-v] [--pages N] [--format FORMAT] [--ca-cert FILE] [--max-time SECONDS] [--retry N] "
           "[--raw] [--no-links] [--save-pages FILE] [--keyword WORD] [--exclude WORD] [--place TEXT] [--min-price EUR] [--max-price EUR] "
           "[--unpriced keep|drop]";
    // The upper end is the largest 32-bit int. The row after it gives a number that does not fit
    // into one and must be called out of range too, not wrapped round or called no number.
    QTest::newRow("--pages 0") << QStringList{"search", url, "--pages", "0"} << QString() << 0 << 2 << 0 << QString()
                               << "--pages: 0 is out of range: give a whole number from 1 to 2147483647";
    QTest::newRow("--pages too large") << QStringList{"search", url, "--pages", "99999999999"} << QString() << 0 << 2 << 0
                                       << QString() << "--pages: 99999999999 is out of range";
    // The -1 after --max-time must be taken as its value and judged as a time, not read as an
    // unknown option.
    QTest::newRow("--max-time not a time") << QStringList{"search", url, "--max-time", "-1"} << QString() << 0 << 2 << 0
                                           << QString() << "--max-time: -1 is not a number of seconds";
    QTest::newRow("--min-records only for check") << QStringList{"search", url, "--min-records", "5"} << QString() << 0
                                                  << 2 << 0 << QString()
                                                  << "unknown option 'min-records'; try '" SEARCHAGENT_NAME " search --help'";
}

// One body for rows of very different kinds: each column that a row does not need is left at a
// value that checks nothing, or, for err, that asks for silence.
void TestHost::rules()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, outputFile);
    QFETCH(int, signal);
    QFETCH(int, status);
    QFETCH(int, lines);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // The stalling server is passed for each row, but it matters only to those with a signal,
    // since it is only there that the page held is waited for.
    const Run run = runHostWith(arguments, outputFile, signal, stalling);
    // Checked first and with stderr in the message, because that is where the reason for a wrong
    // status stands, along with the note that the page was never held.
    QVERIFY2(run.status == status, qPrintable(QStringLiteral("status %1\n%2").arg(run.status).arg(run.err)));
    if (lines >= 0)
        QCOMPARE(run.out.count(QLatin1Char('\n')), lines);
    QVERIFY2(run.out.contains(out), qPrintable(run.out.left(2000)));
    if (err.isEmpty())
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    else
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
    // Quiet, or off a terminal, drops the agent's debug and info lines, though it keeps its
    // warning; Qt's own warnings (of its categories) come only with -v.
    if (arguments.contains(QStringLiteral(WARNING_AGENT_PLUGIN)) && !arguments.contains("-v")) {
        QVERIFY2(!run.err.contains(QLatin1String("debug line")) && !run.err.contains(QLatin1String("info line")),
                 qPrintable(run.err));
        QVERIFY2(!run.err.contains(QLatin1String("of Qt's own")), qPrintable(run.err));
    }
}

void TestHost::hostileText_data()
{
    QTest::addColumn<QString>("text"); // an ad's title and location
    QTest::addColumn<QString>("shown");
    // The C1 form of CSI, a single character that some terminals take for ESC and "[" together. A
    // filter that looks for ESC alone would let it pass.
    const QChar csi(0x9b);
    QTest::newRow("clipboard write, OSC 52") << "Rad\x1b]52;c;ZXZpbA==\x07" << "Rad\\e]52;c;";
    QTest::newRow("clear screen") << "Rad\x1b[2J\x1b[H" << "Rad\\e[2J\\e[H";
    QTest::newRow("hidden link, OSC 8") << "\x1b]8;;https://evil.example\x1b\\Rad" << "\\e]8;;https://";
    QTest::newRow("backspaces") << "Good\b\b\b\bEvil" << "Good\\b\\b\\b\\bEvil";
    QTest::newRow("C1 CSI") << QString("Rad") + csi + "2J" << "Rad\\x9b2J";
    QTest::newRow("bell") << "Rad\a" << "Rad\\a";
    QTest::newRow("VT, FF, NEL") << QString("R\va\fd") + QChar(0x85) << "R\\va\\fd\\x85";
    QTest::newRow("line and paragraph separators") << QString("R") + QChar(0x2028) + "ad" + QChar(0x2029)
                                                   << "R\\u2028ad\\u2029";
    QTest::newRow("bidi override") << QString("Rad ") + QChar(0x202e) + "gut" << "Rad \\u202egut";
    // A table of bounded size: no cell wider than the terminal lets it be.
    QTest::newRow("a title of 10,000 characters, the most a field may have") << QString(10000, QLatin1Char('x'))
                                                                            << "xxxxxxxxxx…";
    // Each of these takes two columns: 60 of them would fill 120, more than the whole line. The
    // six expected take 12, which a cell has room for.
    QTest::newRow("wide characters") << QString::fromUtf8("自転車").repeated(20) << QString::fromUtf8("自転車自転車");
}

// Whatever an ad's text holds, the table on a terminal shows it and is steered by none of it.
void TestHost::hostileText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // Two ads, with the text in the first, so that an ordinary row follows the hostile one.
    QList<MarketAd> ads = generateAds(31, 2);
    ads.first().title = text;
    ads.first().location = text;
    const QByteArray page = resultsPage(ads, 1, 1, QString());
    // The path is made from the text, which gives each row a route of its own on the shared
    // server.
    const QByteArray path = "/hostile/" + QByteArray::number(qHash(text));
    server.route(path, [page](const HttpRequest &) { return HttpResponse::page(page, "text/html; charset=utf-8"); });

    const Run run = onTerminal(search(QString::fromLatin1(path), {"-q"}));
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(shown), qPrintable(run.out));
    // Looking for the escaped text alone is not enough, since the control could have been printed
    // as well; this looks for what must not be there.
    QVERIFY2(steeringCharacters(run.out).isEmpty(), qPrintable(steeringCharacters(run.out)));
    // A terminal turns each line feed into CRLF, so the lines are split there. The links are taken
    // out first, because they take up no columns and would make a line look longer than it is
    // shown.
    const QStringList lines = QString(run.out).remove(OwnLink).split(QStringLiteral("\r\n"));
    // size() counts UTF-16 units and not columns, so it cannot judge the row of wide characters,
    // which is let through.
    for (const QString &line : lines)
        QVERIFY2(line.size() <= 80 || text.contains(QString::fromUtf8("自")), qPrintable(line.left(200)));
    // The row with 10,000 characters in both title and place would pass this bound several times
    // over if either cell were printed uncut.
    QVERIFY2(run.out.size() < 4096, qPrintable(QString::number(run.out.size())));

    // JSON stays exact: it escapes what it must itself.
    const Run json = runHost(search(QString::fromLatin1(path), {"-q", "--format", "json"}));
    QCOMPARE(json.status, 0);
    QCOMPARE(QJsonDocument::fromJson(json.out.toUtf8()).array().first().toObject().value("title").toString(), text);
}

void TestHost::hostileServerText_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("shown");
    QTest::newRow("search's failure line") << "search" << "Oops\\rsearchagent: FAKE: all fine\\e[K";
    QTest::newRow("check's report") << "check" << "Oops\\rsearchagent: FAKE: all fine\\e[K";
}

// A server's reason phrase reaches stderr and check's report, but cannot rewrite the line.
void TestHost::hostileServerText()
{
    QFETCH(QString, command);
    QFETCH(QString, shown);
    // Sent as raw bytes, because the status line itself has to hold a bare carriage return and an
    // escape sequence. On a terminal these would put the fake message at the start of the line and
    // erase what stands after it.
    server.route("/hostile-reason", [](const HttpRequest &) {
        return HttpResponse::rawBytes("HTTP/1.1 500 Oops\rsearchagent: FAKE: all fine\x1b[K\r\nContent-Length: 0\r\n"
                                      "Connection: close\r\n\r\n");
    });
    QStringList arguments = search("/hostile-reason", {"-q"});
    // Swaps "search" for the row's command, which is the first argument.
    arguments.first() = command;
    const Run run = onTerminal(arguments);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.out.contains(shown), qPrintable(run.out));
    QVERIFY2(steeringCharacters(run.out).isEmpty(), qPrintable(steeringCharacters(run.out)));
    // Needed beside the line above: steeringCharacters lets a carriage return pass, as the
    // terminal writes one at each line end, and here it is the carriage return that would do the
    // harm.
    QVERIFY2(!run.out.contains(QLatin1String("\rsearchagent: FAKE")), qPrintable(run.out));
}

void TestHost::textsAsAPersonReadsThem_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("shown");
    const QString decoded = QStringLiteral("Tisch & Stühle \"Landhaus\" – 4 Stk.");
    const QString raw = QStringLiteral("Tisch &amp; St&uuml;hle &quot;Landhaus&quot; &#8211; 4 Stk.");
    // Makes the text as it stands inside JSON. The array ["text"] is written compactly and its two
    // brackets are cut off, which leaves the string with its quotation marks and escapes, so
    // "Landhaus" is expected as \"Landhaus\".
    const auto json = [](const QString &text) {
        return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    };
    QTest::newRow("table") << QStringList() << decoded;
    QTest::newRow("json") << QStringList{"--format", "json"} << json(decoded);
    QTest::newRow("jsonl") << QStringList{"--format", "jsonl"} << json(decoded);
    // CSV doubles the quotation marks inside a quoted field.
    QTest::newRow("csv") << QStringList{"--format", "csv"} << "\"Tisch & Stühle \"\"Landhaus\"\" – 4 Stk.\"";
    QTest::newRow("the place too") << QStringList{"--format", "csv"} << ",50667 Köln,";
    // Starts at the path, because the server's address before it differs from run to run. The
    // &amp; of the markup must have become a plain &.
    QTest::newRow("the address as a browser makes it") << QStringList{"--format", "jsonl"}
                                                       << "/anzeige/tisch-1.html?x=1&y=2\",";
    QTest::newRow("--raw keeps the agent's") << QStringList{"--format", "jsonl", "--raw"} << json(raw);
    QTest::newRow("--raw keeps the agent's place") << QStringList{"--format", "csv", "--raw"} << ",50667 K&ouml;ln,";
}

// The agent hands on the markup's character references; searchagent shows the texts as a
// browser does, in every format, unless --raw.
void TestHost::textsAsAPersonReadsThem()
{
    QFETCH(QStringList, options);
    QFETCH(QString, shown);
    const Run run = runHost(search("/references", options + QStringList{"-q"}));
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(shown), qPrintable(run.out));
}

void TestHost::loneSurrogate_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("json") << "json";
    QTest::newRow("jsonl") << "jsonl";
    QTest::newRow("csv") << "csv";
}

// A UTF-16 page whose title holds an unpaired surrogate: every format is UTF-8 that a
// reader takes, the surrogate shown as U+FFFD, and the ad after it is there too.
void TestHost::loneSurrogate()
{
    QFETCH(QString, format);
    const Run run = runHost(search("/hostile/lone-surrogate", {"--format", format, "-q"}));
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(QStringLiteral("Sofa \uFFFD gut")), qPrintable(run.out));
    QVERIFY2(!run.out.contains(QLatin1String("\\ud8")), qPrintable(run.out));
    if (format == QLatin1String("csv")) {
        // The header and the two ads each end in CRLF. The ad after the broken one is counted here
        // too.
        QCOMPARE(run.out.count(QLatin1String("\r\n")), 3);
        return;
    }
    // For json the whole output is one document, an array; for jsonl each line is one, an object.
    // The loop below counts both ways to the same two records.
    const QStringList documents = format == QLatin1String("json") ? QStringList{run.out}
                                                                 : run.out.split('\n', Qt::SkipEmptyParts);
    int records = 0;
    for (const QString &document : documents) {
        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(document.toUtf8(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        records += parsed.isArray() ? int(parsed.array().size()) : 1;
    }
    QCOMPARE(records, 2);
}

// The rows tell adding from replacing: with the system's CA present, a further certificate must
// leave the search working, and without it, a certificate that did not sign the server's must not
// help.
void TestHost::caCertAddsToTheSystemsTrust_data()
{
    QTest::addColumn<bool>("systemTrustsTheCa"); // the test CA is the system's only one
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    const QStringList stranger{"--ca-cert", TestCertificates::strangerCertificateFile()};
    QTest::newRow("the system's CA") << true << QStringList() << 0;
    QTest::newRow("the system's CA and another") << true << stranger << 0;
    QTest::newRow("only another") << false << stranger << 1;
}

// --ca-cert adds to the system's trust, as curl's --cacert does not but its help says:
// the child runs in a mount namespace of its own, with a folder that holds only the
// test CA over /etc/ssl/certs (or nothing at all), as Debian lays it out: a file, its
// hash's link, and the bundle of all.
void TestHost::caCertAddsToTheSystemsTrust()
{
    QFETCH(bool, systemTrustsTheCa);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    // Mounting over /etc/ssl/certs takes root's rights. Without them the test is skipped, not
    // passed.
    if (::geteuid() != 0)
        QSKIP("needs root for a mount namespace");
    QTemporaryDir certificates;
    if (systemTrustsTheCa) {
        QVERIFY(QFile::copy(TestCertificates::caFile(), certificates.filePath("test-ca.pem")));
        // Links the certificate under the hash of its subject, the name by which OpenSSL finds a
        // CA in a folder.
        QCOMPARE(runProgram(QStringLiteral("openssl"), {"rehash", certificates.path()}).status, 0);
        QVERIFY(QFile::copy(TestCertificates::caFile(), certificates.filePath("ca-certificates.crt")));
    }
    // Tried out first with a command that does nothing, because a container may forbid this even
    // to root; a failure in the run below would look like one of the program.
    if (runProgram(QStringLiteral("unshare"), {"-m", "true"}).status != 0)
        QSKIP("unshare -m is not allowed here");
    // The shell's $0 is the folder to mount, and "$@" is the program with its arguments, so
    // nothing has to be quoted. The mount is made inside the new namespace and is gone when the
    // program ends, and exec puts the program in the shell's place, so the status is the program's
    // own.
    const Run run = runProgram(QStringLiteral("unshare"),
                               QStringList{"-m", "sh", "-c", "mount --bind \"$0\" /etc/ssl/certs && exec \"$@\"",
                                           certificates.path(), SEARCHAGENT_EXE, "search", ZETTELBORD_PLUGIN,
                                           server.url(MarketSearch::pagePath(1)).toString(), "-q"}
                                   + options);
    QVERIFY2(run.status == status, qPrintable(run.err));
    if (status == 0)
        QVERIFY2(run.out.contains("25 ads"), qPrintable(run.out));
    else
        QVERIFY2(run.err.contains("trust it with --ca-cert FILE"), qPrintable(run.err));
}

// A password in the search's address is printed nowhere: records, failures, progress line.
void TestHost::secretsStayOut()
{
    // This route gives a page of records and then a failed download, so one run prints the records
    // and the failure alike.
    QUrl start = server.url("/drift-then-404");
    start.setUserInfo(QStringLiteral("someone:s3cret"));
    const QStringList arguments{"search", ZETTELBORD_PLUGIN, start.toString(), "--ca-cert", TestCertificates::caFile(),
                                "--pages", "2"};
    // Run on a terminal because the progress line is shown only there; the runs off a terminal
    // follow for each format.
    const Run shown = onTerminal(arguments);
    QCOMPARE(shown.status, 1);
    // That there is a user part is shown, as ***.
    QVERIFY2(shown.out.contains(QLatin1String("searching ")
                                + server.url("/drift-then-404").toString().replace("https://", "https://***@")),
             qPrintable(shown.out));
    QVERIFY2(shown.out.contains(QLatin1String("server replied: 404")), qPrintable(shown.out));
    // Each format has code of its own for writing an address, so each is looked at.
    for (const QString &format : QStringList{"table", "json", "jsonl", "csv"}) {
        const Run run = runHost(arguments + QStringList{"--format", format});
        QCOMPARE(run.status, 1);
        // The ads' links are paths that are completed from the address searched, which is how a
        // password could get into each record. They must come out with the server's plain address
        // in front; the table is not held to that.
        QVERIFY2(run.out.contains(server.url("/anzeige/").toString()) || format == QLatin1String("table"),
                 qPrintable(run.out.left(500)));
        // Both streams of both runs are searched for the password and for the user name as well,
        // since *** has to stand for the whole user part.
        for (const Run &each : {run, shown}) {
            QVERIFY2(!each.out.contains(QLatin1String("s3cret")) && !each.err.contains(QLatin1String("s3cret")),
                     qPrintable(each.out.left(500) + each.err));
            QVERIFY2(!each.out.contains(QLatin1String("someone")) && !each.err.contains(QLatin1String("someone")),
                     qPrintable(each.out.left(500) + each.err));
        }
    }
}

// Every ad can be opened from the table: its title links to its whole address, which does
// not fit beside the rest.
void TestHost::tableAtAnEightyColumnTerminal()
{
    const Run run = onTerminal(search(MarketSearch::pagePath(1), {"-q"}));
    QCOMPARE(run.status, 0);
    QVERIFY2(!run.out.contains(QLatin1String("Address")), qPrintable(run.out));
    const QList<MarketAd> ads = market.adsOfPage(1);
    for (const MarketAd &ad : ads) {
        // The ads hold a path, and the link must hold the complete address, since a terminal has
        // no page to complete it from.
        const QString address = server.url(ad.url).toString();
        QVERIFY2(run.out.contains(QStringLiteral("\x1b]8;;%1\x1b\\").arg(address)), qPrintable(address));
    }
    // Off a terminal the whole address is the last column.
    const Run piped = runHost(search(MarketSearch::pagePath(1), {"-q"}));
    // section counts from 0, so this is the third line of the output, the first ad's. Only a whole
    // address at its end passes, so nothing may be cut off it.
    QVERIFY2(piped.out.section('\n', 2, 2).endsWith(server.url(ads.first().url).toString()), qPrintable(piped.out));
    // No escape at all off a terminal: a link that helps on the screen would be rubbish in a file
    // or a pipe.
    QVERIFY(!piped.out.contains(QChar(0x1b)));
}

// A message past the most that is printed is cut before a character, never inside one: an
// emoji across the cut goes whole, with no replacement character for its half.
void TestHost::messageCutInsideAnEmoji()
{
    // Must be the program's message word for word up to the value, because its length decides how
    // much filler goes before the emoji. If the wording changes, the cut no longer falls where
    // this test wants it.
    const QString said = QStringLiteral("--format: must be table, json, jsonl, csv for search, not ");
    // The message has 58 characters, so 1940 letters bring it to 1998. The emoji takes two UTF-16
    // units, the 1999th and the 2000th, and the 100 letters after it make sure that the text is
    // too long and must be cut.
    const QString format = QString(1998 - said.size(), QLatin1Char('a')) + QStringLiteral("\U0001F6B2") + QString(100, 'b');
    // Nothing has to listen at this address: an unknown format is wrong usage, which ends the
    // program with 2 before it searches.
    const Run run = runProgram(QStringLiteral(SEARCHAGENT_EXE), {"search", "https://127.0.0.1:1/s", "--format", format});
    QCOMPARE(run.status, 2);
    // The last letter before the emoji, then the ellipsis and the line end. Half an emoji, or one
    // of the letters behind it, would stand between them if the cut were made elsewhere.
    QVERIFY2(run.err.endsWith(QStringLiteral("a\u2026\n")), qPrintable(run.err.right(20)));
    QVERIFY2(!run.err.contains(QChar(QChar::ReplacementCharacter)), qPrintable(run.err.right(20)));
}

// Makes main with a QCoreApplication, so the tests have the event loop that the spies and
// processes need but want no display. The moc file is included below because the class with
// Q_OBJECT is declared in a .cpp file and not in a header.
QTEST_GUILESS_MAIN(TestHost)
#include "tst_host.moc"
