// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "markers.h"

#include <QtTest>

class TestMarkers : public QObject
{
    Q_OBJECT

private slots:
    void extractBetween_data();
    void extractBetween();
};

void TestMarkers::extractBetween_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("expected");
    QTest::newRow("both found") << "<b>bold</b>" << "<b>" << "</b>" << "bold";
    QTest::newRow("both markers empty") << "whole text" << "" << "" << "whole text";
    QTest::newRow("null markers") << "whole text" << QString() << QString() << "whole text";
    QTest::newRow("end empty: rest after start") << "key=value" << "=" << "" << "value";
    QTest::newRow("start empty: up to end") << "123.html" << "" << "." << "123";
    QTest::newRow("start empty, end missing") << "no dot" << "" << "." << "";
    QTest::newRow("start missing, end present") << "a>b" << "<" << ">" << "";
    QTest::newRow("end only before start") << "b..a" << "a" << "b" << "";
    QTest::newRow("start right before end") << "x[]y" << "[" << "]" << "";
    QTest::newRow("text begins with end, start empty") << ".html" << "" << "." << "";
    QTest::newRow("start at the very end, end empty") << "abc=" << "=" << "" << "";
    QTest::newRow("first occurrences count") << "xaybazb" << "a" << "b" << "y";
    QTest::newRow("end before and after start") << "</b> <b>bold</b>" << "<b>" << "</b>" << "bold";
    QTest::newRow("case-sensitive") << "<B>x</b>" << "<b>" << "</b>" << "";
    QTest::newRow("empty text") << "" << "" << "" << "";
    QTest::newRow("null text") << QString() << "a" << "b" << "";
    QTest::newRow("end overlapping start is not reused") << "aba" << "ab" << "ba" << "";
}

void TestMarkers::extractBetween()
{
    QFETCH(QString, text);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, expected);
    const QString result = ::extractBetween(text, start, end);
    QCOMPARE(result, expected);
    QVERIFY(!result.isNull());
}

QTEST_GUILESS_MAIN(TestMarkers)
#include "tst_markers.moc"
