// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/watchrun.h"

#include "agent/agentloader.h"
#include "agent/agentsearch.h"
#include "agent/interruption.h"
#include "agent/retries.h"
#include "cli/exitstatus.h"
#include "output/output.h"
#include "output/recordformat.h"
#include "text/htmltext.h"
#include "text/safetext.h"
#include "watch/searchreports.h"
#include "watch/watchdelivery.h"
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

struct Ran
{
    WatchedSearch search;
    QString key;
    SearchResult result;
    QString failure; // the run's failure: the agent's, or the drift seen here
    // At least one page came whole: a search whose first page failed has not run yet.
    bool pageWhole() const { return !result.items.isEmpty() || result.failure.isEmpty(); }
    bool whole() const { return failure.isEmpty(); }
    // What the search's first run must have to set what later runs compare with: a
    // page without ads (the site's maintenance page, say) is no baseline.
    bool baseline() const { return !result.items.isEmpty(); }
};

// What to try when a search fails, by what failed.
QString advice(const Ran &run)
{
    const QString address = SafeText::withoutPassword(run.search.url);
    if (run.result.failure.isEmpty())
        return Text::tr("the site may have changed its pages: '%1 check %2' tells; a newer agent may be needed")
            .arg(programName(), address);
    if (run.result.transient)
        return Text::tr("the site may be down or busy: open %1 in a browser").arg(address);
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

QString watchKey(const QUrl &url)
{
    QUrl key = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment | QUrl::NormalizePathSegments);
    const int defaultPort = key.scheme() == QLatin1String("https") ? 443 : 80;
    if (key.port() == defaultPort)
        key.setPort(-1);
    return key.toString(QUrl::FullyEncoded);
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
    QList<Ran> ran;
    for (const WatchedSearch &search : options.searches) {
        Ran run{search, watchKey(search.url),
                Retries::search(*agent, search.url, search.pages, options.agent.quiet, options.agent.retries,
                                interruption, QStringLiteral("\"%1\"").arg(search.shownName())),
                QString()};
        run.failure = run.result.failure;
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
        const bool silent = state.isFirstRun(run.key) && !options.reportFirst;
        const WatchState::Health health = state.health(run.key);
        int met = 0;
        stateFailed |= !SearchNews{run.search, run.key, silent, options.raw, now}.compare(state, run.result.items,
                                                                                          &reported, &reports, &met);
        // A site that answers with pages of no ads, where there were many, is as blind as one
        // that does not answer.
        if (run.result.failure.isEmpty() && run.result.items.isEmpty() && health.metInLastWholeRun >= DriftFromAds)
            run.failure = Text::tr("no ad on the page, where the last whole run met %1").arg(health.metInLastWholeRun);
        // The search cut short by a signal or --max-time neither fails nor heals.
        const bool counts = !(interrupted && &run == &ran.constLast());
        const bool listed = options.fileSearches.contains(run.key);
        stateFailed |= !state.recordRun(run.key, now, run.baseline(), SafeText::bounded(run.failure), met, counts)
                       || !state.describeSearch(run.key, run.search.name, listed)
                       || (listed && !state.claim(run.key, options.searchesFile));
        if (counts && !run.whole() && health.failures + 1 >= options.alertAfter && !health.alerted) {
            WatchAlert alert;
            alert.market = market;
            alert.search = run.search.shownName();
            alert.address = SafeText::withoutPassword(run.search.url);
            alert.since = health.failingSince.isValid() ? health.failingSince : now;
            alert.runs = health.failures + 1;
            alert.reason = SafeText::bounded(run.failure);
            alert.advice = advice(run);
            alerts << std::make_pair(run.key, alert);
            stateFailed |= !state.setAlerted(run.key);
        } else if (counts && run.whole() && health.alerted) {
            WatchAlert alert;
            alert.kind = WatchAlert::Kind::Healed;
            alert.market = market;
            alert.search = run.search.shownName();
            alert.address = SafeText::withoutPassword(run.search.url);
            alert.since = health.failingSince;
            alert.ads = met;
            alerts << std::make_pair(run.key, alert);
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
    WatchDelivery delivery{state, interruption, market, {}, alerts};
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
        // (in whatever language the agent speaks).
        if (run.failure.isEmpty() || (interrupted && &run == &ran.constLast()))
            continue;
        say(Text::tr("\"%1\": %2")
                .arg(run.search.shownName(), run.result.failure.isEmpty() ? run.failure : cameBackShort(run.failure)));
        failed = true;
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
