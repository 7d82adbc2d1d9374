// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "cli/values.h"
#include "cli/filteroptions.h"
#include "watch/searchesfile.h"
#include "watch/xdgfolder.h"

#include <QBuffer>
#include <QtTest>

#include <climits>

// The checks of the values that every command's options and the searches file give.
class TestValues : public QObject
{
    Q_OBJECT

private slots:
    void wholeNumber_data();
    void wholeNumber();
    void amounts_data();
    void amounts();
    void webAddress_data();
    void webAddress();
    void searchesFile_data();
    void searchesFile();
    void repeatedLines();
    void filter_data();
    void filter();
    void shownPaths();
    void place_data();
    void place();
};

void TestValues::wholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("value"); // -1: refused
    QTest::addColumn<QString>("error");
    QTest::newRow("one") << "1" << 1 << 1 << QString();
    QTest::newRow("the largest") << "2147483647" << 1 << INT_MAX << QString();
    QTest::newRow("a sign") << "+3" << 1 << 3 << QString();
    QTest::newRow("zero where it may be") << "0" << 0 << 0 << QString();
    QTest::newRow("zero below the least") << "0" << 1 << -1
                                          << "--pages: 0 is out of range: give a whole number from 1 to 2147483647";
    QTest::newRow("past int") << "99999999999" << 1 << -1 << "--pages: 99999999999 is out of range";
    QTest::newRow("past 64 bits") << QString(30, '9') << 1 << -1 << "is out of range";
    QTest::newRow("a word") << "drei" << 1 << -1 << "--pages: not a whole number: drei";
    QTest::newRow("a fraction") << "2.5" << 1 << -1 << "not a whole number";
    QTest::newRow("spaces") << " 2" << 1 << -1 << "not a whole number";
    QTest::newRow("nothing") << "" << 1 << -1 << "not a whole number";
}

void TestValues::wholeNumber()
{
    QFETCH(QString, text);
    QFETCH(int, minimum);
    QFETCH(int, value);
    QFETCH(QString, error);
    int got = -1;
    QString said;
    QCOMPARE(::wholeNumber(QStringLiteral("pages"), text, minimum, INT_MAX, &got, &said), value >= 0);
    QCOMPARE(got, value);
    QVERIFY2(said.contains(error) && said.isEmpty() == error.isEmpty(), qPrintable(said));
}

// --max-time and --then-timeout take seconds, --forget-after days: decimal numbers above 0.
void TestValues::amounts_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("milliseconds"); // 0: refused
    QTest::addColumn<QString>("locale");       // the reader's; C when empty
    QTest::newRow("seconds") << "seconds" << "3" << qint64(3000) << QString();
    QTest::newRow("a decimal comma, in German") << "seconds" << "1,5" << qint64(1500) << "de_DE";
    QTest::newRow("a decimal point, in German too") << "seconds" << "1.5" << qint64(1500) << "de_DE";
    QTest::newRow("a comma in English is no decimal") << "seconds" << "1,5" << qint64(0) << "en_US";
    QTest::newRow("nor in C") << "seconds" << "1,5" << qint64(0) << QString();
    QTest::newRow("a fraction of a second") << "seconds" << "0.25" << qint64(250) << QString();
    QTest::newRow("less than a millisecond is one") << "seconds" << "0.0001" << qint64(1) << QString();
    QTest::newRow("the longest time") << "seconds" << "2147483" << qint64(2147483000) << QString();
    QTest::newRow("longer than a timer counts") << "seconds" << "2147484" << qint64(0) << QString();
    QTest::newRow("no seconds") << "seconds" << "0" << qint64(0) << QString();
    QTest::newRow("negative") << "seconds" << "-1" << qint64(0) << QString();
    QTest::newRow("nan") << "seconds" << "nan" << qint64(0) << QString();
    QTest::newRow("inf") << "seconds" << "inf" << qint64(0) << QString();
    QTest::newRow("a word") << "seconds" << "kurz" << qint64(0) << QString();
    QTest::newRow("days") << "days" << "60" << qint64(60) * 86400000 << QString();
    QTest::newRow("half a day") << "days" << "0.5" << qint64(43200000) << QString();
    QTest::newRow("a million days") << "days" << "1000000" << qint64(1000000) * 86400000 << QString();
    QTest::newRow("more days") << "days" << "1000001" << qint64(0) << QString();
    QTest::newRow("no days") << "days" << "0" << qint64(0) << QString();
    QTest::newRow("nan days") << "days" << "nan" << qint64(0) << QString();
}

