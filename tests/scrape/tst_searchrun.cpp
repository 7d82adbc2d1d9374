// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// The search run with its pages handed in: pagination, the next-page window, item cutting.

#include "adclock.h"
#include "pagescanner.h"
#include "searchrun.h"

#include <QtTest>

namespace {

const QString Base = QStringLiteral("https://www.zettelbord.test");

QString ad(const QString &id, const QString &price = QStringLiteral("10"))
{
    return QStringLiteral("<div class=\"srl-item-cont\"><meta itemprop=\"url\" content=\"/anzeige/rad-%1.html\">"
                          "<meta itemprop=\"name\" content=\"Ad %1\"><meta itemprop=\"price\" content=\"%2\"></div>\n")
        .arg(id, price);
}

QString pager(const QString &link)
{
    return QStringLiteral("<nav><a class=\"next\" href=\"%1\"><i class=\"icon-angle-right\"></i></a></nav>").arg(link);
}

QStringList idsOf(const QList<SearchItem> &items)
{
    QStringList ids;
    for (const SearchItem &item : items)
        ids << item.id;
    return ids;
}

// Pages by address; an address it does not know fails like a download would. landedAt
// sends a request on to another address, as a redirect does.
struct FakeSite
{
    QHash<QString, QString> pages;
    QHash<QString, QString> landedAt;
    QStringList requested;

    LoadedPage operator()(const QUrl &address)
    {
        requested << address.toString();
        const QUrl landed(landedAt.value(address.toString(), address.toString()));
        // Like a server, the site answers "host:443" as "host", and "user@host" as "host".
        const QUrl page = (landed.port() == 443 ? landed.adjusted(QUrl::RemovePort) : landed).adjusted(QUrl::RemoveUserInfo);
        return LoadedPage{pages.value(page.toString()), landed};
    }

    QList<SearchItem> search(const QString &start, int maxPages)
    {
        return runSearch(QUrl(start), maxPages, [this](const QUrl &address, const PageText &) { return (*this)(address); });
    }
};

// A site whose every page links to the next one.
FakeSite endlessSite()
{
    FakeSite site;
    for (int n = 1; n <= 10; ++n)
        site.pages.insert(Base + QStringLiteral("/s/k0?p=%1").arg(n),
                          ad(QString::number(n)) + pager(QStringLiteral("/s/k0?p=%1").arg(n + 1)));
    return site;
}

} // namespace

class TestSearchRun : public QObject
{
    Q_OBJECT

private slots:
    void pageLimit_data();
    void pageLimit();
    void window_data();
    void window();
    void nextPage_data();
    void nextPage();
    void items_data();
    void items();
    void revisitsEndTheSearch_data();
    void revisitsEndTheSearch();
    void linkRelativeToTheLandedPage();
    void sameAdOnTwoPagesTwice();
    void failedFirstPage();
    void pageWithoutAdsStillFollowsItsLink();
    void largePageScansLinearly();
    void readWhileItArrives_data();
    void readWhileItArrives();
    void failedDownloadKeepsNoneOfItsPieces();
    void longAdArrivingSlowlyScansLinearly();
    void limits_data();
    void limits();
};

void TestSearchRun::pageLimit_data()
{
    QTest::addColumn<int>("maxPages");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("1") << 1 << QStringList{"1"};
    QTest::newRow("0 still reads one") << 0 << QStringList{"1"};
    QTest::newRow("-5 still reads one") << -5 << QStringList{"1"};
    QTest::newRow("3") << 3 << QStringList{"1", "2", "3"};
}

void TestSearchRun::pageLimit()
{
    QFETCH(int, maxPages);
    QFETCH(QStringList, ids);
    FakeSite site = endlessSite();
    QCOMPARE(idsOf(site.search(Base + "/s/k0?p=1", maxPages)), ids);
    QCOMPARE(site.requested.size(), ids.size());
}

