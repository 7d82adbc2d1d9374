// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "recordformat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace {

// The record's fields in their order, then the address made from url. New columns go at
// the end, so that scripts reading CSV by position keep working.
constexpr const char *FieldNames[] = {
    "id", "title", "description", "url", "startTime", "endTime", "imageUrl", "location", "price", "kind", "address",
};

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

// Line breaks and tabs would break the table's rows.
QString oneLine(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return text;
}

QString fitted(const QString &text, int width)
{
    if (text.size() <= width)
        return text.leftJustified(width);
    return text.left(qMax(0, width - 1)) + QChar(0x2026);
}

} // namespace

QString addressOf(const SearchItem &item, const QUrl &page)
{
    if (item.url.isEmpty())
        return QString();
    return page.resolved(QUrl(item.url, QUrl::TolerantMode)).toString(QUrl::FullyEncoded);
}

QString formatTable(const QList<SearchItem> &items, const QUrl &page, int width)
{
    struct Column
    {
        QString title;
        bool rightAligned;
        bool shrinks;
        QStringList cells;
        int width = 0;
    };
    QList<Column> columns = {
        {QStringLiteral("#"), true, false, {}},       {QStringLiteral("ID"), false, false, {}},
        {QStringLiteral("Price"), true, false, {}},   {QStringLiteral("Location"), false, true, {}},
        {QStringLiteral("Title"), false, true, {}},   {QStringLiteral("Address"), false, true, {}},
    };
    for (int i = 0; i < items.size(); ++i) {
        const SearchItem &item = items.at(i);
        const QStringList cells = {QString::number(i + 1), item.id, QString::number(item.price),
                                   item.location, item.title, addressOf(item, page)};
        for (int c = 0; c < columns.size(); ++c)
            columns[c].cells << oneLine(cells.at(c));
    }
    const QString gap = QStringLiteral("  ");
    int total = gap.size() * (int(columns.size()) - 1);
    for (Column &column : columns) {
        column.width = column.title.size();
        for (const QString &cell : qAsConst(column.cells))
            column.width = qMax(column.width, int(cell.size()));
        total += column.width;
    }
    // Too wide: take from the widest shrinking column until the table fits, keeping each
    // at least as wide as its heading.
    while (width > 0 && total > width) {
        Column *widest = nullptr;
        for (Column &column : columns) {
            if (column.shrinks && column.width > column.title.size() && (!widest || column.width > widest->width))
                widest = &column;
        }
        if (!widest)
            break;
        --widest->width;
        --total;
    }

    QString table;
    const auto addRow = [&](const QStringList &cells) {
        QString row;
        for (int c = 0; c < columns.size(); ++c) {
            const Column &column = columns.at(c);
            const QString cell = column.rightAligned ? cells.at(c).rightJustified(column.width, QLatin1Char(' '), true)
                                                     : fitted(cells.at(c), column.width);
            row += (c ? gap : QString()) + cell;
        }
        while (row.endsWith(QLatin1Char(' ')))
            row.chop(1);
        table += row + QLatin1Char('\n');
    };
    QStringList headings;
    QStringList rules;
    for (const Column &column : qAsConst(columns)) {
        headings << column.title;
        rules << QString(column.width, QChar(0x2500));
    }
    addRow(headings);
    addRow(rules);
    for (int i = 0; i < items.size(); ++i) {
        QStringList cells;
        for (const Column &column : qAsConst(columns))
            cells << column.cells.at(i);
        addRow(cells);
    }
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

QString formatCsv(const QList<SearchItem> &items, const QUrl &page)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString csv = fieldNames().join(QLatin1Char(',')) + lineEnd;
    for (const SearchItem &item : items) {
        QStringList fields = fieldTexts(item, page);
        std::transform(fields.begin(), fields.end(), fields.begin(), csvField);
        csv += fields.join(QLatin1Char(',')) + lineEnd;
    }
    return csv;
}
