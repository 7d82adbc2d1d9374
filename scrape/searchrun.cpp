// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "searchrun.h"

#include "adclock.h"
#include "characterreferences.h"
#include "itemparser.h"
#include "pagemarkup.h"
#include "pagescanner.h"
#include "textsearch.h"

#include <QSet>

namespace {

int defaultPort(const QUrl &url)
{
    return url.scheme() == QLatin1String("https") ? 443 : url.scheme() == QLatin1String("http") ? 80 : -1;
}

// https is always safe enough; http only for a page that came over http itself.
bool mayFollow(const QUrl &from, const QUrl &to)
{
    const bool safeEnough = to.scheme() == QLatin1String("https")
                            || (to.scheme() == QLatin1String("http") && from.scheme() == QLatin1String("http"));
    return to.isValid() && safeEnough && to.host() == from.host()
           && to.port(defaultPort(to)) == from.port(defaultPort(from));
}

// What makes two addresses the same page for this search: "https://host:443/" and
// "https://host/" are one page, as mayFollow treats them, and so are "https://user@host/"
// and "https://host/": the server sends the same page to both.
QString pageKey(const QUrl &url)
{
    QUrl key = url.adjusted(QUrl::NormalizePathSegments | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    if (key.port() == defaultPort(key))
        key.setPort(-1);
    return key.toString(QUrl::FullyEncoded);
}

} // namespace

QString nextPageLink(const QString &page)
{
    const int marker = TextSearch::findText(page, 0, PageMarkup::nextPageMarker());
    if (marker < 0)
        return QString();
    const int windowStart = qMax(0, marker - PageMarkup::LinkWindow);
    return PageMarkup::linkInWindow(TextView(page).mid(windowStart, marker - windowStart));
}

QUrl nextPageUrl(const QString &page, const QUrl &pageUrl)
{
    return nextPageUrlOfLink(nextPageLink(page), pageUrl);
}

QUrl nextPageUrlOfLink(const QString &link, const QUrl &pageUrl)
{
    if (link.isNull())
        return QUrl();
    const QUrl next = pageUrl.resolved(QUrl(decodeCharacterReferences(link), QUrl::TolerantMode));
    return mayFollow(pageUrl, next) ? next : QUrl();
}

QList<SearchItem> itemsOfPage(const QString &page)
{
    AdClock clock;
    return itemsOfPage(page, clock);
}

QList<SearchItem> itemsOfPage(const QString &page, AdClock &clock)
{
    QList<SearchItem> items;
    // The site's ads take about a thousand characters each; room for more is cheap.
    items.reserve(page.size() / 512);
    // A moving position instead of cutting consumed text off the page's front keeps the
    // scan linear in the page's size; each ad is read in place, not copied out.
    int position = 0;
    for (int start = TextSearch::findText(page, 0, PageMarkup::itemMarker()); start >= 0;
         start = TextSearch::findText(page, position, PageMarkup::itemMarker())) {
        items.append(SearchItem());
        const int end = parseItemAt(page, start, clock, items.last());
        if (end < 0) {
            if (items.last().url.isEmpty())
                items.removeLast();
            break;
        }
        position = end;
    }
    return items;
}

QList<SearchItem> runSearch(const QUrl &startUrl, int maxPages, const PageLoader &loadPage, const RecordLimits &limits)
{
    QList<SearchItem> result;
    qint64 resultChars = 0;
    AdClock clock;
    QSet<QString> visited;
    QUrl current = startUrl;
    for (int pageNo = 1;; ++pageNo) {
        const QString asked = pageKey(current);
        visited.insert(asked);
        // The page is read while it arrives, its records appended to the result; they stay
        // there once it has come whole (else the scanner takes them off as it goes).
        PageScanner scanner(clock, limits, result, resultChars);
        const LoadedPage page = loadPage(current, [&scanner](const QString &piece) {
            scanner.feed(piece);
            return scanner.refusal();
        });
        const QUrl landed = page.url.isEmpty() ? current : page.url;
        const QString arrived = pageKey(landed);
        // Redirected to a page this search has read: its ads are in the result already,
        // and its next link leads where the search has been.
        if (arrived != asked && visited.contains(arrived))
            break;
        visited.insert(arrived);
        // A failed download: nothing of the page counts, and there is no link to follow.
        if (page.text.isNull())
            break;

        scanner.feed(page.text);
        scanner.finish();
        if (!scanner.refusal().isNull())
            break;
        const QUrl next = nextPageUrlOfLink(scanner.nextPageLink(), landed);
        resultChars += scanner.textChars();
        scanner.keepRecords();

        if (page.last || pageNo >= maxPages || next.isEmpty() || visited.contains(pageKey(next)))
            break;
        current = next;
    }
    return result;
}
