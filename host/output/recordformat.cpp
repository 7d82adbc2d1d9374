// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "output/recordformat.h"

#include "output/jsonwriter.h"
#include "output/orderedbatches.h"
#include "output/recordrows.h"
#include "text/safetext.h"
#include "text/terminaltext.h"

#include <QDate>

#include <algorithm>

namespace {

// The text as a CSV field, in UTF-8: in quotes, its quotes doubled, when it holds a comma,
// a quote or a line break.
void appendCsvField(QByteArray &out, const QString &text)
{
    const bool quoted = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    });
    if (!quoted) {
        out += text.toUtf8();
        return;
    }
    out += '"';
    out += QString(text).replace(QLatin1Char('"'), QLatin1String("\"\"")).toUtf8();
    out += '"';
}

// The row as one JSON object, named like the record's fields, then watch's three. The
// page's texts are made well-formed as they are written, not copied first.
void appendJsonObject(QByteArray &out, const Row &row, JsonWriter::Layout layout)
{
    using JsonWriter::Member;
    const SearchItem &item = *row.item;
    const QString startTime = fieldTime(item.startTime);
    const QString endTime = fieldTime(item.endTime);
    const QString firstSeen = row.change ? fieldTime(row.change->firstSeen) : QString();
    const QString address = fieldAddress(item, *row.page);
    constexpr int Fields = int(sizeof FieldNames / sizeof *FieldNames);
    constexpr int Changes = int(sizeof ChangeNames / sizeof *ChangeNames);
    // One for each of FieldNames, in the order of their names, which the writer keeps; room
    // for watch's after them.
    Member members[Fields + Changes] = {
        Member::ofText("address", address),
        Member::ofWellFormedText("description", item.description),
        Member::ofText("endTime", endTime),
        Member::ofWellFormedText("id", item.id),
        Member::ofWellFormedText("imageUrl", item.imageUrl),
        Member::ofNumber("kind", item.kind),
        Member::ofWellFormedText("location", item.location),
        Member::ofNumber("price", item.price),
        Member::ofText("startTime", startTime),
        Member::ofWellFormedText("title", item.title),
        Member::ofWellFormedText("url", item.url),
    };
    int count = Fields;
    if (row.change) {
        members[count++] = Member::ofText(ChangeNames[0], row.change->change);
        members[count++] = row.change->previousPrice > 0 ? Member::ofNumber(ChangeNames[1], row.change->previousPrice)
                                                         : Member::ofNull(ChangeNames[1]);
        members[count++] = Member::ofWellFormedText(ChangeNames[2], row.change->search);
        members[count++] = row.change->searchName.isEmpty()
                               ? Member::ofNull(ChangeNames[3])
                               : Member::ofWellFormedText(ChangeNames[3], row.change->searchName);
        members[count++] = row.change->repostOf.isEmpty() ? Member::ofNull(ChangeNames[4])
                                                          : Member::ofWellFormedText(ChangeNames[4], row.change->repostOf);
        members[count++] = firstSeen.isEmpty() ? Member::ofNull(ChangeNames[5]) : Member::ofText(ChangeNames[5], firstSeen);
        members[count++] = row.change->firstPrice > 0 ? Member::ofNumber(ChangeNames[6], row.change->firstPrice)
                                                      : Member::ofNull(ChangeNames[6]);
    }
    JsonWriter::appendObject(out, members, count, layout);
}

// The rows for writeInOrderedBatches, each weighing the characters of its texts, which
// its bytes grow with; appendRow(out, i) appends the bytes of row i.
OrderedRows ordered(const Rows &rows, const std::function<void(QByteArray &out, int row)> &appendRow)
{
    const auto weight = [&rows](int i) {
        const Row &row = rows.at(i);
        const SearchItem &item = *row.item;
        return qint64(item.title.size()) + item.description.size() + item.url.size() + item.location.size()
               + item.id.size() + item.imageUrl.size()
               + (row.change ? row.change->search.size() + row.change->searchName.size() : 0);
    };
    const auto append = [appendRow](QByteArray &out, int from, int to) {
        for (int i = from; i < to; ++i)
            appendRow(out, i);
    };
    return OrderedRows{int(rows.size()), weight, append};
}

// Qt's indented array of these objects.
void writeJson(const Rows &rows, const WriteBytes &write)
{
    writeInOrderedBatches("[", ordered(rows, [&rows](QByteArray &out, int i) {
                              out += i == 0 ? "\n" : ",\n";
                              appendJsonObject(out, rows.at(i), JsonWriter::Layout::InArray);
                          }),
                          "\n]\n", write);
}

void writeJsonLines(const Rows &rows, const WriteBytes &write)
{
    writeInOrderedBatches(QByteArray(), ordered(rows, [&rows](QByteArray &out, int i) {
                              appendJsonObject(out, rows.at(i), JsonWriter::Layout::Compact);
                              out += '\n';
                          }),
                          QByteArray(), write);
}

