// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// Any bytes as a results page: the scan must find exactly the records and the next-page
// link that the rules give when written the plain way, straight on extractBetween, each
// field searched for from its block's start and every ad's block copied out of the page.

#include "itemparser.h"
#include "markers.h"
#include "searchrun.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

QString between(const QString &text, const char *start, const char *end)
{
    return extractBetween(text, QString::fromLatin1(start), QString::fromLatin1(end));
}

// The first cut ends at the next '>', so the content of a later tag is not taken for this one's.
QString plainContent(const QString &block, const char *marker)
{
    return between(between(block, marker, ">"), "content=\"", "\"");
}

QString plainDescription(const QString &block)
{
    // The inner cut drops the tag's '>', which the end mark "> needs, so it is put back. Ending at
    // "> and not at a bare quote keeps quotes within the text: content="a "b" c"> gives a "b" c.
    const QString description = between(between(block, "itemprop=\"description\"", ">") + QLatin1Char('>'),
                                        "content=\"", "\">");
    if (description.toLower() != QLatin1String("array"))
        return description;
    QStringList pieces;
    // Each pass cuts rest to start after its first marker, so the marker just read is gone and the
    // loop ends.
    for (QString rest = block; rest.contains(QLatin1String("\"hidden-sm\""));
         rest = between(rest, "\"hidden-sm\"", ""))
        pieces << between(between(rest, "\"hidden-sm\"", "<"), ">", "");
    // Every text of a record is empty rather than null, as extractBetween's are.
    const QString joined = pieces.join(QLatin1String(", "));
    // Joining an empty list gives a null QString, and same() tells null from empty.
    return joined.isNull() ? QString(QLatin1String("")) : joined;
}

// The price as the site's forms are read: the first run of digits and marks holding a
// digit, its last mark a decimal mark unless three digits follow, as text to toInt().
int plainPrice(const QString &content)
{
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const auto isMark = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); };
    int start = 0;
    while (start < content.size()) {
        if (!isDigit(content.at(start)) && !isMark(content.at(start))) {
            ++start;
            continue;
        }
        int end = start;
        while (end < content.size() && (isDigit(content.at(end)) || isMark(content.at(end))))
            ++end;
        QString run = content.mid(start, end - start);
        // Marks alone are no price: in "., 5" the scan goes on to the 5.
        if (!run.contains(QRegularExpression(QStringLiteral("[0-9]")))) {
            start = end;
            continue;
        }
        // The run holds a digit, so this stops before the run is empty.
        while (isMark(run.at(run.size() - 1)))
            run.chop(1);
        // "1.234,50" has two digits after its last mark and is cut to "1.234", then read as 1234;
        // "1.234" has three and keeps them, also 1234. ",50" is cut to nothing.
        const int lastMark = qMax(run.lastIndexOf(QLatin1Char('.')), run.lastIndexOf(QLatin1Char(',')));
        if (lastMark >= 0 && run.size() - lastMark - 1 != 3)
            run.truncate(lastMark);
        run.remove(QLatin1Char('.'));
        run.remove(QLatin1Char(','));
        if (start > 0 && content.at(start - 1) == QLatin1Char('-'))
            run.prepend(QLatin1Char('-'));
        bool ok = false;
        // A run left empty or too large for an int gives 0, and no later run is tried.
        const int price = run.toInt(&ok, 10);
        return ok ? price : 0;
    }
    return 0;
}

// Leaves kind and both times unset; the fuzz target checks those on the scan's record alone.
SearchItem plainItem(const QString &block)
{
    SearchItem item;
    item.title = plainContent(block, "itemprop=\"name\"");
    item.description = plainDescription(block);
    item.url = plainContent(block, "itemprop=\"url\"");
    item.location = between(block, ">D-", "<");
    item.id = between(item.url.split(QLatin1Char('-')).last(), "", ".");
    const QString image = plainContent(block, "itemprop=\"image\"");
    item.imageUrl = image.startsWith(QLatin1String("//")) ? QLatin1String("https:") + image : image;
    item.price = plainPrice(plainContent(block, "itemprop=\"price\""));
    return item;
}

QList<SearchItem> plainItemsOfPage(QString page)
{
    const QString itemMarker = QStringLiteral("srl-item-cont");
    const QString priceMarker = QStringLiteral("itemprop=\"price\"");
    QList<SearchItem> items;
    while (page.contains(itemMarker)) {
        const int start = page.indexOf(itemMarker);
        // Searched from the ad's start, so an ad without a price marker runs on to the next ad's
        // price and both make one record.
        const int price = page.indexOf(priceMarker, start);
        const int end = price < 0 ? -1 : page.indexOf(QLatin1Char('>'), price);
        // Without a closed price tag the rest of the page is the last block, kept only if it has a
        // url. Nothing is cut off the page here, so the loop must be left.
        if (end < 0) {
            const SearchItem last = plainItem(page.mid(start));
            if (!last.url.isEmpty())
                items << last;
            break;
        }
        items << plainItem(page.mid(start, end + 1 - start));
        // Dropping the block just read lets the next pass find the next ad.
        page.remove(0, end + 1);
    }
    return items;
}

QString plainNextPageLink(const QString &page)
{
    const int marker = page.indexOf(QLatin1String("icon-angle-right"));
    if (marker < 0)
        return QString();
    const int from = qMax(0, marker - 200);
    const QString window = page.mid(from, marker - from);
    const int href = window.lastIndexOf(QLatin1String("href=\""));
    // A link at the very start of the window counts as none, just as a missing one does.
    if (href <= 0)
        return QString();
    const int quote = window.indexOf(QLatin1Char('"'), href + 6);
    // With no closing quote before the icon, the link runs to the window's end.
    const QString link = quote < 0 ? window.mid(href + 6) : window.mid(href + 6, quote - href - 6);
    return link.contains(QLatin1String("p=")) ? link : QString();
}

bool same(const QString &a, const QString &b)
{
    // QString's == holds a null and an empty text equal, so nullness is compared apart.
    return a == b && a.isNull() == b.isNull();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString page = QString::fromLatin1(reinterpret_cast<const char *>(data), int(size));
    if (!same(nextPageLink(page), plainNextPageLink(page)))
        __builtin_trap();
    const QList<SearchItem> items = itemsOfPage(page);
    const QList<SearchItem> plain = plainItemsOfPage(page);
    // Must come before the loop, which indexes both lists by the size of one.
    if (items.size() != plain.size())
        __builtin_trap();
    for (int i = 0; i < items.size(); ++i) {
        const SearchItem &a = items.at(i);
        const SearchItem &b = plain.at(i);
        // The times need only be valid and in order, as the plain records have none to compare
        // with.
        if (!same(a.id, b.id) || !same(a.title, b.title) || !same(a.description, b.description)
            || !same(a.url, b.url) || !same(a.imageUrl, b.imageUrl) || !same(a.location, b.location)
            || a.price != b.price || a.kind != 1 || !a.startTime.isValid() || !(a.startTime < a.endTime))
            __builtin_trap();
    }
    return 0;
}
