// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "marketpages.h"

#include "httpsserver.h"
#include "pictures.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <iterator>

namespace {

// Where the site keeps its pictures.
const QString PictureHost = QStringLiteral("img.zettelbord.test");

// The tables from here to Sentences feed pick(). Their lengths and order decide what a seed
// produces, so adding or moving an entry changes the ads of existing seeds.
const char *const Things[] = {
    "Damenrad 28 Zoll", "Kinderwagen", "Ecksofa", "Waschmaschine", "Gartenstühle (4 Stück)",
    "Bücherregal", "Kühlschrank", "Rennrad", "Schreibtisch", "Winterjacke Größe M",
    "Kaffeevollautomat", "Esstisch Eiche", "Spielekonsole", "Nähmaschine", "Lattenrost 90x200",
    "Kinderfahrrad 20 Zoll", "Stehlampe", "Geschirrspüler", "Wanderschuhe Gr. 42", "Mikrowelle",
};
const char *const Conditions[] = {
    "gut erhalten", "neuwertig", "kaum benutzt", "mit Gebrauchsspuren", "voll funktionsfähig",
    "original verpackt", "für Bastler", "top Zustand",
};
const char *const Places[] = {
    "80331 München", "10115 Berlin", "50667 Köln", "20095 Hamburg", "70173 Stuttgart",
    "04109 Leipzig", "90402 Nürnberg", "01067 Dresden", "28195 Bremen", "60311 Frankfurt am Main",
    "79098 Freiburg im Breisgau", "97070 Würzburg", "66111 Saarbrücken", "24103 Kiel",
    "99084 Erfurt", "48143 Münster", "89073 Ulm", "18055 Rostock",
};
const char *const Facts[] = {
    "Abholung bevorzugt", "Versand möglich", "Rechnung vorhanden", "Nichtraucherhaushalt",
    "keine Tiere", "Preis verhandelbar", "nur Barzahlung", "Maße siehe Fotos",
};
// These texts are put into the page without escaping, which is why the ampersand is already
// written as an HTML entity. A new entry has to do the same.
const char *const Sentences[] = {
    "Verkaufe wegen Umzug.", "Wurde regelmäßig gewartet.", "Farbe: anthrazit.",
    "Bei Interesse gerne melden.", "Privatverkauf, keine Garantie oder Rücknahme.",
    "Kleine Kratzer an der Seite &amp; am Rand.", "Zubehör ist dabei.",
};

// The array length is deduced from the argument, so a table can grow without a count to maintain.
// For the 20 entries of Things the index runs from 0 to 19. Each call uses up one random number.
template<typename T, int N>
const char *pick(QRandomGenerator &random, const T (&words)[N])
{
    return words[random.bounded(N)];
}

// Lower-cases first, so only the small umlauts need a case. A run of other characters becomes a
// single hyphen, because one is added only when the slug does not already end in one.
// "Gartenstühle (4 Stück), für Bastler" becomes "gartenstuehle-4-stueck-fuer-bastler".
QString slugOf(const QString &title)
{
    QString slug;
    for (const QChar c : title.toLower()) {
        // The limit of 128 matters because umlauts are letters too. Without it they would be kept
        // as they are and never reach the replacements below.
        if (c.isLetterOrNumber() && c.unicode() < 128)
            slug += c;
        else if (c == QChar(0xe4)) slug += QLatin1String("ae");
        else if (c == QChar(0xf6)) slug += QLatin1String("oe");
        else if (c == QChar(0xfc)) slug += QLatin1String("ue");
        else if (c == QChar(0xdf)) slug += QLatin1String("ss");
        else if (!slug.endsWith(QLatin1Char('-')))
            slug += QLatin1Char('-');
    }
    while (slug.endsWith(QLatin1Char('-')))
        slug.chop(1);
    return slug;
}

QString germanThousands(int euros)
{
    QString digits = QString::number(euros);
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char('.'));
    return digits;
}

