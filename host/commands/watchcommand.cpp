// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "commands/watchcommand.h"

#include "cli/commandline.h"
#include "cli/exitstatus.h"
#include "cli/sharedoptions.h"
#include "cli/values.h"
#include "output/output.h"
#include "watch/desktopnotice.h"
#include "watch/searchesfile.h"
#include "watch/thencommand.h"
#include "watch/watchrun.h"
#include "watch/watchstate.h"
#include "watch/watchstatus.h"

#include <QCoreApplication>
#include <QSet>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(watchcommand)
};

// watch's own options.
struct Own
{
    QCommandLineOption searches{QStringLiteral("searches"),
                                Text::tr("Also watch the searches in FILE, a line \"URL [PAGES]\" each (# starts a "
                                         "comment)."),
                                QStringLiteral("FILE")};
    QCommandLineOption state{QStringLiteral("state"),
                             Text::tr("Remember what was reported in FILE (default: %1).")
                                 .arg(WatchState::defaultFile().isNull()
                                          ? QStringLiteral("$XDG_STATE_HOME/searchagent/watch.sqlite")
                                          : WatchState::defaultFile()),
                             QStringLiteral("FILE")};
    QCommandLineOption reportFirst{QStringLiteral("report-first"),
                                   Text::tr("On a search's first run, report every ad as new instead of only "
                                            "remembering them.")};
    QCommandLineOption forgetAfter{QStringLiteral("forget-after"),
                                   Text::tr("Forget an ad that no run has met for DAYS (default 60); if it comes "
                                            "back, it is new again."),
                                   QStringLiteral("DAYS"), QStringLiteral("60")};
    QCommandLineOption then{QStringLiteral("then"),
                            Text::tr("When a run has news, run COMMAND (/bin/sh -c) with the reports on its standard "
                                     "input; they are remembered only when it exits 0. stdout stays empty unless "
                                     "--format is given."),
                            QStringLiteral("COMMAND")};
    QCommandLineOption thenTimeout{QStringLiteral("then-timeout"),
                                   Text::tr("End --then's command (its whole process group) when it has run for "
                                            "SECONDS (default 300): the state stays locked while it runs. The ads "
                                            "are then reported again."),
                                   QStringLiteral("SECONDS"), QStringLiteral("300")};
    QCommandLineOption notify{QStringLiteral("notify"),
                              Text::tr("Show a run's news as a desktop notice (the session bus's notification "
                                       "service); remembered only once it is shown. stdout stays empty unless "
                                       "--format is given.")};
    QCommandLineOption status{QStringLiteral("status"),
                              Text::tr("List the watched searches of the state instead of running them.")};
};

QString name(const QCommandLineOption &option)
{
    return option.names().constFirst();
}

// watch --status [--state FILE] [--format table|json]: takes nothing else.
int status(const CommandLine &line, const Own &own, const QString &stateFile)
{
    const QString usage = Text::tr("usage: %1 watch --status [--state FILE] [--format table|json]").arg(programName());
    for (const QString &option : {name(own.searches), QStringLiteral("pages"), name(own.reportFirst),
                                  name(own.forgetAfter), QStringLiteral("ca-cert"), QStringLiteral("max-time"),
                                  QStringLiteral("plugin"), name(own.then), name(own.thenTimeout), name(own.notify)}) {
        if (line.isSet(option))
            return fail(Text::tr("--%1 is not for watch --status; %2").arg(option, usage));
    }
    if (!line.positionalArguments().isEmpty())
        return fail(usage);
    QString format;
    QString error;
    if (!SharedOptions::readFormat(line, SharedOptions::reportFormats(), QStringLiteral("watch --status"), &format,
                                   &error))
        return fail(error);
    SharedOptions::quiet(line);
    return showWatchStatus(stateFile, format);
}

// The searches of the arguments and of --searches, each once, in the order first given.
bool readWatchedSearches(const CommandLine &line, const Own &own, int pages, QList<WatchedSearch> *searches,
                         QString *error)
{
    QList<WatchedSearch> given;
    for (const QString &address : line.positionalArguments()) {
        WatchedSearch search{QUrl(), pages};
        if (!webAddress(address, &search.url, error))
            return false;
        given << search;
    }
    if (line.isSet(name(own.searches)) && !readSearches(line.value(name(own.searches)), pages, &given, error))
        return false;
    QSet<QString> keys;
    for (const WatchedSearch &search : qAsConst(given)) {
        if (!keys.contains(watchKey(search.url)))
            *searches << search;
        keys.insert(watchKey(search.url));
    }
    return true;
}

