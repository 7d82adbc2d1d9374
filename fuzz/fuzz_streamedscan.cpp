// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// A results page read while it arrives must give exactly the records and the next-page
// link of the scan of the whole page, however it is cut: into one piece, into pieces of one
// character, and at random places. The input's first byte seeds the cuts and says how many
// times the rest is repeated to make the page, so that pages outgrow what the scanner holds
// and it drops text it has read. With small limits, the page is refused exactly when the
// records of the whole page go past them.

#include "adclock.h"
#include "pagescanner.h"
#include "searchrun.h"

#include <QVector>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

bool sameText(const QString &a, const QString &b)
{
    return a == b && a.isNull() == b.isNull();
}

bool sameRecord(const SearchItem &a, const SearchItem &b)
{
    return sameText(a.id, b.id) && sameText(a.title, b.title) && sameText(a.description, b.description)
           && sameText(a.url, b.url) && sameText(a.imageUrl, b.imageUrl) && sameText(a.location, b.location)
           && a.price == b.price && a.kind == b.kind && a.startTime.isValid() && a.endTime.isValid();
}

[[noreturn]] void differ(const char *cut, const char *what)
{
    std::fprintf(stderr, "read in pieces (%s), the page gives other %s than read whole\n", cut, what);
    std::abort();
}

// Whether the records of the whole page go past limits (those but the markup's length).
bool pastLimits(const QList<SearchItem> &items, const RecordLimits &limits)
{
    qint64 chars = 0;
    for (const SearchItem &item : items) {
        chars += recordChars(item);
        if (!fieldPastLimit(item, limits).isNull())
            return true;
    }
    return items.size() > limits.adsPerPage || items.size() > limits.searchAds || chars > limits.searchChars;
}

void check(const QString &page, const QVector<int> &cuts, const char *cut, const QList<SearchItem> &items,
           const QString &link, const RecordLimits &small)
{
    AdClock clock;
    PageScanner limited(clock, small);
    int at = 0;
    for (const int length : cuts) {
        limited.feed(TextView(page).mid(at, length));
        at += length;
    }
    limited.finish();
    if (limited.refusal().isNull() == pastLimits(items, small))
        differ(cut, "refusal");
    if (!limited.refusal().isNull() && !limited.takeItems().isEmpty())
        differ(cut, "records after a refusal");

    PageScanner scanner(clock, RecordLimits::none());
    at = 0;
    for (const int length : cuts) {
        scanner.feed(TextView(page).mid(at, length));
        at += length;
    }
    scanner.finish();
    const QList<SearchItem> streamed = scanner.takeItems();
    if (streamed.size() != items.size())
        differ(cut, "records");
    for (int i = 0; i < items.size(); ++i) {
        if (!sameRecord(streamed.at(i), items.at(i)))
            differ(cut, "records");
    }
    if (!sameText(scanner.nextPageLink(), link))
        differ(cut, "next-page link");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    quint32 random = data[0] * 2654435761u + 1;
    const QString part = QString::fromLatin1(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QString page;
    for (int copies = (data[0] & 7) + 1; copies > 0; --copies)
        page += part;

    const QList<SearchItem> items = itemsOfPage(page);
    const QString link = nextPageLink(page);
    // Limits that the fuzzer's pages meet now and then.
    RecordLimits small = RecordLimits::none();
    small.adsPerPage = int(random % 16);
    small.fieldChars = int(random >> 4) % 64;
    small.searchAds = int(random >> 10) % 24;
    small.searchChars = int(random >> 15) % 2048;

    check(page, {page.size()}, "one piece", items, link, small);
    check(page, QVector<int>(page.size(), 1), "one character each", items, link, small);
    QVector<int> cuts;
    for (int at = 0; at < page.size();) {
        random ^= random << 13;
        random ^= random >> 17;
        random ^= random << 5;
        // Mostly short pieces, to cut every marker somewhere; now and then a long one.
        const int length = qMin((random & 7) ? int(random >> 27) + 1 : int(random >> 18) + 1, page.size() - at);
        cuts << length;
        at += length;
    }
    check(page, cuts, "at random places", items, link, small);
    return 0;
}
