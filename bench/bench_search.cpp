// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// A whole search through the plugin, loaded as the host loads it, against a marketplace
// in another process: the best of several runs, the peak memory of the first run above
// what the process held before it, and the first page of the process: from before the
// plugin is loaded to the end of the first search, as a cron job's every run pays it.
// Prints key=value lines for scripts/bench.sh.
//
//   bench_search PLUGIN URL --ca-cert FILE [--runs N] [--pages N]

#include "processmemory.h"
#include "searchagentinterface.h"
#include "testcertificates.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPluginLoader>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>

namespace {

int fail(const QString &message)
{
    QTextStream(stderr) << "bench_search: " << message << Qt::endl;
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times whole searches through a search-agent plugin."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("plugin"), QStringLiteral("The agent's plugin library."));
    parser.addPositionalArgument(QStringLiteral("url"), QStringLiteral("The results page to search from."));
    const QCommandLineOption caOption(QStringLiteral("ca-cert"), QStringLiteral("Trust the certificates in FILE."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Number of searches (default 7)."),
                                        QStringLiteral("N"), QStringLiteral("7"));
    const QCommandLineOption pagesOption(QStringLiteral("pages"),
                                         QStringLiteral("Pages each search reads at most (default 1)."),
                                         QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({caOption, runsOption, pagesOption});
    parser.process(app);
    if (parser.positionalArguments().size() != 2)
        return fail(QStringLiteral("usage: bench_search PLUGIN URL --ca-cert FILE [--runs N] [--pages N]"));
    bool ok = false;
    const int runs = parser.value(runsOption).toInt(&ok);
    if (!ok || runs < 1)
        return fail(QStringLiteral("--runs: not a positive number: %1").arg(parser.value(runsOption)));
    const int pages = parser.value(pagesOption).toInt(&ok);
    if (!ok || pages < 1)
        return fail(QStringLiteral("--pages: not a positive number: %1").arg(parser.value(pagesOption)));

    QString error;
    if (parser.isSet(caOption) && !TestCertificates::trustCertificateFile(parser.value(caOption), &error))
        return fail(QStringLiteral("--ca-cert: %1").arg(error));

    // As searchagent does: no plugin but the agent is looked for (Qt 5's first network
    // manager would load every bearer plugin).
    QCoreApplication::setLibraryPaths(QStringList());
    QElapsedTimer sinceLoad;
    sinceLoad.start();
    QPluginLoader loader(QFileInfo(parser.positionalArguments().at(0)).absoluteFilePath());
    auto *agent = qobject_cast<SearchAgentInterface *>(loader.instance());
    if (!agent)
        return fail(QStringLiteral("%1: not a search agent: %2").arg(loader.fileName(), loader.errorString()));
    const QUrl url(parser.positionalArguments().at(1));

    QList<double> seconds;
    QList<long> faults; // the page faults of each search
    double firstPage = 0;
    qint64 peakAbove = -1;
    int ads = 0;
    for (int run = 0; run < runs; ++run) {
        const qint64 before = ProcessMemory::statusKilobytes("VmRSS");
        const bool measuring = run == 0 && before > 0 && ProcessMemory::resetPeak();
        QElapsedTimer clock;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long faultsBefore = usage.ru_minflt;
        clock.start();
        const QList<SearchItem> found = agent->search(url, pages);
        seconds << double(clock.nsecsElapsed()) / 1e9;
        getrusage(RUSAGE_SELF, &usage);
        faults << usage.ru_minflt - faultsBefore;
        if (run == 0)
            firstPage = double(sinceLoad.nsecsElapsed()) / 1e9;
        if (measuring)
            peakAbove = (ProcessMemory::statusKilobytes("VmHWM") - before) * 1024;
        if (!agent->lastError().isEmpty())
            return fail(QStringLiteral("the search failed: %1").arg(agent->lastError()));
        ads = found.size();
    }
    QTextStream(stdout) << "ads=" << ads << '\n'
                        << "search_seconds_best=" << *std::min_element(seconds.cbegin(), seconds.cend()) << '\n'
                        << "first_page_seconds=" << firstPage << '\n'
                        << "first_search_seconds=" << seconds.first() << '\n'
                        // The later searches alone, which the first is held to.
                        << "later_search_seconds_best="
                        << (seconds.size() > 1 ? *std::min_element(seconds.cbegin() + 1, seconds.cend()) : 0.0) << '\n'
                        << "peak_bytes_above_start=" << peakAbove << '\n'
                        << "first_search_faults=" << faults.first() << '\n'
                        << "later_search_faults_least="
                        << (faults.size() > 1 ? *std::min_element(faults.cbegin() + 1, faults.cend()) : 0) << Qt::endl;
    return 0;
}
