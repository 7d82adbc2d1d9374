// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef WATCHRUN_H
#define WATCHRUN_H

#include "agent/agentoptions.h"
#include "watch/notifier.h"
#include "watch/watchedsearch.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <vector>

// What a watch run is asked to do, as the watch command read it from the command line.
struct WatchOptions
{
    AgentOptions agent;
    QList<WatchedSearch> searches; // each once, in the order first given
    QString stateFile;
    bool defaultStateFile = true; // made with its folder when missing
    bool reportFirst = false;     // a search's first run reports its ads too
    std::chrono::milliseconds forgetAfter{0};
    QString format = QStringLiteral("table");
    bool formatGiven = false; // --format was given, not taken by default
    bool raw = false;         // the agent's texts as it gave them, character references and all
    bool links = true;        // the table's titles may be links (OSC 8) on a terminal that follows them
    // The searches file that was read (searchesFileKey(); empty when none was), and the
    // searches of it (by watchKey()): the state forgets those that left that file, and no
    // other.
    QString searchesFile;
    QSet<QString> fileSearches;
    // A search that has failed on this many runs in a row is told of, once.
    int alertAfter = 3;
    // Between the searches of one host (SitePace); 0: none.
    std::chrono::milliseconds pace{3000};
    // From when to when (local time) --then and --notify are not told; each search's own
    // quiet hours hold its news too.
    QuietHours quietHours;
    // Each takes the news; the run is remembered only when all took them.
    std::vector<std::unique_ptr<Notifier>> notifiers;
};

// Runs each watched search (again, as --retry allows, when it failed transiently) and
// prints only what is new since the last run of the state, or cheaper, and what its
// filter lets through; remembers what it printed once the output is written and every
// notifier took it. A search that fails on alertAfter runs in a row, or that brings no ad
// where its last whole run brought many, is told of once on stderr and to every notifier,
// and once more when it works again. Returns the exit status.
int runWatch(const WatchOptions &options);

// Writes the reports to stdout in format (a table may have links); returns the exit status.
// With none, JSON is an empty array, as a script expects; the others are nothing at all,
// so that cron mails only news.
int printReports(const QList<ReportedRecord> &reports, const QString &format, bool links);


#endif // WATCHRUN_H