void TestSearchRun::window_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("link");
    const QString icon = QStringLiteral("<i class=\"icon-angle-right\"></i>");
    QTest::newRow("the pager's link") << ad("1") + pager("/s/k0?p=2") << "/s/k0?p=2";
    QTest::newRow("href only at the window's first position") << "href=\"/s/k0?p=2\">" + icon << QString();
    QTest::newRow("a later href in the window wins") << "href=\"/a?p=2\" <a href=\"/b?p=3\">" + icon << "/b?p=3";
    QTest::newRow("icon at the page's start") << icon + "<a href=\"/s/k0?p=2\">" << QString();
    QTest::newRow("only the first icon counts")
        << icon + QString(300, ' ') + "<a href=\"/s/k0?p=2\">" + icon << QString();
    QTest::newRow("link without p=") << "<a href=\"/s/k0?seite=2\">" + icon << QString();
    // The link tag starts at 50; the bare marker sits `gap` characters after it ends.
    const auto spaced = [](int gap) {
        return QString(50, ' ') + "<a href=\"/s/k0?p=2\">" + QString(gap, ' ') + "icon-angle-right";
    };
    QTest::newRow("href at the window's second position") << spaced(182) << "/s/k0?p=2";
    QTest::newRow("href at the window's first position") << spaced(183) << QString();
    QTest::newRow("href cut by the window's start") << spaced(184) << QString();
    QTest::newRow("no closing quote: to the window's end") << " href=\"/s/k0?p=2 icon-angle-right" << "/s/k0?p=2 ";
    QTest::newRow("no icon") << "<a href=\"/s/k0?p=2\">next</a>" << QString();
}

void TestSearchRun::window()
{
    QFETCH(QString, page);
    QFETCH(QString, link);
    QCOMPARE(nextPageLink(page), link);
}

void TestSearchRun::nextPage_data()
{
    QTest::addColumn<QString>("pageUrl");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("next");
    const QString h = QStringLiteral("https://www.zettelbord.test");
    QTest::newRow("root-relative") << h + "/s/k0" << "/s/seite:2/k0?p=2" << h + "/s/seite:2/k0?p=2";
    QTest::newRow("absolute on the same host") << h + "/s/k0" << h + "/s/k0?p=2" << h + "/s/k0?p=2";
    QTest::newRow("character references decoded") << h + "/s/k0" << "/s/k0?p=2&amp;sort=price" << h + "/s/k0?p=2&sort=price";
    QTest::newRow("numeric references decoded") << h + "/s/k0" << "/s/k0?p=2&#38;a=&#x31;" << h + "/s/k0?p=2&a=1";
    QTest::newRow("relative to the page's folder") << h + "/s/k0" << "seite2?p=2" << h + "/s/seite2?p=2";
    QTest::newRow("a colon in the first segment names a scheme") << h + "/s/k0" << "seite:2?p=2" << QString();
    QTest::newRow("host in capitals") << h + "/s/k0" << "https://WWW.Zettelbord.test/s/k0?p=2" << h + "/s/k0?p=2";
    QTest::newRow("query only") << h + "/s/k0?p=1" << "?p=2" << h + "/s/k0?p=2";
    QTest::newRow("another host") << h + "/s/k0" << "https://elsewhere.test/?p=2" << QString();
    QTest::newRow("scheme-relative to another host") << h + "/s/k0" << "//elsewhere.test/?p=2" << QString();
    QTest::newRow("file address") << h + "/s/k0" << "file:///etc/passwd?p=2" << QString();
    QTest::newRow("https page to http, default ports differ") << h + "/s/k0" << "http://www.zettelbord.test/s/k0?p=2" << QString();
    QTest::newRow("https page to http on the same port")
        << h + ":8443/s/k0" << "http://www.zettelbord.test:8443/s/k0?p=2" << QString();
    QTest::newRow("http page to http") << "http://www.zettelbord.test/s/k0" << "/s/k0?p=2" << "http://www.zettelbord.test/s/k0?p=2";
    QTest::newRow("another port") << h + "/s/k0" << h + ":8443/s/k0?p=2" << QString();
    QTest::newRow("default port written out") << h + "/s/k0" << h + ":443/s/k0?p=2" << h + ":443/s/k0?p=2";
    QTest::newRow("javascript") << h + "/s/k0" << "javascript:go('p=2')" << QString();
}

