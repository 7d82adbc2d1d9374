// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// Makes a watch state that remembers COUNT ads, met by SEARCH and three other searches
// (its address with "&bench=2" and so on after it) in equal parts, each search's first run
// done: the state of someone's saved searches, long watched, each under the ads a search
// keeps. Their ids are eight digits, drawn at random (the same each time), so that a run's
// new ads fall all over the state's index as real ones do.
//
//   bench_watchstate FILE COUNT SEARCH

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
    if (args.size() != 4 || !ok || count < 0) {
        QTextStream(stderr) << "usage: bench_watchstate FILE COUNT SEARCH\n";
        return 2;
    }
    WatchState state;
    QString error;
    if (!state.open(args.at(1), false, &error) || state.begin([] {}, &error) != WatchState::Begin::Begun) {
        QTextStream(stderr) << "bench_watchstate: " << error << '\n';
        return 1;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    constexpr int Searches = 4;
    QStringList searches{args.at(3)};
    for (int s = 2; s <= Searches; ++s)
        searches << args.at(3) + QStringLiteral("&bench=%1").arg(s);
    QRandomGenerator random(2026);
    for (int i = 0; i < count; ++i) {
        // Eight digits, which the marketplace's seven never meet.
        const QString key = QString::number(10000000 + random.bounded(90000000));
        if (!state.meet(key, 100 + i % 900, searches.at(i % Searches), now)) {
            QTextStream(stderr) << "bench_watchstate: " << state.lastError() << '\n';
            return 1;
        }
    }
    for (const QString &search : searches) {
        const int met = count / Searches + (searches.indexOf(search) < count % Searches ? 1 : 0);
        if (!state.recordRun(search, now, true, FailureParts(), met)) {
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
