// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// How searchagent prints records, and how it judges them for drift.

#include "output/fieldcoverage.h"
#include "output/recordformat.h"
#include "watch/desktopnotice.h"
#include "text/safetext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <functional>

Q_DECLARE_METATYPE(QList<SearchItem>)
Q_DECLARE_METATYPE(SearchItem)

namespace {

SearchItem record(const QString &title, const QString &description = QString())
{
    SearchItem item;
    item.id = QStringLiteral("42");
    item.title = title;
    item.description = description;
    item.url = QStringLiteral("/anzeige/rad-42.html");
    item.location = QStringLiteral("80331 München");
    item.price = 150;
    item.startTime = QDateTime(QDate(2026, 12, 21), QTime(10, 0), Qt::OffsetFromUTC, 3600);
    item.endTime = item.startTime.addDays(31);
    return item;
}

const QUrl SearchPage(QStringLiteral("https://www.zettelbord.test/s/fahrrad/k0?p=1"));

} // namespace

class TestRecordFormat : public QObject
{
    Q_OBJECT

private slots:
    void csvQuoting_data();
    void csvQuoting();
    void jsonTimes();
    void address_data();
    void address();
    void addressInEveryFormat();
    void driftRules_data();
    void driftRules();
    void minRecords_data();
    void minRecords();
    void filledIn_data();
    void filledIn();
    void tableColumnsUnderTheirHeadings();
    void tableFitsTheWidth_data();
    void tableFitsTheWidth();
    void titleKeepsHalfTheWidth_data();
    void titleKeepsHalfTheWidth();
    void noticeCountsTheRest_data();
    void noticeCountsTheRest();
    void noticeTellsTheChange();
    void tableOfBoundedSize_data();
    void tableOfBoundedSize();
    void visibleControls_data();
    void visibleControls();
    void terminalCells_data();
    void terminalCells();
    void addressWholeOrLinked_data();
    void addressWholeOrLinked();
    void spreadsheetFormulas_data();
    void spreadsheetFormulas();
    void loneSurrogates();
    void jsonWrittenAsQtWritesIt();
    void manyRecordsAsOneAtATime();
};

void TestRecordFormat::csvQuoting_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "Rad" << ",Rad,";
    QTest::newRow("comma") << "Rad, blau" << ",\"Rad, blau\",";
    QTest::newRow("quote doubled") << "28\" Rad" << ",\"28\"\" Rad\",";
    QTest::newRow("line break") << "Rad\nblau" << ",\"Rad\nblau\",";
    QTest::newRow("bare carriage return") << "Rad\rblau" << ",\"Rad\rblau\",";
    QTest::newRow("empty") << "" << "42,,";
}

void TestRecordFormat::csvQuoting()
{
    QFETCH(QString, title);
    QFETCH(QString, field);
    const QString csv = formatCsv({record(title)}, SearchPage);
    QVERIFY2(csv.contains(field), qPrintable(csv));
    QVERIFY(csv.endsWith("\r\n"));
}

void TestRecordFormat::jsonTimes()
{
    const QByteArray json = formatJson({record("Rad")}, SearchPage);
    QVERIFY2(json.contains("\"startTime\": \"2026-12-21T10:00:00+01:00\""), json.constData());
    QVERIFY(json.contains("\"endTime\": \"2027-01-21T10:00:00+01:00\""));
    QVERIFY(json.contains("\"price\": 150"));
    QVERIFY(json.contains("\"kind\": 1"));

    // The agent's own stamps are in local time: they carry their offset too.
    SearchItem local = record("Rad");
    local.startTime = QDateTime::currentDateTime();
    const QByteArray localJson = formatJson({local}, SearchPage);
    QVERIFY2(QString::fromUtf8(localJson).contains(
                 QRegularExpression(QStringLiteral("\"startTime\": \"[-0-9]+T[:0-9.]+(Z|[+-]\\d\\d:\\d\\d)\""))),
             localJson.constData());
}

