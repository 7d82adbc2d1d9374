// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/watchrun.h"

#include "agent/agentloader.h"
#include "agent/agentsearch.h"
#include "agent/interruption.h"
#include "output/exitstatus.h"
#include "output/output.h"
#include "output/recordformat.h"
#include "text/htmltext.h"
#include "text/safetext.h"
#include "watch/searchreports.h"
#include "watch/watchdelivery.h"
#include "watch/watchkey.h"
#include "watch/watchnews.h"
#include "watch/watchsearching.h"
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

// What the record phase leaves for the delivery and the last lines.
struct Recorded
{
    QList<ReportedRecord> reports;
    QList<std::pair<QString, WatchAlert>> alerts; // each with its search's key
    QStringList firstRuns;
    QString clockNote;
    bool stateFailed = false;
};

// One search's alert, when this run tells one, and its health as the state keeps it.
void alertOf(WatchState &state, const WatchOptions &options, const Ran &run, const WatchState::Health &health,
             int met, bool counts, const QString &market, const QDateTime &now, Recorded *recorded)
{
    // A search whose failing was told and that then worked is not told as failing again
    // until it has worked for a day, or failed for one: a site that comes and goes does
    // not flood the person.
    const bool quietFailure = health.quietUntilWorked
                              && (!health.failingSince.isValid() || health.failingSince > now.addDays(-1));
    WatchAlert alert;
    alert.market = market;
    alert.search = run.search.shownName();
    alert.address = SafeText::withoutPassword(run.search.url);
    if (counts && !run.whole() && health.failures + 1 >= options.alertAfter && !health.alerted && !quietFailure) {
        alert.since = health.failingSince.isValid() ? health.failingSince : now;
        alert.runs = health.failures + 1;
        alert.reason = run.failure.said();
        alert.advice = advice(run);
        alert.noAdYet = run.noAdYet();
        recorded->alerts << std::make_pair(run.key, alert);
        recorded->stateFailed |= !state.setAlerted(run.key) || !state.setQuietUntilWorked(run.key, false);
    } else if (counts && run.whole() && health.alerted && health.wholeInARow + 1 >= WholeRunsToHeal) {
        // Works again: told after two whole runs in a row, not one that happened to pass.
        alert.kind = WatchAlert::Kind::Healed;
        alert.since = health.failingSince;
        alert.ads = met;
        recorded->alerts << std::make_pair(run.key, alert);
        recorded->stateFailed |= !state.setHealed(run.key);
    } else if (counts && run.whole() && health.quietUntilWorked && health.wholeSince.isValid()
               && health.wholeSince <= now.addDays(-1)) {
        recorded->stateFailed |= !state.setQuietUntilWorked(run.key, false);
    }
}

// The record phase, in the state's transaction: each search's ads against what the state
// holds, its run, health and alert; then the searches that left the file this run read,
// and the ads that no run met for long.
Recorded recordAll(WatchState &state, const WatchOptions &options, QList<Ran> &ran, const QString &market,
                   const QDateTime &now, bool interrupted)
{
    Recorded recorded;
    const QDateTime lastRun = state.lastRun();
    QSet<QString> reported;
    for (Ran &run : ran) {
        const bool firstRun = state.isFirstRun(run.key);
        const bool silent = firstRun && !options.reportFirst;
        const WatchState::Health health = state.health(run.key);
        int met = 0;
        recorded.stateFailed |= !SearchNews{run.search, run.key, silent, options.raw, now}.compare(
            state, run.result.items, &reported, &recorded.reports, &met);
        // A site that answers with pages of no ads, where there were many, is as blind as one
        // that does not answer; so is one whose pages never showed one.
        if (run.result.failure.isEmpty() && run.result.items.isEmpty() && health.metInLastWholeRun >= DriftFromAds)
            run.failure = FailureParts::noAdWhereThereWere(health.metInLastWholeRun);
        else if (run.result.failure.isEmpty() && run.result.items.isEmpty() && firstRun)
            run.failure = FailureParts::noAdYet();
        // The search cut short by a signal neither fails nor heals; one that --max-time cut
        // short was held back by its site, as if it were down.
        const bool counts = !run.cutShort || run.heldBack;
        const bool listed = options.fileSearches.contains(run.key);
        recorded.stateFailed |= !state.recordRun(run.key, now, run.baseline(), run.failure, met, counts, kindOf(run))
                                || !state.describeSearch(run.key, run.search.name, listed)
                                || (listed && !state.claim(run.key, options.searchesFile));
        alertOf(state, options, run, health, met, counts, market, now, &recorded);
        if (silent && run.baseline())
            recorded.firstRuns << Text::tr("first run of \"%1\": remembered %2; later runs report what is new")
                                      .arg(run.search.shownName(), adsText(met));
        else if (silent && run.pageWhole())
            recorded.firstRuns << Text::tr("first run of \"%1\" met no ad; the first run that meets ads remembers them")
                                      .arg(run.search.shownName());
    }
    // A search that left the file this run read leaves the state's list; its ads go in time.
    // Those of other files, and those given on a command line, stay.
    if (!options.searchesFile.isEmpty() && !interrupted)
        recorded.stateFailed |= !state.forgetVanished(
            options.searchesFile, QStringList(options.fileSearches.cbegin(), options.fileSearches.cend()));
    // By the day each ad was last met, whatever became of this run's searches: what a run
    // met was met now, and a search that fails for good lets its ads go in time too. A run
    // moves that day at most a day past the state's last run: a clock set far ahead for a
    // run would otherwise forget every ad it did not meet, and they would all be new again.
    if (options.forgetAfter.count() > 0) {
        QDateTime reckoned = now;
        if (lastRun.isValid() && now > lastRun.addDays(1)) {
            reckoned = lastRun.addDays(1);
            if (now > lastRun.addMSecs(options.forgetAfter.count()))
                recorded.clockNote =
                    Text::tr("this run is %1 days after the state's last run (%2), longer than --forget-after: "
                             "it forgets only what a run a day after that one would; if the clock is wrong, "
                             "set it right")
                        .arg(lastRun.daysTo(now))
                        .arg(lastRun.toString(Qt::ISODate));
        }
        recorded.stateFailed |= !state.forget(reckoned.addMSecs(-options.forgetAfter.count()));
    }
    return recorded;
}