void TestValues::amounts()
{
    QFETCH(QString, unit);
    QFETCH(QString, text);
    QFETCH(qint64, milliseconds);
    QFETCH(QString, locale);
    QLocale::setDefault(locale.isEmpty() ? QLocale::c() : QLocale(locale));
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    std::chrono::milliseconds got{0};
    QString error;
    const bool seconds = unit == QLatin1String("seconds");
    const bool taken = seconds ? ::timeLimit(QStringLiteral("max-time"), text, &got, &error)
                               : ::dayCount(QStringLiteral("forget-after"), text, &got, &error);
    QCOMPARE(taken, milliseconds > 0);
    QCOMPARE(qint64(got.count()), milliseconds);
    if (!taken)
        QCOMPARE(error, seconds ? "--max-time: " + text + " is not a number of seconds above 0 and up to 2147483"
                                : "--forget-after: " + text + " is not a number of days above 0 and up to 1000000");
}

void TestValues::webAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("taken");
    QTest::newRow("https") << "https://www.zettelbord.de/s/fahrrad/k0" << true;
    QTest::newRow("http with a port") << "http://127.0.0.1:8443/s/k0?p=1" << true;
    QTest::newRow("ftp") << "ftp://127.0.0.1/x" << false;
    QTest::newRow("valid to Qt, but no host") << "https:/s/fahrrad/k0" << false;
    QTest::newRow("a file") << "/tmp/page.html" << false;
    QTest::newRow("a space in it") << "https://host/s k0 " << false;
    QTest::newRow("nothing") << "" << false;
    // A password is never printed, not even in an address refused for its scheme.
    QTest::newRow("a mistyped scheme with a password") << "htps://bob:secret@h.test/s?q=a@b" << false;
    QTest::newRow("a password, but no host") << "https://bob:secret@" << false;
}

void TestValues::webAddress()
{
    QFETCH(QString, text);
    QFETCH(bool, taken);
    QUrl url;
    QString error;
    QCOMPARE(::webAddress(text, &url, &error), taken);
    if (taken) {
        QCOMPARE(url, QUrl(text));
    } else {
        QString shown = text;
        shown.replace("bob:secret@", "***@");
        QCOMPARE(error, "not an http or https address: \"" + shown + "\"");
    }
}