void TestSearchRun::nextPage()
{
    QFETCH(QString, pageUrl);
    QFETCH(QString, link);
    QFETCH(QString, next);
    const QString page = ad("1") + pager(link);
    QCOMPARE(nextPageUrl(page, QUrl(pageUrl)).toString(), next);
}

void TestSearchRun::items_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("two ads in order") << ad("1") + ad("2") << QStringList{"1", "2"} << QStringList{"Ad 1", "Ad 2"};
    QTest::newRow("text between ads is not read")
        << ad("1") + "<meta itemprop=\"name\" content=\"stray\">" + ad("2") << QStringList{"1", "2"}
        << QStringList{"Ad 1", "Ad 2"};
    QTest::newRow("an ad without price merges with the next")
        << "<div class=\"srl-item-cont\"><meta itemprop=\"url\" content=\"/anzeige/a-1.html\">" + ad("2")
        << QStringList{"1"} << QStringList{"Ad 2"};
    QTest::newRow("a last ad without price, with an address")
        << ad("1") + "<div class=\"srl-item-cont\"><meta itemprop=\"url\" content=\"/anzeige/a-9.html\"></div>"
        << QStringList{"1", "9"} << QStringList{"Ad 1", ""};
    QTest::newRow("a last ad without price or address")
        << ad("1") + "<div class=\"srl-item-cont\"><p>Werbung</p>" << QStringList{"1"} << QStringList{"Ad 1"};
    QTest::newRow("a last price tag that never closes")
        << ad("1") + "<div class=\"srl-item-cont\"><meta itemprop=\"url\" content=\"/a-7.html\"><x itemprop=\"price\""
        << QStringList{"1", "7"} << QStringList{"Ad 1", ""};
    QTest::newRow("no ads") << QStringLiteral("<html><body>Keine Treffer</body></html>") << QStringList{} << QStringList{};
    QTest::newRow("null page") << QString() << QStringList{} << QStringList{};
}

void TestSearchRun::items()
{
    QFETCH(QString, page);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, titles);
    const QList<SearchItem> found = itemsOfPage(page);
    QCOMPARE(idsOf(found), ids);
    QStringList foundTitles;
    for (const SearchItem &item : found)
        foundTitles << item.title;
    QCOMPARE(foundTitles, titles);
}

void TestSearchRun::revisitsEndTheSearch_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("secondPageLink");
    QTest::addColumn<int>("fetches");
    const QString first = Base + "/s/k0?p=1";
    const QString firstWithPort = QStringLiteral("https://www.zettelbord.test:443/s/k0?p=1");
    QTest::newRow("links to itself") << first << "/s/k0?p=2" << 2;
    QTest::newRow("links back to the first page") << first << "/s/k0?p=1" << 2;
    QTest::newRow("links back to the first page, spelt otherwise") << first << "/s/./k0?p=1#top" << 2;
    QTest::newRow("links back with the default port written out") << first << firstWithPort << 2;
    QTest::newRow("started with the default port, links back without") << firstWithPort << first << 2;
    QTest::newRow("links back with a user name") << first << "https://user@www.zettelbord.test/s/k0?p=1" << 2;
    QTest::newRow("started with a user name, links back without")
        << "https://user:secret@www.zettelbord.test/s/k0?p=1" << first << 2;
    QTest::newRow("links onward") << first << "/s/k0?p=3" << 3;
}

void TestSearchRun::revisitsEndTheSearch()
{
    QFETCH(QString, start);
    QFETCH(QString, secondPageLink);
    QFETCH(int, fetches);
    FakeSite site;
    site.pages.insert(Base + "/s/k0?p=1", ad("1") + pager("/s/k0?p=2"));
    site.pages.insert(Base + "/s/k0?p=2", ad("2") + pager(secondPageLink));
    site.pages.insert(Base + "/s/k0?p=3", ad("3"));
    const QList<SearchItem> found = site.search(start, 10);
    QCOMPARE(site.requested.size(), fetches);
    QCOMPARE(found.size(), fetches);
}

