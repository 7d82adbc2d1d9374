// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "agent/retries.h"

#include "agent/interruption.h"
#include "output/output.h"
#include "text/safetext.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocale>
#include <QTimer>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(retries)
};

// The reason on a line that says a retry is coming: the last failure says it whole.
constexpr int MaxReasonCells = 200;

bool ended(const Interruption &interruption)
{
    return Interruption::signalReceived() != 0 || interruption.timeLimitReached();
}

} // namespace

qint64 Retries::pauseBefore(int attempt, const SearchResult &result, qint64 timeLeft)
{
    qint64 pause = 0;
    if (result.retryAfterSeconds >= 0) {
        if (result.retryAfterSeconds > MaxRetryAfterSeconds)
            return -1;
        pause = result.retryAfterSeconds * 1000;
    } else {
        pause = qMin(qint64(MaxPauseSeconds), qint64(1) << qMin(attempt - 1, 16)) * 1000;
    }
    // The retry must have time to run too.
    if (timeLeft >= 0 && pause >= timeLeft)
        return -1;
    return pause;
}

SearchResult Retries::search(SearchAgentInterface &agent, const QUrl &url, int pages, bool quiet, int retries,
                             const Interruption &interruption, const QString &what)
{
    SearchResult kept = searchWith(agent, url, pages, quiet);
    SearchResult last = kept;
    for (int attempt = 1; attempt <= retries && !last.failure.isEmpty() && last.transient; ++attempt) {
        if (ended(interruption))
            break;
        const qint64 pause = pauseBefore(attempt, last, interruption.timeLeft());
        if (pause < 0)
            break;
        if (!quiet)
            say(Text::tr("%1: trying again in %2 seconds (%3 of %4): %5")
                    .arg(what, QLocale().toString(double(pause) / 1000.0), QString::number(attempt),
                         QString::number(retries), SafeText::fitted(last.failure, MaxReasonCells)));
        if (pause > 0) {
            // Ended at once by a signal or --max-time: they ask the application to exit,
            // which ends every event loop.
            QEventLoop loop;
            QTimer::singleShot(int(pause), &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (ended(interruption))
            break;
        last = searchWith(agent, url, pages, quiet);
        if (last.failure.isEmpty() || last.items.size() >= kept.items.size())
            kept = last;
    }
    return kept;
}