void TestValues::searchesFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("searches"); // "URL PAGES" each
    QTest::addColumn<QString>("error");
    const QByteArray a = "https://a.test/s/k0";
    QTest::newRow("a search a line, pages or not")
        << a + "\nhttps://b.test/s 3\n" << QStringList{a + " 2", "https://b.test/s 3"} << QString();
    QTest::newRow("comments and blank lines") << "# Räder\n\n  " + a + "  # meins\n\t\n"
                                              << QStringList{a + " 2"} << QString();
    QTest::newRow("a fragment is the address's") << a + "#oben 4\n" << QStringList{a + "#oben 4"} << QString();
    QTest::newRow("no end of line") << a << QStringList{a + " 2"} << QString();
    QTest::newRow("a word that is none") << a + " 2 3\n" << QStringList()
                                         << "list:1: \"3\" is no word of a search; give name=NAME, pages=N, quiet=HH:MM-HH:MM or a filter";
    QTest::newRow("no address") << QByteArray("\nfahrrad 2\n") << QStringList()
                                << "list:2: not an http or https address: \"fahrrad\"";
    QTest::newRow("no page count") << a + " viele\n" << QStringList() << "list:1: --searches: not a whole number: viele";
    QTest::newRow("zero pages") << a + " 0\n" << QStringList() << "list:1: --searches: 0 is out of range";
    QTest::newRow("a NUL") << a + QByteArray("\0 2\n", 4) << QStringList() << "list:1: a NUL byte in the line";
    QTest::newRow("a line longer than any address") << QByteArray(MaxSearchLineBytes + 1, 'a') << QStringList()
                                                    << "list:1: a line of more than 8192 bytes";
    QTest::newRow("a name, pages and a filter, in quotes where blanks are")
        << a + " name=\"Alte R\u00e4der\" pages=3 keyword=rad exclude=\"sehr defekt\" max-price=200\n"
        << QStringList{a + " 3 Alte R\u00e4der [rad] [sehr defekt] 0-200"} << QString();
    QTest::newRow("tabs part the words") << a + "\tname=x\tpages=4\n" << QStringList{a + " 4 x [] [] 0-0"} << QString();
    QTest::newRow("a quote and a backslash in a name")
        << a + " name=\"a \\\"b\\\" \\\\c\"\n" << QStringList{a + " 2 a \"b\" \\c [] [] 0-0"} << QString();
    QTest::newRow("a # inside a quoted name") << a + " name=\"#1\" # and a comment\n"
                                              << QStringList{a + " 2 #1 [] [] 0-0"} << QString();
    QTest::newRow("a quote that does not end") << a + " name=\"Alte\n" << QStringList()
                                               << "list:1: a quote (\") that does not end";
    QTest::newRow("an address given twice: the first line is watched")
        << a + " name=R\u00e4der\n# other\n" + a + "#unten max-price=5\n" << QStringList{a + " 2 R\u00e4der [] [] 0-0"}
        << QString();
    QTest::newRow("a name given twice, in another case")
        << a + " name=Sofa\nhttps://b.test/ name=SOFA\n" << QStringList() << "list:2: the name \"SOFA\" is taken by line 1";
    QTest::newRow("a filter that does not fit") << a + " max-price=teuer\n" << QStringList()
                                                << "list:1: --max-price: not a whole number: teuer";
    QTest::newRow("a word that is none") << a + " farbe=rot\n" << QStringList()
                                         << "list:1: \"farbe=rot\" is no word of a search";
    QTest::newRow("quiet hours past midnight") << a + " quiet=22:00-7:00\n" << QStringList{a + " 2 quiet=22:00-07:00"}
                                               << QString();
    QTest::newRow("quiet hours that end where they start")
        << a + " quiet=22:00-22:00\n" << QStringList()
        << "list:1: quiet: the quiet hours start and end at 22:00; give an end other than the start";
    QTest::newRow("quiet hours of another form")
        << a + " quiet=22-7\n" << QStringList()
        << "list:1: quiet: give the quiet hours as HH:MM-HH:MM in local time (22:00-07:00), not \"22-7\"";
    QTest::newRow("a line as long as one may be") << a + "?q=" + QByteArray(MaxSearchLineBytes - a.size() - 3, 'x')
                                                  << QStringList{a + "?q=" + QByteArray(MaxSearchLineBytes - a.size() - 3, 'x') + " 2"}
                                                  << QString();
}

void TestValues::searchesFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, searches);
    QFETCH(QString, error);
    QBuffer input(&file);
    QVERIFY(input.open(QIODevice::ReadOnly));
    QList<WatchedSearch> read;
    QString said;
    QCOMPARE(readSearches(input, QStringLiteral("list"), 2, &read, &said), error.isEmpty());
    QVERIFY2(said.startsWith(error), qPrintable(said));
    if (!error.isEmpty())
        return;
    QStringList got;
    for (const WatchedSearch &search : qAsConst(read)) {
        QString text = search.url.toString() + QLatin1Char(' ') + QString::number(search.pages);
        if (!search.name.isEmpty() || !search.filter.isEmpty())
            text += QStringLiteral(" %1 [%2] [%3] %4-%5")
                        .arg(search.name, search.filter.keywords.join(','), search.filter.excludes.join(','))
                        .arg(search.filter.minPrice)
                        .arg(search.filter.maxPrice);
        if (!search.quietHours.isEmpty())
            text += QStringLiteral(" quiet=") + search.quietHours.text();
        got << text;
    }
    // What the file keeps of a search reads back as the same search (watch add refuses one
    // whose line would be too long).
    for (const WatchedSearch &search : qAsConst(read)) {
        QByteArray line = SearchesFile::line(search).toUtf8();
        if (line.size() > MaxSearchLineBytes)
            continue;
        QBuffer again(&line);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QList<WatchedSearch> back;
        QVERIFY2(readSearches(again, QStringLiteral("again"), 1, &back, &said), qPrintable(said));
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first().name, search.name);
        QCOMPARE(back.first().url, search.url);
        QVERIFY(back.first().filter == search.filter);
        QCOMPARE(back.first().quietHours.text(), search.quietHours.text());
    }
    QCOMPARE(got, searches);
}

