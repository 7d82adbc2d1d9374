// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// The desktop example, as a user meets it: type the address, press Search, see the ads
// with their pictures and the count; a second Search while one runs is refused; closing
// the window while a page loads ends cleanly.

#include "desktoplanguage.h"
#include "searchwindow.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPluginLoader>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QElapsedTimer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <limits>

// Drives SearchWindow with key presses and mouse clicks against a marketplace process on this
// machine, then reads the outcome from the window's child widgets, its signals and the server's
// log. initTestCase trusts the test CA, starts the server, takes firstPage from its first line of
// output and loads the agent from its plugin; the tests that open a window build their own but
// share that one agent. requestLog gathers the server's stderr across tests, so the action on the
// third page works only while no earlier test has loaded that page. Qt Test runs the slots in
// declaration order, and the language test changes the locale of the whole process, so it has to
// stay last.
class TestDesktopExample : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void searchShowsAdsAndPictures();
    void secondSearchRefusedAndCloseDuringAPage();
    void opensOnlyWebAddresses();
    void sortsByPriceAndPlace();
    void answersWhileLargePicturesDecode();
    void picturesOfAPicturesSizeOverHttps_data();
    void picturesOfAPicturesSizeOverHttps();
    void speaksTheDesktopsLanguage();

private:
    // Types the address and the page count into the window and presses Search.
    void startSearch(SearchWindow &window, const QString &address, int pageCount);

    QProcess marketplace;
    // Never cleared: a test that counts requests has to compare with the count from before.
    QByteArray requestLog;
    QString firstPage;
    QPluginLoader loader{QStringLiteral(AGENT_PLUGIN)};
    // The plugin's root object, held by Qt as long as the library is loaded; no test may delete
    // it.
    SearchAgentInterface *agent = nullptr;
};

void TestDesktopExample::initTestCase()
{
    // The default applies to connections set up later, so this comes before the first search. The
    // test CA is added to the system's own, and certificate checks stay on, which the last test
    // relies on.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(tls.caCertificates() + QSslCertificate::fromPath(QStringLiteral(CA_FILE)));
    QSslConfiguration::setDefaultConfiguration(tls);

    // Five pages of which the third stalls half-way; every ad with a picture gets one.
    marketplace.start(QStringLiteral(LOCAL_MARKETPLACE), {"--pages", "5", "--stall-page", "3", "--pictures", "--verbose"});
    QVERIFY2(marketplace.waitForStarted(), qPrintable(marketplace.errorString()));
    // Waits for a whole line, as readLine would also return half of one; the macro runs the event
    // loop meanwhile, which lets the output arrive.
    QTRY_VERIFY_WITH_TIMEOUT(marketplace.canReadLine(), 20000);
    firstPage = QString::fromUtf8(marketplace.readLine()).trimmed();
    QVERIFY2(firstPage.startsWith(QLatin1String("https://127.0.0.1:")), qPrintable(firstPage));
    // Connected before any test adds its own slot to this signal. Qt calls slots in the order of
    // their connection, so requestLog already holds the new text when such a slot looks at it.
    connect(&marketplace, &QProcess::readyReadStandardError, this,
            [this] { requestLog += marketplace.readAllStandardError(); });

    // Null both when the library does not load and when its root object is not a
    // SearchAgentInterface; errorString() explains the first case.
    agent = qobject_cast<SearchAgentInterface *>(loader.instance());
    QVERIFY2(agent, qPrintable(loader.errorString()));
}

void TestDesktopExample::cleanupTestCase()
{
    // The server runs until it is killed; waiting for its end keeps the QProcess from being
    // destroyed with a live child.
    marketplace.kill();
    marketplace.waitForFinished();
}

void TestDesktopExample::startSearch(SearchWindow &window, const QString &address, int pageCount)
{
    // The object names address, pages and search tie the tests to SearchWindow: findChild gives
    // null for a name the window does not have.
    auto *field = window.findChild<QLineEdit *>(QStringLiteral("address"));
    auto *pages = window.findChild<QSpinBox *>(QStringLiteral("pages"));
    field->clear();
    QTest::keyClicks(field, address);
    // The digits typed next replace the selected number; without the selection they would join
    // those already there.
    pages->selectAll();
    QTest::keyClicks(pages, QString::number(pageCount));
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("search")), Qt::LeftButton);
}

