// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef WATCHSEARCHING_H
#define WATCHSEARCHING_H

#include "agent/agentsearch.h"
#include "watch/failureparts.h"
#include "watch/watchedsearch.h"
#include "watch/watchstate.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Interruption;
class SearchAgentInterface;
struct WatchOptions;

// One watched search as a watch run ran it.
struct Ran
{
    WatchedSearch search;
    QString key;
    SearchResult result;
    FailureParts failure; // the run's failure: the agent's, or the drift seen here
    // Cut short by a signal or --max-time while it ran (not in the wait before it).
    bool cutShort = false;
    // Cut short by --max-time: a site that holds its answers back, told as one that is down.
    bool heldBack = false;
    // A whole run of a search that has never met an ad: it fails for the alert (a site
    // that blocks this program from the start, a page of its own), not for the exit status.
    bool noAdYet() const { return failure.cause == FailureParts::Cause::NoAdYet; }
    // At least one page came whole: a search whose first page failed has not run yet.
    bool pageWhole() const { return !result.items.isEmpty() || result.failure.isEmpty(); }
    bool whole() const { return failure.isNone(); }
    // What the search's first run must have to set what later runs compare with: a
    // page without ads (the site's maintenance page, say) is no baseline.
    bool baseline() const { return !result.items.isEmpty(); }
};

// What the search phase of a watch run leaves: the searches it ran, in order, the hosts
// that asked to be left alone longer than a run waits (until when), and the lines for the
// searches it left for later.
struct Searched
{
    QList<Ran> ran;
    QList<std::pair<QString, QDateTime>> newWaits;
    QStringList leftForLater;
};

// The search phase, before the state is touched: each watched search through the agent,
// paced by host, a site's searches left for later while it asked to be left alone
// (waits: by host, until when), until a signal or --max-time ends it.
Searched searchAll(const WatchOptions &options, SearchAgentInterface &agent, const Interruption &interruption,
                   QHash<QString, QDateTime> waits);

// What kind of failure the run's is: by the answer's status, else by what failed.
WatchState::FailureKind kindOf(const Ran &run);

// What to try when a search fails, by its kind of failure.
QString advice(const Ran &run);

#endif // WATCHSEARCHING_H
