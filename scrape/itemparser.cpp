// SPDX-License-Identifier: MIT

#include "itemparser.h"

#include "adclock.h"
#include "markers.h"

#include <QStringList>

namespace {

// Each field sits in a tag marked by its microdata attribute; its value is the tag's
// content="..." attribute:  <meta itemprop="name" content="Damenrad, 28 Zoll">
const QString NameMarker = QStringLiteral("itemprop=\"name\"");
const QString DescriptionMarker = QStringLiteral("itemprop=\"description\"");
const QString UrlMarker = QStringLiteral("itemprop=\"url\"");
const QString ImageMarker = QStringLiteral("itemprop=\"image\"");
const QString PriceMarker = QStringLiteral("itemprop=\"price\"");
const QString ContentStart = QStringLiteral("content=\"");
const QString Quote = QStringLiteral("\"");
const QString TagEnd = QStringLiteral(">");
// The description's value must end with the tag ("\">"); a description tag closed by
// "/>" therefore gives no description.
const QString DescriptionEnd = QStringLiteral("\">");
// The place is shown as ">D-12345 Town<".
const QString LocationStart = QStringLiteral(">D-");
const QString LocationEnd = QStringLiteral("<");
// When the site has no short description it writes "Array" and shows the text in pieces,
// each in an element of class "hidden-sm".
const QString PieceMarker = QStringLiteral("\"hidden-sm\"");
const QString PlaceholderDescription = QStringLiteral("array");
const QString PieceSeparator = QStringLiteral(", ");

QString contentOf(const QString &block, const QString &attributeMarker)
{
    return textOf(viewBetween(viewBetween(block, attributeMarker, TagEnd), ContentStart, Quote));
}

QString descriptionOf(const QString &block)
{
    // The attribute run with its closing '>' put back. When the run is found, that '>' is
    // the one in the block right after it, so the block itself can be looked at.
    const QStringView run = viewBetween(block, DescriptionMarker, TagEnd);
    const QStringView closedRun = run.isEmpty() ? QStringView(TagEnd)
                                                : QStringView(block).mid(run.data() - block.constData(), run.size() + 1);
    return textOf(viewBetween(closedRun, ContentStart, DescriptionEnd));
}

// Each piece is the text after the first '>' between a "hidden-sm" marker and the next
// '<'. The next '<' and '>' are remembered rather than searched for again from every
// marker, so that many markers in one block cost no more than one pass over it.
QString descriptionFromPieces(const QString &block)
{
    QStringList pieces;
    int nextLt = -2; // -2: not searched yet; -1: none left in the block
    int nextGt = -2;
    for (int marker = block.indexOf(PieceMarker); marker >= 0;
         marker = block.indexOf(PieceMarker, marker + PieceMarker.size())) {
        const int from = marker + PieceMarker.size();
        if (nextLt != -1 && nextLt < from)
            nextLt = block.indexOf(QLatin1Char('<'), from);
        if (nextLt < 0) {
            pieces << QString();
            continue;
        }
        if (nextGt != -1 && nextGt < from)
            nextGt = block.indexOf(QLatin1Char('>'), from);
        if (nextGt < 0 || nextGt >= nextLt)
            pieces << QString();
        else
            pieces << block.mid(nextGt + 1, nextLt - nextGt - 1);
    }
    const QString description = pieces.join(PieceSeparator);
    return description.isNull() ? emptyText() : description;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isMark(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',');
}

} // namespace

int priceFromText(const QString &content)
{
    // Find the first run of digits and marks that holds a digit.
    const int size = content.size();
    int runStart = -1;
    int runEnd = -1;
    for (int i = 0; i < size && runEnd < 0;) {
        if (!isDigit(content.at(i)) && !isMark(content.at(i))) {
            ++i;
            continue;
        }
        int j = i;
        bool hasDigit = false;
        while (j < size && (isDigit(content.at(j)) || isMark(content.at(j)))) {
            hasDigit = hasDigit || isDigit(content.at(j));
            ++j;
        }
        if (hasDigit) {
            runStart = i;
            runEnd = j;
        }
        i = j;
    }
    if (runStart < 0)
        return 0;
    const bool negative = runStart > 0 && content.at(runStart - 1) == QLatin1Char('-');

    while (runEnd > runStart && isMark(content.at(runEnd - 1)))
        --runEnd;
    int lastMark = runEnd - 1;
    while (lastMark >= runStart && !isMark(content.at(lastMark)))
        --lastMark;
    if (lastMark >= runStart && runEnd - lastMark - 1 != 3)
        runEnd = lastMark; // a decimal mark: the whole number ends before it

    QString digits;
    if (negative)
        digits += QLatin1Char('-');
    for (int i = runStart; i < runEnd; ++i) {
        if (isDigit(content.at(i)))
            digits += content.at(i);
    }
    bool ok = false;
    const int price = digits.toInt(&ok, 10);
    return ok ? price : 0;
}

QString imageUrlFromText(const QString &content)
{
    if (content.startsWith(QLatin1String("//")))
        return QStringLiteral("https:") + content;
    return content;
}

QString idFromUrl(const QString &url)
{
    const int lastDash = url.lastIndexOf(QLatin1Char('-'));
    return extractBetween(url.mid(lastDash + 1), QString(), QStringLiteral("."));
}

SearchItem parseItemBlock(const QString &block)
{
    AdClock clock;
    return parseItemBlock(block, clock);
}

SearchItem parseItemBlock(const QString &block, AdClock &clock)
{
    SearchItem item;
    item.title = contentOf(block, NameMarker);

    item.description = descriptionOf(block);
    if (item.description.toLower() == PlaceholderDescription)
        item.description = descriptionFromPieces(block);

    item.url = contentOf(block, UrlMarker);
    item.location = extractBetween(block, LocationStart, LocationEnd);
    item.id = idFromUrl(item.url);
    item.imageUrl = imageUrlFromText(contentOf(block, ImageMarker));
    item.price = priceFromText(contentOf(block, PriceMarker));
    item.startTime = clock.startTime();
    item.endTime = clock.endTime();
    item.kind = 1;
    return item;
}
