// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// searchagent watch add, remove and list, and watch run from the saved searches, as child
// processes: the file they keep, what a run without one says, and what a removed search
// leaves behind.

#include "childprocess.h"
#include "filecontent.h"
#include "httpsserver.h"
#include "marketpages.h"
#include "testcertificates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// Drives the searchagent program through its watch commands, as child processes, and checks exit
// statuses, messages, the searches file and the state kept between runs. A local HTTPS server,
// started once, serves two pages of ads for the tests that fetch. Before each test or data row,
// init() makes a new temporary directory, and environment() points the child's configuration and
// state there, so saved searches and remembered ads pass from one child to the next within a test
// but not between tests. The server's identity must be set before it starts, and init() must have
// run before file() or environment() is used.
class TestSavedSearches : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { reportChildrenOfFailedTest(); }
    void init();
    void editing_data();
    void editing();
    void fullDiskKeepsTheFile();
    void listAsJson();
    void noSavedSearchIsNoFailure();
    void runsTheSavedSearches();
    void removeForgetsItsAds();
    void vanishedSearchLeavesTheStatus();

private:
    // The "/w/" prefix has to match the routes set in initTestCase().
    QString url(const QString &name) const { return server.url(QStringLiteral("/w/") + name).toString(); }
    QProcessEnvironment environment() const;
    Run searchagent(const QStringList &arguments) const;
    // Mirrors where the child looks once XDG_CONFIG_HOME is dir's "config"; if one of the two
    // changes, the other must follow.
    QString file() const { return dir->filePath("config/searchagent/searches"); }

    LocalHttpsServer server;
    // Null until the first init(). Replacing the pointer destroys the previous directory and
    // deletes its files.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestSavedSearches::initTestCase()
{
    // Qt must know the type by this name before a queued connection or a signal spy can carry it.
    qRegisterMetaType<QProcess::ExitStatus>("QProcess::ExitStatus");
    QString error;
    QVERIFY2(TestCertificates::setIdentity(server, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    for (const QString &name : {QStringLiteral("bikes"), QStringLiteral("sofas")}) {
        // The 6 is the number of ads that later tests expect to be remembered for a search of
        // either page.
        const QByteArray page = resultsPage(generateAds(name == QLatin1String("bikes") ? 501 : 502, 6), 1, 1, QString());
        // The page is captured by value because the handler outlives this turn of the loop.
        server.route("/w/" + name.toUtf8(), [page](const HttpRequest &) {
            return HttpResponse::page(page, "text/html; charset=utf-8");
        });
    }
    QVERIFY(server.start());
}

void TestSavedSearches::init()
{
    // Qt Test calls init() before each data row too, so a row of editing() can't see the file an
    // earlier row left.
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

QProcessEnvironment TestSavedSearches::environment() const
{
    // Starting from the system's environment keeps what the child needs besides, such as PATH; the
    // two inserts then override any XDG directories of the user who runs the tests.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", dir->filePath("config"));
    environment.insert("XDG_STATE_HOME", dir->filePath("state"));
    return environment;
}

Run TestSavedSearches::searchagent(const QStringList &arguments) const
{
    return runProgram(QStringLiteral(SEARCHAGENT_EXE), arguments, environment());
}

// Command lines run one after the other on the default file, which starts as before (empty
// for none); the last one's exit status, what it says, and the file after it.
void TestSavedSearches::editing_data()
{
    QTest::addColumn<QByteArray>("before");
    // Each inner list is the arguments of one child process.
    QTest::addColumn<QList<QStringList>>("runs");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QStringList>("lines"); // the file's lines after, but for its header

    // The .test domain is reserved and leads to no real host, so the rows that expect success also
    // show that add saves an address without fetching it.
    const QString a = "https://a.test/s/fahrrad/k0";
    const QString b = "https://b.test/s/sofa/k0";
    // The line has an order of its own: --max-price is given before --keyword, yet is written
    // after keyword and exclude. The name is quoted for its space; "Räder" in a later row is not.
    QTest::newRow("a name, pages and a filter")
        << QByteArray() << QList<QStringList>{{"watch", "add", a, "--name", "Alte Räder", "--pages", "3", "--max-price",
                                               "200", "--keyword", "rad", "--exclude", "defekt", "--unpriced", "drop"}}
        << 0 << "saved \"Alte Räder\" in"
        << QStringList{a + " name=\"Alte Räder\" pages=3 keyword=rad exclude=defekt max-price=200 unpriced=drop"};
    // Without --name the message shows the address in the name's place, and the line is the bare
    // address, with no default written out.
    QTest::newRow("no name") << QByteArray() << QList<QStringList>{{"watch", "add", a}} << 0 << "saved \"" + a
                             << QStringList{a};
    // Names are compared without regard to case, and beyond ASCII: "Ä" matches "ä". The first
    // add's line remains, so the refused one changed nothing.
    QTest::newRow("a name taken, in another case")
        << QByteArray() << QList<QStringList>{{"watch", "add", a, "--name", "Räder"}, {"watch", "add", b, "--name", "RÄDER"}}
        << 2 << "the name \"RÄDER\" is taken; give another with --name" << QStringList{a + " name=Räder"};
    // 443 is the default port of https, so both spellings are one address. The message gives the
    // name under which it is already saved.
    QTest::newRow("an address watched already, written otherwise")
        << QByteArray() << QList<QStringList>{{"watch", "add", a, "--name", "x"}, {"watch", "add", "https://a.test:443/s/fahrrad/k0"}}
        << 2 << "that address is watched already as \"x\"" << QStringList{a + " name=x"};
    QTest::newRow("no address") << QByteArray() << QList<QStringList>{{"watch", "add", "fahrrad"}} << 2
                                << "not an http or https address: \"fahrrad\"" << QStringList();
    QTest::newRow("a name that is an address")
        << QByteArray() << QList<QStringList>{{"watch", "add", a, "--name", "https://x.test/"}} << 2
        << "--name: \"https://x.test/\" is an address" << QStringList();
    // The address has 27 characters, and "?q=" and 8200 more make 8230, which is above 8192 before
    // any option is added.
    QTest::newRow("an address too long for a line")
        << QByteArray() << QList<QStringList>{{"watch", "add", a + "?q=" + QString(8200, 'x')}} << 2
        << "the search's line would be longer than 8192 bytes" << QStringList();
    QTest::newRow("a bound below the other")
        << QByteArray() << QList<QStringList>{{"watch", "add", a, "--min-price", "300", "--max-price", "200"}} << 2
        << "--min-price 300 is above --max-price 200" << QStringList();
    // An add and a remove must cancel out exactly: comment, spacing before "# Sofas" and blank
    // line all stay. The removal also finds "Räder" by "räder".
    QTest::newRow("comments and the old form kept")
        << "# meine Suchen\n" + b.toUtf8() + " 2   # Sofas\n\n"
        << QList<QStringList>{{"watch", "add", a, "--name", "Räder"}, {"watch", "remove", "räder"}} << 0
        << "removed \"Räder\" from" << QStringList{"# meine Suchen", b + " 2   # Sofas", ""};
    QTest::newRow("removed by its address") << QByteArray()
                                            << QList<QStringList>{{"watch", "add", a, "--name", "x"}, {"watch", "remove", a}}
                                            << 0 << "removed \"x\"" << QStringList();
    QTest::newRow("nothing of that name")
        << QByteArray() << QList<QStringList>{{"watch", "add", a}, {"watch", "remove", "Sofas"}} << 2
        << "no saved search is called or found at \"Sofas\"" << QStringList{a};
    // One unreadable line makes add refuse and leave the file alone; the message gives the file's
    // name and the line number.
    QTest::newRow("a line the file cannot read")
        << QByteArray("https://a.test/ colour=red\n") << QList<QStringList>{{"watch", "add", b}} << 2
        << "searches:1: \"colour=red\" is no word of a search" << QStringList{"https://a.test/ colour=red"};
    // The second command has a filter but no URL, so it is refused rather than applied to the
    // saved search.
    QTest::newRow("a filter for the saved searches")
        << QByteArray() << QList<QStringList>{{"watch", "add", a}, {"watch", "--max-price", "100"}} << 2
        << "the filter options are for the URLs given; a saved search keeps its own" << QStringList{a};
    QTest::newRow("an option of watch's is not add's")
        << QByteArray() << QList<QStringList>{{"watch", "add", a, "--notify"}} << 2
        << "unknown option 'notify'; try 'searchagent watch add --help'" << QStringList();
}

void TestSavedSearches::editing()
{
    QFETCH(QByteArray, before);
    QFETCH(QList<QStringList>, runs);
    QFETCH(int, status);
    QFETCH(QString, said);
    QFETCH(QStringList, lines);
    // With an empty "before", not even the directory exists, so a row that saves also shows that
    // add creates the path.
    if (!before.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(file()).absolutePath()));
        // The file is closed, and so flushed, at the end of this block, before the first child
        // reads it.
        QFile f(file());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    // Each run overwrites the last, so an earlier command that fails shows up just through the
    // final status, message or lines.
    Run run;
    for (const QStringList &arguments : qAsConst(runs))
        run = searchagent(arguments);
    QVERIFY2(run.status == status, qPrintable(run.err));
    // The rows say "searchagent", but the program's messages use the name it was built with.
    said.replace("searchagent", SEARCHAGENT_NAME);
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    // The header is dropped just for rows that began without a file; where "before" had text, its
    // own "# " lines are part of what is compared.
    QStringList got = QString::fromUtf8(contentOf(file())).split('\n');
    // The header that a new file begins with.
    while (!got.isEmpty() && got.first().startsWith("# ") && before.isEmpty())
        got.removeFirst();
    // A final newline makes split() give one more, empty element. For "# meine Suchen", the Sofas
    // line and a blank line it gives four, and three remain. Empty text gives a single empty
    // element, which leaves the empty list.
    if (!got.isEmpty() && got.last().isEmpty())
        got.removeLast();
    QCOMPARE(got, lines);
    // A file the program created must not be readable by group or others. One written by the test
    // itself has the test's permissions, so it is left out.
    if (QFile::exists(file()) && before.isEmpty()) {
        QCOMPARE(QFileInfo(file()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
    }
    if (QFile::exists(file())) {
        // Nothing is left beside it: the temporary file was renamed, or removed.
        QCOMPARE(QDir(QFileInfo(file()).absolutePath()).entryList(QDir::Files), QStringList{"searches"});
    }
}

// On a full disk of its own (a tmpfs in a mount namespace), watch add fails with the reason,
// and the file stays as it was, with nothing beside it.
void TestSavedSearches::fullDiskKeepsTheFile()
{
    // unshare is tried just for root, and running "true" in a new mount namespace shows whether
    // one can be made here at all.
    if (::geteuid() != 0 || runProgram(QStringLiteral("unshare"), {"-m", "true"}).status != 0)
        QSKIP("needs root and a mount namespace for a small disk of the test's own");
    const QString disk = dir->filePath("disk");
    QVERIFY(QDir().mkpath(disk));
    const QString searches = disk + "/searches";
    // "$0" is the small disk and "$@" the program with its watch options. Results go to
    // "$0.before", "$0.err" and the like, which lie beside the mount: they can be written when it
    // is full, and outlast the namespace. The 1M filler exceeds the 64k disk, so head fails by
    // design and the script goes on.
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=64k tmpfs \"$0\" || exit 99\n"
        "\"$@\" add https://a.test/s/k0 --name first -q || exit 98\n"
        "cp \"$0/searches\" \"$0.before\"\n"
        "head -c 1M /dev/zero > \"$0/filler\" 2>/dev/null\n"
        "\"$@\" add https://b.test/s/k0 --name second 2> \"$0.err\"; echo $? > \"$0.status\"\n"
        "cp \"$0/searches\" \"$0.after\"; ls -A \"$0\" > \"$0.files\"\n");
    // sh -c takes the first argument after the script as "$0", so disk has to come before the
    // program and its options.
    const Run run = runProgram(QStringLiteral("unshare"),
                               {"-m", "sh", "-c", script, disk, SEARCHAGENT_EXE, "watch", "--searches", searches},
                               environment());
    // This is the script's own status: 99 is a failed mount, 98 a failed first add. The second
    // add's status comes from its file, since later commands would hide it.
    QVERIFY2(run.status == 0, qPrintable(QStringLiteral("%1 %2").arg(run.status).arg(run.err)));
    QCOMPARE(contentOf(disk + ".status").trimmed(), QByteArray("2"));
    const QString err = QString::fromUtf8(contentOf(disk + ".err"));
    QVERIFY2(err.contains(searches + ": ") && err.contains("No space left on device; the file is as it was"),
             qPrintable(err));
    QCOMPARE(contentOf(disk + ".after"), contentOf(disk + ".before"));
    // ls -A lists dot files too, so a hidden temporary file left behind would also fail this.
    QCOMPARE(contentOf(disk + ".files"), QByteArray("filler\nsearches\n"));
}

void TestSavedSearches::listAsJson()
{
    // A repeated --keyword adds to the list instead of replacing it, and the hour "7:00" is
    // expected back as "07:00".
    QCOMPARE(searchagent({"watch", "add", url("bikes"), "--name", "Räder", "--keyword", "rad", "--keyword", "28",
                          "--max-price", "150", "--quiet-hours", "22:00-7:00", "-q"})
                 .status,
             0);
    QCOMPARE(searchagent({"watch", "add", url("sofas"), "-q"}).status, 0);
    const Run run = searchagent({"watch", "list", "--format", "json"});
    QCOMPARE(run.status, 0);
    const QJsonArray list = QJsonDocument::fromJson(run.out.toUtf8()).array();
    QCOMPARE(list.size(), 2);
    // The whole object is compared, so an extra key fails too. The page count 1 is listed though
    // it was not given.
    QCOMPARE(list.at(0).toObject(), (QJsonObject{{"name", "Räder"},
                                                  {"address", url("bikes")},
                                                  {"pages", 1},
                                                  {"quietHours", "22:00-07:00"},
                                                  {"keyword", QJsonArray{"rad", "28"}},
                                                  {"max-price", 150}}));
    // QJsonValue() is null, while a missing key yields undefined, which is not equal to it: the
    // key must be there, with null for "no name".
    QCOMPARE(list.at(1).toObject().value("name"), QJsonValue());
    QVERIFY(list.at(1).toObject().contains("quietHours") && list.at(1).toObject().value("quietHours").isNull());
    const Run table = searchagent({"watch", "list"});
    QVERIFY2(table.out.contains("Räder\n  address: " + url("bikes") + "\n  pages:   1\n  quiet:   22:00-07:00\n"
                                "  filter:  with “rad”, “28”; up to 150 €; ads without a price too\n"),
             qPrintable(table.out));
}

// The enabled timer's run, before the user has saved anything: it says how, and succeeds.
void TestSavedSearches::noSavedSearchIsNoFailure()
{
    // The hint goes to standard error, even with -q, and standard output stays empty.
    for (const QStringList &arguments : {QStringList{"watch", "--notify", "-q"}, QStringList{"watch", "list"}}) {
        const Run run = searchagent(arguments);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains("no saved search in " + file()), qPrintable(run.err));
        QVERIFY2(run.err.contains("watch add URL"), qPrintable(run.err));
    }
    // One the user named must be there.
    const Run named = searchagent({"watch", "--searches", dir->filePath("nothing")});
    QCOMPARE(named.status, 2);
    QVERIFY2(named.err.contains("--searches: " + dir->filePath("nothing") + ": no such file"), qPrintable(named.err));
}

void TestSavedSearches::runsTheSavedSearches()
{
    QCOMPARE(searchagent({"watch", "add", url("bikes"), "--name", "Räder", "-q"}).status, 0);
    // The child must be told to trust the test's certificate authority, or it could not accept the
    // local server's certificate.
    const QStringList run{"watch", "--plugin", ZETTELBORD_PLUGIN, "--ca-cert", TestCertificates::caFile()};
    const Run first = searchagent(run);
    QVERIFY2(first.status == 0, qPrintable(first.err));
    QVERIFY2(first.err.contains("first run of \"Räder\": remembered 6 ads"), qPrintable(first.err));
    // This is another process, so what it prints about the search must come from the state the
    // first run stored.
    const Run status = searchagent({"watch", "--status"});
    QVERIFY2(status.out.startsWith("Räder (" + url("bikes") + ")\n"), qPrintable(status.out));
}

namespace {

// Takes the JSON of watch --status and gives the number of ads held for an address. -1 means that
// the address isn't listed, which keeps a forgotten search apart from one with 0 ads.
int remembered(const Run &status, const QString &address)
{
    for (const QJsonValue &value : QJsonDocument::fromJson(status.out.toUtf8()).array()) {
        if (value.toObject().value("address").toString() == address)
            return value.toObject().value("ads").toInt();
    }
    return -1;
}

} // namespace

// Removed, a search's ads are forgotten at once; those another search met stay.
void TestSavedSearches::removeForgetsItsAds()
{
    // The query makes a different address that is still answered by the bikes route, so both
    // searches meet the same six ads.
    const QString both = url("bikes") + "?both";
    QCOMPARE(searchagent({"watch", "add", url("bikes"), "--name", "Räder", "-q"}).status, 0);
    QCOMPARE(searchagent({"watch", "add", both, "--name", "Beide", "-q"}).status, 0);
    const QStringList run{"watch", "--plugin", ZETTELBORD_PLUGIN, "--ca-cert", TestCertificates::caFile(), "-q"};
    QCOMPARE(searchagent(run).status, 0);
    QCOMPARE(remembered(searchagent({"watch", "--status", "--format", "json"}), both), 6);
    const Run removed = searchagent({"watch", "remove", "Räder"});
    QVERIFY2(removed.status == 0, qPrintable(removed.err));
    const Run status = searchagent({"watch", "--status", "--format", "json"});
    QCOMPARE(remembered(status, url("bikes")), -1);
    QCOMPARE(remembered(status, both), 6);
    {
        // The block ends the lives of db and the query before removeDatabase() below; Qt warns
        // that a connection is still in use if either is left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        db.setDatabaseName(dir->filePath("state/searchagent/watch.sqlite"));
        QVERIFY(db.open());
        QSqlQuery left(db);
        // Neither its ads nor its number are left.
        QVERIFY(left.exec(QStringLiteral("SELECT count(*) FROM ads JOIN searchIds ON id = search WHERE address = '%1'")
                              .arg(url("bikes")))
                && left.next());
        QCOMPARE(left.value(0).toInt(), 0);
        left.finish();
        // The join above would also give 0 if the ads were gone but the search's number had
        // stayed, so the number is looked up by itself.
        QVERIFY(left.exec(QStringLiteral("SELECT count(*) FROM searchIds WHERE address = '%1'").arg(url("bikes")))
                && left.next());
        QCOMPARE(left.value(0).toInt(), 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    // The other search knows its ads still: no news.
    const Run again = searchagent(run + QStringList{"--format", "jsonl"});
    QCOMPARE(again.status, 0);
    QCOMPARE(again.out, QString());
}

// A search taken out of the file by hand leaves the list at the next run of the saved
// searches; one given on the command line is no saved search and stays.
void TestSavedSearches::vanishedSearchLeavesTheStatus()
{
    QCOMPARE(searchagent({"watch", "add", url("bikes"), "-q"}).status, 0);
    QCOMPARE(searchagent({"watch", "add", url("sofas"), "-q"}).status, 0);
    const QStringList run{"watch", "--plugin", ZETTELBORD_PLUGIN, "--ca-cert", TestCertificates::caFile(), "-q"};
    QCOMPARE(searchagent(run).status, 0);
    // The query again makes an address of its own on the bikes route. It is watched and remembered
    // without being added to the file.
    QCOMPARE(searchagent(run + QStringList{url("bikes") + "?once"}).status, 0);
    QFile f(file());
    // WriteOnly empties the file first, so the sofas line goes, and the bikes line is written as a
    // user might type it.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(url("bikes").toUtf8() + "\n");
    // Closing writes out the buffered text; the next child would otherwise read a file still
    // empty.
    f.close();
    // Status is asked after this run because it is the run that drops the vanished search; editing
    // the file does nothing to the state.
    QCOMPARE(searchagent(run).status, 0);
    const Run status = searchagent({"watch", "--status", "--format", "json"});
    QCOMPARE(remembered(status, url("bikes")), 6);
    QCOMPARE(remembered(status, url("sofas")), -1);
    QCOMPARE(remembered(status, url("bikes") + "?once"), 6);
}

// Runs without a GUI, so no display is needed. The moc file is included below because the Q_OBJECT
// class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestSavedSearches)
#include "tst_savedsearches.moc"