void TestRecordFormat::address_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("address");
    QTest::newRow("site-relative") << "/anzeige/rad-42.html" << "https://www.zettelbord.test/anzeige/rad-42.html";
    QTest::newRow("relative to the page's folder") << "rad-42.html" << "https://www.zettelbord.test/s/fahrrad/rad-42.html";
    QTest::newRow("up a folder") << "../rad-42.html" << "https://www.zettelbord.test/s/rad-42.html";
    QTest::newRow("query only") << "?p=2" << "https://www.zettelbord.test/s/fahrrad/k0?p=2";
    QTest::newRow("scheme-relative") << "//img.example/rad.html" << "https://img.example/rad.html";
    QTest::newRow("absolute") << "http://other.example/a?b=1" << "http://other.example/a?b=1";
    QTest::newRow("space encoded") << "/anzeige/rad 42.html" << "https://www.zettelbord.test/anzeige/rad%2042.html";
    QTest::newRow("no url, no address") << "" << "";
    QTest::newRow("javascript: is nothing to open") << "javascript:alert(1)" << "";
    QTest::newRow("file: is nothing to open") << "file:///etc/passwd" << "";
    QTest::newRow("data: is nothing to open") << "data:text/html,<b>x</b>" << "";
    QTest::newRow("the page's user info is left out") << "/anzeige/rad-42.html" << "https://www.zettelbord.test/anzeige/rad-42.html";
    QTest::newRow("the link's user info is left out")
        << "https://name:pass@www.zettelbord.test/a.html" << "https://www.zettelbord.test/a.html";
}

void TestRecordFormat::address()
{
    QFETCH(QString, url);
    QFETCH(QString, address);
    SearchItem item = record("Rad");
    item.url = url;
    QCOMPARE(addressOf(item, SearchPage), address);
    QUrl withPassword = SearchPage;
    withPassword.setUserInfo(QStringLiteral("user:secret"));
    QCOMPARE(addressOf(item, withPassword), address);
}

void TestRecordFormat::addressInEveryFormat()
{
    const QList<SearchItem> items{record("Rad")};
    const QString address = QStringLiteral("https://www.zettelbord.test/anzeige/rad-42.html");
    const QJsonObject json = QJsonDocument::fromJson(formatJson(items, SearchPage)).array().first().toObject();
    QCOMPARE(json.value("address").toString(), address);
    QCOMPARE(json.value("url").toString(), items.first().url);
    const QJsonObject line = QJsonDocument::fromJson(formatJsonLines(items, SearchPage)).object();
    QCOMPARE(line.value("address").toString(), address);
    const QStringList csv = formatCsv(items, SearchPage).split(QStringLiteral("\r\n"));
    QVERIFY2(csv.at(0).endsWith(",kind,address"), qPrintable(csv.at(0)));
    QVERIFY2(csv.at(1).endsWith(",150,1," + address), qPrintable(csv.at(1)));
    QVERIFY(formatTable(items, SearchPage, 0).contains(address));
}

void TestRecordFormat::tableColumnsUnderTheirHeadings()
{
    SearchItem item = record("Rad");
    item.id = QStringLiteral("7654321");
    item.price = 99999;
    const QStringList lines = formatTable({item}, SearchPage, 0).split('\n');
    const QString &head = lines.at(0);
    const QString &row = lines.at(2);
    // Text starts under its heading; numbers end under theirs.
    for (const auto &[heading, value] : {std::pair<QString, QString>{"ID", item.id}, {"Location", item.location},
                                         {"Title", item.title}, {"Address", addressOf(item, SearchPage)}})
        QCOMPARE(row.indexOf(value), head.indexOf(QRegularExpression(QStringLiteral("\\b%1\\b").arg(heading))));
    QCOMPARE(row.indexOf(QStringLiteral("99999")) + 5, head.indexOf(QStringLiteral("Price")) + 5);
    // A price the agent could not read (0) is the site's "VB", not free.
    item.price = 0;
    const QString unread = formatTable({item}, SearchPage, 0).section('\n', 2, 2);
    QVERIFY2(unread.contains(QRegularExpression(QStringLiteral("  VB  "))), qPrintable(unread));
    QCOMPARE(row.indexOf(QLatin1Char('1')), head.indexOf(QLatin1Char('#')));
}

void TestRecordFormat::tableFitsTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("narrow terminal") << 60;
    QTest::newRow("wide terminal") << 240;
}

