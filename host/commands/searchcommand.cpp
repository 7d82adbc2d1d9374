// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "commands/searchcommand.h"

#include "agent/agentsearch.h"
#include "agent/interruption.h"
#include "cli/commandline.h"
#include "cli/filteroptions.h"
#include "cli/sharedoptions.h"
#include "output/exitstatus.h"
#include "output/output.h"
#include "output/recordformat.h"
#include "text/htmltext.h"
#include "text/terminaltext.h"

#include <QCoreApplication>
#include <unistd.h>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(searchcommand)
};

struct SearchOptions
{
    SharedOptions::SearchArguments search;
    bool raw = false;  // the agent's texts as it gave them, character references and all
    bool links = true; // the table's titles may be links (OSC 8) on a terminal that follows them
    AdFilter filter;
};

int search(const SearchOptions &options)
{
    // Watches until the records are written, so that a second signal always ends it at once.
    Interruption interruption;
    SearchResult result;
    if (!searchOnce(options.search.agent, options.search.startUrl, options.search.pages, interruption, &result))
        return UsageError;
    const bool foundAny = !result.items.isEmpty();
    if (!options.filter.isEmpty()) {
        QList<SearchItem> shown;
        for (const SearchItem &item : qAsConst(result.items)) {
            if (options.filter.passes(item))
                shown << item;
        }
        result.items = std::move(shown);
    }
    // For a person, the texts as a browser shows them; --raw keeps the agent's.
    if (!options.raw)
        HtmlText::makeReadable(result.items);
    const QList<SearchItem> &items = result.items;
    const QUrl &page = options.search.startUrl;

    // A record at a time: a long output is never held whole.
    ResultWriter writer;
    const auto write = [&writer](const QByteArray &bytes) { return writer.write(bytes); };
    if (options.search.format == QLatin1String("table")) {
        writeTable(
            items, page, terminalWidth(), [&write](const QString &line) { return write(TerminalText::encoded(line)); },
            options.links && terminalHyperlinks());
        write(TerminalText::encoded(items.size() == 1 ? Text::tr("1 ad\n") : Text::tr("%1 ads\n").arg(items.size())));
    } else {
        writeRecords(items, page, options.search.format, isatty(STDOUT_FILENO), write);
    }
    QString reason;
    const WriteResult outcome = writer.finish(&reason);
    const int status = written(outcome, reason, Success);
    if (status == SearchFailed)
        return status;
    // A wrong address in a cron job would otherwise look like a quiet day.
    const bool whole = result.failure.isEmpty() && Interruption::signalReceived() == 0 && !interruption.timeLimitReached();
    if (!foundAny && whole && !options.search.agent.quiet)
        say(Text::tr("no ad found on the page: is it a search-results page? `%1 check` tells whether the markup "
                     "changed")
                .arg(programName()));
    return sayHowItEnded(result, interruption, options.search.agent, RecordsWere::Printed, status);
}

} // namespace

int searchCommand(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("search"), QStringLiteral("[PLUGIN] URL [options]"),
                     Text::tr("Searches from the results page at URL and prints the ads found, following the\n"
                              "site's next-page link for up to --pages pages."));
    line.addOptions(SharedOptions::searching(SharedOptions::recordFormats()));
    line.addOptions({SharedOptions::retry(0), SharedOptions::raw(), SharedOptions::noLinks(), SharedOptions::savePages()});
    line.addOptions(FilterOptions::options());
    if (const auto done = line.parse(arguments))
        return *done;
    SearchOptions options;
    options.raw = line.isSet(SharedOptions::raw().names().constFirst());
    options.links = !line.isSet(SharedOptions::noLinks().names().constFirst());
    QString error;
    if (!SharedOptions::readSearchArguments(line, SharedOptions::recordFormats(), &options.search, &error)
        || !FilterOptions::read(line, &options.filter, &error))
        return fail(error);
    return search(options);
}
