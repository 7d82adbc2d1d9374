// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "recordformat.h"

#include "safetext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstring>

namespace {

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

QStringList fieldTexts(const SearchItem &item, const QUrl &page)
{
    return {item.id,
            item.title,
            item.description,
            item.url,
            isoTime(item.startTime),
            isoTime(item.endTime),
            item.imageUrl,
            item.location,
            QString::number(item.price),
            QString::number(item.kind),
            addressOf(item, page)};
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
    const QUrl address = page.resolved(QUrl(item.url, QUrl::TolerantMode));
    if (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http"))
        return QString();
    return address.adjusted(QUrl::RemoveUserInfo).toString(QUrl::FullyEncoded);
}

void writeTable(const QList<SearchItem> &items, const QUrl &page, int width,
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
        {QStringLiteral("#"), true, false},       {QStringLiteral("ID"), false, true},
        {QStringLiteral("Price"), true, false},   {QStringLiteral("Location"), false, true},
        {QStringLiteral("Title"), false, true},   {QStringLiteral("Address"), false, true},
    };
    // A row's cells as shown: controls made visible, no wider than the cap.
    const auto cellsOf = [&items, &page](int i) {
        const SearchItem &item = items.at(i);
        QStringList cells = {QString::number(i + 1), item.id, QString::number(item.price),
                             item.location, item.title, addressOf(item, page)};
        for (QString &cell : cells)
            cell = SafeText::fitted(SafeText::visible(cell), MaxCellWidth);
        return cells;
    };

    // The widths first, from every row; the rows are made again when they are written,
    // so that the table is never held whole.
    const QString gap = QStringLiteral("  ");
    for (Column &column : columns)
        column.width = SafeText::cells(column.title);
    for (int i = 0; i < items.size(); ++i) {
        const QStringList cells = cellsOf(i);
        for (int c = 0; c < columns.size(); ++c)
            columns[c].width = qMax(columns[c].width, SafeText::cells(cells.at(c)));
    }
    int total = gap.size() * (int(columns.size()) - 1);
    for (const Column &column : qAsConst(columns))
        total += column.width;
    // Too wide: take from the widest shrinking column until the table fits, keeping each
    // at least as wide as its heading, which is never cut.
    while (width > 0 && total > width) {
        Column *widest = nullptr;
        for (Column &column : columns) {
            if (column.shrinks && column.width > SafeText::cells(column.title) && (!widest || column.width > widest->width))
                widest = &column;
        }
        if (!widest)
            break;
        --widest->width;
        --total;
    }

    const auto line = [&](const QStringList &cells) {
        QString row;
        for (int c = 0; c < columns.size(); ++c) {
            const Column &column = columns.at(c);
            const QString cell = SafeText::fitted(cells.at(c), column.width);
            const QString padding(column.width - SafeText::cells(cell), QLatin1Char(' '));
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
    if (!write(line(headings)) || !write(line(rules)))
        return;
    for (int i = 0; i < items.size(); ++i) {
        if (!write(line(cellsOf(i))))
            return;
    }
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

QJsonObject jsonObject(const SearchItem &item, const QUrl &page)
{
    const QStringList texts = fieldTexts(item, page);
    QJsonObject object;
    for (int f = 0; f < texts.size(); ++f)
        object.insert(QLatin1String(FieldNames[f]), texts.at(f));
    object.insert(QStringLiteral("price"), item.price);
    object.insert(QStringLiteral("kind"), item.kind);
    return object;
}

} // namespace

QByteArray formatJson(const QList<SearchItem> &items, const QUrl &page)
{
    QJsonArray array;
    for (const SearchItem &item : items)
        array.append(jsonObject(item, page));
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

QByteArray formatJsonLines(const QList<SearchItem> &items, const QUrl &page)
{
    QByteArray lines;
    for (const SearchItem &item : items)
        lines += QJsonDocument(jsonObject(item, page)).toJson(QJsonDocument::Compact) + '\n';
    return lines;
}

QString formatCsv(const QList<SearchItem> &items, const QUrl &page, bool forTerminal)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString csv = fieldNames().join(QLatin1Char(',')) + lineEnd;
    for (const SearchItem &item : items) {
        QStringList fields = fieldTexts(item, page);
        for (int f = 0; f < fields.size(); ++f) {
            // The time stamps and numbers are this program's; the rest came from the page.
            if (!isOwnField(FieldNames[f]))
                fields[f] = SafeText::spreadsheetCell(forTerminal ? SafeText::visible(fields.at(f)) : fields.at(f));
            fields[f] = csvField(fields.at(f));
        }
        csv += fields.join(QLatin1Char(',')) + lineEnd;
    }
    return csv;
}
