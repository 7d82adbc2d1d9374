// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// Downloads from the local HTTPS marketplace: the request as sent, the failures as reported,
// the text as decoded.

#include "bodyinflater.h"
#include "eventloops.h"
#include "faultroutes.h"
#include "httpsserver.h"
#include "pagedecoder.h"
#include "pagedecoding.h"
#include "pagefetcher.h"
#include "testcertificates.h"

#include <QTcpServer>
#include <QTextCodec>
#include <QTimer>
#include <QtTest>

// Registers the type with Qt's meta-type system, because requestHeaders_data() keeps a QUrlQuery
// in a test table column and QFETCH reads it back by type.
Q_DECLARE_METATYPE(QUrlQuery)

using namespace std::chrono_literals;

namespace {

const QString UserAgent = QStringLiteral("Mozilla/5.0 (test agent)");

// Filled by recordMessage() and emptied by decoding() before each row. It has to live outside the
// test class because a Qt message handler is a plain function and can't capture anything.
QStringList logged;

// While this handler is installed, messages are collected instead of printed. The severity is
// dropped, so a debug line counts as much as a warning.
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logged << message;
}

} // namespace

// Runs fetchPage(), decodePage(), PageDecoder and BodyInflater against bodies and servers whose
// behaviour is known. QtTest calls initTestCase() before the first test wherever it is declared,
// then the tests in order of declaration; a slot ending in _data fills the rows for the slot it is
// named after. The setup therefore runs ahead of the codec list check too, and must not cause that
// list to be built. The data slots can use the addresses of servers that are already running.
class TestPageFetcher : public QObject
{
    Q_OBJECT

private slots:
    // First: no other test may have had the codec list built.
    void commonCharsetsNeedNoCodecList();
    void initTestCase();
    void requestHeaders_data();
    void requestHeaders();
    void texts_data();
    void texts();
    void failures_data();
    void failures();
    void noUserInfoInFailures_data();
    void noUserInfoInFailures();
    void eventsDeliveredWhileWaiting();
    void http11EvenWhereHttp2IsOffered();
    void decoding_data();
    void decoding();
    void inflatingPastTheBoundInPieces();
    void decodingPieceByPiece_data();
    void decodingPieceByPiece();

private:
    // Both servers serve the same fault routes and differ in their certificate: this one's comes
    // from the CA that initTestCase() trusts, the stranger's does not. They live as long as the
    // test object, so requests recorded in one test are still there in the next unless cleared.
    LocalHttpsServer server;
    LocalHttpsServer stranger;
};

void TestPageFetcher::commonCharsetsNeedNoCodecList()
{
    // This holds only until something asks for an uncommon charset, as the end of this test does.
    // A test declared before this one that decodes such a page would make it fail.
    QVERIFY(!codecListIsBuilt());
    const QByteArray ae = "\xc3\xa4";
    for (const char *header : {"text/html; charset=UTF-8", "text/html; charset=utf8", "text/html;charset=ISO-8859-1",
                               "text/html; charset=latin1", "text/html; charset=iso_8859-1"}) {
        // The same codec as the list gives for the name.
        const QByteArray name = charsetOfContentType(header);
        // Compares pointers: the short cut has to return the very codec object Qt finds by name,
        // not just one that decodes alike.
        QVERIFY2(listedCodec(name) == QTextCodec::codecForName(name), header);
        // Only checks that some text comes out, since the two bytes make one character in UTF-8
        // but two in Latin-1.
        QVERIFY2(!decodePage(ae, header).isEmpty(), header);
    }
    // A charset named in the markup must take the short cut as well, not only one from the header.
    QCOMPARE(decodePage("<meta charset=\"utf-8\">" + ae, "text/html"), QString("<meta charset=\"utf-8\">ä"));
    QVERIFY(!codecListIsBuilt());
    // Any other name is looked up in the list.
    QVERIFY(listedCodec("windows-1252"));
    // Shows that the two checks above can fail at all: a single uncommon name is enough to build
    // the list.
    QVERIFY(codecListIsBuilt());
    for (const QByteArray &name : {QByteArray("UTF-8"), QByteArray("ISO-8859-1"), QByteArray("latin1")})
        QVERIFY2(QTextCodec::availableCodecs().contains(name), name.constData());
}