// Prices in the forms people write them, with the whole euros an agent should read.
void choosePrice(QRandomGenerator &random, MarketAd &ad)
{
    // One ad in eight costs 1000 to 9999 euros, so that thousands separators occur; the others
    // cost 1 to 900.
    const int euros = random.bounded(8) == 0 ? 1000 + random.bounded(9000) : 1 + random.bounded(900);
    // Drawn even for the forms that show no cents. Every ad thus uses the same number of draws for
    // its price, and the form chosen does not shift what comes after it.
    const int cents = random.bounded(100);
    ad.price = euros;
    // For 1234 euros and 5 cents the cases give "1234", "1.234,-", "1.234,05", "1.234 €", "EUR
    // 1.234,-" and "1234.05". The price stays 1234 in all of them, with the cents dropped.
    switch (random.bounded(7)) {
    case 0: ad.priceText = QString::number(euros); break;
    case 1: ad.priceText = QStringLiteral("%1,-").arg(germanThousands(euros)); break;
    case 2: ad.priceText = QStringLiteral("%1,%2").arg(germanThousands(euros)).arg(cents, 2, 10, QLatin1Char('0')); break;
    case 3: ad.priceText = QStringLiteral("%1 €").arg(germanThousands(euros)); break;
    case 4: ad.priceText = QStringLiteral("EUR %1,-").arg(germanThousands(euros)); break;
    case 5: ad.priceText = QStringLiteral("%1.%2").arg(euros).arg(cents, 2, 10, QLatin1Char('0')); break;
    // The text holds no number here, so the amount set above is reset to 0.
    default:
        ad.priceText = QStringLiteral("VB");
        ad.price = 0;
        break;
    }
}

} // namespace

// All draws come from one generator seeded here, so the result depends on seed and count alone,
// and a larger count only appends ads to the same beginning. A draw added, removed or moved inside
// the loop changes everything generated after it.
QList<MarketAd> generateAds(quint32 seed, int count)
{
    QRandomGenerator random(seed);
    QList<MarketAd> ads;
    ads.reserve(count);
    for (int i = 0; i < count; ++i) {
        MarketAd ad;
        // Gives 2000000 to 9999999, so an ID has seven digits throughout.
        ad.id = QString::number(2000000 + random.bounded(8000000));
        ad.title = QStringLiteral("%1, %2").arg(QString::fromUtf8(pick(random, Things)),
                                                QString::fromUtf8(pick(random, Conditions)));
        ad.url = QStringLiteral("/anzeige/%1-%2.html").arg(slugOf(ad.title), ad.id);
        ad.location = QString::fromUtf8(pick(random, Places));
        choosePrice(random, ad);

        // One ad in four has no picture, one has a full address, and two have an address without a
        // scheme, which a reader must complete.
        switch (random.bounded(4)) {
        case 0: break; // no picture
        case 1: ad.markupImage = QStringLiteral("https://%1/ads/%2/1.jpg").arg(PictureHost, ad.id); break;
        default: ad.markupImage = QStringLiteral("//%1/ads/%2/1.jpg").arg(PictureHost, ad.id); break;
        }
        // The expected result of that completion: "https:" goes in front of an address starting
        // with two slashes. An empty one stays empty, which addPictureRoutes() takes as having no
        // picture.
        ad.imageUrl = ad.markupImage.startsWith(QLatin1String("//")) ? QStringLiteral("https:") + ad.markupImage
                                                                   : ad.markupImage;

        // About a third of the ads describe themselves in one to three short facts, which may
        // repeat. The pieces go into the page as a list, and the joined text is the description a
        // reader should arrive at.
        if (random.bounded(3) == 0) {
            const int pieceCount = 1 + random.bounded(3);
            for (int p = 0; p < pieceCount; ++p)
                ad.pieces << QString::fromUtf8(pick(random, Facts));
            ad.description = ad.pieces.join(QStringLiteral(", "));
        } else {
            constexpr int sentenceCount = int(std::size(Sentences));
            const int first = random.bounded(sentenceCount);
            // Picks a second sentence that always differs from the first by stepping 1 to 6 places
            // on and wrapping at 7. From first 5 with a draw of 3, that is 9 modulo 7, so sentence
            // 2.
            const int second = (first + 1 + random.bounded(sentenceCount - 1)) % sentenceCount;
            ad.description = QStringLiteral("%1 %2 %3")
                                 .arg(ad.title, QString::fromUtf8(Sentences[first]),
                                      QString::fromUtf8(Sentences[second]));
        }
        ads << ad;
    }
    return ads;
}