void TestRecordFormat::tableFitsTheWidth()
{
    QFETCH(int, width);
    const QString longTitle = QStringLiteral("Damenrad 28 Zoll mit Nabendynamo und Gepäckträger");
    const QString table = formatTable({record(longTitle), record("Rad\tblau")}, SearchPage, width);
    QStringList lines = table.split('\n', Qt::SkipEmptyParts);
    // Without links and without room for the Address column, each address has a line of
    // its own under its row.
    const bool addressLines = width < 100;
    QCOMPARE(lines.size(), addressLines ? 6 : 4);
    if (addressLines) {
        QVERIFY2(lines.at(3).startsWith("    https://"), qPrintable(lines.at(3)));
        lines.removeAt(5);
        lines.removeAt(3);
    }
    for (const QString &line : qAsConst(lines))
        QVERIFY2(line.size() <= width, qPrintable(line));
    QVERIFY(lines.at(2).contains(width < 100 ? QStringLiteral("…") : longTitle.trimmed()));
    QVERIFY(lines.at(3).contains("Rad\\tblau"));
    QCOMPARE(formatTable({record(longTitle)}, SearchPage, 0).contains(longTitle.trimmed()), true);
}

void TestRecordFormat::titleKeepsHalfTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("heading");
    QTest::newRow("40 columns: the id gives way") << 40 << "# Price Location Title";
    QTest::newRow("80 columns") << 80 << "# ID Price Location Title";
    QTest::newRow("200 columns: the address too") << 200 << "# ID Price Location Title Address";
}

// However narrow the terminal, the title keeps half of it, and each ad stays reachable:
// by its address's own line where neither the Address column nor a link is there.
void TestRecordFormat::titleKeepsHalfTheWidth()
{
    QFETCH(int, width);
    QFETCH(QString, heading);
    SearchItem item = record(QStringLiteral("Damenrad 28 Zoll mit Nabendynamo, Gepäckträger und Korb, kaum benutzt"));
    item.id = QStringLiteral("3286271");
    item.location = QStringLiteral("60311 Frankfurt am Main");
    const QStringList lines = formatTable({item, item}, SearchPage, width).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.first().simplified(), heading);
    const QString titleRule = lines.at(1).split(QLatin1Char(' '), Qt::SkipEmptyParts).at(heading.count(' ') - (width == 200 ? 1 : 0));
    QVERIFY2(titleRule.size() >= width / 2 || width == 200, qPrintable(lines.join('\n')));
    for (const QString &line : lines)
        QVERIFY2(SafeText::cells(line) <= width || line.startsWith(QLatin1String("    https://")), qPrintable(line));
    QCOMPARE(lines.size(), width == 200 ? 4 : 6);
    if (width < 200)
        QCOMPARE(lines.at(3), "    " + addressOf(item, SearchPage));
}

void TestRecordFormat::tableOfBoundedSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<SearchItem>("item");
    QTest::addColumn<QString>("cut"); // what the longest cell becomes
    SearchItem longTitle = record(QString(100000, QLatin1Char('x')));
    SearchItem longId = record("Rad");
    longId.id = QString(100000, QLatin1Char('7'));
    SearchItem wide = record(QString::fromUtf8("自転車").repeated(30));
    SearchItem emoji = record(QString::fromUtf8("🚲").repeated(40));
    QTest::newRow("a title of 100,000 characters, off a terminal") << 0 << longTitle << QString(59, 'x') + "…";
    QTest::newRow("an id of 100,000 digits, on a terminal") << 100 << longId << "…";
    QTest::newRow("wide characters count two cells") << 0 << wide << QString::fromUtf8("自転車").repeated(10).left(29) + "…";
    QTest::newRow("surrogate pairs are not split") << 0 << emoji << QString::fromUtf8("🚲").repeated(29) + "…";
}

