// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/sitepace.h"

#include <QEventLoop>
#include <QTimer>

// Spaces out searches of one host: after() restarts that host's timer, and before() waits in a
// local event loop for what is left of a random gap, or returns at once for a host without a
// timer.
SitePace::SitePace(std::chrono::milliseconds pace)
    : pace(pace), random(std::random_device{}())
{
}

void SitePace::before(const QString &host)
{
    const auto last = lastAnswer.constFind(host);
    if (pace.count() <= 0 || last == lastAnswer.constEnd())
        return;
    std::uniform_real_distribution<double> factor(0.5, 1.5);
    const qint64 gap = qint64(double(pace.count()) * factor(random));
    // With a pace of 3000 the gap is 1500 to 4500 ms; a gap of 2000 with 1500 gone leaves 500.
    const qint64 left = gap - last->elapsed();
    if (left <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(int(left), &loop, &QEventLoop::quit);
    loop.exec();
}

void SitePace::after(const QString &host)
{
    lastAnswer[host].start();
}