void TestSearchRun::linkRelativeToTheLandedPage()
{
    FakeSite site;
    site.landedAt.insert(Base + "/alt", Base + "/neu/k0");
    site.pages.insert(Base + "/neu/k0", ad("1") + pager("seite2?p=2"));
    site.pages.insert(Base + "/neu/seite2?p=2", ad("2") + pager("/neu/k0?p=1"));
    site.landedAt.insert(Base + "/neu/k0?p=1", Base + "/neu/k0");
    // The third request lands on the first page again: read once, it adds nothing.
    QCOMPARE(idsOf(site.search(Base + "/alt", 10)), QStringList({"1", "2"}));
    QCOMPARE(site.requested, QStringList({Base + "/alt", Base + "/neu/seite2?p=2", Base + "/neu/k0?p=1"}));

    // A link to the page the first request landed on ends the search at once.
    FakeSite loop;
    loop.landedAt.insert(Base + "/alt", Base + "/neu/k0?p=1");
    loop.pages.insert(Base + "/neu/k0?p=1", ad("1") + pager("/neu/k0?p=1"));
    QCOMPARE(idsOf(loop.search(Base + "/alt", 10)), QStringList{"1"});
    QCOMPARE(loop.requested.size(), 1);
}

void TestSearchRun::sameAdOnTwoPagesTwice()
{
    FakeSite site;
    site.pages.insert(Base + "/s/k0", ad("1") + ad("2") + pager("/s/k0?p=2"));
    site.pages.insert(Base + "/s/k0?p=2", ad("2") + ad("3"));
    QCOMPARE(idsOf(site.search(Base + "/s/k0", 5)), QStringList({"1", "2", "2", "3"}));
}

void TestSearchRun::failedFirstPage()
{
    FakeSite site;
    QVERIFY(site.search(Base + "/s/k0", 3).isEmpty());
    QCOMPARE(site.requested.size(), 1);
}

void TestSearchRun::pageWithoutAdsStillFollowsItsLink()
{
    FakeSite site;
    site.pages.insert(Base + "/s/k0", "<p>Keine Anzeigen auf dieser Seite</p>" + pager("/s/k0?p=2"));
    site.pages.insert(Base + "/s/k0?p=2", ad("5"));
    QCOMPARE(idsOf(site.search(Base + "/s/k0", 2)), QStringList{"5"});
}

void TestSearchRun::largePageScansLinearly()
{
    // Many ads and, after them, many item markers with no price: each must be met once.
    QString page;
    for (int i = 0; i < 20000; ++i)
        page += ad(QString::number(i));
    page += QStringLiteral("srl-item-cont ").repeated(200000);
    const QList<SearchItem> found = itemsOfPage(page);
    QCOMPARE(found.size(), 20000);
    QCOMPARE(found.last().id, QStringLiteral("19999"));
}

void TestSearchRun::readWhileItArrives_data()
{
    // The first page's text as the loader hands it on; the second page is one ad, "99".
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QStringList>("ids");

    const QString page = ad("1") + ad("2") + pager("/s/k0?p=2");
    const auto cutAt = [&page](const QString &before) {
        const int at = page.indexOf(before) + before.size();
        return QStringList{page.left(at), page.mid(at)};
    };
    const QStringList both{"1", "2", "99"};
    QTest::newRow("one piece") << QStringList{page} << both;
    // Open at the page's end, an ad counts only with an address, as in the whole page.
    QTest::newRow("an ad open at the end, without an address")
        << QStringList{ad("1"), "<div class=\"srl-item-cont\"><p>Werbung</p>"} << QStringList{"1"};
    QTest::newRow("item marker cut in two") << cutAt("srl-item") << both;
    QTest::newRow("price marker cut in two") << cutAt("itemprop=\"pri") << both;
    QTest::newRow("ad's end in the next piece") << cutAt("content=\"10\"") << both;
    QTest::newRow("arrow cut in two") << cutAt("icon-angle") << both;
    QTest::newRow("link and arrow in different pieces") << cutAt("p=2\">") << both;
    QTest::newRow("a character a piece") << page.split(QString(), Qt::SkipEmptyParts) << both;
    QTest::newRow("empty pieces between") << QStringList{QString(), ad("1"), QString(), ad("2") + pager("/s/k0?p=2")}
                                          << both;

    // Long enough that the text read before is dropped while an ad or the pager is open.
    const QString filler = QStringLiteral("<!-- %1 -->").arg(QString(6000, QLatin1Char('x')));
    const QString open = ad("3");
    const int priceAt = open.indexOf("itemprop=\"price\"");
    QTest::newRow("ad open across text that is dropped")
        << QStringList{filler + open.left(20), open.mid(20, priceAt - 20), filler, open.mid(priceAt)}
        << QStringList{"3"};
    const QString link = QStringLiteral("<a href=\"/s/k0?p=2\">");
    QTest::newRow("pager window across text that is dropped")
        << QStringList{ad("1") + filler + link, QString(8000, QLatin1Char(' ')).left(150), "<i class=\"icon-angle-right\">"}
        << QStringList{"1", "99"};
    QTest::newRow("link too far before the arrow")
        << QStringList{ad("1") + link, QString(8000, QLatin1Char(' ')), "<i class=\"icon-angle-right\">"}
        << QStringList{"1"};
}