void TestRecordFormat::tableOfBoundedSize()
{
    QFETCH(int, width);
    QFETCH(SearchItem, item);
    QFETCH(QString, cut);
    QStringList lines;
    writeTable({item, record("Rad")}, SearchPage, width, [&lines](const QString &line) {
        // The addresses' own lines, on a terminal without links, are whole.
        if (!line.startsWith(QLatin1String("    https://")))
            lines << line;
        return true;
    });
    QCOMPARE(lines.size(), 4);
    const int widest = (width > 0 ? width : 6 * MaxCellWidth) + 10;
    for (const QString &line : qAsConst(lines)) {
        QVERIFY2(line.endsWith('\n'), qPrintable(line));
        QVERIFY2(SafeText::cells(line) <= widest, qPrintable(line.left(200)));
    }
    QVERIFY2(lines.at(2).contains(cut), qPrintable(lines.at(2)));
    // The heading is never cut, however narrow the terminal (the address, which would not
    // fit whole, is left out); at 80 columns every column but the address is there, and
    // the title keeps half the width.
    const QString narrow = formatTable({item}, SearchPage, 80);
    QCOMPARE(narrow.section('\n', 0, 0).simplified(), QStringLiteral("# ID Price Location Title"));
    const QString titleRule = narrow.section('\n', 1, 1).split(QLatin1Char(' '), Qt::SkipEmptyParts).last();
    QVERIFY2(titleRule.size() >= qMin(40, qMin(MaxCellWidth, SafeText::cells(item.title))), qPrintable(narrow));
}

void TestRecordFormat::visibleControls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain text and umlauts stay") << "Fahrrad für 50 €" << "Fahrrad für 50 €";
    QTest::newRow("clipboard write, OSC 52") << "a\x1b]52;c;ZXZpbA==\x07" "b" << "a\\e]52;c;ZXZpbA==\\ab";
    QTest::newRow("clear screen") << "\x1b[2J" << "\\e[2J";
    QTest::newRow("hidden link, OSC 8") << "\x1b]8;;https://evil\x1b\\Rad\x1b]8;;\x1b\\"
                                        << "\\e]8;;https://evil\\e\\Rad\\e]8;;\\e\\";
    QTest::newRow("backspaces") << "Good\b\b\b\bEvil" << "Good\\b\\b\\b\\bEvil";
    QTest::newRow("carriage return") << "FAKE\r: all fine" << "FAKE\\r: all fine";
    QTest::newRow("C1 CSI") << QString(QChar(0x9b)) + "2J" << "\\x9b2J";
    QTest::newRow("vertical tab, form feed, NEL") << QString("a\vb\fc") + QChar(0x85) << "a\\vb\\fc\\x85";
    QTest::newRow("NUL, DEL and others") << QString::fromLatin1("\0\x01\x7f", 3) << "\\x00\\x01\\x7f";
    QTest::newRow("line and paragraph separators") << QString(QChar(0x2028)) + QChar(0x2029) << "\\u2028\\u2029";
    QTest::newRow("bidi override") << QString("txt.") + QChar(0x202e) + "exe" << "txt.\\u202eexe";
    QTest::newRow("bidi isolates and marks")
        << QString(QChar(0x2066)) + QChar(0x2069) + QChar(0x200f) + QChar(0x61c) << "\\u2066\\u2069\\u200f\\u061c";
    QTest::newRow("emoji kept") << QString::fromUtf8("🚲") << QString::fromUtf8("🚲");
}

void TestRecordFormat::visibleControls()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(SafeText::visible(text), shown);
    // What reaches the terminal through the table holds none of them either.
    const QString table = formatTable({record(text)}, SearchPage, 0);
    QVERIFY2(table.contains(shown), qPrintable(table));
}

void TestRecordFormat::terminalCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("fitted");
    QTest::newRow("ascii, fits") << "Rad" << 3 << 3 << "Rad";
    QTest::newRow("ascii, cut") << "Fahrrad" << 7 << 4 << "Fah…";
    QTest::newRow("CJK is two cells each") << QString::fromUtf8("自転車") << 6 << 5 << QString::fromUtf8("自転…");
    QTest::newRow("a wide character is not halved") << QString::fromUtf8("自転車") << 6 << 4 << QString::fromUtf8("自…");
    QTest::newRow("emoji, a surrogate pair, two cells") << QString::fromUtf8("🚲🚲🚲") << 6 << 4 << QString::fromUtf8("🚲…");
    QTest::newRow("a combining mark takes no cell") << QString::fromUtf8("Cafe\u0301 au lait") << 12 << 5
                                                     << QString::fromUtf8("Cafe\u0301…");
    QTest::newRow("nothing fits in no cell") << "Rad" << 3 << 0 << "";
}

