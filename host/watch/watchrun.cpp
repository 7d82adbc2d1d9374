// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/watchrun.h"

#include "agent/agentloader.h"
#include "agent/agentsearch.h"
#include "agent/interruption.h"
#include "cli/exitstatus.h"
#include "output/output.h"
#include "output/recordformat.h"
#include "text/htmltext.h"
#include "text/safetext.h"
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

struct Ran
{
    WatchedSearch search;
    QString key;
    SearchResult result;
    // At least one page came whole: a search whose first page failed has not run yet.
    bool pageWhole() const { return !result.items.isEmpty() || result.failure.isEmpty(); }
    // What the search's first run must have to set what later runs compare with: a
    // page without ads (the site's maintenance page, say) is no baseline.
    bool baseline() const { return !result.items.isEmpty(); }
};

// Writes the reports in the chosen format. With none, JSON is an empty array, as a
// script expects; the others are nothing at all, so that cron mails only news.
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

QString adsText(int count)
{
    return count == 1 ? Text::tr("1 ad") : Text::tr("%1 ads").arg(count);
}

} // namespace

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
        ran << Ran{search, watchKey(search.url), searchWith(*agent, search.url, search.pages, options.agent.quiet)};
        if (Interruption::signalReceived() != 0 || interruption.timeLimitReached())
            break;
    }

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
    QList<ReportedRecord> reports;
    QSet<QString> reported;
    QStringList firstRuns;
    bool stateFailed = false;
    for (const Ran &run : qAsConst(ran)) {
        const bool silent = state.isFirstRun(run.key) && !options.reportFirst;
        QSet<QString> met;
        for (const SearchItem &item : run.result.items) {
            // An ad is known by its id; by its address when it has none.
            const QString key = item.id.isEmpty() ? addressOf(item, run.search.url) : item.id;
            if (key.isEmpty())
                continue;
            const WatchState::Seen seen = state.seen(key);
            if (!reported.contains(key)) {
                RecordChange change{QString(), 0, run.key};
                if (!seen.known && !silent)
                    change.change = QStringLiteral("new");
                // A new lowest price: the one a person can follow from report to report.
                else if (seen.known && item.price > 0 && seen.lowestPrice > 0 && item.price < seen.lowestPrice)
                    change = RecordChange{QStringLiteral("cheaper"), seen.lowestPrice, run.key};
                if (!change.change.isEmpty()) {
                    reports << ReportedRecord{options.raw ? item : HtmlText::readable(item), run.search.url, change};
                    reported.insert(key);
                }
            }
            stateFailed |= !state.meet(key, item.price, run.key, now);
            met.insert(key);
        }
        stateFailed |= !state.recordRun(run.key, now, run.baseline(), SafeText::bounded(run.result.failure),
                                        int(met.size()));
        if (silent && run.baseline())
            firstRuns << Text::tr("first run of \"%1\": remembered %2; later runs report what is new")
                             .arg(run.key, adsText(int(met.size())));
        else if (silent && run.pageWhole())
            firstRuns << Text::tr("first run of \"%1\" met no ad; the first run that meets ads remembers them")
                             .arg(run.key);
    }
    const bool interrupted = Interruption::signalReceived() != 0 || interruption.timeLimitReached();
    // By the day each ad was last met, whatever became of this run's searches: what a run
    // met was met now, and a search that fails for good lets its ads go in time too.
    if (options.forgetAfter.count() > 0)
        stateFailed |= !state.forget(now.addMSecs(-options.forgetAfter.count()));
    const QString reportedText = reports.size() == 1 ? Text::tr("1 new or cheaper ad")
                                                     : Text::tr("%1 new or cheaper ads").arg(reports.size());
    // What a run whose state could not be written leaves to the next.
    const QString leftToTheNext = reports.isEmpty() ? Text::tr("; nothing of this run is remembered")
                                                    : Text::tr("; the %1 will be reported again").arg(reportedText);
    // The first failed statement ended the transaction: nothing of this run is remembered,
    // and nothing was printed yet. A full disk passes; a damaged state waits for the user.
    if (stateFailed || state.failed()) {
        state.rollback();
        say(state.lastError() + leftToTheNext);
        return state.diskFailed() ? SearchFailed : UsageError;
    }

    // Remembered only once written, and taken by every notifier: after a failure the
    // next run reports them again. With a notifier, stdout has them only when --format
    // asks.
    const int status =
        !options.notifiers.empty() && !options.formatGiven ? Success : printReports(reports, options.format, options.links);
    if (status != Success) {
        state.rollback();
        return status;
    }
    for (const std::unique_ptr<Notifier> &notifier : options.notifiers) {
        const QString outcome = reports.isEmpty() ? QString() : notifier->deliver(reports, interruption);
        if (!outcome.isNull()) {
            state.rollback();
            say(Text::tr("%1: %2; the %3 will be reported again").arg(notifier->option(), outcome, reportedText));
            const int signal = Interruption::signalReceived();
            return signal != 0 ? 128 + signal : SearchFailed;
        }
    }
    if (!state.commit(&error)) {
        say(error + leftToTheNext);
        return SearchFailed;
    }

    if (!options.agent.quiet) {
        for (const QString &line : qAsConst(firstRuns))
            say(line);
    }
    bool failed = false;
    for (const Ran &run : qAsConst(ran)) {
        // The interrupted search, the last that ran, failed of the interruption, said below
        // (in whatever language the agent speaks).
        if (run.result.failure.isEmpty() || (interrupted && &run == &ran.constLast()))
            continue;
        say(QStringLiteral("\"%1\": %2").arg(run.key, cameBackShort(run.result.failure)));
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
    return failed ? SearchFailed : Success;
}