void TestSearchRun::readWhileItArrives()
{
    QFETCH(QStringList, pieces);
    QFETCH(QStringList, ids);
    const QString page = pieces.join(QString());
    QStringList loaded;
    const QList<SearchItem> found = runSearch(QUrl(Base + "/s/k0"), 2, [&](const QUrl &address, const PageText &onText) {
        loaded << address.toString();
        if (loaded.size() > 1)
            return LoadedPage{ad("99"), address};
        for (const QString &piece : pieces)
            onText(piece);
        return LoadedPage{QString(QLatin1String("")), address};
    });
    QCOMPARE(idsOf(found), ids);
    // The same as the scan of the whole page.
    QStringList whole = idsOf(itemsOfPage(page));
    if (!nextPageLink(page).isNull())
        whole << "99";
    QCOMPARE(idsOf(found), whole);
    for (const SearchItem &item : found.mid(0, found.size() - (ids.contains("99") ? 1 : 0)))
        QCOMPARE(item.title, QStringLiteral("Ad ") + item.id);
}

void TestSearchRun::failedDownloadKeepsNoneOfItsPieces()
{
    // Two whole ads arrive, then the download fails: none of them is the page's.
    const QList<SearchItem> found = runSearch(QUrl(Base + "/s/k0"), 3, [](const QUrl &, const PageText &onText) {
        onText(ad("1") + ad("2"));
        return LoadedPage{QString(), QUrl()};
    });
    QVERIFY(found.isEmpty());
}

void TestSearchRun::longAdArrivingSlowlyScansLinearly()
{
    // An ad of two million characters, a character a piece: searched again from its start
    // on every piece, its end would take some 10^12 comparisons to find, far beyond the
    // test's time limit; searched once, it takes a fraction of a second.
    const QString long_ = ad("7");
    const int priceAt = long_.indexOf("<meta itemprop=\"price\"");
    const QString page = long_.left(priceAt) + QString(2000000, QLatin1Char('x')) + long_.mid(priceAt) + ad("8");
    AdClock clock;
    PageScanner scanner(clock, RecordLimits::none());
    for (int i = 0; i < page.size(); ++i)
        scanner.feed(TextView(page).mid(i, 1));
    scanner.finish();
    QCOMPARE(idsOf(scanner.takeItems()), QStringList({"7", "8"}));
}

Q_DECLARE_METATYPE(RecordLimits)

namespace {

RecordLimits smallLimits(int RecordLimits::*limit, int value)
{
    RecordLimits limits = RecordLimits::none();
    limits.*limit = value;
    return limits;
}

} // namespace

