// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/watchrun.h"

#include "agent/agentloader.h"
#include "agent/agentsearch.h"
#include "agent/interruption.h"
#include "agent/retries.h"
#include "output/exitstatus.h"
#include "output/output.h"
#include "output/recordformat.h"
#include "text/htmltext.h"
#include "text/safetext.h"
#include "watch/searchreports.h"
#include "watch/sitepace.h"
#include "watch/watchdelivery.h"
#include "watch/watchkey.h"
#include "watch/watchnews.h"
#include "watch/watchstate.h"

#include <QCoreApplication>
#include <QSet>

#include <csignal>
#include <unistd.h>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(watchrun)
};

// A whole run that brings no ad, where the last whole run brought at least this many, is
// taken for a site that changed its pages: such a search fails.
constexpr int DriftFromAds = 5;

// A search told as failing is told as working again after this many whole runs in a row.
constexpr int WholeRunsToHeal = 2;

// A site that asks to be left alone is left alone for this long at most.
constexpr qint64 MaxHostWaitSeconds = 24 * 3600;

struct Ran
{
    WatchedSearch search;
    QString key;
    SearchResult result;
    FailureParts failure; // the run's failure: the agent's, or the drift seen here
    // Cut short by a signal or --max-time while it ran (not in the wait before it).
    bool cutShort = false;
    // Cut short by --max-time: a site that holds its answers back, told as one that is down.
    bool heldBack = false;
    // A whole run of a search that has never met an ad: it fails for the alert (a site
    // that blocks this program from the start, a page of its own), not for the exit status.
    bool noAdYet() const { return failure.cause == FailureParts::Cause::NoAdYet; }
    // At least one page came whole: a search whose first page failed has not run yet.
    bool pageWhole() const { return !result.items.isEmpty() || result.failure.isEmpty(); }
    bool whole() const { return failure.isNone(); }
    // What the search's first run must have to set what later runs compare with: a
    // page without ads (the site's maintenance page, say) is no baseline.
    bool baseline() const { return !result.items.isEmpty(); }
};

// What kind of failure the run's is: by the answer's status, else by what failed.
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

// What to try when a search fails, by its kind of failure.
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

// The marketplace as the agent names itself: the head of its identifier ("Zettelbord.de"),
// spelt as the site is.
QString marketName(const SearchAgentInterface &agent)
{
    const QString head = agent.identifier().section(QLatin1Char('#'), 0, 0);
    return SafeText::fitted(SafeText::visible(head.isEmpty() ? agent.name() : head), 40);
}

QString adsText(int count)
{
    return count == 1 ? Text::tr("1 ad") : Text::tr("%1 ads").arg(count);
}

} // namespace

int printReports(const QList<ReportedRecord> &reports, const QString &format, bool links)
{
    if (reports.isEmpty() && format != QLatin1String("json"))
        return Success;
    // A record at a time: a long output is never held whole.
    ResultWriter writer;
    writeReportsIn(reports, format, terminalWidth(), links && terminalHyperlinks(), isatty(STDOUT_FILENO), true,
                   [&writer](const QByteArray &bytes) { return writer.write(bytes); });
    QString reason;
    const WriteResult result = writer.finish(&reason);
    return written(result, reason, Success);
}

