// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef RECORDFORMAT_H
#define RECORDFORMAT_H

#include "searchagentinterface.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

// How searchagent prints a search's records. Each record also gets an "address": its url
// resolved against page, the results page the search started from, as a browser resolves
// a link; the agent hands on url as the markup writes it, mostly site-relative.

// The record's url, its character references decoded ("&amp;" is "&"), resolved against
// page, without user info (a password in the search's
// address is the user's); empty when the record has no url or the address is not http or
// https (a javascript: or file: link is nothing to open).
QString addressOf(const SearchItem &item, const QUrl &page);

// No cell of the table but the address is wider than this, on a terminal or off it.
constexpr int MaxCellWidth = 60;

// An aligned table with a line per ad, each text shown with SafeText::visible() and
// measured in terminal cells. No cell is wider than MaxCellWidth but the address, the last
// column, which is whole (up to 2,000 cells) and not padded. With a width (a terminal's),
// the address is shown only when the whole table fits, and the text columns shrink (each
// to no less than its heading) to fit. Cut cells end in "…". With hyperlinks, each title
// is a link to the ad's address (OSC 8). Each line, ending in "\n", goes to write as soon
// as it is made; the table stops when write returns false.
void writeTable(const QList<SearchItem> &items, const QUrl &page, int width,
                const std::function<bool(const QString &line)> &write, bool hyperlinks = false);
// The same table as one text.
QString formatTable(const QList<SearchItem> &items, const QUrl &page, int width);
// A JSON array of objects named like the record's fields, then "address"; time stamps in
// ISO 8601 with their offset from UTC.
QByteArray formatJson(const QList<SearchItem> &items, const QUrl &page);
// The same objects, one a line (JSON Lines), each line ending in "\n".
QByteArray formatJsonLines(const QList<SearchItem> &items, const QUrl &page);
// A header row and a row per ad, quoted as RFC 4180 says, lines ending in CRLF. The texts
// are exact, but for a ' in front of a cell that a spreadsheet would read as a formula;
// forTerminal also shows them with SafeText::visible().
QString formatCsv(const QList<SearchItem> &items, const QUrl &page, bool forTerminal = false);

// Takes the next bytes of output; false when no more should come (a write failed).
using WriteBytes = std::function<bool(const QByteArray &bytes)>;

// Writes the records as "json", "jsonl" or "csv" (anything else), in exactly the bytes
// of the format functions above. Many records are made a few hundred at a time on Qt's
// global thread pool and written in order (see orderedbatches.h), so that the output is
// never held whole. Stops when write returns false.
void writeRecords(const QList<SearchItem> &items, const QUrl &page, const QString &format, bool forTerminal,
                  const WriteBytes &write);

// What watch tells of a record besides its fields: why it is reported, and in which search.
struct RecordChange
{
    QString change;        // "new", "cheaper" or "reposted"
    int previousPrice = 0; // "cheaper": the lowest price above 0 seen before; 0 for none
    QString search;        // the watched search's address
    QString searchName;    // the name it was saved under; empty for none
    // A re-post (the same title and place under a new id, the old ad gone): the old ad's
    // id, and when the search first met it (invalid when unknown); empty for none.
    QString repostOf = QString();
    QDateTime firstSeen = QDateTime();
    // "cheaper": the first price the search met the ad at, and when; 0 when unknown.
    int firstPrice = 0;
    QDateTime firstPriceSeen = QDateTime();
};

// A record as watch reports it, with the address of the search that found it, which its
// url is resolved against.
struct ReportedRecord
{
    SearchItem item;
    QUrl page;
    RecordChange change;
};

// The same formats, each record with four more fields: change, previousPrice (a number,
// or null), search and searchName (null, or empty in CSV, for none); CSV puts them after
// the others, the table shows a Change column ("new", or the price seen before) and, when
// the records come from several searches, puts those of each search under a line with its
// name and address.
void writeReportTable(const QList<ReportedRecord> &records, int width,
                      const std::function<bool(const QString &line)> &write, bool hyperlinks = false);
// watch's records, written as writeRecords writes them.
void writeReports(const QList<ReportedRecord> &records, const QString &format, bool forTerminal, const WriteBytes &write);

// The reports in format: the table for a terminal of width (0: none), with or without
// links, in the locale's charset for a person or in UTF-8 for a program, then the line
// that sums them up; the others as writeReports writes them.
void writeReportsIn(const QList<ReportedRecord> &reports, const QString &format, int width, bool links,
                    bool forTerminal, bool forPerson, const WriteBytes &write);

// How many of the reports are "cheaper"; the others are "new".
int cheaperCount(const QList<ReportedRecord> &records);
// What the reports come to, in the user's language: "3 new, 1 cheaper", a count of 0 left out
// ("3 new"; "0 new" when there are none).
QString newsSummary(const QList<ReportedRecord> &records);
QByteArray formatReportJson(const QList<ReportedRecord> &records);
QByteArray formatReportJsonLines(const QList<ReportedRecord> &records);
QString formatReportCsv(const QList<ReportedRecord> &records, bool forTerminal = false);

#endif // RECORDFORMAT_H