void TestRecordFormat::terminalCells()
{
    QFETCH(QString, text);
    QFETCH(int, cells);
    QFETCH(int, width);
    QFETCH(QString, fitted);
    QCOMPARE(SafeText::cells(text), cells);
    QCOMPARE(SafeText::fitted(text, width), fitted);
    QVERIFY(SafeText::cells(SafeText::fitted(text, width)) <= width);
}

void TestRecordFormat::addressWholeOrLinked_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("hyperlinks");
    QTest::addColumn<bool>("addressColumn");
    QTest::newRow("off a terminal: the whole address, last") << 0 << false << true;
    QTest::newRow("a terminal wide enough: the whole address") << 400 << true << true;
    QTest::newRow("80 columns: no address, the title links to it") << 80 << true << false;
    QTest::newRow("80 columns that follow no links: the address under the row") << 80 << false << false;
}

void TestRecordFormat::addressWholeOrLinked()
{
    QFETCH(int, width);
    QFETCH(bool, hyperlinks);
    QFETCH(bool, addressColumn);
    SearchItem item = record("Rad");
    item.url = QStringLiteral("/anzeige/") + QStringLiteral("damenrad-28-zoll-").repeated(8) + QStringLiteral("42.html");
    const QString address = addressOf(item, SearchPage);
    QVERIFY(address.size() > MaxCellWidth);
    QStringList lines;
    writeTable({item}, SearchPage, width, [&lines](const QString &line) {
        lines << line;
        return true;
    }, hyperlinks);
    QCOMPARE(lines.first().contains(QLatin1String("Address")), addressColumn);
    QCOMPARE(lines.at(2).contains(address + '\n'), addressColumn);
    const QString link = QStringLiteral("\x1b]8;;%1\x1b\\Rad\x1b]8;;\x1b\\").arg(address);
    QCOMPARE(lines.at(2).contains(link), hyperlinks);
    // Every ad stays reachable: without a column or a link, its address stands whole under it.
    const bool addressLine = !addressColumn && !hyperlinks;
    QCOMPARE(lines.size(), addressLine ? 4 : 3);
    if (addressLine)
        QCOMPARE(lines.at(3), "    " + address + '\n');
    // The link takes no cell: the columns stand as they would without it.
    QString shown = lines.at(2);
    shown.replace(link, QLatin1String("Rad"));
    QCOMPARE(shown.indexOf(QLatin1String("Rad")), lines.first().indexOf(QLatin1String("Title")));
    if (width > 0) {
        for (const QString &line : lines.mid(0, 3))
            QVERIFY2(SafeText::cells(QString(line).replace(link, QLatin1String("Rad"))) <= width + 1, qPrintable(line));
    }
}

void TestRecordFormat::spreadsheetFormulas_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("field");
    QTest::newRow("formula") << "=HYPERLINK(\"https://evil\";\"Rad\")" << ",\"'=HYPERLINK(\"\"https://evil\"\";\"\"Rad\"\")\",";
    QTest::newRow("plus") << "+1" << ",'+1,";
    QTest::newRow("minus") << "-2+3" << ",'-2+3,";
    QTest::newRow("at") << "@SUM(A1)" << ",'@SUM(A1),";
    QTest::newRow("tab") << "\tRad" << ",'\tRad,";
    QTest::newRow("carriage return, quoted too") << "\rRad" << ",\"'\rRad\",";
    QTest::newRow("a sign inside is text") << "Rad = gut" << ",Rad = gut,";
    QTest::newRow("controls stay exact off a terminal") << "\x1b[2J" << ",\x1b[2J,";
    // A spreadsheet that splits on ';' or TAB starts a cell after each.
    QTest::newRow("formula after a semicolon") << "Sofa;=6*7" << ",Sofa;'=6*7,";
    QTest::newRow("formula after a semicolon and spaces") << "Sofa;  +1" << ",Sofa;  '+1,";
    QTest::newRow("formula after a semicolon and a quote") << "Sofa;\"@A1" << ",\"Sofa;\"\"'@A1\",";
    QTest::newRow("formula after a tab") << "Sofa\t-2" << ",Sofa\t'-2,";
    QTest::newRow("every cell of the split") << "=1;=2" << ",'=1;'=2,";
    QTest::newRow("a semicolon before text") << "Sofa; neu" << ",Sofa; neu,";
    QTest::newRow("a sign after a letter") << "Sofa;x=1" << ",Sofa;x=1,";
    QTest::newRow("a NUL, and the rest of the record") << QStringLiteral("Rad") + QChar(0) + QStringLiteral("Sattel")
                                                       << QStringLiteral(",Rad") + QChar(0) + QStringLiteral("Sattel,");
    // ... and one that takes a line break in quotes for a row's end starts a row.
    QTest::newRow("formula after a line feed") << "Sofa\n=1+1" << ",\"Sofa\n'=1+1\",";
    QTest::newRow("formula after a carriage return and a quote") << "Sofa\r\"@A1" << ",\"Sofa\r\"\"'@A1\",";
    QTest::newRow("formula after a line feed and spaces") << "\n  -2" << ",\"\n  '-2\",";
}

