// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef RECORDROWS_H
#define RECORDROWS_H

#include "output/recordformat.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// What the table and the other formats share: the fields in their order, and the records
// as rows to print.

// The record's fields in their order, then the address made from url. New columns go at
// the end, so that scripts reading CSV by position keep working.
constexpr const char *FieldNames[] = {
    "id", "title", "description", "url", "startTime", "endTime", "imageUrl", "location", "price", "kind", "address",
};
// What watch adds, after the record's own fields.
constexpr const char *ChangeNames[] = {"change",   "previousPrice", "search",    "searchName",
                                       "repostOf", "firstSeen",     "firstPrice"};

// Made by the agent, not taken from the page.
bool isOwnField(const char *name);
QStringList fieldNames();
// The texts as UTF-8 can carry them, whatever an agent put in.
QStringList fieldTexts(const SearchItem &item, const QUrl &page);
// Two of them on their own: a time stamp as ISO 8601 with its offset (empty when it is
// not valid), and the address made from the record's url.
QString fieldTime(const QDateTime &time);
// make(time), from the last two texts made on this thread when time is one of them: a
// search's records share their two time stamps (the agent's clock reads the time once for
// many), and each text costs a look at the system's time zone. Only for local and UTC
// times, where the same instant in the same kind of time is the same text.
template <QString (*make)(const QDateTime &)>
QString keptTimeText(const QDateTime &time)
{
    struct Made
    {
        QDateTime time;
        QString text;
    };
    static thread_local Made made[2];
    static thread_local int next = 0;
    const Qt::TimeSpec kind = time.timeSpec();
    if (kind != Qt::LocalTime && kind != Qt::UTC)
        return make(time);
    for (const Made &earlier : made) {
        if (earlier.time.isValid() && earlier.time.timeSpec() == kind && earlier.time == time)
            return earlier.text;
    }
    Made &slot = made[next];
    next = 1 - next;
    slot = Made{time, make(time)};
    return slot.text;
}
QString fieldAddress(const SearchItem &item, const QUrl &page);

// A record to print: its fields, what its url is resolved against, and for watch, why it
// is reported.
struct Row
{
    const SearchItem *item;
    const QUrl *page;
    const RecordChange *change; // null outside watch
};
Q_DECLARE_TYPEINFO(Row, Q_PRIMITIVE_TYPE);
// In one block: a QList would hold each row in a block of its own.
using Rows = QVector<Row>;
Rows rowsOf(const QList<SearchItem> &items, const QUrl &page);
Rows rowsOf(const QList<ReportedRecord> &records);

// A change ("new", "cheaper") as the table shows it to a person.
QString changeShown(const QString &change);

#endif // RECORDROWS_H