// A failed check here makes QtTest skip the tests, so a missing certificate shows up once, not as
// a failure in each row. Identities, trust and routes are all in place before the servers start.
void TestPageFetcher::initTestCase()
{
    QString error;
    QVERIFY2(TestCertificates::setIdentity(server, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    QVERIFY2(TestCertificates::setIdentity(stranger, TestCertificates::Identity::Stranger, &error), qPrintable(error));
    QVERIFY2(TestCertificates::trustCertificateFile(TestCertificates::caFile(), &error), qPrintable(error));
    addFaultRoutes(server);
    addFaultRoutes(stranger);
    // A server that is busy, as it says: for a while (seconds, or until a date), or not.
    const auto busy = [](int status, const QByteArray &retryAfter) {
        // The handler is called long after busy() has returned, so it holds its own copies of the
        // status and the header value. An empty value leaves the Retry-After header out
        // altogether.
        return [status, retryAfter](const HttpRequest &) {
            HttpResponse response = HttpResponse::page("<html>busy</html>");
            response.status = status;
            if (!retryAfter.isEmpty())
                response.headers << qMakePair(QByteArray("Retry-After"), retryAfter);
            return response;
        };
    };
    server.route("/busy-seconds", busy(503, "7"));
    // The date is fixed here, once, and not when the request comes. If the row in failures() runs
    // 4 seconds later, 56 seconds are left; the check there accepts 51 to 60, so the tests in
    // between must not take longer than about 9 seconds.
    server.route("/busy-until", busy(429, QDateTime::currentDateTimeUtc().addSecs(60).toString(Qt::RFC2822Date).toLatin1()));
    server.route("/bad-gateway", busy(502, QByteArray()));
    QVERIFY(server.start());
    QVERIFY(stranger.start());
}

void TestPageFetcher::requestHeaders_data()
{
    QTest::addColumn<QUrlQuery>("form");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("body");
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("q"), QStringLiteral("Fahrrad & Zubehör"));
    form.addQueryItem(QStringLiteral("max"), QStringLiteral("100"));
    QTest::newRow("GET for an empty form") << QUrlQuery() << QByteArray("GET") << QByteArray();
    // The expected body is "q=Fahrrad%20%26%20Zubeh%C3%B6r&max=100": the ampersand inside the
    // value is escaped, so it can't be mistaken for the one that separates the two fields.
    QTest::newRow("POST of the encoded form")
        << form << QByteArray("POST") << form.toString(QUrl::FullyEncoded).toUtf8();
}

void TestPageFetcher::requestHeaders()
{
    QFETCH(QUrlQuery, form);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, body);
    // Earlier requests to this server would otherwise be counted below, and first() would return
    // an old one.
    server.clearRequests();
    const FetchedPage page = fetchPage(server.url("/echo").toString(), form, UserAgent);
    QVERIFY2(page.error.isNull(), qPrintable(page.error));
    QCOMPARE(server.requests().size(), 1);
    const HttpRequest request = server.requests().first();
    QCOMPARE(request.method, method);
    QCOMPARE(request.body, body);
    // Expected in both rows, so a GET without a body carries the form content type too.
    QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(request.header("User-Agent"), UserAgent.toUtf8());
    QCOMPARE(request.header("Accept-Charset"), QByteArray("ISO-8859-1,utf-8;q=0.7,*;q=0.7"));
    // Collects just the three headers of interest in the order they arrived, passing over those
    // the network library adds by itself. A header sent twice would appear twice and fail the
    // comparison.
    QStringList order;
    for (const auto &header : request.headers) {
        if (header.first == "Content-Type" || header.first == "User-Agent" || header.first == "Accept-Charset")
            order << QString::fromLatin1(header.first);
    }
    QCOMPARE(order, QStringList({"Content-Type", "User-Agent", "Accept-Charset"}));
}