// What the delivery leaves: stdout's exit status, and a line for each notifier that did
// not take its news.
struct Delivered
{
    int status = Success;
    QStringList notTaken;
};

// The delivery, still in the transaction: each channel is given what it has yet to take,
// then this run's news; what it does not take waits for it in the state. With a notifier,
// stdout is a channel only when --format asks.
Delivered deliverAll(WatchDelivery &delivery, const WatchOptions &options)
{
    Delivered delivered;
    if (options.notifiers.empty() || options.formatGiven)
        delivered.status = delivery.toStdout([&options](const QList<ReportedRecord> &records) {
            return printReports(records, options.format, options.links);
        });
    for (const std::unique_ptr<Notifier> &notifier : options.notifiers) {
        // After a signal, none is tried: the news wait for each.
        if (Interruption::signalReceived() != 0) {
            delivery.notTried(notifier->channel());
            continue;
        }
        const QString line = delivery.toNotifier(*notifier);
        if (!line.isNull())
            delivered.notTaken << line;
    }
    return delivered;
}

// The last lines, once the run is remembered, and the exit status.
int tellAll(const WatchOptions &options, const Interruption &interruption, const Searched &searched,
            const Recorded &recorded, const Delivered &delivered)
{
    if (!options.agent.quiet) {
        for (const QString &line : recorded.firstRuns)
            say(line);
    }
    // Whatever -q says: a clock that is wrong is worth a look.
    if (!recorded.clockNote.isEmpty())
        say(recorded.clockNote);
    // An alert is said whatever -q says: it is why the person looks.
    for (const auto &alert : recorded.alerts)
        say(alert.second.text());
    // So is each channel that did not take its news.
    for (const QString &line : delivered.notTaken)
        say(line);
    bool failed = !delivered.notTaken.isEmpty();
    for (const Ran &run : searched.ran) {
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
        for (const QString &line : searched.leftForLater)
            say(line);
    }
    const int count = int(recorded.reports.size());
    const QString reportedText = count == 1 ? Text::tr("1 new or cheaper ad") : Text::tr("%1 new or cheaper ads").arg(count);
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
    if (delivered.status != Success)
        return delivered.status;
    return failed ? SearchFailed : Success;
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

// The phases of a run: the searches, without the state; then in one transaction, which
// another run on the state waits for, what they met against what the state holds, and the
// news to each channel; then the last lines.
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
    Searched searched = searchAll(options, *agent, interruption, state.hostWaits());
    const bool interrupted = Interruption::signalReceived() != 0 || interruption.timeLimitReached();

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
    const QString market = marketName(*agent);
    Recorded recorded = recordAll(state, options, searched.ran, market, now, interrupted);
    const QList<ReportedRecord> &reports = recorded.reports;
    // What a run whose state could not be written leaves to the next, said whole so that a
    // language can make the verb agree with the count.
    const QString reportedAgain = reports.size() == 1
                                      ? Text::tr("the 1 new or cheaper ad will be reported again")
                                      : Text::tr("the %1 new or cheaper ads will be reported again").arg(reports.size());
    const QString leftToTheNext =
        reports.isEmpty() ? Text::tr("; nothing of this run is remembered") : QStringLiteral("; ") + reportedAgain;
    // This run's reports, kept in the state: for watch news, and for each channel that does
    // not take them now.
    WatchDelivery delivery{state, interruption, market, {}, recorded.alerts, {}};
    // The searches in their quiet hours (the run's, or their own) now, in local time.
    const QTime localTime = now.toLocalTime().time();
    for (const WatchedSearch &search : options.searches) {
        if (options.quietHours.contains(localTime) || search.quietHours.contains(localTime))
            delivery.held << watchKey(search.url);
    }
    for (const ReportedRecord &report : reports)
        delivery.news << WatchState::Report{0, now, report};
    bool stateFailed = recorded.stateFailed;
    stateFailed |= !stateFailed && !state.addReports(&delivery.news, now);
    // The first failed statement ended the transaction: nothing of this run is remembered,
    // and nothing was printed yet. A full disk passes; a damaged state waits for the user.
    const auto stateFailure = [&] {
        state.rollback();
        say(state.lastError() + leftToTheNext);
        return state.diskFailed() ? SearchFailed : UsageError;
    };
    // The sites that asked to be left alone for longer than a run waits.
    for (const auto &[host, until] : qAsConst(searched.newWaits))
        stateFailed |= !state.setHostWait(host, until);
    if (stateFailed || state.failed())
        return stateFailure();

    const Delivered delivered = deliverAll(delivery, options);
    if (delivery.stateFailed || state.failed())
        return stateFailure();
    if (!state.commit(&error)) {
        say(error + leftToTheNext);
        return SearchFailed;
    }
    return tellAll(options, interruption, searched, recorded, delivered);
}
