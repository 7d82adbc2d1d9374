// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef WATCHALERT_H
#define WATCHALERT_H

#include <QDateTime>
#include <QString>

// What a watch run tells of a search's health, once each time it changes: the search has
// failed on --alert-after runs in a row (failing), or it works again after that (healed).
struct WatchAlert
{
    enum class Kind { Failing, Healed };
    Kind kind = Kind::Failing;
    QString market;  // the marketplace, as the agent names itself
    QString search;  // the name it goes by (its address when it has none)
    QString address;
    QDateTime since; // UTC: the first failure of the runs in a row
    int runs = 0;    // failing: the failed runs in a row
    QString reason;  // failing: the last run's failure
    QString advice;  // failing: what to try
    bool noAdYet = false; // failing: no run of the search has met an ad yet
    int ads = 0;     // healed: the ads the run met

    // SEARCHAGENT_EVENT's value: "failing" or "healed".
    QString event() const;
    // A line for a notice's summary and a notifier's title: "Zettelbord.de · Fahrräder:
    // failing".
    QString title() const;
    // What is said of it, in a line: which search, since when, the reason and what to try.
    QString text() const;
};

#endif // WATCHALERT_H
