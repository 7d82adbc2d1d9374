// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "itemparser.h"

#include "adclock.h"
#include "markers.h"
#include "textsearch.h"

#include <QStringList>

#include <limits>

namespace {

// Each field sits in a tag marked by its microdata attribute; its value is the tag's
// content="..." attribute:  <meta itemprop="name" content="Damenrad, 28 Zoll">
// Every field's marker is this text and the field's name in quotes.
const QString AttributeStart = QStringLiteral("itemprop=\"");
enum Field { Name, Description, Url, Image, Price, FieldCount };
const QLatin1String FieldNames[FieldCount] = {QLatin1String("name\""), QLatin1String("description\""),
                                              QLatin1String("url\""), QLatin1String("image\""),
                                              QLatin1String("price\"")};
const QString ContentStart = QStringLiteral("content=\"");
const QString Quote = QStringLiteral("\"");
const QLatin1Char TagEnd('>');
// The description's value must end with the tag ("\">"); a description tag closed by
// "/>" therefore gives no description.
const QString DescriptionEnd = QStringLiteral("\">");
// The place is shown as ">D-12345 Town<".
const QString LocationStart = QStringLiteral(">D-");
const QLatin1Char LocationEnd('<');
// When the site has no short description it writes "Array" (in any case) and shows the
// text in pieces, each in an element of class "hidden-sm".
const QString PieceMarker = QStringLiteral("\"hidden-sm\"");
const QLatin1String PlaceholderDescription("array");
const QString PieceSeparator = QStringLiteral(", ");

// The first "itemprop=\"" that lies wholly in text[from, end), or -1.
int indexOfAttributeStart(TextView text, int from, int end)
{
    return TextSearch::findText(text.left(end), from, AttributeStart);
}

// Where each field's marker first occurs (-1: nowhere), found in one pass over the
// occurrences of "itemprop=\"". That text cannot overlap itself, so every occurrence of a
// field's marker starts at one of them, and the first one kept for a field is the first
// match of its marker after the block's start, whatever order the site writes its
// attributes in. Positions are in the text the pass ran over.
struct FieldMarkers
{
    int at[FieldCount] = {-1, -1, -1, -1, -1};
    int missing = FieldCount;
    int next = 0;

    // Goes on from where the last call ended, through the occurrences that start before
    // `end`, until every field has its marker; or, with untilPrice, until the price has.
    void scan(TextView text, int end, bool untilPrice)
    {
        while (missing > 0 && !(untilPrice && at[Price] >= 0)) {
            const int found = indexOfAttributeStart(text, next, end);
            if (found < 0) {
                next = end;
                return;
            }
            next = found + AttributeStart.size();
            const TextView rest = text.mid(next);
            for (int field = 0; field < FieldCount; ++field) {
                if (at[field] < 0 && rest.startsWith(FieldNames[field])) {
                    at[field] = found;
                    --missing;
                    break;
                }
            }
        }
    }

