// SPDX-License-Identifier: MIT
// How searchagent prints records.

#include "recordformat.h"

#include <QtTest>

namespace {

// Formats small hand-made records as CSV, JSON and tables and compares the text with what is
// expected. record() fills each field that the checks look at with fixed values, and a test
// changes only the field it is about. The CSV and table-width tests take their cases from _data
// slots, while the others build their records in place.
SearchItem record(const QString &title, const QString &description = QString())
{
    SearchItem item;
    item.id = QStringLiteral("42");
    item.title = title;
    item.description = description;
    item.url = QStringLiteral("/anzeige/rad-42.html");
    item.location = QStringLiteral("80331 München");
    item.price = 150;
    // A fixed offset of 3600 seconds, not local time, so the expected "+01:00" holds in whatever
    // zone the test runs.
    item.startTime = QDateTime(QDate(2026, 12, 21), QTime(10, 0), Qt::OffsetFromUTC, 3600);
    // 31 days from 21 December end on 21 January of the next year, which jsonTimes() expects.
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
    void tableColumnsUnderTheirHeadings();
    void tableFitsTheWidth_data();
    void tableFitsTheWidth();
};

void TestRecordFormat::csvQuoting_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("field");
    // The commas around the expected field belong to the check: they show that nothing, not even a
    // quote, stands between separator and text.
    QTest::newRow("plain") << "Rad" << ",Rad,";
    QTest::newRow("comma") << "Rad, blau" << ",\"Rad, blau\",";
    QTest::newRow("quote doubled") << "28\" Rad" << ",\"28\"\" Rad\",";
    QTest::newRow("line break") << "Rad\nblau" << ",\"Rad\nblau\",";
    QTest::newRow("bare carriage return") << "Rad\rblau" << ",\"Rad\rblau\",";
    // The title follows the ID directly, so an empty one leaves two commas behind 42.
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

    // The agent's own stamps are in local time: they carry their offset too.
    SearchItem local = record("Rad");
    local.startTime = QDateTime::currentDateTime();
    const QByteArray localJson = formatJson({local});
    QVERIFY2(QString::fromUtf8(localJson).contains(
                 QRegularExpression(QStringLiteral("\"startTime\": \"[-0-9]+T[:0-9.]+(Z|[+-]\\d\\d:\\d\\d)\""))),
             localJson.constData());
}

void TestRecordFormat::tableColumnsUnderTheirHeadings()
{
    SearchItem item = record("Rad");
    item.id = QStringLiteral("7654321");
    item.price = 99999;
    // A width of 0 means no limit, so no value is shortened and each can be found whole.
    const QStringList lines = formatTable({item}, 0).split('\n');
    const QString &head = lines.at(0);
    const QString &row = lines.at(2);
    // Text starts under its heading; numbers end under theirs.
    for (const auto &[heading, value] : {std::pair<QString, QString>{"ID", item.id}, {"Location", item.location},
                                         {"Title", item.title}, {"Address", item.url}})
        QCOMPARE(row.indexOf(value), head.indexOf(QRegularExpression(QStringLiteral("\\b%1\\b").arg(heading))));
    // Both texts are five characters long, so adding 5 compares their right edges.
    QCOMPARE(row.indexOf(QStringLiteral("99999")) + 5, head.indexOf(QStringLiteral("Price")) + 5);
    // The ID holds a 1 as well; indexOf() finds the row number because it comes first.
    QCOMPARE(row.indexOf(QLatin1Char('1')), head.indexOf(QLatin1Char('#')));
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
    // 34 characters four times over, 135 once trimmed: too long for a width of 60, with room to
    // spare in 200.
    const QString longTitle = QStringLiteral("Damenrad 28 Zoll mit Nabendynamo, ").repeated(4);
    const QString table = formatTable({record(longTitle), record("Rad\tblau")}, width);
    const QStringList lines = table.split('\n', Qt::SkipEmptyParts);
    // Heading, the line below it and two records; a title that wrapped would add lines.
    QCOMPARE(lines.size(), 4);
    for (const QString &line : lines)
        QVERIFY2(line.size() <= width, qPrintable(line));
    QVERIFY(lines.at(2).contains(width < 100 ? QStringLiteral("…") : longTitle.trimmed()));
    QVERIFY(lines.at(3).contains("Rad blau"));
    QCOMPARE(formatTable({record(longTitle)}, 0).contains(longTitle.trimmed()), true);
}

QTEST_GUILESS_MAIN(TestRecordFormat)
#include "tst_recordformat.moc"
