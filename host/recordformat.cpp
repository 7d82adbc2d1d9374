// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "recordformat.h"

#include "htmltext.h"
#include "language.h"
#include "safetext.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstring>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(recordformat)
};

// The record's fields in their order, then the address made from url. New columns go at
// the end, so that scripts reading CSV by position keep working.
constexpr const char *FieldNames[] = {
    "id", "title", "description", "url", "startTime", "endTime", "imageUrl", "location", "price", "kind", "address",
};

// Made by the agent, not taken from the page.
bool isOwnField(const char *name)
{
    for (const char *own : {"startTime", "endTime", "price", "kind"}) {
        if (std::strcmp(name, own) == 0)
            return true;
    }
    return false;
}

QStringList fieldNames()
{
    QStringList names;
    for (const char *name : FieldNames)
        names << QLatin1String(name);
    return names;
}

QString isoTime(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

// The texts as UTF-8 can carry them, whatever an agent put in.
QStringList fieldTexts(const SearchItem &item, const QUrl &page)
{
    return {SafeText::wellFormed(item.id),
            SafeText::wellFormed(item.title),
            SafeText::wellFormed(item.description),
            SafeText::wellFormed(item.url),
            isoTime(item.startTime),
            isoTime(item.endTime),
            SafeText::wellFormed(item.imageUrl),
            SafeText::wellFormed(item.location),
            QString::number(item.price),
            QString::number(item.kind),
            addressOf(item, page)};
}

// A record to print: its fields, what its url is resolved against, and for watch, why it
// is reported.
struct Row
{
    const SearchItem *item;
    const QUrl *page;
    const RecordChange *change; // null outside watch
};

QList<Row> rowsOf(const QList<SearchItem> &items, const QUrl &page)
{
    QList<Row> rows;
    rows.reserve(items.size());
    for (const SearchItem &item : items)
        rows.append(Row{&item, &page, nullptr});
    return rows;
}

QList<Row> rowsOf(const QList<ReportedRecord> &records)
{
    QList<Row> rows;
    rows.reserve(records.size());
    for (const ReportedRecord &record : records)
        rows.append(Row{&record.item, &record.page, &record.change});
    return rows;
}

// What watch adds, after the record's own fields.
constexpr const char *ChangeNames[] = {"change", "previousPrice", "search"};

// A change ("new", "cheaper") as the table shows it to a person.
QString changeShown(const QString &change)
{
    static const char *const Changes[] = {QT_TRANSLATE_NOOP("recordformat", "new"), QT_TRANSLATE_NOOP("recordformat", "cheaper")};
    for (const char *known : Changes) {
        if (change == QLatin1String(known))
            return Text::tr(known);
    }
    return change;
}

QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString addressOf(const SearchItem &item, const QUrl &page)
{
    if (item.url.isEmpty())
        return QString();
    // As a browser makes it from the attribute: its references decoded, then resolved.
    const QUrl address = page.resolved(QUrl(HtmlText::decoded(item.url), QUrl::TolerantMode));
    if (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http"))
        return QString();
    return address.adjusted(QUrl::RemoveUserInfo).toString(QUrl::FullyEncoded);
}

namespace {

// An address in a table: whole off a terminal, but not without end.
constexpr int MaxAddressWidth = 2000;

// The OSC 8 hyperlink that terminals show as text to click, as ls --hyperlink writes it.
// The address is fully encoded: it holds no character that could end the sequence.
QString hyperlinked(const QString &text, const QString &address)
{
    const QString start = QStringLiteral("\x1b]8;;");
    const QString end = QStringLiteral("\x1b\\");
    return start + address + end + text + start + end;
}

void writeRows(const QList<Row> &rows, bool changes, int width, bool hyperlinks,
               const std::function<bool(const QString &line)> &write)
{
    struct Column
    {
        QString title;
        bool rightAligned;
        bool shrinks;
        int width = 0;
    };
    QList<Column> columns = {
        {QStringLiteral("#"), true, false},       {Text::tr("ID"), false, true},
        {Text::tr("Price"), true, false},   {Text::tr("Location"), false, true},
        {Text::tr("Title"), false, true},   {Text::tr("Address"), false, false},
    };
    constexpr int ChangeColumn = 3;
    if (changes)
        columns.insert(ChangeColumn, Column{Text::tr("Change"), true, false});
    int titleColumn = int(columns.size()) - 2;
    // The columns taken out to fit a narrow terminal, in the order taken (positions at the time).
    QList<int> dropped;
    // A row's cells as shown: controls made visible, no wider than the cap; the row's
    // address, the last, up to its own.
    const auto addressAt = [&rows](int i) { return addressOf(*rows.at(i).item, *rows.at(i).page); };
    const auto cellsOf = [&rows, changes](int i, const QString &address) {
        const SearchItem &item = *rows.at(i).item;
        // 0 is what the agent gives for a price it could not read, mostly "VB" (open to offers).
        // Prices in the locale's form: 1.234 in German.
        const QString price = item.price == 0 ? QStringLiteral("VB") : Language::number(item.price);
        QStringList cells = {QString::number(i + 1), item.id, price, item.location, item.title};
        if (changes) {
            const RecordChange &change = *rows.at(i).change;
            cells.insert(ChangeColumn, change.previousPrice > 0 ? Language::number(change.previousPrice)
                                                                : changeShown(change.change));
        }
        for (QString &cell : cells)
            cell = SafeText::fitted(SafeText::visible(cell), MaxCellWidth);
        cells << SafeText::fitted(SafeText::visible(address), MaxAddressWidth);
        return cells;
    };

    // The widths first, from every row; the rows are made again when they are written,
    // so that the table is never held whole.
    const QString gap = QStringLiteral("  ");
    for (Column &column : columns)
        column.width = SafeText::cells(column.title);
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList cells = cellsOf(i, addressAt(i));
        for (int c = 0; c < columns.size(); ++c)
            columns[c].width = qMax(columns[c].width, SafeText::cells(cells.at(c)));
    }
    const auto totalWidth = [&columns, &gap] {
        int total = gap.size() * (int(columns.size()) - 1);
        for (const Column &column : qAsConst(columns))
            total += column.width;
        return total;
    };
    // On a terminal the address is there to be opened or copied: it is shown only when it
    // fits whole, and the title links to it where the terminal can follow links. Where it
    // cannot, the whole address stands on a line of its own under the ad's row.
    const bool showAddress = width == 0 || totalWidth() <= width;
    if (!showAddress)
        columns.removeLast();
    const bool addressLines = !showAddress && !hyperlinks;
    // Too wide: take from the widest shrinking column until the table fits, keeping each
    // at least as wide as its heading, which is never cut, and the title at least half the
    // width. Where even that does not fit, the id goes (the link or the address line
    // holds it), then the place, and only then does the title give up its half.
    const auto shrinkTo = [&](int titleFloor) {
        int total = totalWidth();
        while (total > width) {
            Column *widest = nullptr;
            for (int c = 0; c < columns.size(); ++c) {
                Column &column = columns[c];
                const int floor = qMax(SafeText::cells(column.title), c == titleColumn ? titleFloor : 0);
                if (column.shrinks && column.width > floor && (!widest || column.width > widest->width))
                    widest = &column;
            }
            if (!widest)
                return false;
            --widest->width;
            --total;
        }
        return true;
    };
    if (width > 0 && !shrinkTo(width / 2)) {
        for (const QString &droppable : {Text::tr("ID"), Text::tr("Location")}) {
            for (int c = 0; c < columns.size(); ++c) {
                if (columns.at(c).title == droppable) {
                    columns.removeAt(c);
                    dropped << c;
                    --titleColumn;
                    break;
                }
            }
            if (shrinkTo(width / 2))
                break;
        }
        if (totalWidth() > width)
            shrinkTo(0);
    }

    const auto line = [&](const QStringList &cells, const QString &link) {
        QString row;
        for (int c = 0; c < columns.size(); ++c) {
            const Column &column = columns.at(c);
            QString cell = SafeText::fitted(cells.at(c), column.width);
            const QString padding(column.width - SafeText::cells(cell), QLatin1Char(' '));
            if (c == titleColumn && !link.isEmpty())
                cell = hyperlinked(cell, link);
            row += (c ? gap : QString()) + (column.rightAligned ? padding + cell : cell + padding);
        }
        while (row.endsWith(QLatin1Char(' ')))
            row.chop(1);
        return row + QLatin1Char('\n');
    };
    QStringList headings;
    QStringList rules;
    for (const Column &column : qAsConst(columns)) {
        headings << column.title;
        rules << QString(column.width, QChar(0x2500));
    }
    if (!write(line(headings, QString())) || !write(line(rules, QString())))
        return;
    // Reports of several searches stand under the address of the search that found them
    // (watch reports them search after search).
    bool severalSearches = false;
    for (int i = 1; changes && i < rows.size() && !severalSearches; ++i)
        severalSearches = rows.at(i).change->search != rows.at(0).change->search;
    for (int i = 0; i < rows.size(); ++i) {
        if (severalSearches && (i == 0 || rows.at(i).change->search != rows.at(i - 1).change->search)
            && !write(SafeText::fitted(SafeText::visible(rows.at(i).change->search), MaxAddressWidth)
                      + QStringLiteral(":\n")))
            return;
        const QString address = addressAt(i);
        QStringList cells = cellsOf(i, address);
        for (const int c : qAsConst(dropped))
            cells.removeAt(c);
        // The link is the address as it is, not as shown: fully encoded, it needs no escape.
        const QString link = hyperlinks ? address : QString();
        if (!write(line(cells, link.size() <= MaxAddressWidth ? link : QString())))
            return;
        if (addressLines && !address.isEmpty()
            && !write(QStringLiteral("    ") + SafeText::fitted(SafeText::visible(address), MaxAddressWidth)
                      + QLatin1Char('\n')))
            return;
    }
}

} // namespace

void writeTable(const QList<SearchItem> &items, const QUrl &page, int width,
                const std::function<bool(const QString &line)> &write, bool hyperlinks)
{
    writeRows(rowsOf(items, page), false, width, hyperlinks, write);
}

void writeReportTable(const QList<ReportedRecord> &records, int width,
                      const std::function<bool(const QString &line)> &write, bool hyperlinks)
{
    writeRows(rowsOf(records), true, width, hyperlinks, write);
}

QString formatTable(const QList<SearchItem> &items, const QUrl &page, int width)
{
    QString table;
    writeTable(items, page, width, [&table](const QString &line) {
        table += line;
        return true;
    });
    return table;
}

namespace {

QJsonObject jsonObject(const Row &row)
{
    const QStringList texts = fieldTexts(*row.item, *row.page);
    QJsonObject object;
    for (int f = 0; f < texts.size(); ++f)
        object.insert(QLatin1String(FieldNames[f]), texts.at(f));
    object.insert(QStringLiteral("price"), row.item->price);
    object.insert(QStringLiteral("kind"), row.item->kind);
    if (row.change) {
        object.insert(QLatin1String(ChangeNames[0]), row.change->change);
        object.insert(QLatin1String(ChangeNames[1]),
                      row.change->previousPrice > 0 ? QJsonValue(row.change->previousPrice) : QJsonValue());
        object.insert(QLatin1String(ChangeNames[2]), SafeText::wellFormed(row.change->search));
    }
    return object;
}

// Qt's indented array of these objects, made an object at a time: each object as Qt
// indents it on its own, moved in by one level.
void writeJson(const QList<Row> &rows, const WriteBytes &write)
{
    if (!write("["))
        return;
    for (int i = 0; i < rows.size(); ++i) {
        const QByteArray object = QJsonDocument(jsonObject(rows.at(i))).toJson(QJsonDocument::Indented);
        QByteArray indented = i == 0 ? QByteArray("\n") : QByteArray(",\n");
        indented.reserve(object.size() + object.count('\n') * 4 + 2);
        for (const QByteArray &line : object.left(object.size() - 1).split('\n'))
            indented += "    " + line + '\n';
        indented.chop(1);
        if (!write(indented))
            return;
    }
    write("\n]\n");
}

void writeJsonLines(const QList<Row> &rows, const WriteBytes &write)
{
    for (const Row &row : rows) {
        if (!write(QJsonDocument(jsonObject(row)).toJson(QJsonDocument::Compact) + '\n'))
            return;
    }
}

void writeCsv(const QList<Row> &rows, bool changes, bool forTerminal, const WriteBytes &write)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QStringList names = fieldNames();
    if (changes) {
        for (const char *name : ChangeNames)
            names << QLatin1String(name);
    }
    if (!write((names.join(QLatin1Char(',')) + lineEnd).toUtf8()))
        return;
    for (const Row &row : rows) {
        QStringList fields = fieldTexts(*row.item, *row.page);
        for (int f = 0; f < fields.size(); ++f) {
            // The time stamps and numbers are this program's; the rest came from the page.
            if (!isOwnField(FieldNames[f]))
                fields[f] = SafeText::spreadsheetCell(forTerminal ? SafeText::visible(fields.at(f)) : fields.at(f));
            fields[f] = csvField(fields.at(f));
        }
        if (changes) {
            // The search's address is the user's; change and previousPrice are this program's.
            fields << row.change->change
                   << (row.change->previousPrice > 0 ? QString::number(row.change->previousPrice) : QString())
                   << csvField(SafeText::spreadsheetCell(SafeText::wellFormed(row.change->search)));
        }
        if (!write((fields.join(QLatin1Char(',')) + lineEnd).toUtf8()))
            return;
    }
}

void writeRowsAs(const QList<Row> &rows, bool changes, const QString &format, bool forTerminal, const WriteBytes &write)
{
    if (format == QLatin1String("json"))
        writeJson(rows, write);
    else if (format == QLatin1String("jsonl"))
        writeJsonLines(rows, write);
    else
        writeCsv(rows, changes, forTerminal, write);
}

QByteArray collected(const QList<Row> &rows, bool changes, const QString &format, bool forTerminal = false)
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

int cheaperCount(const QList<ReportedRecord> &records)
{
    int cheaper = 0;
    for (const ReportedRecord &record : records)
        cheaper += record.change.change == QLatin1String("cheaper") ? 1 : 0;
    return cheaper;
}

QString newsSummary(const QList<ReportedRecord> &records)
{
    const int cheaper = cheaperCount(records);
    return Text::tr("%1 new, %2 cheaper").arg(records.size() - cheaper).arg(cheaper);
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
