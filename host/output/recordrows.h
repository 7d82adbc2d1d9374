// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef RECORDROWS_H
#define RECORDROWS_H

#include "output/recordformat.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the table and the other formats share: the fields in their order, and the records
// as rows to print.

// The record's fields in their order, then the address made from url. New columns go at
// the end, so that scripts reading CSV by position keep working.
constexpr const char *FieldNames[] = {
    "id", "title", "description", "url", "startTime", "endTime", "imageUrl", "location", "price", "kind", "address",
};
// What watch adds, after the record's own fields.
constexpr const char *ChangeNames[] = {"change", "previousPrice", "search", "searchName"};

// Made by the agent, not taken from the page.
bool isOwnField(const char *name);
QStringList fieldNames();
// The texts as UTF-8 can carry them, whatever an agent put in.
QStringList fieldTexts(const SearchItem &item, const QUrl &page);
// Two of them on their own: a time stamp as ISO 8601 with its offset (empty when it is
// not valid), and the address made from the record's url.
QString fieldTime(const QDateTime &time);
QString fieldAddress(const SearchItem &item, const QUrl &page);

// A record to print: its fields, what its url is resolved against, and for watch, why it
// is reported.
struct Row
{
    const SearchItem *item;
    const QUrl *page;
    const RecordChange *change; // null outside watch
};
QList<Row> rowsOf(const QList<SearchItem> &items, const QUrl &page);
QList<Row> rowsOf(const QList<ReportedRecord> &records);

// A change ("new", "cheaper") as the table shows it to a person.
QString changeShown(const QString &change);

#endif // RECORDROWS_H
