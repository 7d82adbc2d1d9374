// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// Makes a watch state that remembers COUNT ads, met by SEARCH, whose first run is done:
// the state of a long-watched search. Their ids are seven digits, as the site's are, drawn
// at random (the same each time), so that a run's new ads fall all over the state's index
// as real ones do.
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
    QRandomGenerator random(2026);
    for (int i = 0; i < count; ++i) {
        // Eight digits, which the marketplace's seven never meet.
        const QString key = QString::number(10000000 + random.bounded(90000000));
        if (!state.meet(key, 100 + i % 900, args.at(3), now)) {
            QTextStream(stderr) << "bench_watchstate: " << state.lastError() << '\n';
            return 1;
        }
    }
    if (!state.recordRun(args.at(3), now, true, QString()) || !state.commit(&error)) {
        QTextStream(stderr) << "bench_watchstate: " << error << state.lastError() << '\n';
        return 1;
    }
    return 0;
}