void TestRecordFormat::spreadsheetFormulas()
{
    QFETCH(QString, title);
    QFETCH(QString, field);
    SearchItem item = record(title);
    item.price = -5;
    const QString csv = formatCsv({item}, SearchPage);
    QVERIFY2(csv.contains(field), qPrintable(csv));
    // The price is this program's number, not the page's text.
    QVERIFY2(csv.contains(",-5,1,"), qPrintable(csv));
    QVERIFY2(!formatCsv({item}, SearchPage, true).contains(QChar(0x1b)), qPrintable(csv));
}

void TestRecordFormat::driftRules_data()
{
    QTest::addColumn<QList<SearchItem>>("items");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("reasons");
    QTest::addColumn<QStringList>("notes");

    SearchItem good = record("Rad");
    good.imageUrl = QStringLiteral("https://img.example/1.jpg");
    good.endTime = good.startTime.addDays(31);
    QList<SearchItem> ten;
    for (int i = 0; i < 10; ++i)
        ten << good;
    const auto withChanged = [&ten](int count, const std::function<void(SearchItem &)> &change) {
        QList<SearchItem> items = ten;
        for (int i = 0; i < count; ++i)
            change(items[i]);
        return items;
    };
    const auto noTitle = [](SearchItem &item) { item.title.clear(); };
    QTest::newRow("healthy") << ten << QString() << QStringList() << QStringList();
    QTest::newRow("one title in ten missing") << withChanged(1, noTitle) << QString() << QStringList() << QStringList();
    QTest::newRow("two titles in ten missing")
        << withChanged(2, noTitle) << QString() << QStringList{"title empty on 2 of 10 ads"} << QStringList();
    QTest::newRow("ids not digits") << withChanged(10, [](SearchItem &item) { item.id = QStringLiteral("a1"); })
                                    << QString() << QStringList{"id not digits only on 10 of 10 ads"} << QStringList();
    QTest::newRow("urls missing") << withChanged(3, [](SearchItem &item) { item.url.clear(); }) << QString()
                                  << QStringList{"url not an address (site-relative allowed) on 3 of 10 ads"}
                                  << QStringList();
    QTest::newRow("no price") << withChanged(10, [](SearchItem &item) { item.price = 0; }) << QString()
                              << QStringList{"no record has a price"} << QStringList();
    QTest::newRow("no pictures, only a note")
        << withChanged(10, [](SearchItem &item) { item.imageUrl.clear(); }) << QString() << QStringList()
        << QStringList{"no record has a picture (many ads have none; not a verdict)"};
    QTest::newRow("no records from pages that loaded")
        << QList<SearchItem>() << QString() << QStringList{"no ads on a page that loaded"} << QStringList();
    QTest::newRow("no records after a failed download")
        << QList<SearchItem>() << QStringLiteral("Not Found") << QStringList() << QStringList();
}

void TestRecordFormat::driftRules()
{
    QFETCH(QList<SearchItem>, items);
    QFETCH(QString, failure);
    QFETCH(QStringList, reasons);
    QFETCH(QStringList, notes);
    const CoverageReport report = coverageOf(items, failure);
    QCOMPARE(report.reasons, reasons);
    QCOMPARE(report.notes, notes);
    QCOMPARE(report.records, int(items.size()));
}


