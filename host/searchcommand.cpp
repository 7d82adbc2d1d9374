// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "searchcommand.h"

#include "agentsearch.h"
#include "interruption.h"
#include "options.h"
#include "output.h"
#include "recordformat.h"

#include <unistd.h>

int searchCommand(const Options &options)
{
    // Watches until the records are written, so that a second signal always ends it at once.
    Interruption interruption;
    SearchResult result;
    if (!searchOnce(options, interruption, &result))
        return UsageError;
    const QList<SearchItem> &items = result.items;
    const QUrl &page = options.startUrl;

    int status = Success;
    if (options.format == QLatin1String("jsonl")) {
        status = print(formatJsonLines(items, page), Success);
    } else if (options.format == QLatin1String("json")) {
        status = print(formatJson(items, page), Success);
    } else if (options.format == QLatin1String("csv")) {
        status = print(formatCsv(items, page, isatty(STDOUT_FILENO)).toUtf8(), Success);
    } else {
        // A line at a time: a long table is never held whole.
        ResultWriter writer;
        writeTable(
            items, page, terminalWidth(), [&writer](const QString &line) { return writer.write(line.toUtf8()); },
            terminalHyperlinks());
        writer.write((items.size() == 1 ? QStringLiteral("1 ad\n") : QStringLiteral("%1 ads\n").arg(items.size())).toUtf8());
        QString reason;
        const WriteResult result = writer.finish(&reason);
        status = written(result, reason, Success);
    }
    if (status == SearchFailed)
        return status;
    // A wrong address in a cron job would otherwise look like a quiet day.
    const bool whole = result.failure.isEmpty() && Interruption::signalReceived() == 0 && !interruption.timeLimitReached();
    if (items.isEmpty() && whole && !options.quiet)
        say(QStringLiteral("no ad found on the page: is it a search-results page? `%1 check` tells whether the markup "
                           "changed")
                .arg(programName()));
    return sayHowItEnded(result, interruption, options, status);
}
