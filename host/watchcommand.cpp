// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watchcommand.h"

#include "agentloader.h"
#include "agentsearch.h"
#include "desktopnotice.h"
#include "htmltext.h"
#include "interruption.h"
#include "options.h"
#include "output.h"
#include "recordformat.h"
#include "safetext.h"
#include "terminaltext.h"
#include "thencommand.h"
#include "watchstate.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>

#include <csignal>
#include <unistd.h>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(watchcommand)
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

// The reports in format: the table for a terminal of width (0: none) with or without
// links, in the locale's charset for a person or in UTF-8 for a program; the others as
// writeReports writes them.
void writeReportsAs(const QList<ReportedRecord> &reports, const QString &format, int width, bool links,
                    bool forTerminal, bool forPerson, const WriteBytes &write)
{
    if (format == QLatin1String("table")) {
        const auto encoded = [forPerson](const QString &text) {
            return forPerson ? TerminalText::encoded(text) : text.toUtf8();
        };
        writeReportTable(
            reports, width, [&write, &encoded](const QString &line) { return write(encoded(line)); }, links);
        write(encoded(newsSummary(reports) + QLatin1Char('\n')));
    } else {
        writeReports(reports, format, forTerminal, write);
    }
}

// Writes the reports in the chosen format. With none, JSON is an empty array, as a
// script expects; the others are nothing at all, so that cron mails only news.
int printReports(const QList<ReportedRecord> &reports, const QString &format, bool links)
{
    if (reports.isEmpty() && format != QLatin1String("json"))
        return Success;
    // A record at a time: a long output is never held whole.
    ResultWriter writer;
    writeReportsAs(reports, format, terminalWidth(), links && terminalHyperlinks(), isatty(STDOUT_FILENO), true,
                   [&writer](const QByteArray &bytes) { return writer.write(bytes); });
    QString reason;
    const WriteResult result = writer.finish(&reason);
    return written(result, reason, Success);
}

