// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef MARKETPAGES_H
#define MARKETPAGES_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class LocalHttpsServer;

// One generated ad, with the values an agent should read from its markup.
struct MarketAd
{
    QString id;
    QString title;
    QString description; // as read: the pieces joined with ", " when the site writes "Array"
    QString url;         // site-relative, as the markup gives it
    QString imageUrl;    // as read: empty when the ad has no picture
    QString location;
    int price = 0;

    QString priceText;   // as the markup writes it ("1.234,50", "99,-", "VB", ...)
    QString markupImage; // the image address in the markup, empty for none
    QStringList pieces;  // description pieces, when the markup says "Array"
};

// Ways the site may change its markup under an agent, for telling drift from health.
enum class MarkupDrift {
    None,
    RenamedTitle,  // itemprop="name" becomes itemprop="headline"
    NoPrice,       // the price tag is gone
    NewItemMarker, // "srl-item-cont" becomes "srl-item-box"
    NewPagerArrow, // "icon-angle-right" becomes "icon-chevron-right": no next page is found
};
// The names --drift and the /drift/NAME routes use: "renamed-title", "no-price",
// "new-item-marker", "new-pager-arrow".
QStringList driftNames();
// The drift of that name; false when there is none by that name.
bool driftByName(const QString &name, MarkupDrift *drift);

// A search on the local marketplace: pageCount pages of adsPerPage ads, all made from seed.
class MarketSearch
{
public:
    MarketSearch(quint32 seed, int pageCount, int adsPerPage);

    int pageCount() const { return ads.size(); }
    // The path of page pageNo (1-based) and the link to it as the pager writes it.
    static QString pagePath(int pageNo);
    static QString pageLink(int pageNo);

    const QList<MarketAd> &adsOfPage(int pageNo) const { return ads.at(pageNo - 1); }
    // Points every picture at host ("127.0.0.1:PORT") instead of the site's picture host,
    // so that a host can show them from the local marketplace (addPictureRoutes).
    void placePicturesOn(const QString &host);
    // Makes every ad's description chars characters long, its text again and again: for
    // pages as large as a search's limits allow.
    void lengthenDescriptions(int chars);
    QList<MarketAd> allAds() const;
    // A results page in UTF-8, with the next-page arrow on every page but the last.
    QByteArray page(int pageNo, MarkupDrift drift = MarkupDrift::None) const;

private:
    QList<QList<MarketAd>> ads;
};

// Generates count ads from seed; the same seed gives the same ads.
QList<MarketAd> generateAds(quint32 seed, int count);
// A results page with these ads; nextLink empty for the last page.
QByteArray resultsPage(const QList<MarketAd> &ads, int pageNo, int pageCount, const QString &nextLink,
                       MarkupDrift drift = MarkupDrift::None);

// Serves the search's pages at their paths (the query is not looked at), with the drift.
void addMarketRoutes(LocalHttpsServer &server, const MarketSearch &search, MarkupDrift drift = MarkupDrift::None);
// Serves the ads of the search's first page, drifted, as a search of one page at
// /drift/NAME for each drift's name; the pager's drift links that page to the search's
// second page, through the arrow that an agent no longer finds.
void addDriftRoutes(LocalHttpsServer &server, const MarketSearch &search);
// Serves each ad's picture at its path: a small PNG in a colour of its own; or, given a
// larger size, one PNG of that size for every ad (a photo made to take a viewer's time).
void addPictureRoutes(LocalHttpsServer &server, const MarketSearch &search, int width = 48, int height = 36);
// Makes page pageNo of the search stall: half its body is sent, the rest never (until
// releaseHeld()). Call after addMarketRoutes.
void stallPage(LocalHttpsServer &server, const MarketSearch &search, int pageNo, MarkupDrift drift = MarkupDrift::None);

#endif // MARKETPAGES_H