// The row's line of CSV, watch's three fields after the others when there are changes.
void appendCsvRow(QByteArray &out, const Row &row, bool changes, bool forTerminal)
{
    const QStringList fields = fieldTexts(*row.item, *row.page);
    for (int f = 0; f < fields.size(); ++f) {
        if (f > 0)
            out += ',';
        // The time stamps and numbers are this program's; the rest came from the page.
        if (isOwnField(FieldNames[f]))
            appendCsvField(out, fields.at(f));
        else
            appendCsvField(out, SafeText::spreadsheetCell(forTerminal ? SafeText::visible(fields.at(f)) : fields.at(f)));
    }
    if (changes) {
        // The search's address is the user's; change and previousPrice are this program's.
        out += ',';
        appendCsvField(out, row.change->change);
        out += ',';
        if (row.change->previousPrice > 0)
            out += QByteArray::number(row.change->previousPrice);
        out += ',';
        appendCsvField(out, SafeText::spreadsheetCell(SafeText::wellFormed(row.change->search)));
        out += ',';
        // The name is the user's, but may hold what the page author's texts hold.
        const QString name = SafeText::wellFormed(row.change->searchName);
        appendCsvField(out, SafeText::spreadsheetCell(forTerminal ? SafeText::visible(name) : name));
        // The old ad's id is the page's; when the search first met it, this program's.
        out += ',';
        const QString repostOf = SafeText::wellFormed(row.change->repostOf);
        appendCsvField(out, SafeText::spreadsheetCell(forTerminal ? SafeText::visible(repostOf) : repostOf));
        out += ',';
        appendCsvField(out, fieldTime(row.change->firstSeen));
        out += ',';
        if (row.change->firstPrice > 0)
            out += QByteArray::number(row.change->firstPrice);
    }
    out += "\r\n";
}

void writeCsv(const Rows &rows, bool changes, bool forTerminal, const WriteBytes &write)
{
    QStringList names = fieldNames();
    if (changes) {
        for (const char *name : ChangeNames)
            names << QLatin1String(name);
    }
    writeInOrderedBatches(names.join(QLatin1Char(',')).toUtf8() + "\r\n",
                          ordered(rows, [&rows, changes, forTerminal](QByteArray &out, int i) {
                              appendCsvRow(out, rows.at(i), changes, forTerminal);
                          }),
                          QByteArray(), write);
}

// Qt sets its calendars up on their first use, and in Qt 5.15 threads that first use one
// at the same moment can meet it half made: the process ends with "pure virtual method
// called" (about one `search --format jsonl` of 20,000 ads in 2,000). The rows' time stamps
// are written on several threads at once, so this thread uses the calendar first; the
// set-up then stays for the process.
void prepareCalendarForThreads()
{
    static const bool prepared = !QDate(2000, 1, 1).toString(Qt::ISODate).isEmpty();
    Q_UNUSED(prepared)
}

void writeRowsAs(const Rows &rows, bool changes, const QString &format, bool forTerminal, const WriteBytes &write)
{
    prepareCalendarForThreads();
    if (format == QLatin1String("json"))
        writeJson(rows, write);
    else if (format == QLatin1String("jsonl"))
        writeJsonLines(rows, write);
    else
        writeCsv(rows, changes, forTerminal, write);
}

QByteArray collected(const Rows &rows, bool changes, const QString &format, bool forTerminal = false)
{
    QByteArray bytes;
    writeRowsAs(rows, changes, format, forTerminal, [&bytes](const QByteArray &piece) {
        bytes += piece;
        return true;
    });
    return bytes;
}

} // namespace

void writeRecords(const QList<SearchItem> &items, const QUrl &page, const QString &format, bool forTerminal,
                  const WriteBytes &write)
{
    writeRowsAs(rowsOf(items, page), false, format, forTerminal, write);
}

void writeReports(const QList<ReportedRecord> &records, const QString &format, bool forTerminal, const WriteBytes &write)
{
    writeRowsAs(rowsOf(records), true, format, forTerminal, write);
}

QByteArray formatJson(const QList<SearchItem> &items, const QUrl &page)
{
    return collected(rowsOf(items, page), false, QStringLiteral("json"));
}

QByteArray formatJsonLines(const QList<SearchItem> &items, const QUrl &page)
{
    return collected(rowsOf(items, page), false, QStringLiteral("jsonl"));
}

QString formatCsv(const QList<SearchItem> &items, const QUrl &page, bool forTerminal)
{
    const QByteArray bytes = collected(rowsOf(items, page), false, QStringLiteral("csv"), forTerminal);
    // Whole, NULs and all: Qt 5 reads a QByteArray's text only up to its first NUL.
    return QString::fromUtf8(bytes.constData(), int(bytes.size()));
}

QByteArray formatReportJson(const QList<ReportedRecord> &records)
{
    return collected(rowsOf(records), true, QStringLiteral("json"));
}

QByteArray formatReportJsonLines(const QList<ReportedRecord> &records)
{
    return collected(rowsOf(records), true, QStringLiteral("jsonl"));
}

QString formatReportCsv(const QList<ReportedRecord> &records, bool forTerminal)
{
    const QByteArray bytes = collected(rowsOf(records), true, QStringLiteral("csv"), forTerminal);
    return QString::fromUtf8(bytes.constData(), int(bytes.size()));
}

void writeReportsIn(const QList<ReportedRecord> &reports, const QString &format, int width, bool links,
                    bool forTerminal, bool forPerson, const WriteBytes &write)
{
    if (format != QLatin1String("table")) {
        writeReports(reports, format, forTerminal, write);
        return;
    }
    const auto encoded = [forPerson](const QString &text) {
        return forPerson ? TerminalText::encoded(text) : text.toUtf8();
    };
    writeReportTable(
        reports, width, [&write, &encoded](const QString &line) { return write(encoded(line)); }, links);
    write(encoded(newsSummary(reports) + QLatin1Char('\n')));
}
