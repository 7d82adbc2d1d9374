// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// The agent's texts: its catalogue, open while a search runs, and how their places fill.

#include "agenttext.h"

#include <QtTest>

#include <thread>

// Checks that filling a text's places never looks for places inside the values it has put in, and
// that a translation applies just as long as a Catalogue object lives, on the thread that made it.
// The table in filled_data() feeds filled() one row at a time, while catalogueOpenWhileItLives()
// opens catalogues in nested scopes and asks for the same text before, within and after them.
class TestAgentText : public QObject
{
    Q_OBJECT

private slots:
    void filled_data();
    void filled();
    void catalogueOpenWhileItLives();
};

void TestAgentText::filled_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("expected");
    QTest::newRow("in order") << "Not a page: %1 answered %2" << QStringList{"A", "204 No Content"}
                              << "Not a page: A answered 204 No Content";
    // A value belongs to its number, not to its position: "A" is %1 and lands last here.
    QTest::newRow("moved by a translation") << "%2 Sekunden lang keine Daten von %1" << QStringList{"A", "30"}
                                            << "30 Sekunden lang keine Daten von A";
    // Chained QString::arg() calls would fail here: the second call would put "9 MB" over the %1
    // at the end of the address.
    QTest::newRow("an address that holds %2F") << "%1 sends %2" << QStringList{"https://a.de/s%2Fx%1", "9 MB"}
                                               << "https://a.de/s%2Fx%1 sends 9 MB";
    QTest::newRow("a server's text that holds %1") << "%1 answered %2" << QStringList{"A", "500 %1%2%"}
                                                   << "A answered 500 %1%2%";
    QTest::newRow("other % stay") << "100 % of %1, %x, %0, %" << QStringList{"ads"} << "100 % of ads, %x, %0, %";
    // %3 stays as written because there are only two values, and "B" goes unused because the
    // pattern has no %2.
    QTest::newRow("a place without a value") << "%1 and %3" << QStringList{"A", "B"} << "A and %3";
}

void TestAgentText::filled()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, values);
    QFETCH(QString, expected);
    QCOMPARE(AgentText::filled(pattern, values), expected);
}

void TestAgentText::catalogueOpenWhileItLives()
{
    const char *const source = "Page too large: %1 sends more than %2 MB";
    QCOMPARE(AgentText::translate("PageFetcher", source), QString::fromLatin1(source));
    {
        const AgentText::Catalogue german{QLocale(QLocale::German, QLocale::Switzerland)};
        QCOMPARE(AgentText::translate("PageFetcher", source), QStringLiteral("Seite zu groß: %1 sendet mehr als %2 MB"));
        {
            // The inner catalogue hides the German one instead of falling back to it, and its end
            // brings German back.
            const AgentText::Catalogue english{QLocale::c()};
            QCOMPARE(AgentText::translate("PageFetcher", source), QString::fromLatin1(source));
        }
        QCOMPARE(AgentText::translate("PageFetcher", source), QStringLiteral("Seite zu groß: %1 sendet mehr als %2 MB"));
        // Another thread's searches have catalogues of their own.
        QString elsewhere;
        std::thread thread([&] { elsewhere = AgentText::translate("PageFetcher", source); });
        thread.join();
        QCOMPARE(elsewhere, QString::fromLatin1(source));
    }
    QCOMPARE(AgentText::translate("PageFetcher", source), QString::fromLatin1(source));
}

QTEST_GUILESS_MAIN(TestAgentText)
#include "tst_agenttext.moc"
