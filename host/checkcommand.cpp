// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "checkcommand.h"

#include "agentsearch.h"
#include "fieldcoverage.h"
#include "interruption.h"
#include "options.h"
#include "output.h"
#include "terminaltext.h"

int checkCommand(const Options &options)
{
    // Watches until the report is written, so that a second signal always ends it at once.
    Interruption interruption;
    SearchResult result;
    if (!searchOnce(options, interruption, &result))
        return UsageError;
    const CoverageReport report = coverageOf(result.items, result.failure, options.minRecords);
    const QByteArray text = options.format == QLatin1String("json") ? formatCoverageJson(report)
                                                                     : TerminalText::encoded(formatCoverage(report));
    const int status = print(text, report.driftSuspected() ? DriftSuspected : Success);
    return status == SearchFailed ? status : sayHowItEnded(result, interruption, options, status);
}