void TestDesktopExample::searchShowsAdsAndPictures()
{
    SearchWindow window(agent);
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Both spies must exist before the search starts, as searchFinished is emitted while the click
    // is still being handled.
    QSignalSpy finished(&window, &SearchWindow::searchFinished);
    QSignalSpy pictures(&window, &SearchWindow::pictureShown);

    startSearch(window, firstPage, 2);
    // The search has returned by the time the click does: it runs inside it.
    QCOMPARE(finished.count(), 1);
    // A page carries 25 ads, so two pages make 50.
    QCOMPARE(finished.first().first().toInt(), 50);

    auto *results = window.findChild<QTableWidget *>(QStringLiteral("results"));
    QCOMPARE(results->rowCount(), 50);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("status"))->text(),
             QStringLiteral("50 ads; double-click an ad to open it in the browser"));
    QCOMPARE(window.findChild<QSpinBox *>(QStringLiteral("pages"))->suffix(), QStringLiteral(" pages"));
    int withPicture = 0;
    for (int row = 0; row < results->rowCount(); ++row) {
        QVERIFY(!results->item(row, 1)->text().isEmpty());
        QVERIFY(!results->item(row, 3)->text().isEmpty());
        // Column 0 keeps the picture's address under Qt::UserRole + 1; it is empty for an ad
        // without a picture.
        if (!results->item(row, 0)->data(Qt::UserRole + 1).toUrl().isEmpty())
            ++withPicture;
    }
    // The ads must be mixed. With none pictured, the wait below would compare 0 with 0 and prove
    // nothing.
    QVERIFY(withPicture > 0 && withPicture < 50);
    // Pictures go on arriving after the search has returned, with one signal for each.
    QTRY_COMPARE_WITH_TIMEOUT(pictures.count(), withPicture, 30000);
    for (const QList<QVariant> &shown : qAsConst(pictures)) {
        // The signal's first argument is the row, which names the right ad only as long as the
        // table is not sorted in between.
        const QPixmap thumbnail = results->item(shown.first().toInt(), 0)->data(Qt::DecorationRole).value<QPixmap>();
        QVERIFY(!thumbnail.isNull());
        QVERIFY(thumbnail.width() <= 64 && thumbnail.height() <= 48);
    }

    results->scrollToTop();
    QVERIFY(window.grab().save(QStringLiteral(SCREENSHOT)));
    qInfo("screenshot: %s", SCREENSHOT);
}

