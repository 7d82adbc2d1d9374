// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
//
// The pages a search read, kept by the agent (through its properties, loaded as a host
// loads it), written by searchagent --save-pages as a WARC file, read back, and served
// again by the replay: the same search of the replay gives the same records.

#include "childprocess.h"
#include "filecontent.h"
#include "hostileroutes.h"
#include "httpsserver.h"
#include "marketpages.h"
#include "replay.h"
#include "testcertificates.h"
#include "warcreader.h"

#include "output/warcfile.h"
#include "searchagentinterface.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// The records as JSON objects, less what the search's own clock and the server's port
// make (the ads' times; the page and ad addresses, which name the server).
QList<QJsonObject> comparable(const QString &jsonLines)
{
    QList<QJsonObject> records;
    // An empty last part, left by a closing line break, would otherwise count as a record of its
    // own and upset the size checks.
    for (const QString &line : jsonLines.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // A line that is no JSON object gives an empty object instead of being dropped, so stray
        // output still changes the count.
        QJsonObject record = QJsonDocument::fromJson(line.toUtf8()).object();
        for (const char *volatileField : {"startTime", "endTime", "page", "address"})
            record.remove(QLatin1String(volatileField));
        records << record;
    }
    return records;
}

} // namespace

// Works mostly from outside: searches run as child processes against the server held here, and the
// files they write are read back in this process. Only keptThroughTheProperties() drives the
// plugin directly, through the loader. The server and the folder are shared by the tests, so
// captures have distinct names, and a test that counts requests clears the server's list first.
class TestCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest calls this after each data row as well as after each plain test, so a report belongs
    // to the row that failed.
    void cleanup() { reportChildrenOfFailedTest(); }
    void keptThroughTheProperties();
    void captureAndReplay_data();
    void captureAndReplay();
    void wgetCaptureReplays();
    void neverCapturedIsMissing();
    void captureHoldsNoSecret();
    void unusableFile_data();
    void unusableFile();

private:
    QStringList searchArguments(const QUrl &url, int pages) const;
    LocalHttpsServer server;
    // Three pages of four ads: a search over three pages gives 12 records, over two 8, and over
    // one 4. The expected counts below rest on this.
    MarketSearch market{801, 3, 4};
    QTemporaryDir dir;
    QPluginLoader loader{QStringLiteral(ZETTELBORD_PLUGIN)};
};