// The order is tied to MarkupDrift: driftByName() turns a position into an enum value. "none" is
// left out, so callers that list the names or make a route for each do not get it.
QStringList driftNames()
{
    return {QStringLiteral("renamed-title"), QStringLiteral("no-price"), QStringLiteral("new-item-marker"),
            QStringLiteral("new-pager-arrow")};
}

// Position plus one is the enum value, since None comes first: "no-price" is at 1 and becomes 2.
// For an unknown name it returns false and leaves drift untouched.
bool driftByName(const QString &name, MarkupDrift *drift)
{
    const int index = int(driftNames().indexOf(name));
    if (name == QLatin1String("none"))
        *drift = MarkupDrift::None;
    else if (index >= 0)
        *drift = MarkupDrift(index + 1);
    else
        return false;
    return true;
}

// Builds the undrifted page first and applies the drift to the finished text. All strings,
// nextLink included, go in as they are, so they must already be valid HTML. An empty nextLink
// leaves out the next arrow, whatever the page numbers say.
QByteArray resultsPage(const QList<MarketAd> &ads, int pageNo, int pageCount, const QString &nextLink, MarkupDrift drift)
{
    QString html;
    // Only an estimate to save reallocations; a longer page still grows as needed.
    html.reserve(1200 + ads.size() * 1100);
    html += QStringLiteral(
                "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
                "<title>Fahrräder &amp; Zubehör - Seite %1 - Zettelbord</title>\n"
                "<link rel=\"canonical\" href=\"https://www.zettelbord.test%2\">\n</head>\n<body>\n"
                "<header class=\"site-header\"><a href=\"/\" class=\"logo\">Zettelbord</a>"
                "<form action=\"/s/\" method=\"get\"><input name=\"q\" value=\"fahrrad\"></form></header>\n"
                "<main>\n<h1 class=\"srl-headline\">Fahrrad: %3 Anzeigen auf Seite %1 von %4</h1>\n"
                "<ul class=\"srl-list\">\n")
                .arg(pageNo)
                .arg(MarketSearch::pagePath(pageNo))
                .arg(ads.size())
                .arg(pageCount);
    for (const MarketAd &ad : ads) {
        html += QStringLiteral("<li class=\"srl-item\">\n<div class=\"srl-item-cont\" data-id=\"%1\">\n"
                               "  <meta itemprop=\"url\" content=\"%2\">\n"
                               "  <a href=\"%2\" class=\"srl-item-link\">\n")
                    .arg(ad.id, ad.url);
        if (!ad.markupImage.isEmpty())
            html += QStringLiteral("    <div class=\"srl-item-img\"><meta itemprop=\"image\" content=\"%1\">"
                                   "<img src=\"%1\" alt=\"\" loading=\"lazy\"></div>\n")
                        .arg(ad.markupImage);
        else
            html += QStringLiteral("    <div class=\"srl-item-img srl-no-img\"></div>\n");
        html += QStringLiteral("    <h3 class=\"srl-item-title\"><meta itemprop=\"name\" content=\"%1\">%1</h3>\n")
                    .arg(ad.title);
        // With pieces, the meta element says just "Array" and the facts appear only in the list,
        // so a reader has to collect them from there.
        if (ad.pieces.isEmpty()) {
            html += QStringLiteral("    <meta itemprop=\"description\" content=\"%1\">\n").arg(ad.description);
        } else {
            html += QStringLiteral("    <meta itemprop=\"description\" content=\"Array\">\n    <ul class=\"srl-item-facts\">");
            for (const QString &piece : ad.pieces)
                html += QStringLiteral("<li class=\"hidden-sm\">%1</li>").arg(piece);
            html += QStringLiteral("</ul>\n");
        }
        // The price text appears twice, visibly and in the meta element. The NoPrice drift below
        // removes only the second.
        html += QStringLiteral("  </a>\n  <p class=\"srl-item-loc\"><i class=\"icon-map-marker\"></i><span>D-%1</span></p>\n"
                               "  <div class=\"srl-item-price\"><span>%2</span><meta itemprop=\"price\" content=\"%2\">"
                               "<meta itemprop=\"priceCurrency\" content=\"EUR\"></div>\n</div>\n</li>\n")
                    .arg(ad.location, ad.priceText);
    }
    html += QStringLiteral("</ul>\n<nav class=\"srl-pager\">");
    if (pageNo > 1)
        html += QStringLiteral("<a class=\"srl-pager-prev\" href=\"%1\"><i class=\"icon-angle-left\"></i></a> ")
                    .arg(MarketSearch::pageLink(pageNo - 1));
    html += QStringLiteral("<span class=\"srl-pager-info\">Seite %1 von %2</span>").arg(pageNo).arg(pageCount);
    if (!nextLink.isEmpty())
        html += QStringLiteral(" <a class=\"srl-pager-next\" href=\"%1\" title=\"Nächste Seite\">"
                               "<i class=\"icon-angle-right\"></i></a>")
                    .arg(nextLink);
    html += QStringLiteral("</nav>\n</main>\n<footer>&copy; Zettelbord</footer>\n</body>\n</html>\n");
    switch (drift) {
    case MarkupDrift::None:
        break;
    case MarkupDrift::RenamedTitle:
        // Changes the title markup of every ad. The form's name attribute is not touched, as the
        // search text includes itemprop.
        html.replace(QStringLiteral("itemprop=\"name\""), QStringLiteral("itemprop=\"headline\""));
        break;
    case MarkupDrift::NoPrice:
        // The quote after price ends the match there, so the priceCurrency element stays.
        html.replace(QRegularExpression(QStringLiteral("<meta itemprop=\"price\"[^>]*>")), QString());
        break;
    case MarkupDrift::NewItemMarker:
        html.replace(QStringLiteral("srl-item-cont"), QStringLiteral("srl-item-box"));
        break;
    case MarkupDrift::NewPagerArrow:
        // This class occurs only in the next arrow, so the drift has no effect on a page without
        // one. addDriftRoutes() takes care of that.
        html.replace(QStringLiteral("icon-angle-right"), QStringLiteral("icon-chevron-right"));
        break;
    }
    return html.toUtf8();
}