// A hundred ads whose pictures are as large as a picture may be: they are decoded off the
// window's thread, which keeps answering; how long it waited at most is told.
void TestDesktopExample::answersWhileLargePicturesDecode()
{
    QProcess large;
    // A server of its own, since the picture size is set on its command line, and without a
    // stalling page, so that all four pages arrive.
    large.start(QStringLiteral(LOCAL_MARKETPLACE), {"--pages", "4", "--pictures", "--picture-size", "3000x3000"});
    QVERIFY2(large.waitForStarted(), qPrintable(large.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(large.canReadLine(), 20000);
    const QString address = QString::fromUtf8(large.readLine()).trimmed();

    SearchWindow window(agent);
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy pictures(&window, &SearchWindow::pictureShown);
    startSearch(window, address, 4);
    auto *results = window.findChild<QTableWidget *>(QStringLiteral("results"));
    QCOMPARE(results->rowCount(), 100);
    int withPicture = 0;
    for (int row = 0; row < results->rowCount(); ++row)
        withPicture += results->item(row, 0)->data(Qt::UserRole + 1).toUrl().isEmpty() ? 0 : 1;

    // The window's thread, as a person's clicks find it: how long between two ticks.
    QElapsedTimer sinceTick;
    // Started before the timer, so that the first tick too has a beginning to measure from.
    sinceTick.start();
    qint64 longestWait = 0;
    QTimer ticks;
    // restart() gives the milliseconds since the last tick and begins anew: an idle window yields
    // about 10, one blocked for 300 ms about 300. The timer is declared after the variables the
    // lambda refers to, so a check that returns early destroys it before them.
    connect(&ticks, &QTimer::timeout, this, [&] {
        longestWait = qMax(longestWait, sinceTick.restart());
    });
    ticks.start(10);
    QTRY_COMPARE_WITH_TIMEOUT(pictures.count(), withPicture, 120000);
    ticks.stop();
    for (const QList<QVariant> &shown : qAsConst(pictures)) {
        const QPixmap thumbnail = results->item(shown.first().toInt(), 0)->data(Qt::DecorationRole).value<QPixmap>();
        QVERIFY(thumbnail.width() <= 64 && thumbnail.height() <= 48);
    }
    // The wait is only printed; no limit on it makes the test fail.
    qInfo("%d pictures of 3000 x 3000 pixels shown; the window waited %lld ms at most", withPicture, longestWait);
    // A name ending in .png now ends in -large-pictures.png, which keeps the first test's
    // screenshot from being overwritten.
    const QString screenshot = QStringLiteral(SCREENSHOT).replace(QLatin1String(".png"), QLatin1String("-large-pictures.png"));
    QVERIFY(window.grab().save(screenshot));
    large.kill();
    large.waitForFinished();
}

void TestDesktopExample::secondSearchRefusedAndCloseDuringAPage()
{
    SearchWindow window(agent);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy finished(&window, &SearchWindow::searchFinished);
    auto *status = window.findChild<QLabel *>(QStringLiteral("status"));
    auto *searchButton = window.findChild<QPushButton *>(QStringLiteral("search"));
    auto *field = window.findChild<QLineEdit *>(QStringLiteral("address"));
    bool refused = false;
    bool closedInTime = false;
    // Starts at -1, which the comparison with 0 below rejects, so a lambda that never got this far
    // cannot pass for one that counted no requests.
    int firstPageRequests = -1;

    // Everything below happens while the first search waits for its third page, which the
    // marketplace has been asked for (its log says so) and sends half of.
    bool acted = false;
    // Runs inside startSearch below, because the search keeps the event loop turning while it
    // waits. A QVERIFY that fails in here leaves only the lambda; the test is marked as failed but
    // goes on.
    const QMetaObject::Connection acting = connect(&marketplace, &QProcess::readyReadStandardError, this, [&] {
        if (acted || !requestLog.contains("GET /s/seite:3/fahrrad/k0"))
            return;
        // Set before anything else happens: the key press and the close may let more log output
        // in, which would enter this lambda again.
        acted = true;
        QVERIFY(window.isVisible());
        QVERIFY(!searchButton->isEnabled());
        // Earlier tests have requested the first page too, hence the difference. Later pages do
        // not count, since their path has seite:N between /s/ and fahrrad.
        const int before = requestLog.count("GET /s/fahrrad/k0");
        // The button is disabled during a search, so Return in the address field is the way left
        // to ask for a second one.
        QTest::keyClick(field, Qt::Key_Return);
        refused = status->text().startsWith(QLatin1String("A search is running"));
        firstPageRequests = requestLog.count("GET /s/fahrrad/k0") - before;
        window.close();
        // The window has to vanish at once, while the search is still running and has not reported
        // its end.
        closedInTime = !window.isVisible() && finished.isEmpty();
        // What the application does when its last window has closed; Qt 6's quit() does
        // nothing outside QCoreApplication::exec(), and the test runs outside it.
        QCoreApplication::exit();
    });
    // Asks for five pages so that the search gets to the third, the one that stalls; it returns
    // only after the lambda has closed the window.
    startSearch(window, firstPage, 5);
    // The lambda refers to locals of this function while its connection hangs on the test object,
    // which lives longer. It is cut before the first check that could return.
    disconnect(acting);

    QVERIFY(acted);
    QCOMPARE(finished.count(), 1);
    QVERIFY(refused);
    QCOMPARE(firstPageRequests, 0);
    QVERIFY(closedInTime);
    // The two whole pages came back; a closed window shows nothing of them.
    QCOMPARE(finished.first().first().toInt(), 50);
    QCOMPARE(window.findChild<QTableWidget *>(QStringLiteral("results"))->rowCount(), 0);
    QVERIFY(agent->lastError().startsWith(QLatin1String("Download interrupted")));
    // Let later loops wait again.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    // exit() above left the thread marked as quitting, and a new event loop would return at once.
    // Entering exec() clears that mark, and the timer queued before it ends the loop again.
    QCoreApplication::exec();
}

// A stand-in for xdg-open, first on PATH: it records the address the window asks it to open
// and exits with status.
void standInForXdgOpen(const QTemporaryDir &dir, int status)
{
    QFile script(dir.filePath("xdg-open"));
    // Opening for writing empties the file, so a second call replaces the script and its exit
    // status; the record in "opened" is a separate file and is kept.
    script.open(QIODevice::WriteOnly);
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"%1\"\nexit %2\n")
                     .arg(dir.filePath("opened"))
                     .arg(status)
                     .toUtf8());
    script.close();
    // A new file is not executable, and a search of PATH would pass it over.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestDesktopExample::opensOnlyWebAddresses()
{
    QTemporaryDir bin;
    standInForXdgOpen(bin, 0);
    const QByteArray path = qgetenv("PATH");
    // The directory goes in front so that its xdg-open is found first; the old value follows, so
    // that other programs are still found.
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    SearchWindow window(agent);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    startSearch(window, firstPage, 1);
    auto *results = window.findChild<QTableWidget *>(QStringLiteral("results"));
    auto *status = window.findChild<QLabel *>(QStringLiteral("status"));
    QVERIFY(results->rowCount() >= 2);
    // Reads the record afresh at each call. No file yet means nothing was opened, and skipping
    // empty parts drops the one after the last newline, so one recorded address gives a list of
    // one.
    const auto opened = [&bin] {
        QFile file(bin.filePath("opened"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                              : QStringList();
    };

    const QUrl ad = results->item(0, 1)->data(Qt::UserRole).toUrl();
    QCOMPARE(ad.scheme(), QStringLiteral("https"));
    // Emits the table's own signal by name, which runs the window's handler as a double click
    // would; it returns false if no such signal exists.
    QVERIFY(QMetaObject::invokeMethod(results, "cellDoubleClicked", Q_ARG(int, 0), Q_ARG(int, 1)));
    QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(QLatin1String("Opened ")), 10000);
    QCOMPARE(opened(), QStringList{ad.toString(QUrl::FullyEncoded)});

    for (const QUrl &unsafe : {QUrl("javascript:alert(1)"), QUrl("file:///etc/passwd"), QUrl("data:text/html,x")}) {
        // Only row 1 is changed; row 0 keeps its web address for the failing browser below.
        results->item(1, 1)->setData(Qt::UserRole, unsafe);
        QVERIFY(QMetaObject::invokeMethod(results, "cellDoubleClicked", Q_ARG(int, 1), Q_ARG(int, 1)));
        QVERIFY2(status->text().startsWith(QLatin1String("Not opened: the ad's address is not an http or https address")),
                 qPrintable(status->text()));
    }
    QCOMPARE(opened().size(), 1);

    // A browser that does not take the address is said so, not passed over.
    standInForXdgOpen(bin, 4);
    QVERIFY(QMetaObject::invokeMethod(results, "cellDoubleClicked", Q_ARG(int, 0), Q_ARG(int, 1)));
    QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(QLatin1String("No browser could open ")), 10000);
    QVERIFY2(status->text().endsWith(QLatin1String("(xdg-open exited with 4)")), qPrintable(status->text()));
    // Later tests get back the PATH from before, without the temporary directory.
    qputenv("PATH", path);
}

// Prices in German form, sorted by value (those it could not read, VB, last); places by name.
void TestDesktopExample::sortsByPriceAndPlace()
{
    SearchWindow window(agent);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    startSearch(window, firstPage, 2);
    auto *results = window.findChild<QTableWidget *>(QStringLiteral("results"));
    QCOMPARE(results->rowCount(), 50);
    // "1.250 €" loses its sign and its dot and becomes 1250. "VB" becomes the largest number, so
    // the comparisons below hold only if such rows come last.
    const auto euros = [](const QString &text) {
        return text == QLatin1String("VB") ? std::numeric_limits<qlonglong>::max()
                                           : QString(text).remove(QLatin1String(" €")).remove('.').toLongLong();
    };
    bool thousands = false;
    for (int row = 0; row < results->rowCount(); ++row) {
        const QString price = results->item(row, 2)->text();
        // Accepts "90 €" and "1.250 €" but not "1250 €", as a dot has to precede each further
        // group of three digits.
        QVERIFY2(price == QLatin1String("VB")
                     || QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d{3})* €$")).match(price).hasMatch(),
                 qPrintable(price));
        thousands |= price.contains('.');
    }
    // At least one price needs a dot for the order to mean anything: as text "1.250 €" comes
    // before "90 €", by value after it.
    QVERIFY(thousands);

    // A real click on the heading of column 2, a few pixels inside its left edge; it has to give
    // ascending order at the first click.
    QTest::mouseClick(results->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(results->horizontalHeader()->sectionViewportPosition(2) + 5, 5));
    for (int row = 1; row < results->rowCount(); ++row)
        QVERIFY(euros(results->item(row - 1, 2)->text()) <= euros(results->item(row, 2)->text()));
    results->sortByColumn(3, Qt::AscendingOrder);
    for (int row = 1; row < results->rowCount(); ++row)
        QVERIFY(results->item(row - 1, 3)->text() <= results->item(row, 3)->text());
    // Each ad still opens its own address after sorting.
    for (int row = 0; row < results->rowCount(); ++row)
        QVERIFY(results->item(row, 1)->data(Qt::UserRole).toUrl().path().endsWith(".html"));
}