void TestPageFetcher::texts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("finalPath");
    const QString greeting = QStringLiteral("Grüße ä");
    QTest::newRow("utf-8 declared in the header") << "/utf8-declared" << greeting << "/utf8-declared";
    // Without a declared charset each byte becomes one character, so the two bytes of "ü" come out
    // as two. The literal is split before the "e" because a hex escape would otherwise swallow
    // that letter as another digit.
    QTest::newRow("undeclared: one character per byte")
        << "/utf8-undeclared" << QString::fromLatin1("Gr\xc3\xbc\xc3\x9f" "e \xc3\xa4") << "/utf8-undeclared";
    QTest::newRow("utf-8 declared in the markup")
        << "/utf8-meta" << QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>") + greeting
        << "/utf8-meta";
    // The explicit length of 3 is needed, as the text would otherwise end at the zero byte.
    QTest::newRow("zero byte kept") << "/zero-byte" << QString::fromLatin1("a\0b", 3) << "/zero-byte";
    QTest::newRow("empty body") << "/empty" << "" << "/empty";
    // Ten is the largest number of redirects accepted; failures_data() has the row with eleven,
    // which is refused.
    QTest::newRow("ten redirects followed") << "/redirect?n=10" << "<html><body>page</body></html>" << "/page";
    QTest::newRow("a redirect's own body is not the page")
        << "/redirect-with-body" << "<html><body>page</body></html>" << "/page";
    QTest::newRow("pieces for longer than the idle limit")
        << "/trickle" << "one byte at a time, forty in all, slowly" << "/trickle";
}

void TestPageFetcher::texts()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QFETCH(QString, finalPath);
    FetchLimits limits;
    // The row with the slow pieces passes only if arriving data restarts this limit, since the
    // whole page takes longer than that.
    limits.idleTimeout = 600ms;
    const FetchedPage page = fetchPage(server.url(path).toString(), QUrlQuery(), UserAgent, limits);
    QVERIFY2(page.error.isNull(), qPrintable(page.error));
    QCOMPARE(page.text, expected);
    // QString compares null and empty as equal, so the comparison above can't tell them apart.
    // Null text is the mark of a failed fetch, and a page without content must not look like one.
    QVERIFY(!page.text.isNull());
    QCOMPARE(page.url.path(), finalPath);
}

