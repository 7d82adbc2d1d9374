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
    SharedOptions::SearchArguments search;
    int minRecords = 0; // fewer records than this is drift
};

int check(const CheckOptions &options)
{
    // Watches until the report is written, so that a second signal always ends it at once.
    Interruption interruption;
    SearchResult result;
    if (!searchOnce(options.search.agent, options.search.startUrl, options.search.pages, interruption, &result))
        return UsageError;
    const CoverageReport report = coverageOf(result.items, result.failure, options.minRecords);
    const QByteArray text = options.search.format == QLatin1String("json") ? formatCoverageJson(report)
                                                                     : TerminalText::encoded(formatCoverage(report));
    const int status = print(text, report.driftSuspected() ? DriftSuspected : Success);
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
                              "ads; or when no ad has a price. Ads without a picture are only reported."));
    const QCommandLineOption minRecords(QStringLiteral("min-records"),
                                        Text::tr("Suspect drift when a search whose downloads succeeded brings "
                                                 "fewer than N records."),
                                        QStringLiteral("N"));
    line.addOptions(SharedOptions::searching(SharedOptions::reportFormats()));
    line.addOptions({SharedOptions::savePages()});
    line.addOption(minRecords);
    if (const auto done = line.parse(arguments))
        return *done;
    CheckOptions options;
    QString error;
    const QString minRecordsName = minRecords.names().constFirst();
    if (!SharedOptions::readSearchArguments(line, SharedOptions::reportFormats(), &options.search, &error)
        || (line.isSet(minRecordsName)
            && !wholeNumber(minRecordsName, line.value(minRecordsName), 0, INT_MAX, &options.minRecords, &error)))
        return fail(error);
    return check(options);
}
