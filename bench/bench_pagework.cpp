// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// What a search spends on a downloaded page besides the network: the page's bytes decoded
// in the pieces the fetcher hands on, then decoded and read into records as a search reads
// them. The best of several runs of each. Prints key=value lines for scripts/bench.sh.
//
//   bench_pagework PAGE-FILE [CONTENT-TYPE] [--runs N]

#include "adclock.h"
#include "pagedecoder.h"
#include "pagescanner.h"
#include "searchrun.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>

namespace {

// About what the network module hands over at a time from a fast local server.
constexpr int PieceBytes = 64 * 1024;

// The best time of work; what it returns is dropped after the clock stops, as a search's
// records are freed after the search.
template<typename Work>
double bestSeconds(int runs, Work work)
{
    double best = -1;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const auto result = work();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        best = best < 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

void feedInPieces(PageDecoder &decoder, const QByteArray &page)
{
    for (int at = 0; at < page.size(); at += PieceBytes)
        decoder.feed(page.constData() + at, std::min(PieceBytes, int(page.size()) - at));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times a page's decoding and record building."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("page"), QStringLiteral("The page's bytes, as downloaded."));
    parser.addPositionalArgument(QStringLiteral("content-type"),
                                 QStringLiteral("Its Content-Type header (default: UTF-8 HTML)."), QStringLiteral("[content-type]"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each (default 5)."),
                                        QStringLiteral("N"), QStringLiteral("5"));
    parser.addOption(runsOption);
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    bool ok = false;
    const int runs = parser.value(runsOption).toInt(&ok);
    if (args.isEmpty() || args.size() > 2) {
        QTextStream(stderr) << "usage: bench_pagework PAGE-FILE [CONTENT-TYPE] [--runs N]\n";
        return 2;
    }
    if (!ok || runs < 1) {
        QTextStream(stderr) << "bench_pagework: --runs: not a positive number: " << parser.value(runsOption) << '\n';
        return 2;
    }
    QFile file(args.at(0));
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "bench_pagework: " << file.fileName() << ": " << file.errorString() << '\n';
        return 2;
    }
    const QByteArray page = file.readAll();
    const QByteArray contentType = args.size() > 1 ? args.at(1).toLatin1() : QByteArray("text/html; charset=utf-8");

    qint64 characters = 0;
    const double decoding = bestSeconds(runs, [&] {
        characters = 0;
        PageDecoder decoder(contentType, [&characters](const QString &piece) { characters += piece.size(); });
        feedInPieces(decoder, page);
        return decoder.finish();
    });
    int ads = 0;
    const double both = bestSeconds(runs, [&] {
        AdClock clock;
        PageScanner scanner(clock);
        PageDecoder decoder(contentType, [&scanner](const QString &piece) { scanner.feed(piece); });
        feedInPieces(decoder, page);
        decoder.finish();
        scanner.finish();
        QList<SearchItem> items = scanner.takeItems();
        ads = int(items.size());
        return items;
    });
    // The same records read from the whole text at once, for comparison.
    PageDecoder whole(contentType);
    feedInPieces(whole, page);
    const QString text = whole.finish();
    const double wholeScan = bestSeconds(runs, [&text] { return itemsOfPage(text); });
    QTextStream(stdout) << "bytes=" << page.size() << '\n'
                        << "characters=" << characters << '\n'
                        << "ads=" << ads << '\n'
                        << "decoding_seconds=" << decoding << '\n'
                        << "records_seconds=" << std::max(0.0, both - decoding) << '\n'
                        << "whole_text_scan_seconds=" << wholeScan << Qt::endl;
    return 0;
}
