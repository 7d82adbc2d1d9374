// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef CHANGINGMARKET_H
#define CHANGINGMARKET_H

#include "marketpages.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class LocalHttpsServer;

// A marketplace whose searches change between runs, for trying watch offline: bikes at
// /s/fahrrad/k0 and sofas at /s/sofa/k0, each a few pages. Each time a search's first page
// is served, a new day begins for that search: a few ads are sold (gone), a few new ones
// come, and some get cheaper; all of it from the seed and the day, so that the same seed
// gives the same days. A search can be told to fail (503, as a site under maintenance)
// until it is told to heal.
class ChangingMarket
{
public:
    ChangingMarket(quint32 seed, int pageCount, int adsPerPage);

    // "fahrrad" and "sofa".
    static QStringList searchNames();
    // The path of page pageNo (1-based) of the search of that name.
    static QString pagePath(const QString &search, int pageNo);

    // The ads of the search on its current day.
    QList<MarketAd> ads(const QString &search) const { return current.value(search); }
    int day(const QString &search) const { return days.value(search); }
    // Moves the search on to its next day.
    void nextDay(const QString &search);
    void setFailing(const QString &search, bool failing);
    bool isFailing(const QString &search) const { return failing.contains(search); }

    // The search's page on its current day; nextDay() first when it is the first page.
    QByteArray page(const QString &search, int pageNo);

private:
    quint32 seed;
    int pageCount;
    int adsPerPage;
    QHash<QString, QList<MarketAd>> current;
    QHash<QString, int> days;
    QSet<QString> failing;
    int madeAds = 0;
};

// Serves the market's pages, and its control routes: /control/fail?search=NAME makes that
// search answer 503 until /control/heal?search=NAME; /control/day tells each search's day.
void addChangingMarketRoutes(LocalHttpsServer &server, ChangingMarket &market);

#endif // CHANGINGMARKET_H