// Each page gets a seed of its own, so its ads do not depend on how many pages there are. Seed 1
// gives 7920 for page 1 and 7921 for page 2. The arithmetic is unsigned, so a large seed simply
// wraps around.
MarketSearch::MarketSearch(quint32 seed, int pageCount, int adsPerPage)
{
    for (int pageNo = 1; pageNo <= pageCount; ++pageNo)
        ads << generateAds(seed * 7919u + quint32(pageNo), adsPerPage);
}

// Page 1 has an address without a page number; page 3 is "/s/seite:3/fahrrad/k0". Links, canonical
// addresses and routes all come from here, which keeps them in step.
QString MarketSearch::pagePath(int pageNo)
{
    return pageNo == 1 ? QStringLiteral("/s/fahrrad/k0") : QStringLiteral("/s/seite:%1/fahrrad/k0").arg(pageNo);
}

// Meant for an href, hence the ampersand as an HTML entity. The query has no influence on the
// answer, because routes match the path alone.
QString MarketSearch::pageLink(int pageNo)
{
    return QStringLiteral("%1?p=%2&amp;sort=neu").arg(pagePath(pageNo)).arg(pageNo);
}

QList<MarketAd> MarketSearch::allAds() const
{
    QList<MarketAd> all;
    for (const QList<MarketAd> &page : ads)
        all += page;
    return all;
}

// The last page gets an empty link and therefore no arrow. pageNo counts from 1 and has to be
// within pageCount().
QByteArray MarketSearch::page(int pageNo, MarkupDrift drift) const
{
    const QString next = pageNo < pageCount() ? pageLink(pageNo + 1) : QString();
    return resultsPage(adsOfPage(pageNo), pageNo, pageCount(), next, drift);
}

