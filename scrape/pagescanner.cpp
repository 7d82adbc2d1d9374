// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "pagescanner.h"

#include "agenttext.h"
#include "itemparser.h"
#include "pagemarkup.h"
#include "textsearch.h"

#include <algorithm>

namespace {

// Held text in front of what is still needed is dropped once there is this much of it and
// it is at least half of what is held: each character is then moved at most once more.
constexpr int DropAtLeast = 4096;

} // namespace

PageScanner::PageScanner(AdClock &clock, const RecordLimits &limits, int adsBefore, qint64 charsBefore)
    : clock(clock)
    , items(own)
    , first(0)
    , limits(limits)
    , adsBefore(adsBefore)
    , charsBefore(charsBefore)
{
}

PageScanner::PageScanner(AdClock &clock, const RecordLimits &limits, QList<SearchItem> &records, qint64 charsBefore)
    : clock(clock)
    , items(records)
    , first(int(records.size()))
    , limits(limits)
    , adsBefore(int(records.size()))
    , charsBefore(charsBefore)
{
}

PageScanner::~PageScanner()
{
    if (!kept)
        dropRecords();
}

void PageScanner::dropRecords()
{
    items.erase(items.begin() + first, items.end());
}

void PageScanner::feed(TextView piece)
{
    if (piece.isEmpty() || !refusalText.isNull())
        return;
    held.append(piece.data(), piece.size());
    received += piece.size();
    readAds();
    // The open ad's block runs at least to what has arrived.
    if (refusalText.isNull() && adStart >= 0 && received - adStart > limits.adChars)
        refuse(adPastLimit(limits));
    if (!refusalText.isNull())
        return;
    findPager();
    dropUnneeded();
}

void PageScanner::refuse(const QString &why)
{
    refusalText = why;
    dropRecords();
    held = QString();
    heldFrom = received;
    adStart = -1;
}

bool PageScanner::keep(int blockChars)
{
    pageChars += recordChars(items.last());
    const QString why = pastLimit(items.last(), blockChars);
    if (why.isNull())
        return true;
    refuse(why);
    return false;
}

QString PageScanner::pastLimit(const SearchItem &item, int blockChars) const
{
    if (blockChars > limits.adChars)
        return adPastLimit(limits);
    const QString field = fieldPastLimit(item, limits);
    if (!field.isNull())
        return field;
    if (pageAds() > limits.adsPerPage)
        return AgentText::translate("PageScanner", "holds more than %1 ads, the most a page may have")
            .arg(limits.adsPerPage);
    if (adsBefore + qint64(pageAds()) > limits.searchAds)
        return AgentText::translate("PageScanner", "would take the search past %1 ads, the most a search may hold")
            .arg(limits.searchAds);
    if (charsBefore + pageChars > limits.searchChars)
        return AgentText::translate("PageScanner",
                                    "would take the search past %1 characters of records, the most a search may hold")
            .arg(limits.searchChars);
    return QString();
}

int PageScanner::find(const QString &marker, int &searchFrom)
{
    const int found = TextSearch::findText(TextView(held), local(searchFrom), marker);
    if (found >= 0)
        return heldFrom + found;
    // A marker that has not arrived whole may start in the last size - 1 characters.
    searchFrom = std::max(searchFrom, received - (int(marker.size()) - 1));
    return -1;
}

void PageScanner::readAds()
{
    const TextView text(held);
    for (;;) {
        if (adStart < 0) {
            adStart = find(PageMarkup::itemMarker(), itemSearchFrom);
            if (adStart < 0)
                return;
            priceAt = -1;
            endSearchFrom = adStart;
        }
        // The ad ends with the '>' after its first price marker (as parseItemAt finds it).
        if (priceAt < 0) {
            priceAt = find(priceTagMarker(), endSearchFrom);
            if (priceAt < 0)
                return;
            endSearchFrom = priceAt + priceTagMarker().size();
        }
        if (TextSearch::findChar(text, local(endSearchFrom), QLatin1Char('>')) < 0) {
            endSearchFrom = received;
            return;
        }
        items.append(SearchItem());
        const int end = parseItemAt(text, local(adStart), clock, items.last());
        // The ad's whole block has arrived, so parseItemAt sees the end found here (the
        // differential fuzz target holds the two scans to it).
        Q_ASSERT(end >= 0);
        itemSearchFrom = end >= 0 ? heldFrom + end : received;
        const int blockChars = itemSearchFrom - adStart;
        adStart = -1;
        if (!keep(blockChars))
            return;
    }
}

void PageScanner::findPager()
{
    if (pagerFound)
        return;
    const int at = find(PageMarkup::nextPageMarker(), pagerSearchFrom);
    if (at < 0)
        return;
    pagerFound = true;
    // The window lies before the arrow, all of it held (see dropUnneeded).
    const int windowStart = std::max(0, at - PageMarkup::LinkWindow);
    link = PageMarkup::linkInWindow(TextView(held).mid(local(windowStart), at - windowStart));
}

void PageScanner::dropUnneeded()
{
    int needed = adStart >= 0 ? adStart : itemSearchFrom;
    if (!pagerFound)
        needed = std::min(needed, std::max(0, pagerSearchFrom - PageMarkup::LinkWindow));
    const int unneeded = local(needed);
    if (unneeded >= DropAtLeast && unneeded * 2 >= held.size()) {
        held.remove(0, unneeded);
        heldFrom = needed;
    }
}

void PageScanner::finish()
{
    if (!refusalText.isNull())
        return;
    if (adStart >= 0) {
        // No price tag closed it: the ad runs to the page's end.
        SearchItem item;
        parseItemAt(TextView(held), local(adStart), clock, item);
        const int blockChars = received - adStart;
        adStart = -1;
        if (!item.url.isEmpty()) {
            items.append(item);
            if (!keep(blockChars))
                return;
        }
        // The whole-page scan ends with such an ad: nothing after it is read.
        itemSearchFrom = received;
    }
    held = QString();
    heldFrom = received;
}

QList<SearchItem> PageScanner::takeItems()
{
    Q_ASSERT(&items == &own);
    QList<SearchItem> taken;
    taken.swap(own);
    return taken;
}