void TestCapture::initTestCase()
{
    // QProcess::finished carries this type, and a signal spy or a queued connection can only copy
    // argument types the meta-type system knows.
    qRegisterMetaType<QProcess::ExitStatus>("QProcess::ExitStatus");
    QString error;
    QVERIFY2(TestCertificates::setIdentity(server, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    // For the search made in this process; the child processes are given the same CA file by
    // --ca-cert.
    QVERIFY2(TestCertificates::trustCertificateFile(TestCertificates::caFile(), &error), qPrintable(error));
    // The server starts before /z/1 is built, because that page's text holds an address with the
    // server's port in it.
    QVERIFY(server.start());
    addMarketRoutes(server, market);
    // A page sent gzipped, whose next link names the server whole.
    const QList<MarketAd> zipped = generateAds(802, 3);
    // The three ads are split two and one: mid(0, 2) goes on the first page and mid(2) on the
    // second. Only a search that follows this link gets all three.
    const QString second = server.url(QStringLiteral("/z/2")).toString() + QStringLiteral("?p=2");
    server.route("/z/1", [zipped, second](const HttpRequest &) {
        HttpResponse response = HttpResponse::page(gzipped(resultsPage(zipped.mid(0, 2), 1, 2, second)));
        // The header has to go with the compressed body, or a client would take the gzip bytes for
        // the page's text.
        response.headers << qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip"));
        return response;
    });
    server.route("/z/2", [zipped](const HttpRequest &) {
        return HttpResponse::page(resultsPage(zipped.mid(2), 2, 2, QString()));
    });
    server.route("/cookie", [zipped](const HttpRequest &) {
        HttpResponse response = HttpResponse::page(resultsPage(zipped, 1, 1, QString()));
        // A page that parses like the others but sets a cookie; two tests look for this value in
        // what was kept or written.
        response.headers << qMakePair(QByteArray("Set-Cookie"), QByteArray("session=S3CR3TC00KIE; HttpOnly"));
        return response;
    });
    QVERIFY(dir.isValid());
}

// Builds the arguments shared by the searches here. The list is returned by value, so a caller can
// append --save-pages to it. The jsonl format puts one object on a line, which is what
// comparable() splits on.
QStringList TestCapture::searchArguments(const QUrl &url, int pages) const
{
    return {"search", url.toString(), "--plugin", ZETTELBORD_PLUGIN, "--ca-cert", TestCertificates::caFile(),
            "--pages", QString::number(pages), "--format", "jsonl", "-q"};
}

// Off until the host asks; then each page read whole, as it came, and none that failed.
void TestCapture::keptThroughTheProperties()
{
    // The same object is used in two ways: search() through the interface, and the page keeping
    // through QObject properties, which need no method in the interface.
    QObject *object = loader.instance();
    auto *agent = qobject_cast<SearchAgentInterface *>(object);
    QVERIFY2(agent, qPrintable(loader.errorString()));
    const QUrl start = server.url(MarketSearch::pagePath(1));
    // Three pages of four ads are read, yet nothing may be kept, since keepsPages has not been
    // set.
    QCOMPARE(agent->search(start, 3).size(), 12);
    QCOMPARE(object->property("keptPages").toList().size(), 0);
    // setProperty() returns true only for a property the class declares. For an unknown name it
    // would add a dynamic property and return false, so this also checks that the agent really has
    // the property.
    QVERIFY(object->setProperty("keepsPages", true));
    QCOMPARE(agent->search(start, 2).size(), 8);
    const QVariantList kept = object->property("keptPages").toList();
    // Two and not five: the three pages of the search before the switch must not turn up
    // afterwards.
    QCOMPARE(kept.size(), 2);
    const QVariantMap first = kept.at(0).toMap();
    QCOMPARE(first.value("url").toUrl(), start);
    QCOMPARE(first.value("body").toByteArray(), market.page(1));
    QVERIFY(first.value("response").toByteArray().startsWith("HTTP/1.1 200 OK\r\n"));
    // The head ends with its blank line and the body stays out of it, under its own key. A writer
    // can therefore join the two without adding anything between them.
    QVERIFY(first.value("response").toByteArray().endsWith("\r\n\r\n"));
    QVERIFY(first.value("request").toByteArray().startsWith("GET " + MarketSearch::pagePath(1).toUtf8() + " HTTP/1.1\r\n"));
    // Nor does it keep the site's cookie.
    QCOMPARE(agent->search(server.url(QStringLiteral("/cookie")), 1).size(), 3);
    // Index 0 is the cookie page because a new search starts the list afresh; the failed search
    // below, which leaves the list empty, depends on the same rule.
    QVERIFY(!object->property("keptPages").toList().at(0).toMap().value("response").toByteArray().contains("Cookie"));
    // A search whose page fails keeps nothing of it.
    agent->search(server.url(QStringLiteral("/no-such-page")), 1);
    QCOMPARE(object->property("keptPages").toList().size(), 0);
    // The loader hands out this same object for as long as the plugin is loaded, so the setting is
    // put back.
    QVERIFY(object->setProperty("keepsPages", false));
}

// The pages column must be the number really read, not just a limit, because the count of WARC
// records is worked out from it. The ending of the file's name decides whether gzip is expected.
void TestCapture::captureAndReplay_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("records");
    QTest::newRow("the marketplace's pages, gzipped file") << MarketSearch::pagePath(1) << 3 << "market.warc.gz" << 12;
    QTest::newRow("the marketplace's pages, plain file") << MarketSearch::pagePath(1) << 3 << "market.warc" << 12;
    QTest::newRow("a gzip page with an absolute next link") << "/z/1" << 2 << "zipped.warc.gz" << 3;
    // The name stands in the warcinfo record: a line break in it ends no field there.
    QTest::newRow("a line break in the file's name") << MarketSearch::pagePath(1) << 1 << "two\nWARC-Type: lines.warc" << 4;
}

// Runs the same search three times: once saving, once without saving, and once against a second
// server that answers from the saved file. The three outputs are compared through comparable(),
// and the file is checked record by record in between.
void TestCapture::captureAndReplay()
{
    QFETCH(QString, path);
    QFETCH(int, pages);
    QFETCH(QString, file);
    QFETCH(int, records);
    const QString capture = dir.filePath(file);
    const Run captured = runProgram(QStringLiteral(SEARCHAGENT_EXE),
                                    searchArguments(server.url(path), pages) << "--save-pages" << capture);
    QVERIFY2(captured.status == 0, qPrintable(captured.err));
    // Saving changes nothing of what is printed.
    const Run plain = runProgram(QStringLiteral(SEARCHAGENT_EXE), searchArguments(server.url(path), pages));
    QCOMPARE(comparable(captured.out), comparable(plain.out));
    QCOMPARE(comparable(captured.out).size(), records);
    // Neither the group nor others may read the file: mode 0600 passes, while 0644 fails on both
    // bits.
    QVERIFY((QFileInfo(capture).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) == 0);

    // Read back: a warcinfo, then a request and a response a page, the bodies as the server
    // sent them, each with its digest.
    const QByteArray bytes = contentOf(capture);
    // The two bytes are gzip's signature. Comparing the two truths checks both ways, so a plain
    // name must not get compressed content either.
    QCOMPARE(bytes.startsWith("\x1f\x8b"), file.endsWith(".gz"));
    QList<WarcRecord> read;
    QString error;
    QVERIFY2(readWarc(bytes, &read, &error), qPrintable(error));
    // For three pages this is 7: the warcinfo at 0, requests at 1, 3 and 5, and responses at 2, 4
    // and 6. The loop below relies on this odd total when it reads at(i + 1).
    QCOMPARE(read.size(), 1 + 2 * pages);
    QCOMPARE(read.at(0).type(), QByteArray("warcinfo"));
    // The line break is expected as a question mark, so the field reads "two?WARC-Type:
    // lines.warc" and stays on one line.
    QCOMPARE(read.at(0).field("WARC-Filename"), QFileInfo(file).fileName().replace(QLatin1Char('\n'), QLatin1Char('?')).toUtf8());
    for (int i = 1; i < read.size(); i += 2) {
        QCOMPARE(read.at(i).type(), QByteArray("request"));
        QCOMPARE(read.at(i + 1).type(), QByteArray("response"));
        // A pair belongs together only if both records name the same address; their neighbouring
        // places alone would not show it.
        QCOMPARE(read.at(i).target(), read.at(i + 1).target());
        HttpAnswer answer;
        QVERIFY(readAnswer(read.at(i + 1).block, &answer));
        QCOMPARE(answer.status, 200);
        // The payload digest covers the body alone, still compressed if it was sent so. The block
        // digest on the next line covers the head and the body together.
        QCOMPARE(read.at(i + 1).field("WARC-Payload-Digest"), WarcFile::digestOf(answer.body));
        QCOMPARE(read.at(i + 1).field("WARC-Block-Digest"), WarcFile::digestOf(read.at(i + 1).block));
        QCOMPARE(answer.header("Content-Length").toLongLong(), answer.body.size());
    }
    // In this row the saved body must still be gzip, and its link must still name the first
    // server. The file holds what was sent, so pointing the link elsewhere is left to the replay.
    if (path == QLatin1String("/z/1")) {
        HttpAnswer first;
        QVERIFY(readAnswer(read.at(2).block, &first));
        QCOMPARE(first.header("Content-Encoding"), QByteArray("gzip"));
        QVERIFY(decodedBody(first).contains(server.url(QStringLiteral("/z/2")).toString().toUtf8()));
    }

    // Served again on another origin: the same records.
    LocalHttpsServer again;
    // The first server keeps running, so the second gets a port of its own and is a different
    // origin.
    QVERIFY2(TestCertificates::setIdentity(again, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    QVERIFY(again.start());
    Replay replay;
    QVERIFY2(replay.load(bytes, &error), qPrintable(error));
    replay.serveOn(again);
    const Run replayed = runProgram(QStringLiteral(SEARCHAGENT_EXE), searchArguments(replay.firstAddress(again), pages));
    QVERIFY2(replayed.status == 0, qPrintable(replayed.err));
    QCOMPARE(comparable(replayed.out), comparable(captured.out));
    // Equal records alone would not prove the replay complete. Had the absolute link in /z/1 been
    // left as it was, the first server, still running, would have answered it with the same ads,
    // and comparable() drops the fields that name the server. This looks for its host and port in
    // the raw output.
    QVERIFY(!replayed.out.contains(server.url().authority()));
}

// wget's WARC (version 1.0, target addresses in <...>) of the same pages.
void TestCapture::wgetCaptureReplays()
{
    const QString wget = QStandardPaths::findExecutable(QStringLiteral("wget"));
    if (wget.isEmpty())
        QSKIP("needs wget (scripts/deps.sh installs it)");
    // pageLink() gives the link as it stands in HTML, so "&amp;" is turned into "&" to get the
    // address a client requests, such as "?p=2&sort=neu". With any other address the replay would
    // not find pages 2 and 3.
    QStringList addresses;
    for (int page = 1; page <= 3; ++page)
        addresses << server.url(page == 1 ? MarketSearch::pagePath(1)
                                          : MarketSearch::pageLink(page).replace(QStringLiteral("&amp;"), QStringLiteral("&")))
                         .toString();
    const QString prefix = dir.filePath(QStringLiteral("wget"));
    // The page bodies go to /dev/null, as only the WARC matters; wget adds ".warc.gz" to the
    // prefix itself.
    const Run fetched = runProgram(wget, QStringList{"-q", "--ca-certificate=" + TestCertificates::caFile(),
                                                     "--warc-file=" + prefix, "-O", "/dev/null"}
                                             + addresses);
    QVERIFY2(fetched.status == 0, qPrintable(fetched.err));
    QVERIFY(contentOf(prefix + ".warc.gz").contains("\x1f\x8b"));
    LocalHttpsServer again;
    QString error;
    QVERIFY2(TestCertificates::setIdentity(again, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    QVERIFY(again.start());
    // wget's digests of the bodies are ours.
    QList<WarcRecord> records;
    QVERIFY2(readWarc(contentOf(prefix + ".warc.gz"), &records, &error), qPrintable(error));
    int digests = 0;
    for (const WarcRecord &record : qAsConst(records)) {
        HttpAnswer answer;
        // Records other than responses, such as the warcinfo and the requests, are passed over.
        // The count after the loop makes sure that three digests were really compared and the loop
        // did not just skip everything.
        if (record.type() != "response" || !readAnswer(record.block, &answer))
            continue;
        QCOMPARE(WarcFile::digestOf(answer.body), record.field("WARC-Payload-Digest"));
        ++digests;
    }
    QCOMPARE(digests, 3);
    QCOMPARE(WarcFile::digestOf(QByteArray()), QByteArray("sha1:3I42H3S6NNFQ2MSVX7XZKYAYSCX5QBYJ"));
    Replay replay;
    QVERIFY2(replay.load(contentOf(prefix + ".warc.gz"), &error), qPrintable(error));
    QCOMPARE(replay.answers(), 3);
    replay.serveOn(again);
    const Run replayed = runProgram(QStringLiteral(SEARCHAGENT_EXE), searchArguments(replay.firstAddress(again), 3));
    // wget prints no records, so the replay is measured against a live search of the first server.
    const Run live = runProgram(QStringLiteral(SEARCHAGENT_EXE), searchArguments(server.url(MarketSearch::pagePath(1)), 3));
    QVERIFY2(replayed.status == 0, qPrintable(replayed.err));
    QCOMPARE(comparable(replayed.out), comparable(live.out));
}

// Strictly offline: what was never captured is a 404 with a plain body, whatever its query.
void TestCapture::neverCapturedIsMissing()
{
    // Only the first page is captured, although it links to a second one.
    const QString capture = dir.filePath(QStringLiteral("one.warc.gz"));
    QCOMPARE(runProgram(QStringLiteral(SEARCHAGENT_EXE),
                        searchArguments(server.url(MarketSearch::pagePath(1)), 1) << "--save-pages" << capture)
                 .status,
             0);
    LocalHttpsServer again;
    QString error;
    QVERIFY2(TestCertificates::setIdentity(again, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    QVERIFY(again.start());
    Replay replay;
    QVERIFY2(replay.load(contentOf(capture), &error), qPrintable(error));
    replay.serveOn(again);
    // Three kinds of miss: a page that was linked but not saved, the saved path with a different
    // query, and a path unlike any saved one. The second shows that the query counts when an
    // answer is looked up.
    for (const QString &path : {MarketSearch::pageLink(2), MarketSearch::pagePath(1) + "?other=1", QStringLiteral("/")}) {
        const Run missing = runProgram(QStringLiteral(SEARCHAGENT_EXE), searchArguments(again.url(path), 1));
        // Status 1 is a search that failed; unusableFile() expects 2 for a file refused
        // beforehand.
        QCOMPARE(missing.status, 1);
        QVERIFY2(missing.err.contains("404"), qPrintable(missing.err));
    }
}

// Neither the address's password nor the site's cookie is written.
void TestCapture::captureHoldsNoSecret()
{
    QUrl address = server.url(QStringLiteral("/cookie"));
    address.setUserName(QStringLiteral("anna"));
    address.setPassword(QStringLiteral("hunter2secret"));
    // The name must not end in .gz: in compressed bytes the secrets could not be found, and the
    // checks below would pass whatever was written.
    const QString capture = dir.filePath(QStringLiteral("secret.warc"));
    const Run run = runProgram(QStringLiteral(SEARCHAGENT_EXE), searchArguments(address, 1) << "--save-pages" << capture);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QByteArray bytes = contentOf(capture);
    // Shows that a response was saved at all, as an empty file would hold no secret either.
    QVERIFY(bytes.contains("WARC-Type: response"));
    // The last entry is the form in which HTTP Basic authentication sends a name and password,
    // which a search for the plain words would miss.
    for (const QByteArray &secret : {QByteArray("hunter2secret"), QByteArray("anna"), QByteArray("S3CR3TC00KIE"),
                                     QByteArray("anna:hunter2secret").toBase64()})
        QVERIFY2(!bytes.contains(secret), secret.constData());
    // Whatever an agent hands on.
    QCOMPARE(WarcFile::withoutSecrets("HTTP/1.1 200 OK\r\nSet-Cookie: a=b\r\ncookie: c\r\nAuthorization: Basic eA==\r\n"
                                      "Proxy-Authorization: x\r\nContent-Type: text/html\r\n\r\n"),
             QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n"));
}

void TestCapture::unusableFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("said");
    QTest::newRow("a folder") << "folder" << "a folder";
    QTest::newRow("no such folder") << "missing/capture.warc" << "does not exist";
    QTest::newRow("no name") << "" << "--save-pages: no file named";
    QTest::newRow("a FIFO") << "fifo" << "a FIFO (named pipe), not a file";
    QTest::newRow("a device") << "device" << "a character device, not a file";
}

// Said before the search, which then does not run.
void TestCapture::unusableFile()
{
    QFETCH(QString, file);
    QFETCH(QString, said);
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder")));
    // Neither is opened (a FIFO would block), nor replaced.
    if (file == QLatin1String("fifo") && !QFile::exists(dir.filePath(file)))
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(file)).constData(), 0600) == 0);
    // Making a device node takes privileges, so without them this row is skipped and not failed.
    if (file == QLatin1String("device") && !QFile::exists(dir.filePath(file))
        && ::mknod(QFile::encodeName(dir.filePath(file)).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        QSKIP("mknod needs root");
    // An empty name is passed on as it is. Joined to the folder's path it would name the folder,
    // which is a different row.
    const QString named = file.isEmpty() ? file : dir.filePath(file);
    // Earlier tests used the same server, and the count of 0 below must speak for this run alone.
    server.clearRequests();
    const Run run = runProgram(QStringLiteral(SEARCHAGENT_EXE),
                               searchArguments(server.url(MarketSearch::pagePath(1)), 1) << "--save-pages" << named);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QCOMPARE(server.requests().size(), 0);
    // A finished file renamed over the name would have left a regular file here, even if the FIFO
    // or device had never been opened.
    if (file == QLatin1String("fifo") || file == QLatin1String("device"))
        QVERIFY(!QFileInfo(dir.filePath(file)).isFile());
}

// Makes a QCoreApplication, which gives the tests an event loop without needing a display.
QTEST_GUILESS_MAIN(TestCapture)
#include "tst_capture.moc"
