// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// Records made of fuzz input, for the targets of searchagent's own output: 0x02 ends a
// record, 0x01 a field, in the order id, title, description, url, imageUrl, location,
// price. Any text, lone surrogates included (the bytes are read as UTF-16 where odd).

#ifndef FUZZRECORDS_H
#define FUZZRECORDS_H

#include "searchagentinterface.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <cstddef>
#include <cstdint>

inline QList<SearchItem> fuzzRecords(const uint8_t *data, size_t size)
{
    // Mostly UTF-8; a leading 0xff reads the rest as UTF-16, where any unit may come.
    QString text;
    if (size > 0 && data[0] == 0xff)
        text = QString(reinterpret_cast<const QChar *>(data + 1), int((size - 1) / 2));
    else
        text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    QList<SearchItem> items;
    for (const QString &record : text.split(QChar(2))) {
        const QStringList fields = record.split(QChar(1));
        SearchItem item;
        item.id = fields.value(0);
        item.title = fields.value(1);
        item.description = fields.value(2);
        item.url = fields.value(3);
        item.imageUrl = fields.value(4);
        item.location = fields.value(5);
        item.price = fields.value(6).toInt();
        item.kind = 1;
        item.startTime = QDateTime::fromMSecsSinceEpoch(1798000000000, Qt::UTC);
        item.endTime = item.startTime.addDays(31);
        items << item;
        if (items.size() == 50)
            break;
    }
    return items;
}

#endif // FUZZRECORDS_H