void TestRecordFormat::minRecords_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("minRecords");
    QTest::addColumn<QStringList>("reasons");
    QTest::newRow("fewer than expected") << 10 << QString() << 11
                                         << QStringList{"10 records, fewer than --min-records 11"};
    QTest::newRow("exactly as many") << 10 << QString() << 10 << QStringList();
    QTest::newRow("a failed download explains it") << 10 << QStringLiteral("Not Found") << 11 << QStringList();
    QTest::newRow("none at all") << 0 << QString() << 1
                                 << QStringList{"0 records, fewer than --min-records 1", "no ads on a page that loaded"};
}

void TestRecordFormat::minRecords()
{
    QFETCH(int, records);
    QFETCH(QString, failure);
    QFETCH(int, minRecords);
    QFETCH(QStringList, reasons);
    SearchItem good = record("Rad");
    good.imageUrl = QStringLiteral("https://img.example/1.jpg");
    QList<SearchItem> items;
    for (int i = 0; i < records; ++i)
        items << good;
    QCOMPARE(coverageOf(items, failure, minRecords).reasons, reasons);
}


void TestRecordFormat::filledIn_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("filled");
    QTest::newRow("id of digits") << "id" << "42" << true;
    QTest::newRow("empty id") << "id" << "" << false;
    QTest::newRow("id with a letter") << "id" << "42a" << false;
    QTest::newRow("site-relative url") << "url" << "/anzeige/rad-42.html" << true;
    QTest::newRow("empty url") << "url" << "" << false;
    QTest::newRow("url Qt cannot read") << "url" << "http://[::1/x" << false;
    QTest::newRow("absolute picture") << "imageUrl" << "https://img.example/1.jpg" << true;
    QTest::newRow("empty picture") << "imageUrl" << "" << false;
    QTest::newRow("picture without a host") << "imageUrl" << "https:" << false;
    QTest::newRow("site-relative picture") << "imageUrl" << "/img/1.jpg" << false;
    QTest::newRow("empty title") << "title" << "" << false;
    QTest::newRow("empty location") << "location" << "" << false;
}

