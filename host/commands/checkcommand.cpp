// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "commands/checkcommand.h"

#include "agent/agentsearch.h"
#include "agent/interruption.h"
#include "cli/commandline.h"
#include "cli/sharedoptions.h"
#include "cli/values.h"
#include "output/exitstatus.h"
#include "output/fieldcoverage.h"
#include "output/output.h"
#include "text/terminaltext.h"
#include "watch/coveragehistory.h"
#include "watch/watchkey.h"
#include "watch/watchstate.h"
#include "watch/xdgfolder.h"

#include <QCoreApplication>

#include <climits>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(checkcommand)
};

struct CheckOptions
{
    // Filled by readSearchArguments; the two fields below belong to check alone.
    SharedOptions::SearchArguments search;
    int minRecords = 0; // fewer records than this is drift
    QString historyFile; // where each field's share of the last runs is kept; empty: nowhere
};

// Runs one search, measures its fields, compares them with the earlier runs and prints the report.
// A failed search is still reported on: its failure travels in result and decides the exit status
// at the end.
int check(const CheckOptions &options)
{
    CoverageHistory history;
    QString error;
    // The history is loaded before the search, so a file that cannot be read ends the command
    // before any page is fetched.
    if (!options.historyFile.isEmpty() && !history.load(options.historyFile, &error))
        return fail(error);
    // Watches until the report is written, so that a second signal always ends it at once.
    Interruption interruption;
    SearchResult result;
    if (!searchOnce(options.search.agent, options.search.startUrl, options.search.pages, interruption, &result))
        return UsageError;
    CoverageReport report = coverageOf(result.items, result.failure, options.minRecords);
    // Against the search's earlier runs that came whole; this one is kept when it came whole
    // too (a search cut short says nothing of the site's fields).
    const bool whole = result.failure.isEmpty() && !result.items.isEmpty() && Interruption::signalReceived() == 0
                       && !interruption.timeLimitReached();
    // The earlier runs are looked up and this one is added under the same key, made from the start
    // address, so one file can hold the runs of several searches.
    const QString key = WatchState::storedKey(watchKey(options.search.startUrl));
    // Starts as true so that a run which was not meant to be kept, under --no-history or cut
    // short, is not reported as a failure to keep it.
    bool kept = true;
    if (!options.historyFile.isEmpty() && whole) {
        // Compare first, then add: the other way round, this run would be among the earlier ones
        // it is measured against, and a drop would look smaller than it is.
        compareWithEarlier(&report, history.sharesOf(key));
        history.add(key, sharesOf(report), QDateTime::currentDateTimeUtc());
        // A failed save does not return here. The report is still printed, and the failure is told
        // after it.
        kept = history.save(&error);
    }
    // Only the table goes through TerminalText::encoded; the JSON is printed as formatCoverageJson
    // returns it.
    const QByteArray text = options.search.format == QLatin1String("json") ? formatCoverageJson(report)
                                                                     : TerminalText::encoded(formatCoverage(report));
    int status = print(text, report.driftSuspected() ? DriftSuspected : Success);
    if (!kept) {
        say(Text::tr("the fields' shares of this run were not kept: %1").arg(error));
        // Only Success gives way to SearchFailed. A run that suspects drift and could not be kept
        // still ends with DriftSuspected, the more telling of the two.
        status = status == Success ? SearchFailed : status;
    }
    // SearchFailed is final, and sayHowItEnded is not asked. With any other status it has the last
    // word, since it also knows how the search and its interruption went.
    return status == SearchFailed ? status
                                  : sayHowItEnded(result, interruption, options.search.agent, RecordsWere::Checked, status);
}

} // namespace

int checkCommand(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("check"), QStringLiteral("[PLUGIN] URL [options]"),
                     Text::tr("Searches as search does, then tells how well each field of the records is\n"
                              "filled in and whether the site's markup seems to have drifted (exit status 3).\n"
                              "Drift is suspected when a search whose downloads succeeded finds no ad, or fewer\n"
                              "than --min-records; when title, url or id is missing on more than 10 % of the\n"
                              "ads; when no ad has a price; or when a field is on less than half the share of\n"
                              "the ads it was on in the search's last runs (--history). Ads without a picture\n"
                              "are only reported."));
    // No default value, so the number is read only when given; otherwise minRecords stays 0, and
    // no count of records is below that.
    const QCommandLineOption minRecords(QStringLiteral("min-records"),
                                        Text::tr("Suspect drift when a search whose downloads succeeded brings "
                                                 "fewer than N records."),
                                        QStringLiteral("N"));
    line.addOptions(SharedOptions::searching(SharedOptions::reportFormats()));
    const QCommandLineOption historyOption(
        QStringLiteral("history"),
        Text::tr("Keep each field's share of the ads of this search's last %1 runs in FILE (default %2), to "
                 "compare each run with.")
            .arg(CoverageHistory::KeptRuns)
            .arg(shownPath(CoverageHistory::defaultFile())),
        ValueName::file());
    const QCommandLineOption noHistory(QStringLiteral("no-history"),
                                       Text::tr("Neither compare with earlier runs nor keep this one."));
    // Not part of searching(), so it is added here, and readAgent finds it through takes().
    // --retry is not added, so this command leaves the retries as AgentOptions has them.
    line.addOptions({SharedOptions::savePages()});
    line.addOption(minRecords);
    line.addOptions({historyOption, noHistory});
    if (const auto done = line.parse(arguments))
        return *done;
    CheckOptions options;
    QString error;
    const QString minRecordsName = minRecords.names().constFirst();
    // Both checks write to the same error, and the second runs only when the first has passed, so
    // one message is shown: the first that applies.
    if (!SharedOptions::readSearchArguments(line, SharedOptions::reportFormats(), &options.search, &error)
        || (line.isSet(minRecordsName)
            && !wholeNumber(minRecordsName, line.value(minRecordsName), 0, INT_MAX, &options.minRecords, &error)))
        return fail(error);
    const QString historyName = historyOption.names().constFirst();
    // The two contradict each other, so neither is quietly preferred.
    if (line.isSet(historyName) && line.isSet(noHistory.names().constFirst()))
        return fail(Text::tr("--history and --no-history: give one of them"));
    // An empty historyFile means "keep nothing". Without this check, --history with an empty value
    // would act like --no-history instead of telling the user.
    if (line.isSet(historyName) && line.value(historyName).isEmpty())
        return fail(Text::tr("--history: no file named"));
    // Without a place for it (no HOME, as in some service managers), nothing is kept.
    if (!line.isSet(noHistory.names().constFirst()))
        options.historyFile = line.isSet(historyName) ? line.value(historyName) : CoverageHistory::defaultFile();
    return check(options);
}