void TestPageFetcher::failures_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("transient");   // the same page may well come a little later
    QTest::addColumn<int>("retryAfter");   // -1: the server asked for no pause; -2: about a minute

    // Listening for a moment yields a port that was free; once the socket is closed, a connection
    // to that port is refused.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QString unreachable = QStringLiteral("https://127.0.0.1:%1/page").arg(closed.serverPort());
    closed.close();

    QTest::newRow("404 with a body") << server.url("/404").toString() << "Not Found" << false << -1;
    // The address has to appear in the message with its escape intact. QString::arg() would take
    // the "%2" for a place marker if it were applied to a text already holding the address.
    QTest::newRow("an address holding %2F") << server.url("/404%2Fx").toString() << "404 Not Found" << false << -1;
    QTest::newRow("500") << server.url("/500").toString() << "Internal Server Error" << false << -1;
    QTest::newRow("unreachable port") << unreachable << "Connection refused" << true << -1;
    QTest::newRow("untrusted certificate") << stranger.url("/page").toString() << "self-signed, and untrusted" << false << -1;
    QTest::newRow("downgrade to http refused") << server.url("/downgrade").toString() << "Insecure redirect" << false << -1;
    QTest::newRow("endless redirect") << server.url("/loop").toString() << "Too many redirects" << false << -1;
    QTest::newRow("eleven redirects") << server.url("/redirect?n=11").toString() << "Too many redirects" << false << -1;
    QTest::newRow("closed mid-body") << server.url("/close-mid-body").toString() << "closed" << true << -1;
    // failures() puts the address in place of %1. The 0.3 seconds are its idle limit of 300 ms, so
    // the two have to be changed together.
    QTest::newRow("never answers") << server.url("/never").toString()
                                   << "Timed out: no complete response (status and headers) from %1 within 0.3 seconds" << true << -1;
    QTest::newRow("headers without end") << server.url("/endless-headers").toString()
                                         << "Timed out: no complete response (status and headers) from %1 within 0.3 seconds" << true << -1;
    // Once the headers are complete, the same limit is reported with a different text, so a reader
    // can tell a server that never answered from one that stalled.
    QTest::newRow("silent after the headers") << server.url("/silent-body").toString()
                                              << "Timed out: no data from %1 for 0.3 seconds" << true << -1;
    QTest::newRow("unknown scheme") << "nosuch://127.0.0.1/page" << "unknown" << false << -1;
    QTest::newRow("no address") << "" << "no address given" << false << -1;
    QTest::newRow("redirect to a local file") << server.url("/to-file").toString() << "Unknown protocol" << false << -1;
    QTest::newRow("larger than allowed") << server.url("/large").toString() << "Page too large" << false << -1;
    QTest::newRow("larger than allowed, length not announced")
        << server.url("/large-chunked").toString() << "Page too large" << false << -1;
    // Data arriving often enough satisfies the idle limit for as long as it lasts; only the total
    // limit of 1500 ms ends this download.
    QTest::newRow("data keeps coming past the total limit")
        << server.url("/trickle-endless").toString() << "did not send the whole page within 1.5 seconds" << true << -1;
    QTest::newRow("503, Retry-After: 7") << server.url("/busy-seconds").toString() << "503" << true << 7;
    QTest::newRow("429, Retry-After: a date a minute on") << server.url("/busy-until").toString() << "429" << true << -2;
    QTest::newRow("502") << server.url("/bad-gateway").toString() << "502" << true << -1;
    // The address that makes the server emit heldMidBody, upon which failures() quits. The result
    // is not transient, so it doesn't invite another try.
    QTest::newRow("application quits mid-body") << server.url("/hold").toString() << "Download interrupted" << false << -1;
}

void TestPageFetcher::failures()
{
    QFETCH(QString, address);
    QFETCH(QString, reason);
    QFETCH(bool, transient);
    QFETCH(int, retryAfter);
    FetchLimits limits;
    // Has to stay well below the total limit, or the rows that expect an idle timeout would report
    // the total one instead.
    limits.idleTimeout = 300ms;
    limits.totalTimeout = 1500ms;
    limits.maxPageBytes = 1024 * 1024;
    bool quit = false;
    const QMetaObject::Connection quitting = connect(&server, &LocalHttpsServer::heldMidBody, this, [&quit] {
        quit = true;
        // What quit() does in a running application; Qt 6's quit() does nothing outside
        // QCoreApplication::exec(), and the test runs outside it.
        QCoreApplication::exit();
    });
    const FetchedPage page = fetchPage(address, QUrlQuery(), UserAgent, limits);
    // The server outlives this row, while the lambda refers to the local variable quit; a
    // connection left in place would write to it after it is gone.
    disconnect(quitting);
    // The exit request would otherwise outlast this row, and a later fetch could not wait in an
    // event loop. Rows that did not quit have nothing to recover from.
    if (quit)
        EventLoops::recoverFromQuit();
    reason.replace("%1", address);
    // A failure yields no text at all, not even the part that had arrived before the connection
    // closed or a limit was reached.
    QVERIFY(page.text.isNull());
    QVERIFY2(page.error.contains(reason, Qt::CaseInsensitive), qPrintable(page.error));
    QVERIFY2(page.error.contains(address), qPrintable(page.error));
    QCOMPARE(page.transient, transient);
    // Trusting a CA cures only the certificate of a CA unknown here.
    QCOMPARE(page.unknownIssuer, QLatin1String(QTest::currentDataTag()) == QLatin1String("untrusted certificate"));
    // -2 is a marker of this table, not a value fetchPage() returns: time passes between setting
    // the date and reading it, so only a range can be checked.
    if (retryAfter == -2)
        QVERIFY2(page.retryAfterSeconds > 50 && page.retryAfterSeconds <= 60, qPrintable(QString::number(page.retryAfterSeconds)));
    else
        QCOMPARE(page.retryAfterSeconds, qint64(retryAfter));
}