int runWatch(const WatchOptions &options)
{
    WatchState state;
    QString error;
    if (!state.open(options.stateFile, options.defaultStateFile, &error))
        return fail(error);

    // Watches until the output is written and the state updated: a second signal always
    // ends the program at once, and the first keeps what is done.
    Interruption interruption;
    AgentLoader loader(options.agent.pluginFile);
    SearchAgentInterface *agent = prepareAgent(options.agent, loader, interruption);
    if (!agent)
        return UsageError;
    // The hosts that asked to be left alone, until when: their searches wait for a later run.
    QHash<QString, QDateTime> waits = state.hostWaits();
    QList<std::pair<QString, QDateTime>> newWaits;
    QStringList leftForLater;
    SitePace pace(options.pace);
    QList<Ran> ran;
    for (const WatchedSearch &search : options.searches) {
        const QString host = search.url.host().toLower();
        const QDateTime until = waits.value(host);
        if (until.isValid() && until > QDateTime::currentDateTimeUtc()) {
            // Not asked, and not failing: it runs once the site lets it.
            leftForLater << Text::tr("\"%1\": left for later: the site asked to wait until %2")
                                .arg(search.shownName(), until.toLocalTime().toString(QStringLiteral("HH:mm")));
            continue;
        }
        pace.before(host);
        if (Interruption::signalReceived() != 0 || interruption.timeLimitReached())
            break;
        Ran run{search, watchKey(search.url),
                Retries::search(*agent, search.url, search.pages, options.agent.quiet, options.agent.retries,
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
            newWaits << std::make_pair(host, wait);
        }
        run.cutShort = Interruption::signalReceived() != 0 || interruption.timeLimitReached();
        run.heldBack = interruption.timeLimitReached() && Interruption::signalReceived() == 0;
        ran << run;
        if (Interruption::signalReceived() != 0 || interruption.timeLimitReached())
            break;
    }
    const bool interrupted = Interruption::signalReceived() != 0 || interruption.timeLimitReached();

    // The searches ran without the state; comparing, printing and remembering is one
    // transaction, which another run on the state waits for.
    const auto waiting = [&] {
        if (!options.agent.quiet)
            say(Text::tr("%1 is being updated by another %2; waiting for it").arg(state.fileName(), programName()));
    };
    switch (state.begin(waiting, &error)) {
    case WatchState::Begin::Begun:
        break;
    case WatchState::Begin::InUse: {
        QString ignored;
        say(Text::tr("%1 is in use by another %2; waited %3 seconds for it (SEARCHAGENT_WATCH_WAIT sets how "
                     "long)")
                .arg(state.fileName(), programName())
                .arg(WatchState::waitSeconds(&ignored)));
        return StateInUse;
    }
    case WatchState::Begin::Failed:
        // A full disk passes; a state that cannot be used waits for the user.
        if (state.diskFailed()) {
            say(error + Text::tr("; this run is not remembered, and its news will be reported by the next"));
            return SearchFailed;
        }
        return fail(error);
    }

    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime lastRun = state.lastRun();
    QList<ReportedRecord> reports;
    // Each alert, with its search's key.
    QList<std::pair<QString, WatchAlert>> alerts;
    const QString market = marketName(*agent);
    QSet<QString> reported;
    QStringList firstRuns;
    bool stateFailed = false;
    for (Ran &run : ran) {
        const bool firstRun = state.isFirstRun(run.key);
        const bool silent = firstRun && !options.reportFirst;
        const WatchState::Health health = state.health(run.key);
        int met = 0;
        stateFailed |= !SearchNews{run.search, run.key, silent, options.raw, now}.compare(state, run.result.items,
                                                                                          &reported, &reports, &met);
        // A site that answers with pages of no ads, where there were many, is as blind as one
        // that does not answer; so is one whose pages never showed one.
        if (run.result.failure.isEmpty() && run.result.items.isEmpty() && health.metInLastWholeRun >= DriftFromAds) {
            run.failure = FailureParts::noAdWhereThereWere(health.metInLastWholeRun);
        } else if (run.result.failure.isEmpty() && run.result.items.isEmpty() && firstRun) {
            run.failure = FailureParts::noAdYet();
        }
        // The search cut short by a signal neither fails nor heals; one that --max-time cut
        // short was held back by its site, as if it were down.
        const bool counts = !run.cutShort || run.heldBack;
        const bool listed = options.fileSearches.contains(run.key);
        stateFailed |= !state.recordRun(run.key, now, run.baseline(), run.failure, met, counts,
                                        kindOf(run))
                       || !state.describeSearch(run.key, run.search.name, listed)
                       || (listed && !state.claim(run.key, options.searchesFile));
        // A search whose failing was told and that then worked is not told as failing again
        // until it has worked for a day, or failed for one: a site that comes and goes does
        // not flood the person.
        const bool quietFailure = health.quietUntilWorked
                                  && (!health.failingSince.isValid() || health.failingSince > now.addDays(-1));
        if (counts && !run.whole() && health.failures + 1 >= options.alertAfter && !health.alerted && !quietFailure) {
            WatchAlert alert;
            alert.market = market;
            alert.search = run.search.shownName();
            alert.address = SafeText::withoutPassword(run.search.url);
            alert.since = health.failingSince.isValid() ? health.failingSince : now;
            alert.runs = health.failures + 1;
            alert.reason = run.failure.said();
            alert.advice = advice(run);
            alert.noAdYet = run.noAdYet();
            alerts << std::make_pair(run.key, alert);
            stateFailed |= !state.setAlerted(run.key) || !state.setQuietUntilWorked(run.key, false);
        } else if (counts && run.whole() && health.alerted && health.wholeInARow + 1 >= WholeRunsToHeal) {
            // Works again: told after two whole runs in a row, not one that happened to pass.
            WatchAlert alert;
            alert.kind = WatchAlert::Kind::Healed;
            alert.market = market;
            alert.search = run.search.shownName();
            alert.address = SafeText::withoutPassword(run.search.url);
            alert.since = health.failingSince;
            alert.ads = met;
            alerts << std::make_pair(run.key, alert);
            stateFailed |= !state.setHealed(run.key);
        } else if (counts && run.whole() && health.quietUntilWorked && health.wholeSince.isValid()
                   && health.wholeSince <= now.addDays(-1)) {
            stateFailed |= !state.setQuietUntilWorked(run.key, false);
        }
        if (silent && run.baseline())
            firstRuns << Text::tr("first run of \"%1\": remembered %2; later runs report what is new")
                             .arg(run.search.shownName(), adsText(met));
        else if (silent && run.pageWhole())
            firstRuns << Text::tr("first run of \"%1\" met no ad; the first run that meets ads remembers them")
                             .arg(run.search.shownName());
    }
    // A search that left the file this run read leaves the state's list; its ads go in time.
    // Those of other files, and those given on a command line, stay.
    if (!options.searchesFile.isEmpty() && !interrupted)
        stateFailed |= !state.forgetVanished(options.searchesFile, QStringList(options.fileSearches.cbegin(),
                                                                               options.fileSearches.cend()));
    // By the day each ad was last met, whatever became of this run's searches: what a run
    // met was met now, and a search that fails for good lets its ads go in time too. A run
    // moves that day at most a day past the state's last run: a clock set far ahead for a
    // run would otherwise forget every ad it did not meet, and they would all be new again.
    QString clockNote;
    if (options.forgetAfter.count() > 0) {
        QDateTime reckoned = now;
        if (lastRun.isValid() && now > lastRun.addDays(1)) {
            reckoned = lastRun.addDays(1);
            if (now > lastRun.addMSecs(options.forgetAfter.count()))
                clockNote = Text::tr("this run is %1 days after the state's last run (%2), longer than --forget-after: "
                                     "it forgets only what a run a day after that one would; if the clock is wrong, "
                                     "set it right")
                                .arg(lastRun.daysTo(now))
                                .arg(lastRun.toString(Qt::ISODate));
        }
        stateFailed |= !state.forget(reckoned.addMSecs(-options.forgetAfter.count()));
    }
    const QString reportedText = reports.size() == 1 ? Text::tr("1 new or cheaper ad")
                                                     : Text::tr("%1 new or cheaper ads").arg(reports.size());
    // What a run whose state could not be written leaves to the next, said whole so that a
    // language can make the verb agree with the count.
    const QString reportedAgain = reports.size() == 1
                                      ? Text::tr("the 1 new or cheaper ad will be reported again")
                                      : Text::tr("the %1 new or cheaper ads will be reported again").arg(reports.size());
    const QString leftToTheNext =
        reports.isEmpty() ? Text::tr("; nothing of this run is remembered") : QStringLiteral("; ") + reportedAgain;
    // This run's reports, kept in the state: for watch news, and for each channel that does
    // not take them now.
    WatchDelivery delivery{state, interruption, market, {}, alerts, {}};
    // The searches in their quiet hours (the run's, or their own) now, in local time.
    const QTime localTime = now.toLocalTime().time();
    for (const WatchedSearch &search : options.searches) {
        if (options.quietHours.contains(localTime) || search.quietHours.contains(localTime))
            delivery.held << watchKey(search.url);
    }
    for (const ReportedRecord &report : qAsConst(reports))
        delivery.news << WatchState::Report{0, now, report};
    stateFailed |= !stateFailed && !state.addReports(&delivery.news, now);
    // The first failed statement ended the transaction: nothing of this run is remembered,
    // and nothing was printed yet. A full disk passes; a damaged state waits for the user.
    const auto stateFailure = [&] {
        state.rollback();
        say(state.lastError() + leftToTheNext);
        return state.diskFailed() ? SearchFailed : UsageError;
    };
    // The sites that asked to be left alone for longer than a run waits.
    for (const auto &[host, until] : qAsConst(newWaits))
        stateFailed |= !state.setHostWait(host, until);
    if (stateFailed || state.failed())
        return stateFailure();

    // Each channel is given what it has yet to take, then this run's news; what it does not
    // take waits for it in the state. With a notifier, stdout is a channel only when
    // --format asks.
    int status = Success;
    if (options.notifiers.empty() || options.formatGiven)
        status = delivery.toStdout([&options](const QList<ReportedRecord> &records) {
            return printReports(records, options.format, options.links);
        });
    QStringList notTaken;
    for (const std::unique_ptr<Notifier> &notifier : options.notifiers) {
        // After a signal, none is tried: the news wait for each.
        if (Interruption::signalReceived() != 0) {
            delivery.notTried(notifier->channel());
            continue;
        }
        const QString line = delivery.toNotifier(*notifier);
        if (!line.isNull())
            notTaken << line;
    }
    if (delivery.stateFailed || state.failed())
        return stateFailure();
    if (!state.commit(&error)) {
        say(error + leftToTheNext);
        return SearchFailed;
    }

    if (!options.agent.quiet) {
        for (const QString &line : qAsConst(firstRuns))
            say(line);
    }
    // Whatever -q says: a clock that is wrong is worth a look.
    if (!clockNote.isEmpty())
        say(clockNote);
    // An alert is said whatever -q says: it is why the person looks.
    for (const auto &alert : qAsConst(alerts))
        say(alert.second.text());
    // So is each channel that did not take its news.
    for (const QString &line : qAsConst(notTaken))
        say(line);
    bool failed = !notTaken.isEmpty();
    for (const Ran &run : qAsConst(ran)) {
        // The interrupted search, the last that ran, failed of the interruption, said below
        // (in whatever language the agent speaks). A search that never met an ad fails only
        // for its alert.
        if (run.whole() || run.noAdYet() || run.cutShort)
            continue;
        failed = true;
        // Under -q a failing search is told by its alert alone: once it has failed on
        // --alert-after runs, and once when it works again.
        if (!options.agent.quiet)
            say(Text::tr("\"%1\": %2")
                    .arg(run.search.shownName(), run.result.failure.isEmpty()
                                                     ? run.failure.said()
                                                     : cameBackShort(run.failure.said(), int(run.result.items.size()))));
    }
    if (!options.agent.quiet) {
        for (const QString &line : qAsConst(leftForLater))
            say(line);
    }
    const int signal = Interruption::signalReceived();
    if (signal != 0) {
        say(Text::tr("interrupted by %1; reported the %2 that the pages that came whole brought, and ran no "
                     "further search")
                .arg(signal == SIGTERM ? QStringLiteral("SIGTERM") : QStringLiteral("SIGINT"), reportedText));
        return 128 + signal;
    }
    if (interruption.timeLimitReached()) {
        say(Text::tr("stopped by --max-time %1 (seconds); reported the %2 that the pages that came whole "
                     "brought, and ran no further search")
                .arg(options.agent.maxTimeText, reportedText));
        return SearchFailed;
    }
    // stdout's own failure (a closed pipe, a full disk) was said as it was met.
    if (status != Success)
        return status;
    return failed ? SearchFailed : Success;
}
