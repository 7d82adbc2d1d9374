// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "adclock.h"
#include "itemparser.h"

#include <QtTest>

namespace {

// The block starts inside a tag, at the marker of an ad, so the parser meets a loose tag end
// before the first whole tag. The content goes in unescaped: a double quote in a data row would
// end the attribute early.
QString blockWithPrice(const QString &content)
{
    return QStringLiteral("srl-item-cont\"><meta itemprop=\"price\" content=\"%1\">").arg(content);
}

QString blockWithImage(const QString &content)
{
    return QStringLiteral("srl-item-cont\"><meta itemprop=\"image\" content=\"%1\">").arg(content);
}

} // namespace

// Each test feeds parseItemBlock() a block and checks the record it returns. Prices and ids are
// also checked through priceFromText() and idFromUrl() directly, so a failing row shows whether
// the conversion or the reading of the block broke.
class TestItemParser : public QObject
{
    Q_OBJECT

private slots:
    void realisticBlock();
    void keptClockFollowsTheTime();
    void price_data();
    void price();
    void imageUrl_data();
    void imageUrl();
    void description_data();
    void description();
    void id_data();
    void id();
    void fieldsReadWithoutTheOthers_data();
    void fieldsReadWithoutTheOthers();
    void freshRecordForEmptyBlock();
    void manyPiecesInOneBlock();
};

void TestItemParser::realisticBlock()
{
    QFile file(QFINDTESTDATA("data/ad-block.html"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString block = QString::fromUtf8(file.readAll()).trimmed();

    // Readings on both sides of the call enclose the parser's own, so the stamps can be checked
    // without a guessed tolerance.
    const QDateTime before = QDateTime::currentDateTime();
    const SearchItem item = parseItemBlock(block);
    const QDateTime after = QDateTime::currentDateTime();

    QCOMPARE(item.id, QStringLiteral("2873461"));
    QCOMPARE(item.title, QStringLiteral("Damenrad 28 Zoll, kaum gefahren"));
    // Entities stay as they are in the markup; nothing decodes them.
    QCOMPARE(item.description, QStringLiteral("Gut erhaltenes Damenrad mit 7-Gang-Nabenschaltung &amp; Nabendynamo."));
    QCOMPARE(item.url, QStringLiteral("/anzeige/damenrad-28-zoll-2873461.html"));
    QCOMPARE(item.imageUrl, QStringLiteral("https://img.zettelbord.de/ads/2873461/1.jpg"));
    QCOMPARE(item.location, QStringLiteral("80331 München"));
    QCOMPARE(item.price, 1234);
    QCOMPARE(item.kind, 1);
    QCOMPARE(item.startTime.timeSpec(), Qt::LocalTime);
    // The bounds are shifted by addDays() in local time, which keeps the time of day across a
    // clock change. Adding 24-hour spans instead could miss by an hour.
    QVERIFY(item.startTime >= before.addDays(-1) && item.startTime <= after.addDays(-1));
    QVERIFY(item.endTime >= before.addDays(30) && item.endTime <= after.addDays(30));
}

void TestItemParser::keptClockFollowsTheTime()
{
    // A search's records share one clock, which keeps its last reading for the
    // millisecond it lasts: an ad read later gets the later time, both stamps from it.
    AdClock clock;
    const QString block = QStringLiteral("<meta itemprop=\"url\" content=\"/a-1.html\">");
    // Only gives the clock a reading to keep; the record is not needed.
    parseItemBlock(block, clock);
    // Taken after the parse, so the clock's kept reading cannot be later than this, as long as the
    // system time is not set back.
    const qint64 read = QDateTime::currentMSecsSinceEpoch();
    QElapsedTimer waited;
    waited.start();
    // Leaves at least two milliseconds after read: with read at 1000, at 1002. A stale reading
    // would then lie before the lower bound below. The limit of 5 seconds uses a monotonic timer,
    // so the loop ends even if the system time is set back.
    while (QDateTime::currentMSecsSinceEpoch() <= read + 1 && waited.elapsed() < 5000) {
    }
    const QDateTime before = QDateTime::currentDateTime();
    const SearchItem item = parseItemBlock(block, clock);
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY(item.startTime >= before.addDays(-1) && item.startTime <= after.addDays(-1));
    QVERIFY(item.endTime >= before.addDays(30) && item.endTime <= after.addDays(30));
}

void TestItemParser::price_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("expected");
    // Cents are cut off, not rounded.
    QTest::newRow("german thousands and cents") << "1.234,50" << 1234;
    QTest::newRow("plain") << "150" << 150;
    QTest::newRow("dash for no cents") << "99,-" << 99;
    QTest::newRow("german thousands") << "1.500" << 1500;
    // Dot and comma have no fixed role. In these rows a mark followed by two digits starts the
    // cents, and one followed by three groups thousands: "150.00" gives 150, but "12,000" further
    // down gives 12000.
    QTest::newRow("english cents") << "150.00" << 150;
    QTest::newRow("english thousands and cents") << "1,234.50" << 1234;
    QTest::newRow("white space around") << " 150 " << 150;
    QTest::newRow("millions") << "1.234.567" << 1234567;
    QTest::newRow("cents only") << "0,99" << 0;
    QTest::newRow("currency after") << "1.234,50 €" << 1234;
    QTest::newRow("currency before, dash after") << "EUR 1.500,-" << 1500;
    QTest::newRow("english thousands") << "12,000" << 12000;
    QTest::newRow("leading decimal mark") << ".75" << 0;
    // A number that does not fit an int gives 0; it is neither clamped nor wrapped.
    QTest::newRow("outside 32 bits") << "2147483648" << 0;
    QTest::newRow("largest 32-bit") << "2147483647" << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so the minus sign would
    // apply to a wider type.
    QTest::newRow("smallest 32-bit") << "-2147483648" << int(-2147483647 - 1);
    QTest::newRow("below 32 bits") << "-2147483649" << 0;
    // The range applies to the whole part alone: the cents are gone before 2147483647 is checked.
    QTest::newRow("largest 32-bit with cents") << "2.147.483.647,99" << 2147483647;
    QTest::newRow("no digit") << "VB" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("negative") << "-5" << -5;
    // A minus sign counts only directly before the number; the dash here is skipped like other
    // text.
    QTest::newRow("dash not directly before") << "- 5" << 5;
    QTest::newRow("first number counts") << "ab 20 bis 30" << 20;
    QTest::newRow("marks without digits skipped") << ".., 42" << 42;
    // Far beyond 64 bits too, so a conversion that wraps while adding up digits would show here.
    QTest::newRow("many digits") << QString(400, QLatin1Char('9')) << 0;
}

void TestItemParser::price()
{
    QFETCH(QString, content);
    QFETCH(int, expected);
    QCOMPARE(priceFromText(content), expected);
    QCOMPARE(parseItemBlock(blockWithPrice(content)).price, expected);
}

void TestItemParser::imageUrl_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("scheme-relative") << "//img.example/a.jpg" << "https://img.example/a.jpg";
    QTest::newRow("https kept") << "https://img.example/a.jpg" << "https://img.example/a.jpg";
    QTest::newRow("HTTPS kept") << "HTTPS://img.example/a.jpg" << "HTTPS://img.example/a.jpg";
    QTest::newRow("plain http kept") << "http://img.example/a.jpg" << "http://img.example/a.jpg";
    // The address contains "https" but has no scheme, so a search for the word anywhere in it
    // would wrongly leave it without one.
    QTest::newRow("https in the path") << "//host/https/pic.jpg" << "https://host/https/pic.jpg";
    QTest::newRow("site-relative kept") << "/img/a.jpg" << "/img/a.jpg";
    QTest::newRow("empty stays empty") << "" << "";
}

