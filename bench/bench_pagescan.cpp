// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// The cost of reading one results page: next-page detection and cutting every ad into a
// record, on generated pages of 25 to 25,000 ads, beside a baseline that finds the same
// markers in the page's bytes in a single forward pass.

#include "adclock.h"
#include "marketpages.h"
#include "searchrun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Page
{
    QByteArray bytes;
    QString text;
};

const Page &pageWith(int ads)
{
    static QHash<int, Page> pages;
    auto it = pages.find(ads);
    if (it == pages.end()) {
        Page page;
        page.bytes = resultsPage(generateAds(1, ads), 1, 2, MarketSearch::pageLink(2));
        page.text = QString::fromUtf8(page.bytes);
        it = pages.insert(ads, page);
    }
    return *it;
}

void setCounters(benchmark::State &state, const Page &page, int ads)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * page.bytes.size());
    state.counters["page_bytes"] = page.bytes.size();
    // Seconds per ad, printed with an SI prefix: "1.2u" is 1.2 microseconds.
    state.counters["per_ad"] = benchmark::Counter(ads, benchmark::Counter::kIsIterationInvariantRate
                                                           | benchmark::Counter::kInvert);
}

void PageScan(benchmark::State &state)
{
    const int ads = int(state.range(0));
    const Page &page = pageWith(ads);
    const QUrl address(QStringLiteral("https://www.zettelbord.test/s/fahrrad/k0"));
    // One clock for all pages, as a search keeps one: its first local-time conversion in
    // each millisecond (some microseconds: glibc checks /etc/localtime) is not the scan's.
    AdClock clock;
    for (auto _ : state) {
        const QUrl next = nextPageUrl(page.text, address);
        const QList<SearchItem> items = itemsOfPage(page.text, clock);
        benchmark::DoNotOptimize(next);
        benchmark::DoNotOptimize(items.constFirst().id.constData());
        if (items.size() != ads)
            state.SkipWithError("wrong number of ads");
    }
    setCounters(state, page, ads);
}

// Reads the page once, front to back, finding the markers the scan looks for: the pager's
// arrow, each ad's marker, its fields' attributes and values in the order the site writes
// them, and the end of its price tag.
void SinglePassBaseline(benchmark::State &state)
{
    const int ads = int(state.range(0));
    const Page &page = pageWith(ads);
    const std::string_view bytes(page.bytes.constData(), size_t(page.bytes.size()));
    constexpr std::string_view fields[] = {"itemprop=\"url\"", "itemprop=\"image\"", "itemprop=\"name\"",
                                           "itemprop=\"description\"", ">D-"};
    constexpr std::string_view item = "srl-item-cont";
    constexpr std::string_view price = "itemprop=\"price\"";
    constexpr std::string_view content = "content=\"";
    for (auto _ : state) {
        size_t found = 0;
        size_t checksum = bytes.find("icon-angle-right");
        for (size_t start = bytes.find(item); start != std::string_view::npos; start = bytes.find(item, start)) {
            const size_t priceAt = bytes.find(price, start);
            const size_t end = priceAt == std::string_view::npos ? bytes.size() : bytes.find('>', priceAt);
            const std::string_view block = bytes.substr(start, end - start);
            size_t cursor = item.size();
            for (const std::string_view field : fields) {
                const size_t at = block.find(field, cursor);
                if (at == std::string_view::npos)
                    continue;
                const size_t value = block.find(content, at);
                const size_t close = value == std::string_view::npos ? value : block.find('"', value + content.size());
                cursor = close == std::string_view::npos ? at + field.size() : close;
                checksum += cursor;
            }
            ++found;
            start = end;
        }
        benchmark::DoNotOptimize(checksum);
        if (found != size_t(ads))
            state.SkipWithError("wrong number of ads");
    }
    setCounters(state, page, ads);
}

// On a shared machine other work only ever adds time, so the fastest repetition is the
// steadiest estimate of the cost itself.
double fastest(const std::vector<double> &runs)
{
    return runs.empty() ? 0.0 : *std::min_element(runs.begin(), runs.end());
}

} // namespace

BENCHMARK(PageScan)->Arg(25)->Arg(250)->Arg(2500)->Arg(25000)->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK(SinglePassBaseline)->Arg(25)->Arg(250)->Arg(2500)->Arg(25000)->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);

BENCHMARK_MAIN();
