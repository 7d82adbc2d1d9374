// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/watchsearching.h"

#include "agent/interruption.h"
#include "agent/retries.h"
#include "output/output.h"
#include "text/safetext.h"
#include "watch/sitepace.h"
#include "watch/watchkey.h"
#include "watch/watchrun.h"

#include <QCoreApplication>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(watchrun)
};

// A site that asks to be left alone is left alone for this long at most.
constexpr qint64 MaxHostWaitSeconds = 24 * 3600;

bool ended(const Interruption &interruption)
{
    return Interruption::signalReceived() != 0 || interruption.timeLimitReached();
}

} // namespace

Searched searchAll(const WatchOptions &options, SearchAgentInterface &agent, const Interruption &interruption,
                   QHash<QString, QDateTime> waits)
{
    Searched searched;
    SitePace pace(options.pace);
    for (const WatchedSearch &search : options.searches) {
        const QString host = search.url.host().toLower();
        const QDateTime until = waits.value(host);
        if (until.isValid() && until > QDateTime::currentDateTimeUtc()) {
            // Not asked, and not failing: it runs once the site lets it.
            searched.leftForLater << Text::tr("\"%1\": left for later: the site asked to wait until %2")
                                         .arg(search.shownName(), until.toLocalTime().toString(QStringLiteral("HH:mm")));
            continue;
        }
        pace.before(host);
        if (ended(interruption))
            break;
        Ran run{search, watchKey(search.url),
                Retries::search(agent, search.url, search.pages, options.agent.quiet, options.agent.retries,
                                interruption, QStringLiteral("\"%1\"").arg(search.shownName())),
                FailureParts()};
        pace.after(host);
        if (!run.result.failure.isEmpty())
            run.failure = FailureParts::agent(SafeText::bounded(run.result.failure), run.result.status);
        // Asked to wait longer than a run waits: this site's other searches, and later runs,
        // leave it alone until then.
        if (run.result.retryAfterSeconds > Retries::MaxRetryAfterSeconds) {
            const QDateTime wait =
                QDateTime::currentDateTimeUtc().addSecs(qMin(run.result.retryAfterSeconds, MaxHostWaitSeconds));
            waits.insert(host, wait);
            searched.newWaits << std::make_pair(host, wait);
        }
        run.cutShort = ended(interruption);
        run.heldBack = interruption.timeLimitReached() && Interruption::signalReceived() == 0;
        searched.ran << run;
        if (ended(interruption))
            break;
    }
    return searched;
}

WatchState::FailureKind kindOf(const Ran &run)
{
    using Kind = WatchState::FailureKind;
    static const QList<int> refusing{401, 403, 407, 429, 451};
    if (refusing.contains(run.result.status))
        return Kind::Refused;
    // No ad where there were, or never one: the agent found no failure.
    if (run.result.failure.isEmpty())
        return Kind::Changed;
    if (run.heldBack || run.result.transient || run.result.status >= 500)
        return Kind::Down;
    return Kind::Other;
}

QString advice(const Ran &run)
{
    const QString address = SafeText::withoutPassword(run.search.url);
    switch (kindOf(run)) {
    case WatchState::FailureKind::Refused:
        return Text::tr("the site refuses this program: run it less often (--pace, the timer's interval) and open %1 "
                        "in a browser")
            .arg(address);
    case WatchState::FailureKind::Down:
        return Text::tr("the site is down or busy: it is tried again");
    case WatchState::FailureKind::Changed:
        return Text::tr("open %1 in a browser; '%2 check %1' tells what changed; a newer agent may be needed")
            .arg(address, programName());
    case WatchState::FailureKind::Other:
        break;
    }
    return Text::tr("'%1 search %2 -v' shows more").arg(programName(), address);
}
