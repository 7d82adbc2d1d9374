// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef RETRIES_H
#define RETRIES_H

#include "agent/agentsearch.h"

class Interruption;

// --retry N: a search whose failure may pass (the agent says so: a connection error, a
// timeout, 429, 502, 503 or 504) is run again, up to retries times. Between the runs it
// waits as the server's Retry-After asks, or 1, 2, 4 ... seconds (at most MaxPauseSeconds);
// never past --max-time, and not at all when the server asks for more than that or more
// than MaxRetryAfterSeconds. A signal or --max-time ends the waiting and the retries.
namespace Retries {

constexpr int MaxPauseSeconds = 30;
// Beyond this a server asks to be left alone for longer than a run should wait.
constexpr int MaxRetryAfterSeconds = 120;
// Far more than any site needs, far less than a run could wait for.
constexpr int MaxRetries = 10;

// The pause before retry number attempt (1 for the first), in milliseconds: as the
// result's Retry-After asks, or growing; -1 when none should be made within timeLeft (-1:
// no limit).
qint64 pauseBefore(int attempt, const SearchResult &result, qint64 timeLeft);

// The search, run again while it fails transiently and retries are left. Of the failed
// runs, the one that brought the most ads is kept (the last among equals); a run that
// came whole is kept at once. what names the search in the lines that say a retry is coming
// (none when quiet).
SearchResult search(SearchAgentInterface &agent, const QUrl &url, int pages, bool quiet, int retries,
                    const Interruption &interruption, const QString &what);

} // namespace Retries

#endif // RETRIES_H
