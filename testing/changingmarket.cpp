// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "changingmarket.h"

#include "httpsserver.h"

#include <QRandomGenerator>
#include <QUrlQuery>

#include <iterator>

namespace {

// Simulates a small market whose ads change from day to day, and serves it as result pages. The
// constructor fills one list per search from the seed; each request for page 1 that is not failing
// moves that search on by a day, and later pages cut their share from the list as it then stands.
// To see one day whole, a reader must ask for page 1 first, and only once. The route handlers all
// work on the same market object, and the control routes switch a search between failing and
// working.
const char *const Bikes[] = {
    "Damenrad 28 Zoll", "Rennrad", "Kinderfahrrad 20 Zoll", "Mountainbike", "Trekkingrad",
    "Lastenrad", "E-Bike", "Hollandrad", "Klapprad", "Jugendfahrrad 26 Zoll",
};
const char *const Sofas[] = {
    "Ecksofa", "Schlafsofa", "Zweisitzer", "Ledersofa", "Big Sofa", "Sofa mit Hocker",
};
const char *const Conditions[] = {
    "gut erhalten", "neuwertig", "kaum benutzt", "mit Gebrauchsspuren", "defekt", "für Bastler", "top Zustand",
};
const char *const Places[] = {
    "80331 München", "10115 Berlin", "50667 Köln", "20095 Hamburg", "04109 Leipzig", "89073 Ulm",
};

template <typename List>
QString pick(QRandomGenerator &random, const List &list)
{
    return QString::fromUtf8(list[random.bounded(int(std::size(list)))]);
}

QString priceTextOf(int euros)
{
    return euros > 0 ? QStringLiteral("%1,-").arg(euros) : QStringLiteral("VB");
}

// Number 7 gives the id 3000007 for fahrrad and 5000007 for sofa. The draws come from the caller's
// generator, so adding or removing one changes the ads made after it.
MarketAd makeAd(QRandomGenerator &random, const QString &search, int number)
{
    MarketAd ad;
    ad.id = QString::number((search == QLatin1String("sofa") ? 5000000 : 3000000) + number);
    ad.title = QStringLiteral("%1, %2").arg(search == QLatin1String("sofa") ? pick(random, Sofas) : pick(random, Bikes),
                                            pick(random, Conditions));
    ad.url = QStringLiteral("/anzeige/%1-%2.html").arg(search, ad.id);
    ad.location = pick(random, Places);
    // About one ad in ten has the price 0, shown as VB; the others cost 20 to 499.
    ad.price = random.bounded(10) == 0 ? 0 : 20 + random.bounded(480);
    ad.priceText = priceTextOf(ad.price);
    ad.description = QStringLiteral("%1. Abholung bevorzugt.").arg(ad.title);
    return ad;
}

} // namespace

ChangingMarket::ChangingMarket(quint32 seed, int pageCount, int adsPerPage)
    : seed(seed), pageCount(pageCount), adsPerPage(adsPerPage)
{
    for (const QString &search : searchNames()) {
        QRandomGenerator random(seed ^ quint32(qHash(search)));
        QList<MarketAd> ads;
        // madeAds runs on across the searches, so the second search's numbers start where the
        // first's end.
        for (int i = 0; i < pageCount * adsPerPage; ++i)
            ads << makeAd(random, search, ++madeAds);
        current.insert(search, ads);
        days.insert(search, 0);
    }
}

QStringList ChangingMarket::searchNames()
{
    return {QStringLiteral("fahrrad"), QStringLiteral("sofa")};
}

QString ChangingMarket::pagePath(const QString &search, int pageNo)
{
    return pageNo == 1 ? QStringLiteral("/s/%1/k0").arg(search) : QStringLiteral("/s/seite:%1/%2/k0").arg(pageNo).arg(search);
}