void TestPageFetcher::noUserInfoInFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QTest::newRow("error status") << "/404" << "404 Not Found";
    QTest::newRow("closed mid-body") << "/close-mid-body" << "closed";
    QTest::newRow("never answers") << "/never" << "Timed out";
    QTest::newRow("too large") << "/large" << "Page too large";
    QTest::newRow("redirect to a local file") << "/to-file" << "Unknown protocol";
}

// A password in the address is the user's; failure texts leave the user info out.
void TestPageFetcher::noUserInfoInFailures()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QUrl address = server.url(path);
    // QUrl::toString() keeps the user info, so fetchPage() does receive the name and password that
    // must not come back in its message.
    address.setUserInfo(QStringLiteral("someone:s3cr%40t"));
    FetchLimits limits;
    limits.idleTimeout = 300ms;
    limits.maxPageBytes = 1024 * 1024;
    const FetchedPage page = fetchPage(address.toString(), QUrlQuery(), UserAgent, limits);
    QVERIFY(page.text.isNull());
    QVERIFY2(page.error.contains(reason), qPrintable(page.error));
    // Leaving out the user info must not cost the rest of the address, which still tells which
    // page failed.
    QVERIFY2(page.error.contains(server.url(path).toString()), qPrintable(page.error));
    // Searches for the part of the password before its escaped character, which reads the same
    // whether the message holds the address encoded or decoded.
    QVERIFY2(!page.error.contains(QLatin1String("s3cr")), qPrintable(page.error));
    QVERIFY2(!page.error.contains(QLatin1String("someone")), qPrintable(page.error));
}

// fetchPage() blocks its caller until the 200 ms are over, and the timer lives in the same thread.
// It can tick only if the wait runs an event loop. How many ticks arrive depends on the load of
// the machine, so one is enough.
void TestPageFetcher::eventsDeliveredWhileWaiting()
{
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start(10);
    FetchLimits limits;
    limits.idleTimeout = 200ms;
    const FetchedPage page = fetchPage(server.url("/never").toString(), QUrlQuery(), UserAgent, limits);
    QVERIFY(page.text.isNull());
    QVERIFY(ticks > 0);
}