// A line with an address that an earlier line has is told, naming both; the file is still
// read, the first of them watched.
void TestValues::repeatedLines()
{
    QByteArray text = "https://a.test/s name=R\u00e4der\nhttps://b.test/s\n\nhttps://a.test:443/s#x max-price=5\n"
                      "https://b.test/s/\nhttps://b.test/s pages=2\n";
    QBuffer input(&text);
    QVERIFY(input.open(QIODevice::ReadOnly));
    QList<WatchedSearch> read;
    QStringList problems;
    QString error;
    QVERIFY2(readSearches(input, QStringLiteral("list"), 1, &read, &error, &problems), qPrintable(error));
    QCOMPARE(read.size(), 3);
    QCOMPARE(read.first().filter.maxPrice, 0);
    QCOMPARE(problems,
             QStringList({"list:4: line 4 repeats the address of line 1, 'R\u00e4der'; only line 1 is watched: remove "
                          "one of them, or change its address",
                          "list:6: line 6 repeats the address of line 2; only line 2 is watched: remove one of them, or "
                          "change its address"}));
}

// The filter as a German reader expects it to read an ad.
void TestValues::filter_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("price");
    QTest::addColumn<QStringList>("words"); // the filter: keyword=, exclude=, min-price= ...
    QTest::addColumn<bool>("passes");
    QTest::newRow("any case") << "KINDERFAHRRAD 20 Zoll" << 50 << QStringList{"keyword=Fahrrad"} << true;
    QTest::newRow("ß as ss") << "Straßenrad" << 50 << QStringList{"keyword=STRASSE"} << true;
    QTest::newRow("ss as ß") << "STRASSENRAD" << 50 << QStringList{"keyword=straße"} << true;
    QTest::newRow("a decomposed umlaut") << QString::fromUtf8("Ka\xcc\x88se") << 50 << QStringList{"keyword=käse"}
                                         << true;
    QTest::newRow("a character reference, decoded") << "Tisch &amp; St&uuml;hle" << 50
                                                    << QStringList{"keyword=stühle"} << true;
    QTest::newRow("every keyword must be there") << "Rennrad" << 50 << QStringList{"keyword=rad", "keyword=damen"}
                                                 << false;
    QTest::newRow("an excluded word") << "Rennrad, DEFEKT" << 50 << QStringList{"exclude=defekt"} << false;
    QTest::newRow("at the upper bound") << "Rad" << 200 << QStringList{"max-price=200"} << true;
    QTest::newRow("above it") << "Rad" << 201 << QStringList{"max-price=200"} << false;
    QTest::newRow("below the lower bound") << "Rad" << 99 << QStringList{"min-price=100"} << false;
    QTest::newRow("VB under a bound: kept") << "Rad" << 0 << QStringList{"max-price=200"} << true;
    QTest::newRow("VB under a bound: dropped") << "Rad" << 0 << QStringList{"max-price=200", "unpriced=drop"} << false;
    QTest::newRow("VB without a bound, dropped or not") << "Rad" << 0 << QStringList{"unpriced=drop"} << true;
    // One exact price: both bounds the same.
    QTest::newRow("the one price both bounds name") << "Rad" << 200 << QStringList{"min-price=200", "max-price=200"}
                                                    << true;
    QTest::newRow("a euro above it") << "Rad" << 201 << QStringList{"min-price=200", "max-price=200"} << false;
    // Marks no reader sees: a soft hyphen (as a reference too) and the zero-width ones.
    QTest::newRow("a soft hyphen in the word") << "Kinder&shy;fahrrad" << 50 << QStringList{"keyword=kinderfahrrad"}
                                               << true;
    QTest::newRow("a soft hyphen in an excluded word") << QString::fromUtf8("de\u00adfekt") << 50
                                                       << QStringList{"exclude=defekt"} << false;
    QTest::newRow("zero-width characters") << QString::fromUtf8("Fahr\u200brad Kinder\u200c\u200d\u2060sitz") << 50
                                           << QStringList{"keyword=fahrrad", "keyword=kindersitz"} << true;
    QTest::newRow("a soft hyphen in the keyword") << "Fahrrad" << 50 << QStringList{"keyword=fahr\u00adrad"} << true;
}

