// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// Makes a watch state that remembers COUNT ads, met by SEARCH and SEARCHES - 1 other searches
// (its address with "&bench=2" and so on after it; 4 searches when not given) in equal
// parts, each search's first run done: the state of someone's saved searches, long
// watched, each under the ads a search keeps. Their ids are eight digits, drawn at random
// (the same each time), so that a run's new ads fall all over the state's index as real
// ones do.
//
//   bench_watchstate FILE COUNT SEARCH [SEARCHES]

#include "watch/watchstate.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool ok = false;
    const int count = args.value(2).toInt(&ok);
    bool searchesOk = true;
    const int searchCount = args.size() > 4 ? args.at(4).toInt(&searchesOk) : 4;
    if (args.size() < 4 || args.size() > 5 || !ok || count < 0 || !searchesOk || searchCount < 1) {
        QTextStream(stderr) << "usage: bench_watchstate FILE COUNT SEARCH [SEARCHES]\n";
        return 2;
    }
    WatchState state;
    QString error;
    if (!state.open(args.at(1), false, &error) || state.begin([] {}, &error) != WatchState::Begin::Begun) {
        QTextStream(stderr) << "bench_watchstate: " << error << '\n';
        return 1;
    }
    QStringList searches{args.at(3)};
    for (int s = 2; s <= searchCount; ++s)
        searches << args.at(3) + QStringLiteral("&bench=%1").arg(s);
    // Written as runs write them: a run a minute, the searches in turn, each run meeting a
    // page of 1,000 new ads (with their fingerprints) and recording itself.
    constexpr int AdsARun = 1000;
    const int runs = (count + AdsARun - 1) / AdsARun;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QRandomGenerator random(2026);
    for (int run = 0; run < runs; ++run) {
        const QString &search = searches.at(run % searchCount);
        const QDateTime when = now.addSecs(60 * (run - runs));
        QList<WatchState::Meeting> meetings;
        for (int i = run * AdsARun; i < qMin(count, (run + 1) * AdsARun); ++i) {
            // Eight digits, which the marketplace's seven never meet.
            const QString key = QString::number(10000000 + random.bounded(90000000));
            meetings << WatchState::Meeting{key, 100 + i % 900, false, qint64(random.generate64() | 1), false};
        }
        if (!state.meetAll(meetings, search, when)
            || !state.recordRun(search, when, true, FailureParts(), int(meetings.size()))) {
            QTextStream(stderr) << "bench_watchstate: " << state.lastError() << '\n';
            return 1;
        }
    }
    if (!state.commit(&error)) {
        QTextStream(stderr) << "bench_watchstate: " << error << '\n';
        return 1;
    }
    return 0;
}
