// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef WATCHNEWS_H
#define WATCHNEWS_H

#include "output/recordformat.h"
#include "watch/watchedsearch.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

class WatchState;

// One search's ads against what the state remembers: which are news, as a run reports
// them, and the state told of every ad met.
struct SearchNews
{
    const WatchedSearch &search;
    QString key;   // the search as the state knows it (watchKey)
    bool silent;   // its first run: remembered, not reported
    bool raw;      // the agent's texts as it gave them
    QDateTime now;

    // Compares items with the state and remembers them there. An ad is news when no
    // search has shown it yet (new) or at a new lowest price shown (cheaper than that), and
    // the search's filter lets it through; what another search's first run took in is
    // news here; an ad the filter keeps back is remembered as
    // hidden, and is news once it gets through (cheaper, when its price fell, else new).
    // reported holds the ads reported by this run's earlier searches, which are not
    // reported twice. Returns false when the state failed; met is how many ads it met.
    bool compare(WatchState &state, const QList<SearchItem> &items, QSet<QString> *reported,
                 QList<ReportedRecord> *reports, int *met) const;
};

#endif // WATCHNEWS_H
