// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef RECORDFORMAT_H
#define RECORDFORMAT_H

#include "searchagentinterface.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

// How searchagent prints a search's records. Each record also gets an "address": its url
// resolved against page, the results page the search started from, as a browser resolves
// a link; the agent hands on url as the markup writes it, mostly site-relative.

// The record's url resolved against page; empty when the record has no url.
QString addressOf(const SearchItem &item, const QUrl &page);

// An aligned table with a line per ad; columns are cut (ending in "…") to fit width
// characters, or never when width is 0.
QString formatTable(const QList<SearchItem> &items, const QUrl &page, int width);
// A JSON array of objects named like the record's fields, then "address"; time stamps in
// ISO 8601 with their offset from UTC.
QByteArray formatJson(const QList<SearchItem> &items, const QUrl &page);
// The same objects, one a line (JSON Lines), each line ending in "\n".
QByteArray formatJsonLines(const QList<SearchItem> &items, const QUrl &page);
// A header row and a row per ad, quoted as RFC 4180 says, lines ending in CRLF.
QString formatCsv(const QList<SearchItem> &items, const QUrl &page);

#endif // RECORDFORMAT_H