void TestValues::filter()
{
    QFETCH(QString, title);
    QFETCH(int, price);
    QFETCH(QStringList, words);
    QFETCH(bool, passes);
    AdFilter adFilter;
    QString error;
    for (const QString &word : qAsConst(words))
        QVERIFY2(FilterOptions::set(word.section('=', 0, 0), word.section('=', 1), &adFilter, &error), qPrintable(error));
    QVERIFY2(FilterOptions::check(adFilter, &error), qPrintable(error));
    SearchItem item;
    item.title = title;
    item.description = QStringLiteral("Abholung bevorzugt");
    item.price = price;
    QCOMPARE(adFilter.passes(item), passes);
}

// --place: a postcode or its start, or a place's name as a word of the ad's place; the
// keywords read the place too.
void TestValues::place_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("passes");
    const QString wedding = QStringLiteral("13347 Berlin-Wedding");
    QTest::newRow("a name, a word of the place") << wedding << QStringList{"place=Berlin"} << true;
    QTest::newRow("in any case") << wedding << QStringList{"place=BERLIN"} << true;
    QTest::newRow("a part of a word is no place") << wedding << QStringList{"place=Berl"} << false;
    QTest::newRow("another place") << QStringLiteral("80331 München") << QStringList{"place=Berlin"} << false;
    QTest::newRow("Muenchen as German folds it") << QStringLiteral("80331 München") << QStringList{"place=MÜNCHEN"}
                                                 << true;
    QTest::newRow("words of a place") << QStringLiteral("60311 Frankfurt am Main")
                                      << QStringList{"place=Frankfurt am Main"} << true;
    QTest::newRow("a postcode's start") << wedding << QStringList{"place=133"} << true;
    QTest::newRow("the whole postcode") << wedding << QStringList{"place=13347"} << true;
    QTest::newRow("digits inside the postcode are not its start") << wedding << QStringList{"place=334"} << false;
    QTest::newRow("no place at all") << QString() << QStringList{"place=Berlin"} << false;
    QTest::newRow("a keyword found in the place") << wedding << QStringList{"keyword=wedding"} << true;
    QTest::newRow("an excluded word in the place") << wedding << QStringList{"exclude=Berlin"} << false;
}

void TestValues::place()
{
    QFETCH(QString, location);
    QFETCH(QStringList, words);
    QFETCH(bool, passes);
    AdFilter adFilter;
    QString error;
    for (const QString &word : qAsConst(words))
        QVERIFY2(FilterOptions::set(word.section('=', 0, 0), word.section('=', 1), &adFilter, &error), qPrintable(error));
    SearchItem item;
    item.title = QStringLiteral("Sofa");
    item.description = QStringLiteral("Abholung bevorzugt");
    item.location = location;
    item.price = 100;
    QCOMPARE(adFilter.passes(item), passes);
    // What the file of saved searches keeps reads back as the same filter.
    AdFilter back;
    for (const auto &word : FilterOptions::words(adFilter))
        QVERIFY(FilterOptions::set(word.first, word.second, &back, &error));
    QVERIFY(back == adFilter);
}

// A default path in a help text: under HOME as "~/", so that the help's columns seldom
// break it; elsewhere as it is.
void TestValues::shownPaths()
{
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", "/home/someone");
    QCOMPARE(shownPath("/home/someone/.config/searchagent/searches"), QStringLiteral("~/.config/searchagent/searches"));
    QCOMPARE(shownPath("/home/someoneelse/x"), QStringLiteral("/home/someoneelse/x"));
    QCOMPARE(shownPath("/srv/state/watch.sqlite"), QStringLiteral("/srv/state/watch.sqlite"));
    qputenv("HOME", "/");
    QCOMPARE(shownPath("/etc/x"), QStringLiteral("/etc/x"));
    qputenv("HOME", home);
}

QTEST_GUILESS_MAIN(TestValues)
#include "tst_values.moc"