void ChangingMarket::nextDay(const QString &search)
{
    const int day = ++days[search];
    // Day 1 is the market as it was made: the first run meets it.
    if (day == 1)
        return;
    // The day gives each day its own sequence of draws, whatever the other search has done; only
    // the new ads' numbers depend on that, through madeAds.
    QRandomGenerator random(seed ^ quint32(qHash(search)) ^ quint32(day * 7919));
    QList<MarketAd> &ads = current[search];
    // Sold: one or two ads go.
    for (int sold = 1 + random.bounded(2); sold > 0 && ads.size() > 1; --sold)
        ads.removeAt(random.bounded(int(ads.size())));
    // Cheaper: one ad with a price drops by a fifth.
    for (int tries = 0; tries < 10; ++tries) {
        MarketAd &ad = ads[random.bounded(int(ads.size()))];
        // In whole numbers 99 becomes 79. From 11 up the result is at least 8, so a cut never
        // turns a price into 0 and thus VB. If all ten draws miss, no price falls that day.
        if (ad.price > 10) {
            ad.price = ad.price * 4 / 5;
            ad.priceText = priceTextOf(ad.price);
            break;
        }
    }
    // New: two ads come, at the top as the site sorts them.
    for (int i = 0; i < 2; ++i)
        ads.prepend(makeAd(random, search, ++madeAds));
    // A full list of 75 with one sale and two arrivals holds 76, so the last ad drops off.
    while (ads.size() > pageCount * adsPerPage)
        ads.removeLast();
}

void ChangingMarket::setFailing(const QString &search, bool fails)
{
    if (fails)
        failing.insert(search);
    else
        failing.remove(search);
}

QByteArray ChangingMarket::page(const QString &search, int pageNo)
{
    // This has to come before the list is read, or page 1 would still show the day before.
    if (pageNo == 1)
        nextDay(search);
    const QList<MarketAd> &ads = current.value(search);
    // Rounds up: 51 ads at 25 a page give 75 / 25 = 3. An empty list still counts as one page.
    const int pages = qMax(1, int((ads.size() + adsPerPage - 1) / adsPerPage));
    const QList<MarketAd> shown = ads.mid((pageNo - 1) * adsPerPage, adsPerPage);
    const QString next = pageNo < pages ? QStringLiteral("%1?p=%2&amp;sort=neu").arg(pagePath(search, pageNo + 1)).arg(pageNo + 1)
                                        : QString();
    return resultsPage(shown, pageNo, pages, next);
}

void addChangingMarketRoutes(LocalHttpsServer &server, ChangingMarket &market)
{
    for (const QString &search : ChangingMarket::searchNames()) {
        for (int pageNo = 1; pageNo <= 20; ++pageNo) {
            // The handler holds market by reference, so market must outlive the routes; search and
            // pageNo are copied because the loops change them.
            server.route(ChangingMarket::pagePath(search, pageNo).toUtf8(), [&market, search, pageNo](const HttpRequest &) {
                // Tested before page() is called, so a failed request for page 1 uses up no day.
                if (market.isFailing(search)) {
                    HttpResponse response = HttpResponse::page("<h1>Wartungsarbeiten</h1>", "text/html; charset=utf-8");
                    response.status = 503;
                    response.headers << qMakePair(QByteArray("Retry-After"), QByteArray("1"));
                    return response;
                }
                return HttpResponse::page(market.page(search, pageNo), "text/html; charset=utf-8");
            });
        }
    }
    // Makes the handler for either switch; fails is copied, as the argument is gone by the time a
    // request comes.
    const auto control = [&market](bool fails) {
        return [&market, fails](const HttpRequest &request) {
            const QString search = QUrlQuery(QUrl(QString::fromUtf8(request.target)).query()).queryItemValue(QStringLiteral("search"));
            if (!ChangingMarket::searchNames().contains(search)) {
                HttpResponse response = HttpResponse::page("no such search; give search=fahrrad or search=sofa\n", "text/plain");
                response.status = 404;
                return response;
            }
            market.setFailing(search, fails);
            return HttpResponse::page((search + (fails ? QStringLiteral(" fails\n") : QStringLiteral(" works\n"))).toUtf8(),
                                      "text/plain");
        };
    };
    server.route("/control/fail", control(true));
    server.route("/control/heal", control(false));
    server.route("/control/day", [&market](const HttpRequest &) {
        QByteArray text;
        for (const QString &search : ChangingMarket::searchNames())
            text += search.toUtf8() + ' ' + QByteArray::number(market.day(search)) + '\n';
        return HttpResponse::page(text, "text/plain");
    });
}
