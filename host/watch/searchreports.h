// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef SEARCHREPORTS_H
#define SEARCHREPORTS_H

#include "output/recordformat.h"

#include <QList>
#include <QString>
#include <QUrl>

// One search's news of a run, as a notifier hands it on: one notice, one message, a
// search each.
struct SearchReports
{
    QString market;  // the marketplace, as the agent names itself ("Zettelbord.de")
    QString search;  // the search's saved name, else its host and query
    QUrl address;    // the search's address
    QList<ReportedRecord> reports;
    int searches = 1; // more than 1: the news of that many searches, taken together

    // "Zettelbord.de · Fahrräder: 3 new, 1 cheaper"; for searches taken together,
    // "Zettelbord.de · 4 more searches: 7 new".
    QString title() const;
};

// "Kinderrad — 180 € (was 250 €) — 89073 Ulm": an ad as a person reads it in a notice or
// a message, its texts shown safe (controls visible) and each cut to cells.
QString reportLine(const ReportedRecord &report, int titleCells = 80, int placeCells = 60);
// Its parts: the title, the price (with the one before, when cheaper) and the place (none
// when the ad names none).
QStringList reportParts(const ReportedRecord &report, int titleCells = 80, int placeCells = 60);
// "180 €", "VB": a price as the reader's locale writes it.
QString priceText(int euros);

// The message a notifier gets: the title, then a line each report ("new: LINE — ADDRESS"),
// plain text, no escapes, short lines for a phone.
QString plainMessage(const SearchReports &news);

// The search's name as a notice gives it: the saved name, else the address's host, path
// and query, cut to 60 cells.
QString noticeName(const QString &name, const QUrl &address);

#endif // SEARCHREPORTS_H