void TestItemParser::imageUrl()
{
    QFETCH(QString, content);
    QFETCH(QString, expected);
    QCOMPARE(parseItemBlock(blockWithImage(content)).imageUrl, expected);
}

void TestItemParser::description_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("expected");
    QTest::newRow("content") << "<meta itemprop=\"description\" content=\"Kaum benutzt\">" << "Kaum benutzt";
    // The description's value is read only up to a quote directly followed by the tag end. Name,
    // url and price are also read from tags closed with "/>", as a row of
    // fieldsReadWithoutTheOthers_data() shows.
    QTest::newRow("closed with />") << "<meta itemprop=\"description\" content=\"Kaum benutzt\"/>" << "";
    QTest::newRow("no description tag") << "<meta itemprop=\"name\" content=\"x\">" << "";
    // The word "Array" alone, in any case, stands for a list: the description is then put together
    // from the "hidden-sm" pieces, joined by ", ".
    QTest::newRow("Array with two pieces")
        << "<meta itemprop=\"description\" content=\"Array\"><li class=\"hidden-sm\">A</li>"
           "<li class=\"hidden-sm\">B</li>"
        << "A, B";
    QTest::newRow("ARRAY in capitals")
        << "<meta itemprop=\"description\" content=\"ARRAY\"><li class=\"hidden-sm\">A</li>" << "A";
    QTest::newRow("Array without pieces") << "<meta itemprop=\"description\" content=\"Array\">" << "";
    // A piece runs from its marker to the next "<". Here that follows at once, so the second piece
    // is empty but still gets its separator.
    QTest::newRow("piece starting with a tag")
        << "<meta itemprop=\"description\" content=\"array\"><li class=\"hidden-sm\">A</li>"
           "<li class=\"hidden-sm\"><b>B</b></li>"
        << "A, ";
    // With no "<" after it, "B" has no end and counts as an empty piece.
    QTest::newRow("piece without a following tag")
        << "<meta itemprop=\"description\" content=\"Array\"><li class=\"hidden-sm\">A</li><i \"hidden-sm\">B"
        << "A, ";
    QTest::newRow("pieces not used for a real description")
        << "<meta itemprop=\"description\" content=\"Arrays\"><li class=\"hidden-sm\">A</li>" << "Arrays";
    QTest::newRow("entities kept") << "<meta itemprop=\"description\" content=\"A &amp; B\">" << "A &amp; B";
}