// Hands the reports to --then's command, as off a terminal (no escapes for one, no links),
// with their counts in its environment. Null when it took them.
QString handOn(const QList<ReportedRecord> &reports, const Options &options, const Interruption &interruption)
{
    QByteArray input;
    writeReportsAs(reports, options.formatGiven ? options.format : QStringLiteral("table"), 0, false, false, false,
                   [&input](const QByteArray &bytes) {
                       input += bytes;
                       return true;
                   });
    const int cheaper = cheaperCount(reports);
    return ThenCommand::run(options.thenCommand, input,
                            {QStringLiteral("SEARCHAGENT_NEW=%1").arg(reports.size() - cheaper),
                             QStringLiteral("SEARCHAGENT_CHEAPER=%1").arg(cheaper)},
                            interruption, options.thenTimeout, options.thenTimeoutText);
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

int watchCommand(const Options &options)
{
    WatchState state;
    QString error;
    if (!state.open(options.stateFile, options.defaultStateFile, &error))
        return fail(error);

    // Watches until the output is written and the state updated: a second signal always
    // ends the program at once, and the first keeps what is done.
    Interruption interruption;
    AgentLoader loader(options.pluginFile);
    SearchAgentInterface *agent = prepareAgent(options, loader, interruption);
    if (!agent)
        return UsageError;
    QList<Ran> ran;
    for (const WatchedSearch &search : options.searches) {
        ran << Ran{search, watchKey(search.url), searchWith(*agent, search.url, search.pages, options.quiet)};
        if (Interruption::signalReceived() != 0 || interruption.timeLimitReached())
            break;
    }

    // The searches ran without the state; comparing, printing and remembering is one
    // transaction, which another run on the state waits for.
    const auto waiting = [&] {
        if (!options.quiet)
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

    // Remembered only once written, and taken by --then's command: after a failure the
    // next run reports them again. With --then or --notify, stdout has them only when
    // --format asks.
    const bool then = !options.thenCommand.isEmpty();
    const bool handedOn = then || options.notify;
    const int status = handedOn && !options.formatGiven ? Success : printReports(reports, options.format, options.links);
    if (status != Success) {
        state.rollback();
        return status;
    }
    if (then && !reports.isEmpty()) {
        const QString outcome = interrupted ? Text::tr("was not run, the watch having been %1")
                                                  .arg(interruption.timeLimitReached() ? Text::tr("stopped by --max-time")
                                                                                       : Text::tr("interrupted"))
                                            : handOn(reports, options, interruption);
        if (!outcome.isNull()) {
            state.rollback();
            say(Text::tr("--then: the command %1; the %2 will be reported again").arg(outcome, reportedText));
            const int signal = Interruption::signalReceived();
            return signal != 0 ? 128 + signal : SearchFailed;
        }
    }
    if (options.notify && !reports.isEmpty()) {
        const QString outcome = DesktopNotice::show(reports);
        if (!outcome.isNull()) {
            state.rollback();
            say(Text::tr("--notify: %1; the %2 will be reported again").arg(outcome, reportedText));
            return SearchFailed;
        }
    }
    if (!state.commit(&error)) {
        say(error + leftToTheNext);
        return SearchFailed;
    }

    if (!options.quiet) {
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
                .arg(options.maxTimeText, reportedText));
        return SearchFailed;
    }
    return failed ? SearchFailed : Success;
}

int watchStatusCommand(const Options &options)
{
    WatchState state;
    QString error;
    bool missing = false;
    if (!state.openToRead(options.stateFile, &missing, &error))
        return fail(error);
    QList<WatchState::SearchStatus> searches;
    if (missing) {
        say(Text::tr("%1: no such state; no watch has run with it").arg(options.stateFile));
    } else {
        searches = state.searches(&error);
        if (!error.isEmpty())
            return fail(error);
    }
    // For scripts in UTC; for a person in local time with its zone.
    const auto utc = [](const QDateTime &when) {
        return when.isValid() ? QJsonValue(when.toUTC().toString(Qt::ISODate)) : QJsonValue();
    };
    // In the locale's form where there is one: 25.12.26 07:30:00 CET in German.
    const QLocale locale;
    const QString dateForm =
        locale.language() == QLocale::C ? QStringLiteral("yyyy-MM-dd") : locale.dateFormat(QLocale::ShortFormat);
    const auto local = [&dateForm](const QDateTime &when) {
        return when.isValid() ? when.toLocalTime().toString(dateForm + QStringLiteral(" HH:mm:ss t")) : Text::tr("none");
    };
    if (options.format == QLatin1String("json")) {
        QJsonArray array;
        for (const WatchState::SearchStatus &search : qAsConst(searches)) {
            array.append(QJsonObject{
                {QStringLiteral("address"), search.address},
                {QStringLiteral("lastRun"), utc(search.lastRun)},
                {QStringLiteral("lastWholeRun"), utc(search.lastWholeRun)},
                {QStringLiteral("metInLastWholeRun"),
                 search.metInLastWholeRun < 0 ? QJsonValue() : QJsonValue(search.metInLastWholeRun)},
                {QStringLiteral("ads"), search.ads},
                {QStringLiteral("lastFailure"),
                 search.lastFailure.isNull() ? QJsonValue() : QJsonValue(SafeText::wellFormed(SafeText::bounded(search.lastFailure)))},
            });
        }
        return print(QJsonDocument(array).toJson(QJsonDocument::Indented), Success);
    }
    if (missing)
        return Success;
    QString text;
    for (const WatchState::SearchStatus &search : qAsConst(searches)) {
        text += SafeText::visible(search.address) + QLatin1Char('\n');
        text += Text::tr("  last run:       %1\n").arg(local(search.lastRun));
        text += Text::tr("  last whole run: %1").arg(local(search.lastWholeRun));
        text += search.metInLastWholeRun < 0 ? QStringLiteral("\n")
                                             : Text::tr(", which met %1\n").arg(adsText(search.metInLastWholeRun));
        text += Text::tr("  remembered:     %1\n").arg(adsText(search.ads));
        if (!search.lastFailure.isNull())
            text += Text::tr("  last failure:   %1\n").arg(SafeText::visible(SafeText::bounded(search.lastFailure)));
    }
    if (searches.isEmpty())
        text = Text::tr("no searches watched yet\n");
    return print(TerminalText::encoded(text), Success);
}