// One protocol whatever Qt's default: the limits above are tested on HTTP/1.1.
void TestPageFetcher::http11EvenWhereHttp2IsOffered()
{
    LocalHttpsServer offering;
    QString error;
    QVERIFY2(TestCertificates::setIdentity(offering, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    // Both protocols are on offer, so the fetch succeeds either way and only the protocol recorded
    // with the request shows which one was used.
    offering.offerProtocols({"h2", "http/1.1"});
    addFaultRoutes(offering);
    QVERIFY(offering.start());
    const FetchedPage page = fetchPage(offering.url("/page").toString(), QUrlQuery(), UserAgent);
    QVERIFY2(page.error.isNull(), qPrintable(page.error));
    QCOMPARE(offering.requests().size(), 1);
    QVERIFY2(offering.requests().first().protocol != "h2", offering.requests().first().protocol.constData());
}

void TestPageFetcher::decoding_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("expected");
    const QByteArray ae = "\xc3\xa4";
    // The mark is also removed from the text: five bytes go in and a single character comes out.
    QTest::newRow("utf-8 byte-order mark beats the header") << "\xef\xbb\xbf" + ae << QByteArray("text/html; charset=iso-8859-1") << "ä";
    QTest::newRow("quoted charset, any case") << ae << QByteArray("text/html; Charset=\"UTF-8\"") << "ä";
    QTest::newRow("latin-1 declared") << QByteArray("\xe4") << QByteArray("text/html;charset=ISO-8859-1") << "ä";
    QTest::newRow("unknown charset falls back to the markup")
        << "<meta charset=\"utf-8\">" + ae << QByteArray("text/html; charset=klingon") << "<meta charset=\"utf-8\">ä";
    QTest::newRow("the header beats the markup")
        << "<meta charset=\"iso-8859-1\">" + ae << QByteArray("text/html; charset=utf-8") << "<meta charset=\"iso-8859-1\">ä";
    // Names that Qt's ICU knows but cannot open: asking Qt for them writes to the log.
    QTest::newRow("a charset Qt cannot open, in the header")
        << "<meta charset=\"utf-8\">" + ae << QByteArray("text/html; charset=IT") << "<meta charset=\"utf-8\">ä";
    // With no usable name in header or markup, decoding falls back to one character per byte, so
    // the two bytes of "ä" give two characters.
    QTest::newRow("a charset Qt cannot open, in the markup")
        << "<meta charset=\"IT\">" + ae << QByteArray("text/html") << "<meta charset=\"IT\">" + QString::fromLatin1(ae);
    // codecForHtml reads "unicode" as UTF-8, where ICU would take it for UTF-16.
    const QByteArray unicode = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=unicode\">";
    QTest::newRow("unicode in the markup means utf-8") << unicode + ae << QByteArray("text/html")
                                                       << QString::fromLatin1(unicode) + "ä";
    QTest::newRow("nothing declared") << ae << QByteArray("text/html") << QString::fromLatin1(ae);
    // A byte that can't be part of UTF-8 becomes the replacement character U+FFFD, written here as
    // its three UTF-8 bytes, and the text before it is kept.
    QTest::newRow("malformed utf-8") << QByteArray("a\xff") << QByteArray("text/html; charset=utf-8") << QString("a\xef\xbf\xbd");
    QTest::newRow("zero byte in utf-8") << QByteArray("a\0b", 3) << QByteArray("text/plain; charset=utf-8") << QString::fromLatin1("a\0b", 3);
    // UTF-16 hands on what UTF-8 could not carry.
    QTest::newRow("lone high surrogate in utf-16") << QByteArray("\xff\xfe" "a\0\x00\xd8" "b\0", 8) << QByteArray("text/html")
                                                   << QStringLiteral("a\uFFFDb");
    QTest::newRow("lone low surrogate at the end of utf-16") << QByteArray("\xff\xfe" "a\0\x00\xdc", 6)
                                                             << QByteArray("text/html") << QStringLiteral("a\uFFFD");
    // The counterpart to the lone surrogates: D83D followed by DEB2 is valid and must survive as
    // U+1F6B2, since 0x10000 + (0x3D << 10) + 0x2B2 = 0x1F6B2.
    QTest::newRow("surrogate pair in utf-16") << QByteArray("\xff\xfe" "\x3d\xd8\xb2\xde", 6) << QByteArray("text/html")
                                              << QString::fromUtf8("\xf0\x9f\x9a\xb2");
}

void TestPageFetcher::decoding()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, expected);
    logged.clear();
    // Installed around the one call only and put back before the comparisons, because a failing
    // QCOMPARE returns from the function at once and would leave the handler in place for later
    // tests.
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    const QString text = decodePage(body, contentType);
    qInstallMessageHandler(previous);
    QCOMPARE(text, expected);
    QCOMPARE(logged, QStringList());
}

