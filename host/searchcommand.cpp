// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "searchcommand.h"

#include "agentsearch.h"
#include "htmltext.h"
#include "interruption.h"
#include "options.h"
#include "output.h"
#include "recordformat.h"
#include "terminaltext.h"

#include <QCoreApplication>
#include <unistd.h>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(searchcommand)
};

} // namespace

int searchCommand(const Options &options)
{
    // Watches until the records are written, so that a second signal always ends it at once.
    Interruption interruption;
    SearchResult result;
    if (!searchOnce(options, interruption, &result))
        return UsageError;
    // For a person, the texts as a browser shows them; --raw keeps the agent's.
    const QList<SearchItem> items = options.raw ? result.items : HtmlText::readable(result.items);
    const QUrl &page = options.startUrl;

    // A record at a time: a long output is never held whole.
    ResultWriter writer;
    const auto write = [&writer](const QByteArray &bytes) { return writer.write(bytes); };
    if (options.format == QLatin1String("table")) {
        writeTable(
            items, page, terminalWidth(), [&write](const QString &line) { return write(TerminalText::encoded(line)); },
            options.links && terminalHyperlinks());
        write(TerminalText::encoded(items.size() == 1 ? Text::tr("1 ad\n") : Text::tr("%1 ads\n").arg(items.size())));
    } else {
        writeRecords(items, page, options.format, isatty(STDOUT_FILENO), write);
    }
    QString reason;
    const WriteResult outcome = writer.finish(&reason);
    const int status = written(outcome, reason, Success);
    if (status == SearchFailed)
        return status;
    // A wrong address in a cron job would otherwise look like a quiet day.
    const bool whole = result.failure.isEmpty() && Interruption::signalReceived() == 0 && !interruption.timeLimitReached();
    if (items.isEmpty() && whole && !options.quiet)
        say(Text::tr("no ad found on the page: is it a search-results page? `%1 check` tells whether the markup "
                     "changed")
                .arg(programName()));
    return sayHowItEnded(result, interruption, options, status);
}
