// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/watchnews.h"

#include "output/output.h"
#include "text/htmltext.h"
#include "watch/watchstate.h"

bool SearchNews::compare(WatchState &state, const QList<SearchItem> &items, QSet<QString> *reported,
                         QList<ReportedRecord> *reports, int *met) const
{
    bool stateFailed = false;
    QSet<QString> seenHere;
    for (const SearchItem &item : items) {
        // An ad is known by its id; by its address when it has none.
        const QString key = item.id.isEmpty() ? addressOf(item, search.url) : item.id;
        if (key.isEmpty())
            continue;
        const bool passes = search.filter.passes(item);
        const WatchState::Seen seen = state.seen(key);
        if (passes && !reported->contains(key) && !silent) {
            RecordChange change{QString(), 0, this->key};
            // A new lowest price: the one a person can follow from report to report.
            const bool cheaper = seen.known && item.price > 0 && seen.lowestPrice > 0 && item.price < seen.lowestPrice;
            if (cheaper)
                change = RecordChange{QStringLiteral("cheaper"), seen.lowestPrice, this->key};
            else if (!seen.known || !seen.shown)
                change.change = QStringLiteral("new");
            if (!change.change.isEmpty()) {
                *reports << ReportedRecord{raw ? item : HtmlText::readable(item), search.url, change};
                reported->insert(key);
            }
        }
        stateFailed |= !state.meet(key, item.price, this->key, now, !passes && !reported->contains(key));
        seenHere.insert(key);
    }
    *met = int(seenHere.size());
    return !stateFailed;
}