void TestSearchRun::limits_data()
{
    QTest::addColumn<RecordLimits>("limits");
    QTest::addColumn<QStringList>("pages"); // each links to the next
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("refusal"); // what the loader was told of the last page; empty: nothing

    const QString three = ad("1") + ad("2") + ad("3");
    QTest::newRow("as many ads as a page may have") << smallLimits(&RecordLimits::adsPerPage, 3) << QStringList{three, ad("4")}
                                                    << QStringList{"1", "2", "3", "4"} << QString();
    QTest::newRow("one ad more than a page may have")
        << smallLimits(&RecordLimits::adsPerPage, 2) << QStringList{ad("1"), three, ad("9")} << QStringList{"1"}
        << "holds more than 2 ads, the most a page may have";
    // "/anzeige/rad-1.html" is the longest field of ad 1.
    QTest::newRow("a field as long as a field may be")
        << smallLimits(&RecordLimits::fieldChars, 19) << QStringList{ad("1"), ad("2")} << QStringList{"1", "2"} << QString();
    QTest::newRow("a field longer than a field may be")
        << smallLimits(&RecordLimits::fieldChars, 19) << QStringList{ad("1"), ad("22"), ad("3")} << QStringList{"1"}
        << "holds an ad whose url has more than 19 characters, the most a field may have";
    // From "srl-item-cont" to the '>' closing the price tag.
    const int block = ad("1").indexOf("</div>") - ad("1").indexOf("srl-item-cont");
    QTest::newRow("an ad's markup as long as an ad may be")
        << smallLimits(&RecordLimits::adChars, block) << QStringList{ad("1")} << QStringList{"1"} << QString();
    QTest::newRow("an ad's markup longer than an ad may be")
        << smallLimits(&RecordLimits::adChars, block - 1) << QStringList{ad("1")} << QStringList()
        << "holds an ad of more than " + QString::number(block - 1) + " characters of markup, the most an ad may take";
    // Open at the page's end, with its address: the ad runs to the end.
    QTest::newRow("an open ad longer than an ad may be")
        << smallLimits(&RecordLimits::adChars, 1000) << QStringList{ad("1") + ad("2").left(100) + QString(1000, 'x')}
        << QStringList() << "holds an ad of more than 1000 characters of markup, the most an ad may take";
    QTest::newRow("as many ads as a search may hold") << smallLimits(&RecordLimits::searchAds, 3)
                                                      << QStringList{ad("1") + ad("2"), ad("3")} << QStringList{"1", "2", "3"}
                                                      << QString();
    QTest::newRow("one ad more than a search may hold")
        << smallLimits(&RecordLimits::searchAds, 3) << QStringList{ad("1") + ad("2"), ad("3") + ad("4"), ad("5")}
        << QStringList{"1", "2"} << "would take the search past 3 ads, the most a search may hold";
    RecordLimits chars = RecordLimits::none();
    // id, url and title of ad 1.
    const qint64 adText = QStringLiteral("1/anzeige/rad-1.htmlAd 1").size();
    chars.searchChars = 2 * adText;
    QTest::newRow("as much text as a search may hold")
        << chars << QStringList{ad("1"), ad("2")} << QStringList{"1", "2"} << QString();
    QTest::newRow("more text than a search may hold")
        << chars << QStringList{ad("1"), ad("2") + ad("3"), ad("4")} << QStringList{"1"}
        << "would take the search past " + QString::number(2 * adText)
               + " characters of records, the most a search may hold";
}

// A page past a limit is refused while it arrives: the loader hears why, the search keeps
// the pages before it and asks for no further page.
void TestSearchRun::limits()
{
    QFETCH(RecordLimits, limits);
    QFETCH(QStringList, pages);
    QFETCH(QStringList, ids);
    QFETCH(QString, refusal);
    QString told;
    int loaded = 0;
    const QList<SearchItem> found = runSearch(
        QUrl(Base + "/s/k0?p=1"), 10,
        [&](const QUrl &address, const PageText &onText) {
            const QString page = pages.value(loaded++);
            const QString text = page + (loaded < pages.size() ? pager(QStringLiteral("/s/k0?p=%1").arg(loaded + 1)) : QString());
            // A character a piece, as a slow server sends it; the loader stops when told to.
            for (int i = 0; i < text.size() && told.isNull(); ++i)
                told = onText(text.mid(i, 1));
            return LoadedPage{told.isNull() ? QString(QLatin1String("")) : QString(), address};
        },
        limits);
    QCOMPARE(idsOf(found), ids);
    QCOMPARE(told, refusal.isEmpty() ? QString() : refusal);
    if (!refusal.isEmpty())
        QVERIFY(loaded < pages.size() || pages.size() == 1);
}

QTEST_GUILESS_MAIN(TestSearchRun)
#include "tst_searchrun.moc"
