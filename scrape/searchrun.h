// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef SEARCHRUN_H
#define SEARCHRUN_H

#include "recordlimits.h"
#include "searchagentinterface.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class AdClock;

// A results page as the search run sees it: its text (null when the download failed), the
// address it finally came from (empty: the address it was asked for), and whether the
// search must end after it, asking for no further page. A loader that hands the text on
// piece by piece while it arrives (see PageLoader) returns an empty text for a page that
// came whole, and a null one for a failed download.
struct LoadedPage
{
    QString text;
    QUrl url;
    bool last = false;
};

// Takes a piece of the page's text as it arrives. Returns null to go on, or why the page
// is refused (it went past a limit of RecordLimits): the loader then ends the download as
// a failed one, giving that reason after the page's address.
using PageText = std::function<QString(const QString &piece)>;
// Loads the page at address. It may hand its text to onText in pieces while it arrives,
// or return it whole in the LoadedPage, not both. Pieces of a download that then fails
// are dropped.
using PageLoader = std::function<LoadedPage(const QUrl &address, const PageText &onText)>;

// Reads result pages from startUrl on, following the site's next-page link, until
// maxPages pages have been read (at least one, whatever maxPages is), a page offers no
// usable link, the link leads to a page this search has already read, or the loader
// marks a page as the last. A page that turns out, after redirects, to be one this search
// has read adds nothing and ends it. Pages are told apart by their addresses without
// fragment, user info or default port. Returns every ad found, page after page, in the order of the
// markup. A page past one of limits adds nothing and ends the search, as a failed
// download does.
QList<SearchItem> runSearch(const QUrl &startUrl, int maxPages, const PageLoader &loadPage,
                            const RecordLimits &limits = RecordLimits());

// The raw next-page link: the text after the last "href=\"" among the 200 characters
// before the page's first "icon-angle-right" (not at the window's first position), up to
// the next quote. Null when there is none or it has no "p=".
QString nextPageLink(const QString &page);

// The next page's address: the link decoded and resolved against the page's own address,
// as a browser does, and only when it stays on that page's host and port and is no less
// safe than the page itself. Empty when there is no such link.
QUrl nextPageUrl(const QString &page, const QUrl &pageUrl);
// The same for a raw link that was read already (null: none).
QUrl nextPageUrlOfLink(const QString &link, const QUrl &pageUrl);

// Every ad on the page: each block runs from an "srl-item-cont" marker to the '>' that
// closes the next "itemprop=\"price\"" tag. A last ad with no price tag after it runs to
// the end of the page and counts only when it has an address.
QList<SearchItem> itemsOfPage(const QString &page);
// The same with the time stamps from a clock that the caller keeps, for all pages of a search.
QList<SearchItem> itemsOfPage(const QString &page, AdClock &clock);

#endif // SEARCHRUN_H