void addDriftRoutes(LocalHttpsServer &server, const MarketSearch &search)
{
    const QStringList names = driftNames();
    for (const QString &name : names) {
        MarkupDrift drift = MarkupDrift::None;
        driftByName(name, &drift);
        // The other drifts are shown on a page that claims to be the only one. This one needs a
        // next arrow to change, so it keeps the real page count and a link to page 2, provided
        // there is a second page.
        const bool pager = drift == MarkupDrift::NewPagerArrow && search.pageCount() > 1;
        const QByteArray body = pager ? resultsPage(search.adsOfPage(1), 1, search.pageCount(), MarketSearch::pageLink(2), drift)
                                      : resultsPage(search.adsOfPage(1), 1, 1, QString(), drift);
        server.route("/drift/" + name.toUtf8(), [body](const HttpRequest &) {
            return HttpResponse::page(body, "text/html; charset=utf-8");
        });
    }
}

// Renders every page now and lets each handler keep its own copy of the bytes. The handlers do not
// need search afterwards, and later changes to it are not served.
void addMarketRoutes(LocalHttpsServer &server, const MarketSearch &search, MarkupDrift drift)
{
    for (int pageNo = 1; pageNo <= search.pageCount(); ++pageNo) {
        const QByteArray body = search.page(pageNo, drift);
        server.route(MarketSearch::pagePath(pageNo).toUtf8(), [body](const HttpRequest &) {
            return HttpResponse::page(body, "text/html; charset=utf-8");
        });
    }
}

void stallPage(LocalHttpsServer &server, const MarketSearch &search, int pageNo, MarkupDrift drift)
{
    const QByteArray body = search.page(pageNo, drift);
    server.route(MarketSearch::pagePath(pageNo).toUtf8(), [body](const HttpRequest &) {
        HttpResponse response = HttpResponse::page(body, "text/html; charset=utf-8");
        response.delivery = HttpResponse::Delivery::HoldMidBody;
        return response;
    });
}

// Replaces just the host name and keeps scheme and path, in the markup and in the expected address
// alike, so both still agree. Ads without a picture have empty strings and stay that way.
void MarketSearch::placePicturesOn(const QString &host)
{
    for (QList<MarketAd> &page : ads) {
        for (MarketAd &ad : page) {
            ad.markupImage.replace(PictureHost, host);
            ad.imageUrl.replace(PictureHost, host);
        }
    }
}

// Repeats the description with spaces between and cuts it to exactly chars characters: 50
// characters with a target of 120 grow to 101, then 152, then are cut to 120. A longer text is
// shortened. The description must not be empty at a target above 1, though generateAds() never
// leaves it so.
void MarketSearch::lengthenDescriptions(int chars)
{
    for (QList<MarketAd> &page : ads) {
        for (MarketAd &ad : page) {
            // Without pieces resultsPage() writes the description itself; otherwise the page would
            // still show the short facts.
            ad.pieces.clear();
            QString text = ad.description;
            while (text.size() < chars)
                text += QLatin1Char(' ') + ad.description;
            text.truncate(chars);
            // Not ending in a space, which the reader trims.
            if (text.endsWith(QLatin1Char(' ')))
                text[text.size() - 1] = QLatin1Char('.');
            ad.description = text;
        }
    }
}

void addPictureRoutes(LocalHttpsServer &server, const MarketSearch &search, int width, int height)
{
    const QList<MarketAd> ads = search.allAds();
    // Compares areas: 48x36 is 1728 pixels, so 49x36 counts as large and 64x20 does not. Large
    // pictures share one PNG instead of having one built for each ad.
    const bool large = qint64(width) * height > 48 * 36;
    const QByteArray shared = large ? solidColourPng(width, height, 90, 120, 150) : QByteArray();
    for (const MarketAd &ad : ads) {
        if (ad.imageUrl.isEmpty())
            continue;
        // Derived from the ID, so an ad keeps its colour on every request. Each channel uses other
        // bits of the hash and lies between 64 and 223, which fits in a byte.
        const uint hue = qHash(ad.id);
        const QByteArray png = large ? shared
                                     : solidColourPng(width, height, quint8(64 + hue % 160), quint8(64 + (hue >> 8) % 160),
                                                      quint8(64 + (hue >> 16) % 160));
        // Only the path is registered, so it is the same whether or not placePicturesOn() has
        // changed the host.
        server.route(QUrl(ad.imageUrl).path().toUtf8(), [png](const HttpRequest &) { return HttpResponse::page(png, "image/png"); });
    }
}