    // The tag's attributes after the field's marker, up to the tag's '>'; empty when the
    // marker or the '>' is missing. The block ends with a '>' (or the text does), so the
    // '>' is looked for in the text.
    TextView run(TextView text, Field field) const
    {
        if (at[field] < 0)
            return TextView();
        const int from = at[field] + AttributeStart.size() + FieldNames[field].size();
        const int end = TextSearch::findChar(text, from, TagEnd);
        return end < 0 ? TextView() : text.mid(from, end - from);
    }
};

// viewBetween(run, "content=\"", "\"") for a tag's attribute run. The site writes the
// value right after the marker (' content="...'), where the search can be skipped: a run
// that starts with a space cannot hold "content=\"" at its first position.
TextView valueOf(TextView run, TextView end)
{
    const QLatin1String direct(" content=\"");
    if (!run.startsWith(direct))
        return viewBetween(run, ContentStart, end);
    const TextView rest = run.mid(direct.size());
    const int to = TextSearch::findText(rest, 0, end);
    return to <= 0 ? TextView() : rest.left(to);
}

TextView contentOf(TextView text, const FieldMarkers &markers, Field field)
{
    return valueOf(markers.run(text, field), Quote);
}

TextView descriptionOf(TextView text, const FieldMarkers &markers)
{
    // The attribute run with its closing '>' put back: that '>' follows the run in the
    // block. Without a run there is only the '>', which holds no content.
    const TextView run = markers.run(text, Description);
    if (run.isEmpty())
        return TextView();
    return valueOf(TextView(run.data(), run.size() + 1), DescriptionEnd);
}

// The text after ">D-" up to the next '<'.
TextView locationOf(TextView block)
{
    const int marker = TextSearch::findText(block, 0, LocationStart);
    if (marker < 0)
        return TextView();
    const int from = marker + LocationStart.size();
    const int end = TextSearch::findChar(block, from, LocationEnd);
    return end < 0 ? TextView() : block.mid(from, end - from);
}

// Whether the text lower-cased is "array". Only 'A', 'R' and 'Y' lower-case to those
// letters, so comparing ASCII letters without case is the same test without a copy.
bool isPlaceholder(TextView description)
{
    if (description.size() != PlaceholderDescription.size())
        return false;
    for (int i = 0; i < PlaceholderDescription.size(); ++i) {
        const ushort c = description.at(i).unicode();
        const ushort lower = (c >= 'A' && c <= 'Z') ? ushort(c + ('a' - 'A')) : c;
        if (lower != ushort(PlaceholderDescription.at(i).unicode()))
            return false;
    }
    return true;
}

// Each piece is the text after the first '>' between a "hidden-sm" marker and the next
// '<'. The next '<' and '>' are remembered rather than searched for again from every
// marker, so that many markers in one block cost no more than one pass over it.
QString descriptionFromPieces(TextView block)
{
    const auto nextPiece = [&block](int from) { return TextSearch::findText(block, from, PieceMarker); };
    QStringList pieces;
    int nextLt = -2; // -2: not searched yet; -1: none left in the block
    int nextGt = -2;
    for (int marker = nextPiece(0); marker >= 0; marker = nextPiece(marker + PieceMarker.size())) {
        const int from = marker + PieceMarker.size();
        if (nextLt != -1 && nextLt < from)
            nextLt = TextSearch::findChar(block, from, QLatin1Char('<'));
        if (nextLt < 0) {
            pieces << QString();
            continue;
        }
        if (nextGt != -1 && nextGt < from)
            nextGt = TextSearch::findChar(block, from, QLatin1Char('>'));
        if (nextGt < 0 || nextGt >= nextLt)
            pieces << QString();
        else
            pieces << block.mid(nextGt + 1, nextLt - nextGt - 1).toString();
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

int priceFromText(TextView content)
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

    // The digits as one whole number; none at all (".75") is no number.
    qint64 magnitude = 0;
    bool anyDigit = false;
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
    for (int i = runStart; i < runEnd; ++i) {
        if (!isDigit(content.at(i)))
            continue;
        anyDigit = true;
        magnitude = magnitude * 10 + (content.at(i).unicode() - '0');
        if (magnitude > limit)
            return 0;
    }
    if (!anyDigit)
        return 0;
    return int(negative ? -magnitude : magnitude);
}

QString imageUrlFromText(TextView content)
{
    if (!content.startsWith(QLatin1String("//")))
        return textOf(content);
    QString url;
    url.reserve(content.size() + 6);
    url += QLatin1String("https:");
    url.append(content.data(), content.size());
    return url;
}

QString idFromUrl(TextView url)
{
    const int lastDash = url.lastIndexOf(QLatin1Char('-'));
    const TextView lastPart = url.mid(lastDash + 1);
    const int dot = TextSearch::findChar(lastPart, 0, QLatin1Char('.'));
    return textOf(dot < 0 ? TextView() : lastPart.left(dot));
}

SearchItem parseItemBlock(const QString &block)
{
    AdClock clock;
    return parseItemBlock(block, clock);
}

SearchItem parseItemBlock(const QString &block, AdClock &clock)
{
    SearchItem item;
    parseItemBlock(TextView(block), clock, item);
    return item;
}

namespace {

// Fills item from the block [start, end) of text, whose field markers have been found.
void fill(TextView text, int start, int end, const FieldMarkers &markers, AdClock &clock, SearchItem &item)
{
    const TextView block = text.mid(start, end - start);
    item.title = textOf(contentOf(text, markers, Name));

    const TextView description = descriptionOf(text, markers);
    item.description = isPlaceholder(description) ? descriptionFromPieces(block) : textOf(description);

    const TextView url = contentOf(text, markers, Url);
    item.url = textOf(url);
    item.location = textOf(locationOf(block));
    item.id = idFromUrl(url);
    item.imageUrl = imageUrlFromText(contentOf(text, markers, Image));
    item.price = priceFromText(contentOf(text, markers, Price));
    item.startTime = clock.startTime();
    item.endTime = clock.endTime();
    item.kind = 1;
}

} // namespace

void parseItemBlock(TextView block, AdClock &clock, SearchItem &item)
{
    FieldMarkers markers;
    markers.scan(block, block.size(), false);
    fill(block, 0, block.size(), markers, clock, item);
}

const QString &priceTagMarker()
{
    static const QString marker = AttributeStart + FieldNames[Price];
    return marker;
}

int parseItemAt(TextView page, int start, AdClock &clock, SearchItem &item)
{
    const int size = page.size();
    FieldMarkers markers;
    markers.next = start;
    markers.scan(page, size, true);
    const int price = markers.at[Price];
    const int tagEnd =
        price < 0 ? -1 : TextSearch::findChar(page, price + priceTagMarker().size(), TagEnd);
    // Without a closed price tag the block runs to the page's end.
    const int end = tagEnd < 0 ? size : tagEnd + 1;
    // Markers between the price's and the tag's end are still in the block; none can
    // hold the '>'.
    markers.scan(page, end, false);
    fill(page, start, end, markers, clock, item);
    return tagEnd < 0 ? -1 : end;
}
