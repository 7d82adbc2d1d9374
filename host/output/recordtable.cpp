// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "output/recordrows.h"

#include "text/language.h"
#include "text/safetext.h"

#include <QCoreApplication>

namespace {

// This file's texts, in the user's language (the formats' context).
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(recordformat)
};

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

void writeRows(const Rows &rows, bool changes, int width, bool hyperlinks,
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
        // The price before ("new" for an ad not shown before), under a heading that says so.
        columns.insert(ChangeColumn, Column{Text::tr("Was"), true, false});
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
    // Reports of several searches stand under the name and address of the search that
    // found them (watch reports them search after search).
    bool severalSearches = false;
    for (int i = 1; changes && i < rows.size() && !severalSearches; ++i)
        severalSearches = rows.at(i).change->search != rows.at(0).change->search;
    for (int i = 0; i < rows.size(); ++i) {
        if (severalSearches && (i == 0 || rows.at(i).change->search != rows.at(i - 1).change->search)
            && !write(SafeText::fitted(SafeText::visible(rows.at(i).change->searchName.isEmpty()
                                                             ? rows.at(i).change->search
                                                             : rows.at(i).change->searchName + QStringLiteral(" — ")
                                                                   + rows.at(i).change->search),
                                       MaxAddressWidth)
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