void TestRecordFormat::filledIn()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, filled);
    SearchItem item = record("Rad", "blau");
    QString *const texts[] = {&item.id, &item.url, &item.imageUrl, &item.title, &item.location};
    const QStringList names = {"id", "url", "imageUrl", "title", "location"};
    *texts[names.indexOf(field)] = value;
    const CoverageReport report = coverageOf({item}, QString());
    for (const FieldCoverage &coverage : report.fields) {
        if (coverage.field == field)
            QCOMPARE(coverage.filled, filled ? 1 : 0);
    }
}
// Whatever an agent hands on, every format is UTF-8 that a reader takes: an unpaired
// surrogate becomes U+FFFD (JSON's "\\ud800" stops jq).
void TestRecordFormat::loneSurrogates()
{
    const QString lone = QStringLiteral("Sofa ") + QChar(0xd800) + QStringLiteral(" gut ") + QChar(0xdc00);
    const QString mended = QStringLiteral("Sofa \uFFFD gut \uFFFD");
    SearchItem item = record(lone, lone);
    item.location = lone;
    for (const QByteArray &bytes : {formatJson({item}, SearchPage), formatJsonLines({item}, SearchPage),
                                    formatCsv({item}, SearchPage).toUtf8(), formatTable({item}, SearchPage, 0).toUtf8()}) {
        QVERIFY2(!bytes.contains("\\ud8") && !bytes.contains("\\udc"), bytes.constData());
        QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes);
        QVERIFY2(QString::fromUtf8(bytes).contains(mended), bytes.constData());
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(formatJson({item}, SearchPage), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(document.array().first().toObject().value("title").toString(), mended);
    // A pair stays a pair.
    QCOMPARE(SafeText::wellFormed(QString::fromUtf8("🚲")), QString::fromUtf8("🚲"));
}

// Written a record at a time, the JSON is byte for byte Qt's document of the whole array,
// for a search of many pages too, whose records are written in batches.
void TestRecordFormat::jsonWrittenAsQtWritesIt()
{
    for (int count : {0, 1, 3, 1000}) {
        QList<SearchItem> items;
        QJsonArray array;
        for (int i = 0; i < count; ++i) {
            items << record(QStringLiteral("Rad %1").arg(i), QStringLiteral("blau\n\"neu\""));
            array.append(QJsonDocument::fromJson(formatJsonLines({items.last()}, SearchPage)).object());
        }
        QCOMPARE(formatJson(items, SearchPage), QJsonDocument(array).toJson(QJsonDocument::Indented));
    }
}

// Many records, written in batches, are the records written one by one, in their order.
void TestRecordFormat::manyRecordsAsOneAtATime()
{
    QList<SearchItem> items;
    QByteArray lines;
    QString csv;
    for (int i = 0; i < 1000; ++i) {
        items << record(QStringLiteral("Rad %1, \"neu\"").arg(i), QStringLiteral("=blau"));
        lines += formatJsonLines({items.last()}, SearchPage);
        const QString one = formatCsv({items.last()}, SearchPage);
        csv += i == 0 ? one : one.mid(one.indexOf(QLatin1String("\r\n")) + 2);
    }
    QCOMPARE(formatJsonLines(items, SearchPage), lines);
    QCOMPARE(formatCsv(items, SearchPage), csv);
}

// A notice shows five ads and counts the rest: none when there is none.
void TestRecordFormat::noticeCountsTheRest_data()
{
    QTest::addColumn<int>("ads");
    QTest::addColumn<QString>("last"); // the body's last line, or "" for an ad's
    QTest::newRow("four") << 4 << QString();
    QTest::newRow("exactly five") << 5 << QString();
    QTest::newRow("six") << 6 << "and 1 more: '%1 watch news' lists them";
    QTest::newRow("twelve") << 12 << "and 7 more: '%1 watch news' lists them";
}

void TestRecordFormat::noticeCountsTheRest()
{
    QFETCH(int, ads);
    QFETCH(QString, last);
    QList<ReportedRecord> reports;
    for (int i = 0; i < ads; ++i) {
        SearchItem item;
        item.title = QStringLiteral("Rad %1").arg(i);
        item.price = 10 + i;
        item.location = QStringLiteral("Ulm");
        reports << ReportedRecord{item, QUrl("https://www.zettelbord.de/s/rad/k0"), RecordChange{"new", 0, "s", {}}};
    }
    const QStringList lines = DesktopNotice::body(reports, false, false).split('\n');
    QCOMPARE(lines.size(), qMin(ads, 5) + (last.isEmpty() ? 0 : 1));
    if (last.isEmpty())
        QCOMPARE(lines.last(), QStringLiteral("Rad %1 — %2\u00a0€ — Ulm").arg(ads - 1).arg(10 + ads - 1));
    else
        QCOMPARE(lines.last(), last.arg(QCoreApplication::applicationName()));
}

// Each line of a notice says what is news of its ad where its price alone does not: the
// price before for a cheaper one, "re-posted" for an ad put up again.
void TestRecordFormat::noticeTellsTheChange()
{
    SearchItem item;
    item.title = QStringLiteral("Sofa");
    item.price = 80;
    item.location = QStringLiteral("Ulm");
    const QUrl page("https://www.zettelbord.de/s/sofa/k0");
    RecordChange reposted{"reposted", 0, "s", {}};
    reposted.repostOf = QStringLiteral("123");
    const QList<ReportedRecord> reports{{item, page, RecordChange{"new", 0, "s", {}}},
                                        {item, page, RecordChange{"cheaper", 100, "s", {}}},
                                        {item, page, reposted}};
    const QStringList lines = DesktopNotice::body(reports, false, false).split('\n');
    QCOMPARE(lines, (QStringList{QStringLiteral("Sofa — 80\u00a0€ — Ulm"), QStringLiteral("Sofa — 80\u00a0€ (was 100\u00a0€) — Ulm"),
                                 QStringLiteral("Sofa — 80\u00a0€ (re-posted) — Ulm")}));
}

QTEST_GUILESS_MAIN(TestRecordFormat)
#include "tst_recordformat.moc"
