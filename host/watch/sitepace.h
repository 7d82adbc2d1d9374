// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef SITEPACE_H
#define SITEPACE_H

#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <chrono>
#include <random>

// watch --pace: the searches of one site are not asked back to back. Between the last
// answer of one search and the first request of the next search of the same host, a run
// waits a random 0.5 to 1.5 times the pace, as a person would; searches of other hosts
// are not held back. A signal or --max-time ends a wait at once (they end every event
// loop).
class SitePace
{
public:
    // Three seconds: a run of ten searches of one site takes half a minute more, far from
    // the rate at which a site shuts a client out.
    static constexpr std::chrono::milliseconds DefaultPace{3000};

    explicit SitePace(std::chrono::milliseconds pace);

    // Waits, when the last search of host ended too short a while ago.
    void before(const QString &host);
    // The search of host has had its last answer.
    void after(const QString &host);

private:
    std::chrono::milliseconds pace;
    QHash<QString, QElapsedTimer> lastAnswer;
    std::mt19937 random;
};

#endif // SITEPACE_H
