// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// Any records through searchagent's formats. The table shows no terminal control but its
// own links, in lines no wider than the width it was given (but for an address on a line
// of its own, whole); CSV reads back as RFC 4180,
// each text cell its text but for the added ' and none able to start a formula; JSON
// holds the same objects as JSON Lines.

#include "fuzzrecords.h"
#include "output/recordformat.h"
#include "text/safetext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cstdlib>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

bool isControl(uint c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029 || c == 0x061c || c == 0x200e
           || c == 0x200f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

void checkTable(const QList<SearchItem> &items, const QUrl &page, int width, bool links)
{
    // The program's own links: OSC 8 around a title, their address free of controls.
    static const QRegularExpression ownLink(QStringLiteral("\x1b\\]8;;[!-~]*\x1b\\\\"));
    QStringList addresses;
    for (const SearchItem &item : items)
        addresses << QStringLiteral("    ") + addressOf(item, page);
    writeTable(
        items, page, width,
        [width, links, &addresses](const QString &line) {
            check(line.endsWith(QLatin1Char('\n')));
            QString shown = line.left(line.size() - 1);
            shown.remove(ownLink);
            for (int i = 0; i < shown.size(); ++i) {
                const QChar c = shown.at(i);
                check(!isControl(c.unicode()));
                check(!c.isHighSurrogate() || (i + 1 < shown.size() && shown.at(i + 1).isLowSurrogate()));
                check(!c.isLowSurrogate() || (i > 0 && shown.at(i - 1).isHighSurrogate()));
            }
            // An address stands whole on a line of its own, under its row, where it is no
            // link: cut, it would lead nowhere. Only one longer than any real address (2000
            // cells) is cut, and ends in "…".
            const auto longAddress = [&addresses](const QString &line) {
                if (!line.endsWith(QChar(0x2026)) || SafeText::cells(line) > 4 + 2000)
                    return false;
                const QString start = line.left(line.size() - 1);
                for (const QString &address : addresses) {
                    if (address.startsWith(start) && SafeText::cells(address) > 4 + 2000)
                        return true;
                }
                return false;
            };
            check(SafeText::cells(shown) <= width || (!links && (addresses.contains(shown) || longAddress(shown))));
            return true;
        },
        links);
}

// RFC 4180: fields split by ',', rows by CRLF, a field in double quotes holding anything,
// its quotes doubled. False when the text is not so written.
bool readCsv(const QString &text, QList<QStringList> *rows)
{
    QStringList row;
    QString field;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i >= n)
                    return false;
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text.at(i++);
            }
        } else {
            while (i < n && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('\r')) {
                if (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\n'))
                    return false;
                field += text.at(i++);
            }
        }
        if (i < n && text.at(i) == QLatin1Char(',')) {
            row << field;
            field.clear();
            ++i;
        } else if (text.mid(i, 2) == QLatin1String("\r\n")) {
            row << field;
            field.clear();
            *rows << row;
            row.clear();
            i += 2;
        } else {
            return false;
        }
    }
    return row.isEmpty() && field.isEmpty();
}

bool formulaStart(QChar c)
{
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@');
}

// Where a spreadsheet that splits on ';' or TAB, or starts a row at a line break, begins
// a cell, no formula begins.
void checkNoFormula(const QString &cell)
{
    if (cell.isEmpty())
        return;
    check(!formulaStart(cell.at(0)) && cell.at(0) != QLatin1Char('\t') && cell.at(0) != QLatin1Char('\r'));
    for (int i = 0; i < cell.size(); ++i) {
        const QChar c = cell.at(i);
        if (c != QLatin1Char(';') && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        int j = i + 1;
        while (j < cell.size() && cell.at(j) == QLatin1Char(' '))
            ++j;
        if (j < cell.size() && cell.at(j) == QLatin1Char('"'))
            ++j;
        check(j >= cell.size() || !formulaStart(cell.at(j)));
    }
}

void checkCsv(const QList<SearchItem> &items, const QUrl &page)
{
    QList<QStringList> rows;
    check(readCsv(formatCsv(items, page), &rows));
    check(rows.size() == items.size() + 1);
    const int columns = int(rows.first().size());
    for (int r = 0; r < items.size(); ++r) {
        const SearchItem &item = items.at(r);
        const QStringList &row = rows.at(r + 1);
        check(row.size() == columns);
        // id, title, description, url, startTime, endTime, imageUrl, location, price, kind, address
        const QList<QPair<int, QString>> texts{{0, item.id},        {1, item.title},        {2, item.description},
                                               {3, item.url},       {6, item.imageUrl},     {7, item.location},
                                               {10, addressOf(item, page)}};
        for (const auto &text : texts) {
            const QString cell = row.at(text.first);
            checkNoFormula(cell);
            check(QString(cell).remove(QLatin1Char('\'')) == SafeText::wellFormed(text.second).remove(QLatin1Char('\'')));
            check(cell.size() >= text.second.size());
        }
    }
}

void checkJson(const QList<SearchItem> &items, const QUrl &page)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(formatJson(items, page), &error);
    check(error.error == QJsonParseError::NoError && json.isArray());
    QJsonArray lines;
    const QByteArray jsonLines = formatJsonLines(items, page);
    check(jsonLines.endsWith('\n') || items.isEmpty());
    for (const QByteArray &line : jsonLines.split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonDocument object = QJsonDocument::fromJson(line, &error);
        check(error.error == QJsonParseError::NoError && object.isObject());
        lines.append(object.object());
    }
    check(json.array() == lines);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int width = 40 + data[0] % 161;
    const bool links = data[1] & 1;
    const QList<SearchItem> items = fuzzRecords(data + 2, size - 2);
    const QUrl page(QStringLiteral("https://www.zettelbord.de/s/fahrrad/k0"));
    checkTable(items, page, width, links);
    checkCsv(items, page);
    checkJson(items, page);
    return 0;
}