// --then and --then-timeout, --notify: the notifiers, in that order.
bool readNotifiers(const CommandLine &line, const Own &own, const QString &usage, WatchOptions *options,
                   QString *error)
{
    const QString command = line.value(name(own.then));
    if (line.isSet(name(own.then)) && command.trimmed().isEmpty()) {
        *error = Text::tr("--then: give the command to run; %1").arg(usage);
        return false;
    }
    if (line.isSet(name(own.thenTimeout)) && !line.isSet(name(own.then))) {
        *error = Text::tr("--then-timeout: is for --then's command; give --then COMMAND too");
        return false;
    }
    const QString timeoutText = line.value(name(own.thenTimeout));
    std::chrono::milliseconds timeout{0};
    if (!timeLimit(name(own.thenTimeout), timeoutText, &timeout, error))
        return false;
    if (!command.isEmpty())
        options->notifiers.push_back(std::make_unique<ThenNotifier>(
            command, options->formatGiven ? options->format : QStringLiteral("table"), timeout, timeoutText));
    if (line.isSet(name(own.notify)))
        options->notifiers.push_back(std::make_unique<DesktopNotifier>());
    return true;
}

} // namespace

int watchCommand(const QStringList &arguments)
{
    const QString program = programName();
    CommandLine line(QStringLiteral("watch"),
                     QStringLiteral("URL... [options]\n       %1 watch --status [--state FILE] [--format table|json]")
                         .arg(program),
                     Text::tr("Runs each watched search and prints only the ads that no earlier run with this\n"
                              "state has seen, and those at a new lowest price; nothing when there is no news.\n"
                              "\n"
                              "Three ways to have the news reach you:\n"
                              "  cron mails what it prints:\n"
                              "    30 7 * * *  %1 watch -q --pages 3 URL\n"
                              "  a notifier takes it (the ads are remembered once it exits 0):\n"
                              "    %1 watch -q URL --then 'apprise -t \"Zettelbord: $SEARCHAGENT_NEW new\" ntfy://my-topic'\n"
                              "  a desktop notice every hour, from ~/.config/searchagent/searches:\n"
                              "    systemctl --user enable --now %1-watch.timer")
                         .arg(program));
    const Own own;
    line.addOptions(SharedOptions::searching(SharedOptions::recordFormats()));
    line.addOptions({own.searches, own.state, own.reportFirst, own.forgetAfter, own.then, own.thenTimeout, own.notify,
                     SharedOptions::raw(), SharedOptions::noLinks(), own.status});
    if (const auto done = line.parse(arguments))
        return *done;

    WatchOptions options;
    options.defaultStateFile = !line.isSet(name(own.state));
    options.stateFile = options.defaultStateFile ? WatchState::defaultFile() : line.value(name(own.state));
    if (options.stateFile.isNull())
        return fail(Text::tr("no place for the state: neither XDG_STATE_HOME nor HOME is set; give --state FILE"));
    QString error;
    if (WatchState::waitSeconds(&error) < 0)
        return fail(error);
    if (line.isSet(name(own.status)))
        return status(line, own, options.stateFile);

    const QString usage = line.usageError();
    if (!SharedOptions::readFormat(line, SharedOptions::recordFormats(), QStringLiteral("watch"), &options.format,
                                   &error))
        return fail(error);
    if (line.positionalArguments().isEmpty() && !line.isSet(name(own.searches)))
        return fail(usage);
    int pages = 1;
    if (!SharedOptions::readPages(line, &pages, &error)
        || !readWatchedSearches(line, own, pages, &options.searches, &error))
        return fail(error);
    if (options.searches.isEmpty())
        return fail(Text::tr("--searches: %1 holds no search; %2").arg(line.value(name(own.searches)), usage));
    options.reportFirst = line.isSet(name(own.reportFirst));
    options.formatGiven = line.isSet(QStringLiteral("format"));
    options.raw = line.isSet(name(SharedOptions::raw()));
    options.links = !line.isSet(name(SharedOptions::noLinks()));
    if (!readNotifiers(line, own, usage, &options, &error)
        || !dayCount(name(own.forgetAfter), line.value(name(own.forgetAfter)), &options.forgetAfter, &error)
        || !SharedOptions::readAgent(line, QString(), &options.agent, &error))
        return fail(error);
    return runWatch(options);
}
