// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "commands/watchnewscommand.h"

#include "cli/commandline.h"
#include "cli/sharedoptions.h"
#include "cli/values.h"
#include "commands/statereading.h"
#include "output/exitstatus.h"
#include "output/output.h"
#include "watch/watchrun.h"
#include "watch/watchstate.h"

#include <QCoreApplication>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(watchnewscommand)
};

// Serves the help text, the option's default and the starting count, so the three agree.
constexpr int DefaultLimit = 50;

} // namespace

int watchNewsCommand(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("watch news"), QStringLiteral("[options]"),
                     Text::tr("Lists the last reports of the watch runs, newest first, with the name and address\n"
                              "of the search that found each: what a desktop notice had no room for, or what\n"
                              "a notifier was given. The state keeps the last %1, and all of the last %2 days,\n"
                              "up to %3.")
                         .arg(WatchState::KeptReports)
                         .arg(WatchState::KeptReportDays)
                         .arg(WatchState::MaxReports));
    // One name for declaring the option, reading its value and checking it.
    const QString limit = QStringLiteral("limit");
    line.addOptions({StateReading::option(),
                     {limit, Text::tr("List at most N reports (default %1).").arg(DefaultLimit), QStringLiteral("N"),
                      QString::number(DefaultLimit)},
                     SharedOptions::format(SharedOptions::recordFormats()), SharedOptions::noLinks(),
                     SharedOptions::quiet()});
    if (const auto done = line.parseOptionsOnly(arguments))
        return *done;
    QString format;
    QString error;
    int count = DefaultLimit;
    // The format is checked first, then the limit, which has to lie from 1 to MaxReports; the
    // first to fail leaves its reason in error and the other is not tried.
    if (!SharedOptions::readFormat(line, SharedOptions::recordFormats(), QStringLiteral("watch news"), &format, &error)
        || !wholeNumber(limit, line.value(limit), 1, WatchState::MaxReports, &count, &error))
        return fail(error);
    const QString file = StateReading::file(line, &error);
    if (file.isNull())
        return fail(error);
    const bool quiet = line.isSet(QStringLiteral("quiet"));
    WatchState watchState;
    bool missing = false;
    QList<WatchState::Report> reports;
    // With no state yet, lastReports is skipped and the list stays empty, which is not an error
    // here.
    if (!watchState.openToRead(file, &missing, &error) || (!missing && !watchState.lastReports(count, &reports, &error)))
        return fail(error);
    // Having no reports is only remarked on, and quiet drops the remark. The command still goes on
    // to printReports with an empty list, so the chosen format decides what an empty result looks
    // like.
    if (reports.isEmpty() && !quiet)
        say(missing ? StateReading::notYet(file)
                    : Text::tr("%1: no report yet; each run of '%2 watch' with news adds its own").arg(file, programName()));
    QList<ReportedRecord> records;
    // Only the record of each report is printed, in the order lastReports gave them.
    for (const WatchState::Report &report : qAsConst(reports))
        records << report.record;
    // The option's name is read from its shared definition, so a renamed option is still found
    // here.
    return printReports(records, format, !line.isSet(SharedOptions::noLinks().names().constFirst()));
}