void TestPageFetcher::decodingPieceByPiece_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    // The codec is chosen from the first 1024 bytes; what follows is decoded as it comes.
    const QByteArray head = "<html><head><title>" + QByteArray(1100, 'x') + "</title>";
    // The head is 19 + 1100 + 8 = 1127 bytes long, so the sequences follow after the codec is
    // chosen. In turn: whole letters, a three-byte sequence broken by an apostrophe, a whole
    // four-byte one, a lead byte followed by "=", a byte-order mark in mid-text, stray
    // continuation bytes, and a sequence the end cuts short.
    QTest::newRow("utf-8, sequences whole, broken and cut by the end")
        << head + "Gr\xc3\xbc\xc3\x9f" "e \xe2\x80'\x93 \xf0\x9f\x9a\xb2 \xe4=\xef\xbb\xbf \x80\x80 \xe2\x82"
        << QByteArray("text/html; charset=utf-8");
    QTest::newRow("latin-1") << head + "\xe4\xf6\xfc" << QByteArray("text/html");
    QTest::newRow("utf-16, decoded at the end") << "\xff\xfe<\0p\0>\0" + head + "\xe4" << QByteArray("text/html");
    QTest::newRow("utf-16 with a lone surrogate") << QByteArray("\xff\xfe" "a\0\x00\xd8", 6) + head << QByteArray("text/html");
}

// Checks that splitting a body never changes its text: decodePage() on the whole body gives the
// expected result. One decoder gathers the text and returns it from finish(), the other passes it
// to a callback. Feeding single bytes puts a boundary inside each multi-byte sequence, the worst
// case for the state kept between calls.
void TestPageFetcher::decodingPieceByPiece()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    PageDecoder decoder(contentType, body.size());
    QString handedOn;
    PageDecoder handing(contentType, [&handedOn](const QString &piece) { handedOn += piece; });
    for (const char byte : body) {
        decoder.feed(&byte, 1);
        handing.feed(&byte, 1);
    }
    QCOMPARE(decoder.finish(), decodePage(body, contentType));
    // Has to come before handedOn is compared: a sequence cut short is known to be incomplete only
    // at the end of the body, so finish() may still hand on a last piece.
    QCOMPARE(handing.finish(), QString(""));
    QCOMPARE(handedOn, decodePage(body, contentType));
    // The body with the lone surrogate D800 would let it through if the two decoders agreed on a
    // wrong result, so its absence is checked by itself.
    QVERIFY(!handedOn.contains(QChar(0xd800)));
}

// A body that inflates past the bound is refused however small the pieces it comes in:
// each piece here makes far less than the bound, all of them far more.
void TestPageFetcher::inflatingPastTheBoundInPieces()
{
    constexpr qint64 Bound = 1024 * 1024;
    // A zlib stream ("deflate") of 8 MiB of zeros, about 8 KB.
    const QByteArray body = qCompress(QByteArray(8 * 1024 * 1024, '\0'), 9).mid(4);
    // qCompress() writes the uncompressed length in four bytes ahead of the zlib stream; mid(4)
    // above drops them, leaving what a server would send as "deflate".
    BodyInflater inflater("deflate", Bound);
    qint64 made = 0;
    // About 8 KB of input makes 8 MiB, so a piece of 100 bytes yields roughly 100 KB, and the
    // bound of 1 MiB is passed after some ten pieces. The loop stops at the first error, well
    // before the input ends.
    for (int at = 0; at < body.size() && inflater.error().isNull(); at += 100)
        made += inflater.feed(body.mid(at, 100)).size();
    QVERIFY(inflater.tooLarge());
    QVERIFY2(inflater.error().contains("more than 1048576 bytes"), qPrintable(inflater.error()));
    // The bound also covers what was handed out on the way, including the output of the call that
    // failed.
    QVERIFY(made <= Bound);
}

// Supplies a main() with a QCoreApplication, which the network classes and timers need, and
// without a GUI, so the test runs where there is no display.
QTEST_GUILESS_MAIN(TestPageFetcher)
#include "tst_pagefetcher.moc"
