// SPDX-License-Identifier: MIT

#ifndef RECORDFORMAT_H
#define RECORDFORMAT_H

#include "searchagentinterface.h"

#include <QByteArray>
#include <QList>
#include <QString>

// How searchagent prints a search's records.

// An aligned table with a line per ad; columns are cut (ending in "…") to fit width
// characters, or never when width is 0.
QString formatTable(const QList<SearchItem> &items, int width);
// A JSON array of objects named like the record's fields; time stamps in ISO 8601 with
// their offset from UTC.
QByteArray formatJson(const QList<SearchItem> &items);
// The same objects, one a line (JSON Lines), each line ending in "\n".
QByteArray formatJsonLines(const QList<SearchItem> &items);
// A header row and a row per ad, quoted as RFC 4180 says, lines ending in CRLF.
QString formatCsv(const QList<SearchItem> &items);

#endif // RECORDFORMAT_H