namespace {

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, which are therefore complete as soon as save()
    // returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A small PNG whose header claims width x height pixels, as a picture made to take
// gigabytes once decoded does (its header's checksum made anew).
QByteArray claimingPng(quint32 width, quint32 height)
{
    QByteArray bytes = png(QImage(2, 2, QImage::Format_RGB32));
    // In a PNG the width is at offset 16 and the height at 20, four bytes each with the highest
    // first: 3001 is written as 00 00 0b b9.
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = char(width >> (24 - 8 * i));
        bytes[20 + i] = char(height >> (24 - 8 * i));
    }
    // The CRC-32 that PNG prescribes, over the header chunk's type and data (offsets 12 to 28) and
    // stored at 29. With the old checksum the file could be refused as damaged, and the test would
    // say nothing about its size.
    quint32 crc = 0xffffffff;
    for (int i = 12; i < 29; ++i) {
        // Through uchar, because a negative char would be widened with one bits and spoil the sum.
        crc ^= uchar(bytes.at(i));
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
    }
    crc = ~crc;
    for (int i = 0; i < 4; ++i)
        bytes[29 + i] = char(crc >> (24 - 8 * i));
    return bytes;
}

} // namespace

// Qt Test calls this for the rows of the test with the same name and does not run it as a test
// itself. The refused PNG rows each break one rule and keep the others where they can, so that a
// failure points to its rule.
void TestDesktopExample::picturesOfAPicturesSizeOverHttps_data()
{
    QTest::addColumn<QUrl>("address");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("shown");
    const QUrl https(QStringLiteral("https://img.example/1.jpg"));
    QImage photo(1200, 900, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    QTest::newRow("a photo over https") << https << png(photo) << true;
    QTest::newRow("a photo over http") << QUrl(QStringLiteral("http://img.example/1.jpg")) << png(photo) << false;
    // The scheme is right, but there is no host to load from.
    QTest::newRow("a photo without a host") << QUrl(QStringLiteral("https:")) << png(photo) << false;
    // Only 16384 pixels in all, so this row tries the limit on a side and not the one on the area.
    QImage strip(8192, 2, QImage::Format_RGB32);
    strip.fill(Qt::darkCyan);
    QTest::newRow("8192 pixels a side") << https << png(strip) << true;
    QImage large(3000, 3000, QImage::Format_RGB32);
    large.fill(Qt::darkCyan);
    QTest::newRow("3000 x 3000 pixels") << https << png(large) << true;
    // 3000 x 3000 is 9,000,000 pixels and still shown; one more column makes 9,003,000, which is
    // refused.
    QTest::newRow("3001 x 3000 pixels claimed") << https << claimingPng(3001, 3000) << false;
    // Each side alone is allowed, as the strip shows; their product is not.
    QTest::newRow("8192 x 8192 pixels claimed") << https << claimingPng(8192, 8192) << false;
    // A real picture of 8193 pixels in one row: far below the area limit, so its side alone must
    // get it refused.
    QTest::newRow("8193 pixels a side") << https << png(strip.copy(0, 0, 8192, 1).scaled(8193, 1)) << false;
    QTest::newRow("20000 x 20000 pixels claimed") << https << claimingPng(20000, 20000) << false;
    QTest::newRow("not a picture") << https << QByteArray("<html>gone</html>") << false;
}

// A picture is loaded over https only, and decoded only when its header gives a
// picture's size.
void TestDesktopExample::picturesOfAPicturesSizeOverHttps()
{
    QFETCH(QUrl, address);
    QFETCH(QByteArray, data);
    QFETCH(bool, shown);
    const QImage thumbnail = SearchWindow::thumbnailOf(data);
    // Both functions are static and called directly, so no window is opened and img.example is
    // never contacted. Shown means that both agree: the photo over http decodes well and is
    // refused for its address alone.
    QCOMPARE(SearchWindow::loadsPictureFrom(address) && !thumbnail.isNull(), shown);
    if (!thumbnail.isNull())
        QVERIFY(thumbnail.width() <= 64 && thumbnail.height() <= 48);
}

// Last: the application keeps the translators.
void TestDesktopExample::speaksTheDesktopsLanguage()
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // The locale and the translators are set before the window is built, so that its texts are
    // German from the start.
    QLocale::setDefault(german);
    useLanguage(*qApp, german);
    SearchWindow window(agent);
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Zettelbord-Suche"));
    QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("search"))->text(), QStringLiteral("Suchen"));
    auto *results = window.findChild<QTableWidget *>(QStringLiteral("results"));
    QStringList headings;
    for (int column = 0; column < results->columnCount(); ++column)
        headings << results->horizontalHeaderItem(column)->text();
    QCOMPARE(headings, QStringList({"Bild", "Titel", "Preis", "Ort"}));

    auto *status = window.findChild<QLabel *>(QStringLiteral("status"));
    startSearch(window, firstPage, 2);
    QCOMPARE(status->text(), QStringLiteral("50 Anzeigen; ein Doppelklick auf eine Anzeige öffnet sie im Browser"));
    QCOMPARE(window.findChild<QSpinBox *>(QStringLiteral("pages"))->suffix(), QStringLiteral(" Seiten"));
    results->scrollToTop();
    QVERIFY(window.grab().save(QStringLiteral(GERMAN_SCREENSHOT)));
    qInfo("screenshot: %s", GERMAN_SCREENSHOT);

    // The agent's failure, and Qt's inside it, in the same language.
    QUrl missing(firstPage);
    // Host and port stay the same, so the server is reached and the failure is about the page, not
    // the connection.
    missing.setPath(QStringLiteral("/no-such-page"));
    startSearch(window, missing.toString(), 1);
    // The beginning is the program's own text; the part checked next is Qt's message for a failed
    // transfer, and each has its own translation.
    QVERIFY2(status->text().startsWith(QStringLiteral("die Suche ist fehlgeschlagen: ")), qPrintable(status->text()));
    QVERIFY2(status->text().contains(QStringLiteral("Bei der Übertragung von")), qPrintable(status->text()));

    // A site whose CA is not trusted here: the hint comes from the failure itself, in German.
    QProcess stranger;
    // The stranger's certificate and key lie beside the CA file. That certificate is self-signed,
    // so the CA added in initTestCase does not vouch for it and the connection must fail.
    const QString certificates = QFileInfo(QStringLiteral(CA_FILE)).absolutePath();
    stranger.start(QStringLiteral(LOCAL_MARKETPLACE),
                   {"--cert", certificates + "/stranger.pem", "--key", certificates + "/stranger.key"});
    QVERIFY2(stranger.waitForStarted(), qPrintable(stranger.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(stranger.canReadLine(), 20000);
    startSearch(window, QString::fromUtf8(stranger.readLine()).trimmed(), 1);
    // Only the end is compared, because the hint closes the message and what precedes it is the
    // failure's own text.
    QVERIFY2(status->text().endsWith(QStringLiteral("eigenen Zertifizierungsstelle stammt, starten Sie das Programm "
                                                    "mit deren Datei: zettelbord-desktop URL CA-DATEI)")),
             qPrintable(status->text()));
    stranger.kill();
    stranger.waitForFinished();
}

// With Qt Widgets in use this main() creates a QApplication, which the windows and qApp above
// need. The moc file is included after the class because a Q_OBJECT class defined in a .cpp file
// has its generated code compiled here.
QTEST_MAIN(TestDesktopExample)
#include "tst_desktopexample.moc"