void TestItemParser::description()
{
    QFETCH(QString, block);
    QFETCH(QString, expected);
    const QString description = parseItemBlock(block).description;
    QCOMPARE(description, expected);
    // QCOMPARE takes a null and an empty string as equal, so this is what requires an empty
    // description to be non-null.
    QVERIFY(!description.isNull());
}

void TestItemParser::id_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    // The id is what follows the last dash, up to the first dot after it: "123.html" gives "123".
    // Without that dot there is no id, as the next row shows.
    QTest::newRow("last dash part before its dot") << "/anzeige/damenrad-28-zoll-123.html" << "123";
    QTest::newRow("no dot in last part") << "/anzeige/damenrad-123" << "";
    QTest::newRow("no dash: the whole address is the last part") << "/anzeige/123.html" << "/anzeige/123";
    QTest::newRow("first dot of the last part") << "/a-123.v2.html" << "123";
    // The last dash ends the address, so the part after it is empty and the earlier "123" is not
    // used.
    QTest::newRow("dash at the end") << "/a-123.html-" << "";
    QTest::newRow("empty address") << "" << "";
}

void TestItemParser::id()
{
    QFETCH(QString, url);
    QFETCH(QString, expected);
    QCOMPARE(idFromUrl(url), expected);
    const QString block = QStringLiteral("<meta itemprop=\"url\" content=\"%1\">").arg(url);
    QCOMPARE(parseItemBlock(block).id, expected);
}

void TestItemParser::fieldsReadWithoutTheOthers_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("price");
    // The location follows a "D-" that comes directly after a tag end, and stops at the next tag:
    // ">D-101 Town<" gives "101 Town". The space in the row "location needs the tag end before it"
    // is enough to prevent the match.
    QTest::newRow("no name") << "<meta itemprop=\"url\" content=\"/a-1.html\"><span>D-101 Town</span>"
                                "<meta itemprop=\"price\" content=\"5\">"
                             << "" << "/a-1.html" << "101 Town" << 5;
    QTest::newRow("tags closed with />")
        << "<meta itemprop=\"name\" content=\"T\"/><meta itemprop=\"url\" content=\"/a-1.html\"/>"
           "<meta itemprop=\"price\" content=\"7\"/>"
        << "T" << "/a-1.html" << "" << 7;
    QTest::newRow("location needs the tag end before it") << "<span> D-101 Town</span>" << "" << "" << "" << 0;
    QTest::newRow("name without content") << "<meta itemprop=\"name\">x" << "" << "" << "" << 0;
}

void TestItemParser::fieldsReadWithoutTheOthers()
{
    QFETCH(QString, block);
    QFETCH(QString, title);
    QFETCH(QString, url);
    QFETCH(QString, location);
    QFETCH(int, price);
    const SearchItem item = parseItemBlock(block);
    QCOMPARE(item.title, title);
    QCOMPARE(item.url, url);
    QCOMPARE(item.location, location);
    QCOMPARE(item.price, price);
}

void TestItemParser::freshRecordForEmptyBlock()
{
    const SearchItem item = parseItemBlock(QString());
    QVERIFY(item.title.isEmpty() && item.description.isEmpty() && item.url.isEmpty());
    QVERIFY(item.id.isEmpty() && item.imageUrl.isEmpty() && item.location.isEmpty());
    QCOMPARE(item.price, 0);
    // The kind and both stamps are set even when nothing was read, so they do not show whether a
    // block held an ad.
    QCOMPARE(item.kind, 1);
    QVERIFY(item.startTime.isValid() && item.endTime.isValid());
}

void TestItemParser::manyPiecesInOneBlock()
{
    // Markers with no tag after them must not make each piece search the rest again.
    const QString block = QStringLiteral("<meta itemprop=\"description\" content=\"Array\">")
                        + QStringLiteral("\"hidden-sm\">").repeated(200000);
    // The block has no "<" after the first tag, so a search for each piece's end would run through
    // up to 2.4 million characters, 200,000 times over. The test sets no time limit of its own;
    // such a search would show as a very long run.
    const QString description = parseItemBlock(block).description;
    // All pieces are empty, which leaves only the separators: 199,999 of two characters each,
    // 399,998 in all.
    QCOMPARE(description.size(), 2 * (200000 - 1));
}

QTEST_GUILESS_MAIN(TestItemParser)
#include "tst_itemparser.moc"
