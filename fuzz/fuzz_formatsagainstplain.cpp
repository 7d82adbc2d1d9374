// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// searchagent's JSON, JSON Lines and CSV, written straight into bytes, against the plain
// way: each record a QJsonObject, written by QJsonDocument; each CSV row a list of quoted
// texts, joined. The same bytes for any records, watch's too, their times local or UTC in
// a zone with summer time, or none at all; and the same for a report as the watch state
// keeps it.

#include "boundedtext.h"
#include "fuzzrecords.h"
#include "output/recordformat.h"
#include "output/recordrows.h"
#include "text/safetext.h"
#include "watch/storedreport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <iterator>
#include <ctime>

namespace {

QString plainIsoTime(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

QJsonObject plainObject(const SearchItem &item, const QUrl &page, const RecordChange *change)
{
    const QStringList texts{SafeText::wellFormed(item.id),       SafeText::wellFormed(item.title),
                            SafeText::wellFormed(item.description), SafeText::wellFormed(item.url),
                            plainIsoTime(item.startTime),        plainIsoTime(item.endTime),
                            SafeText::wellFormed(item.imageUrl), SafeText::wellFormed(item.location),
                            QString(),                           QString(),
                            addressOf(item, page)};
    QJsonObject object;
    for (int f = 0; f < texts.size(); ++f)
        object.insert(QLatin1String(FieldNames[f]), texts.at(f));
    object.insert(QStringLiteral("price"), item.price);
    object.insert(QStringLiteral("kind"), item.kind);
    if (change) {
        object.insert(QStringLiteral("change"), change->change);
        object.insert(QStringLiteral("previousPrice"),
                      change->previousPrice > 0 ? QJsonValue(change->previousPrice) : QJsonValue());
        object.insert(QStringLiteral("search"), SafeText::wellFormed(change->search));
        object.insert(QStringLiteral("searchName"), change->searchName.isEmpty()
                                                        ? QJsonValue()
                                                        : QJsonValue(SafeText::wellFormed(change->searchName)));
        object.insert(QStringLiteral("repostOf"),
                      change->repostOf.isEmpty() ? QJsonValue() : QJsonValue(SafeText::wellFormed(change->repostOf)));
        object.insert(QStringLiteral("firstSeen"),
                      change->firstSeen.isValid() ? QJsonValue(plainIsoTime(change->firstSeen)) : QJsonValue());
        object.insert(QStringLiteral("firstPrice"), change->firstPrice > 0 ? QJsonValue(change->firstPrice) : QJsonValue());
    }
    return object;
}

QByteArray plainLines(const QList<QJsonObject> &objects)
{
    QByteArray bytes;
    for (const QJsonObject &object : objects)
        bytes += QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    return bytes;
}

// Qt's indented array of the objects.
QByteArray plainArray(const QList<QJsonObject> &objects)
{
    QJsonArray array;
    for (const QJsonObject &object : objects)
        array.append(object);
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

QString plainCsvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString plainCsv(const QList<ReportedRecord> &records, bool changes, bool forTerminal)
{
    QStringList names;
    for (const char *name : FieldNames)
        names << QLatin1String(name);
    if (changes) {
        for (const char *name : ChangeNames)
            names << QLatin1String(name);
    }
    QString csv = names.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const ReportedRecord &record : records) {
        const SearchItem &item = record.item;
        const auto pageText = [forTerminal](const QString &text) {
            const QString shown = SafeText::wellFormed(text);
            return plainCsvField(SafeText::spreadsheetCell(forTerminal ? SafeText::visible(shown) : shown));
        };
        QStringList fields{pageText(item.id),       pageText(item.title),
                           pageText(item.description), pageText(item.url),
                           plainIsoTime(item.startTime), plainIsoTime(item.endTime),
                           pageText(item.imageUrl), pageText(item.location),
                           QString::number(item.price), QString::number(item.kind),
                           pageText(addressOf(item, record.page))};
        if (changes) {
            fields << record.change.change
                   << (record.change.previousPrice > 0 ? QString::number(record.change.previousPrice) : QString())
                   << plainCsvField(SafeText::spreadsheetCell(SafeText::wellFormed(record.change.search)))
                   << pageText(record.change.searchName) << pageText(record.change.repostOf)
                   << plainIsoTime(record.change.firstSeen)
                   << (record.change.firstPrice > 0 ? QString::number(record.change.firstPrice) : QString());
        }
        csv += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return csv;
}

// A report as the state keeps it, made the plain way.
QByteArray plainStoredReport(const ReportedRecord &report)
{
    using namespace StoredReport;
    const SearchItem &item = report.item;
    const auto utc = [](const QDateTime &time) {
        return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
    };
    QJsonObject object{{QStringLiteral("id"), BoundedText::cut(item.id, MaxIdChars)},
                             {QStringLiteral("title"), BoundedText::cut(item.title, MaxTitleChars)},
                             {QStringLiteral("description"), BoundedText::cut(item.description, MaxDescriptionChars)},
                             {QStringLiteral("url"), BoundedText::cut(item.url, MaxAddressChars)},
                             {QStringLiteral("startTime"), utc(item.startTime)},
                             {QStringLiteral("endTime"), utc(item.endTime)},
                             {QStringLiteral("imageUrl"), BoundedText::cut(item.imageUrl, MaxAddressChars)},
                             {QStringLiteral("location"), BoundedText::cut(item.location, MaxPlaceChars)},
                             {QStringLiteral("price"), item.price},
                             {QStringLiteral("kind"), item.kind},
                             {QStringLiteral("page"), report.page.adjusted(QUrl::RemoveUserInfo).toString(QUrl::FullyEncoded)},
                             {QStringLiteral("change"), report.change.change},
                             {QStringLiteral("previousPrice"), report.change.previousPrice},
                             {QStringLiteral("search"), report.change.search},
                             {QStringLiteral("searchName"), report.change.searchName}};
    if (!report.change.repostOf.isEmpty()) {
        object.insert(QStringLiteral("repostOf"), BoundedText::cut(report.change.repostOf, MaxIdChars));
        object.insert(QStringLiteral("firstSeen"), utc(report.change.firstSeen));
    }
    if (report.change.firstPrice > 0) {
        object.insert(QStringLiteral("firstPrice"), report.change.firstPrice);
        object.insert(QStringLiteral("firstPriceSeen"), utc(report.change.firstPriceSeen));
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Summer time, so that a local time may be either of two instants.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QList<SearchItem> items = fuzzRecords(data, size);
    QList<ReportedRecord> records;
    // The page the links are resolved against: a search's address as a user may give it.
    static const char *const Pages[] = {
        "https://www.zettelbord.de/s/fahrrad/k0", "http://someone:s3cret@127.0.0.1:8443/s?q=1#top",
        "https://WWW.Zettelbord.DE:443/a/../b/", "https://[::1]:8443", "https://bücher.example/s", "file:///tmp/s",
        "zettelbord.de/s",
    };
    const QUrl page(QString::fromUtf8(Pages[size == 0 ? 0 : data[size - 1] % std::size(Pages)]));
    for (int i = 0; i < items.size(); ++i) {
        SearchItem &item = items[i];
        // Most links of a page are paths from its root, of characters a URL leaves as they
        // are; some of them end up with segments that resolving changes ("..", "", ".").
        if (i % 3 == 0) {
            item.url.prepend(QLatin1Char('/'));
        } else if (i % 3 == 1) {
            QString path = QStringLiteral("/s/");
            for (const QChar c : qAsConst(item.description)) {
                if (c.unicode() < 0x80 && (c.isLetterOrNumber() || QStringLiteral("-._~/").contains(c)))
                    path += c;
            }
            item.url = path;
        }
        // Times from the id, some of them the same, around a change of summer time.
        bool ok = false;
        const qint64 offset = item.id.left(6).toLongLong(&ok);
        const Qt::TimeSpec kind = i % 3 == 2 ? Qt::UTC : Qt::LocalTime;
        item.startTime = ok ? QDateTime::fromMSecsSinceEpoch(1792454400000 + offset * 1000, kind) : QDateTime();
        item.endTime = item.startTime.isValid() ? item.startTime.addDays(31) : QDateTime();
        item.kind = i % 2 == 0 ? 1 : -item.price;
        records << ReportedRecord{item, page,
                                  RecordChange{i % 2 == 0 ? QStringLiteral("new") : QStringLiteral("cheaper"),
                                               i % 4 == 1 ? item.price - 1 : 0, item.description,
                                               i % 3 == 0 ? item.location : QString(),
                                               i % 5 == 2 ? item.title : QString(),
                                               i % 5 == 2 ? item.startTime.toUTC() : QDateTime(),
                                               i % 4 == 1 ? item.price + 7 : 0, item.startTime}};
    }

    QList<QJsonObject> objects;
    QList<QJsonObject> reportObjects;
    for (const ReportedRecord &record : records) {
        objects << plainObject(record.item, page, nullptr);
        reportObjects << plainObject(record.item, record.page, &record.change);
    }
    check(formatJsonLines(items, page) == plainLines(objects));
    check(formatJson(items, page) == plainArray(objects));
    check(formatReportJsonLines(records) == plainLines(reportObjects));
    check(formatReportJson(records) == plainArray(reportObjects));
    for (const bool forTerminal : {false, true}) {
        check(formatCsv(items, page, forTerminal) == plainCsv(records, false, forTerminal));
        check(formatReportCsv(records, forTerminal) == plainCsv(records, true, forTerminal));
    }
    for (const ReportedRecord &record : records)
        check(StoredReport::toJson(record) == plainStoredReport(record));
    return 0;
}
