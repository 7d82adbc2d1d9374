// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// searchagent watch under what the person changes between runs: the searches files, the
// lines in them, the files named for it; run as child processes on a local marketplace.

#include "childprocess.h"
#include "httpsserver.h"
#include "marketpages.h"
#include "testcertificates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QTemporaryDir>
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

class TestWatchChanges : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { reportChildrenOfFailedTest(); }
    void init();
    void specialFiles_data();
    void specialFiles();
    void repeatedLine();
    void noPasswordShown();

private:
    // The search NAME: one results page with these ads, at /w/NAME.
    void setAds(const QString &name, const QList<MarketAd> &ads);
    QString url(const QString &name) const { return server.url(QStringLiteral("/w/") + name).toString(); }
    QProcessEnvironment environment() const;
    // searchagent with arguments, the test's agent, certificate and folders.
    Run searchagent(QStringList arguments) const;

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
    if (arguments.value(0) == "watch" && !QStringList{"add", "edit", "remove", "list", "news"}.contains(arguments.value(1)))
        arguments << "--plugin" << ZETTELBORD_PLUGIN << "--ca-cert" << TestCertificates::caFile();
    return runProgram(QStringLiteral(SEARCHAGENT_EXE), arguments, environment());
}

void TestWatchChanges::specialFiles_data()
{
    QTest::addColumn<QString>("option"); // --feed, --searches, --state; or what lies beside one
    QTest::addColumn<QString>("kind");   // device, fifo, socket, folder
    for (const QString &option : QStringList{"--feed", "--searches", "--state", "state's journal", "watch add --searches"}) {
        for (const QString &kind : QStringList{"device", "fifo", "socket", "folder"})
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
    QVERIFY2(run.err.contains(node + ": a ")
                 && (kind == "folder" || run.err.contains(", not a file; nothing was read from it or written to it")),
             qPrintable(run.err));
    QCOMPARE(server.requests().size(), 0);
    struct stat after {};
    QCOMPARE(::lstat(name.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_rdev, before.st_rdev);
    QCOMPARE(after.st_ino, before.st_ino);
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
