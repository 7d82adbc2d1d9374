// SPDX-License-Identifier: MIT
// How searchagent prints records.

#include "recordformat.h"

#include <QtTest>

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

} // namespace

class TestRecordFormat : public QObject
{
    Q_OBJECT

private slots:
    void csvQuoting_data();
    void csvQuoting();
    void jsonTimes();
    void tableFitsTheWidth_data();
    void tableFitsTheWidth();
};

void TestRecordFormat::csvQuoting_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "Rad" << ",Rad,";
    QTest::newRow("comma") << "Rad, blau" << ",\"Rad, blau\",";
    QTest::newRow("quote doubled") << "28\" Rad" << ",\"28\"\" Rad\",";
    QTest::newRow("line break") << "Rad\nblau" << ",\"Rad\nblau\",";
    QTest::newRow("empty") << "" << "42,,";
}

void TestRecordFormat::csvQuoting()
{
    QFETCH(QString, title);
    QFETCH(QString, field);
    const QString csv = formatCsv({record(title)});
    QVERIFY2(csv.contains(field), qPrintable(csv));
    QVERIFY(csv.endsWith("\r\n"));
}

void TestRecordFormat::jsonTimes()
{
    const QByteArray json = formatJson({record("Rad")});
    QVERIFY2(json.contains("\"startTime\": \"2026-12-21T10:00:00+01:00\""), json.constData());
    QVERIFY(json.contains("\"endTime\": \"2027-01-21T10:00:00+01:00\""));
    QVERIFY(json.contains("\"price\": 150"));
    QVERIFY(json.contains("\"kind\": 1"));
}

void TestRecordFormat::tableFitsTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("narrow terminal") << 60;
    QTest::newRow("wide terminal") << 200;
}

void TestRecordFormat::tableFitsTheWidth()
{
    QFETCH(int, width);
    const QString longTitle = QStringLiteral("Damenrad 28 Zoll mit Nabendynamo, ").repeated(4);
    const QString table = formatTable({record(longTitle), record("Rad\tblau")}, width);
    const QStringList lines = table.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    for (const QString &line : lines)
        QVERIFY2(line.size() <= width, qPrintable(line));
    QVERIFY(lines.at(2).contains(width < 100 ? QStringLiteral("…") : longTitle.trimmed()));
    QVERIFY(lines.at(3).contains("Rad blau"));
    QCOMPARE(formatTable({record(longTitle)}, 0).contains(longTitle.trimmed()), true);
}

QTEST_GUILESS_MAIN(TestRecordFormat)
#include "tst_recordformat.moc"
