// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/watchnews.h"

#include "output/output.h"
#include "text/htmltext.h"
#include "watch/watchstate.h"

bool SearchNews::compare(WatchState &state, const QList<SearchItem> &items, QSet<QString> *reported,
                         QList<ReportedRecord> *reports, int *met) const
{
    // An ad is known by its id; by its address when it has none.
    QList<std::pair<const SearchItem *, QString>> keyed;
    keyed.reserve(items.size());
    QSet<QString> seenHere;
    for (const SearchItem &item : items) {
        const QString key = item.id.isEmpty() ? addressOf(item, search.url) : item.id;
        if (key.isEmpty())
            continue;
        keyed.append({&item, key});
        seenHere.insert(key);
    }
    // What the state held before this search met them; one ad met twice in it is seen the
    // second time as the first meeting left it.
    const QHash<QString, WatchState::Seen> before = state.seenAll(seenHere.values(), this->key);
    // An id no search has met may be an ad that this search met under another, which is
    // gone from its pages: the same title and place, put up again.
    QHash<const SearchItem *, qint64> fingerprints;
    QList<qint64> unknown;
    for (const auto &[itemOf, key] : qAsConst(keyed)) {
        const qint64 fingerprint = WatchState::fingerprintOf(*itemOf);
        fingerprints.insert(itemOf, fingerprint);
        if (fingerprint != 0 && !before.contains(key) && !silent)
            unknown << fingerprint;
    }
    const QHash<qint64, WatchState::Gone> gone =
        unknown.isEmpty() ? QHash<qint64, WatchState::Gone>() : state.goneWith(unknown, this->key, seenHere);
    QHash<QString, WatchState::Seen> metHere;
    QList<WatchState::Meeting> meetings;
    meetings.reserve(keyed.size());
    for (const auto &[itemOf, key] : qAsConst(keyed)) {
        const SearchItem &item = *itemOf;
        const bool passes = search.filter.passes(item);
        const auto earlier = metHere.constFind(key);
        const WatchState::Seen seen = earlier != metHere.constEnd() ? *earlier : before.value(key);
        if (passes && !reported->contains(key) && !silent) {
            RecordChange change{QString(), 0, this->key, search.name};
            // A new lowest price shown: the one a person can follow from report to report (a
            // lower one that a filter held back was never shown).
            const bool cheaper = seen.shown && item.price > 0 && seen.lowestShownPrice > 0
                                 && item.price < seen.lowestShownPrice;
            if (cheaper) {
                change = RecordChange{QStringLiteral("cheaper"), seen.lowestShownPrice, this->key, search.name};
                // And the price it was first met at, when that is not the one before.
                const QList<WatchState::PriceSeen> prices = state.pricesOf(key, this->key);
                if (!prices.isEmpty() && prices.constFirst().price != seen.lowestShownPrice) {
                    change.firstPrice = prices.constFirst().price;
                    change.firstPriceSeen = prices.constFirst().seen;
                }
            } else if (!seen.known || !seen.shown) {
                change.change = QStringLiteral("new");
            }
            const auto old = seen.known ? gone.constEnd() : gone.constFind(fingerprints.value(&item));
            if (old != gone.constEnd()) {
                // Still told (two sellers may sell the same sofa), as the re-post it likely is;
                // cheaper when it is below what the old ad was shown at.
                const bool belowOld = item.price > 0 && old->lowestShownPrice > 0 && item.price < old->lowestShownPrice;
                change.change = belowOld ? QStringLiteral("cheaper") : QStringLiteral("reposted");
                change.previousPrice = belowOld ? old->lowestShownPrice : 0;
                change.repostOf = old->key;
                change.firstSeen = old->firstSeen;
            }
            if (!change.change.isEmpty()) {
                *reports << ReportedRecord{raw ? item : HtmlText::readable(item), search.url, change};
                reported->insert(key);
            }
        }
        const bool hidden = !passes && !reported->contains(key);
        meetings << WatchState::Meeting{key, item.price, hidden, fingerprints.value(&item), seen.known};
        // As the state has it once this meeting is written.
        WatchState::Seen after = seen;
        after.known = true;
        if (!hidden && item.price > 0 && (after.lowestShownPrice == 0 || item.price < after.lowestShownPrice))
            after.lowestShownPrice = item.price;
        after.shown = after.shown || !hidden;
        metHere.insert(key, after);
    }
    *met = int(seenHere.size());
    // A first run takes its ads in for itself: another search that meets them has news.
    return state.meetAll(meetings, this->key, now, silent) && !state.failed();
}
