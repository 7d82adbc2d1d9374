// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "commands/watchcommand.h"

#include "cli/commandline.h"
#include "cli/filteroptions.h"
#include "cli/sharedoptions.h"
#include "cli/values.h"
#include "commands/savedsearchcommands.h"
#include "commands/watchhistorycommand.h"
#include "commands/watchnewscommand.h"
#include "output/exitstatus.h"
#include "output/output.h"
#include "text/safetext.h"
#include "watch/atomfeed.h"
#include "watch/desktopnotice.h"
#include "watch/searchesfile.h"
#include "watch/thencommand.h"
#include "watch/watchkey.h"
#include "watch/watchrun.h"
#include "watch/watchstate.h"
#include "watch/watchstatus.h"
#include "watch/xdgfolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

namespace {

// This file's texts, in the user's language.
struct Text
{
    // Gives Text a static tr() with the translation context watchcommand, so the free functions
    // here and Own's initialisers can translate without being members of a QObject.
    Q_DECLARE_TR_FUNCTIONS(watchcommand)
};

// watch's own options.
struct Own
{
    // Built without a default value: the help text shows the default path, and readWatchedSearches
    // works the file out, because whether --searches was given decides both if the file is read
    // and if its absence is an error.
    QCommandLineOption searches{QStringLiteral("searches"),
                                Text::tr("The saved searches are in FILE (default: %1), which watch add, remove and "
                                         "list edit and show; watched after the URLs given, if any.")
                                    .arg(shownDefaultSearchesFile()),
                                ValueName::file()};
    // The default is text, like one typed by the user, and goes through the same check in
    // watchCommand: a whole number from 1 to 1000. A changed default must stay in that range, or a
    // plain watch would fail.
    QCommandLineOption alertAfter{QStringLiteral("alert-after"),
                                  Text::tr("When a search has failed on N runs in a row (default 3), or brings no ad "
                                           "where it brought many, say so once on stderr and to --notify and "
                                           "--then; and once more when it works again."),
                                  QStringLiteral("N"), QStringLiteral("3")};
    // When no default file can be worked out, the help shows the path with its variable instead.
    // The option has no default value of its own; watchCommand hands WatchState::fileOf a null
    // string when --state is not set.
    QCommandLineOption state{QStringLiteral("state"),
                             Text::tr("Remember what was reported in FILE (default: %1).")
                                 .arg(WatchState::defaultFile().isNull()
                                          ? QStringLiteral("$XDG_STATE_HOME/searchagent/watch.sqlite")
                                          : shownPath(WatchState::defaultFile())),
                             ValueName::file()};
    QCommandLineOption reportFirst{QStringLiteral("report-first"),
                                   Text::tr("On a search's first run, report every ad as new instead of only "
                                            "remembering them.")};
    QCommandLineOption forgetAfter{QStringLiteral("forget-after"),
                                   Text::tr("Forget an ad that no run has met for DAYS (default 60); if it comes "
                                            "back, it is new again."),
                                   ValueName::days(), QStringLiteral("60")};
    // Has no default value, so its text is empty unless the option is given; readNotifiers counts
    // on that to tell whether there is a command to run.
    QCommandLineOption then{QStringLiteral("then"),
                            Text::tr("When a run has news, run COMMAND (/bin/sh -c) with the reports on its standard "
                                     "input; it has taken them when it exits 0, else the next run gives them again. stdout stays empty unless "
                                     "--format is given. An alert runs it too; SEARCHAGENT_EVENT says which: news, "
                                     "failing or healed."),
                            ValueName::command()};
    // Its default of 300 means there is a value to read even without --then, so readNotifiers asks
    // isSet, not the value, whether the user gave it.
    QCommandLineOption thenTimeout{QStringLiteral("then-timeout"),
                                   Text::tr("End --then's command (its whole process group) when it has run for "
                                            "SECONDS (default 300): the state stays locked while it runs. The ads "
                                            "are then reported again."),
                                   ValueName::seconds(), QStringLiteral("300")};
    QCommandLineOption notify{QStringLiteral("notify"),
                              Text::tr("Show a run's news as desktop notices, one a search (the session bus's "
                                       "notification service); what could not be shown comes again. stdout stays "
                                       "empty unless --format is given.")};
    // The three numbers come from AtomFeed's constants, so the help follows them when they change;
    // the size is divided by 1024 * 1024 in whole numbers, so a limit that is not a whole number
    // of MiB would be shown rounded down.
    QCommandLineOption feed{QStringLiteral("feed"),
                            Text::tr("Keep the reports as an Atom feed in FILE, for a feed reader: the last %1, and "
                                     "all of the last %2 days, up to %3 MiB. A report it could not take is put in "
                                     "by the next run.")
                                .arg(AtomFeed::KeptEntries)
                                .arg(AtomFeed::KeptDays)
                                .arg(AtomFeed::MaxFeedBytes / (1024 * 1024)),
                            ValueName::file()};
    QCommandLineOption pace{QStringLiteral("pace"),
                            Text::tr("Between two searches of one site, wait a random 0.5 to 1.5 times SECONDS "
                                     "(default 3; 0: not at all), as a person would; a site that is asked too "
                                     "fast shuts a program out."),
                            ValueName::seconds(), QStringLiteral("3")};
    // Has no default: watchCommand parses the value only when the option is set, and otherwise
    // leaves options.quietHours as it was constructed.
    QCommandLineOption quietHours{QStringLiteral("quiet-hours"),
                                  Text::tr("From HH:MM to HH:MM local time (22:00-07:00), do not tell --then and "
                                           "--notify: the run searches and remembers as always, and the first run "
                                           "after the quiet hours hands their news on, each ad once. A saved "
                                           "search's quiet= holds its own news too."),
                                  QStringLiteral("HH:MM-HH:MM")};
    QCommandLineOption status{QStringLiteral("status"),
                              Text::tr("List the watched searches of the state instead of running them.")};
};

// The option's first name, without dashes, as isSet and value take it and as the error texts put
// after "--". The option must have at least one name: constFirst on an empty list is not allowed.
QString name(const QCommandLineOption &option)
{
    return option.names().constFirst();
}

// --searches FILE as given; null when it was not.
QString givenSearches(const CommandLine &line, const Own &own)
{
    return line.isSet(name(own.searches)) ? line.value(name(own.searches)) : QString();
}

// watch --status [--state FILE] [--format table|json]: takes nothing else.
int status(const CommandLine &line, const Own &own, const QString &stateFile)
{
    const QString usage = Text::tr("usage: %1 watch --status [--state FILE] [--format table|json]").arg(programName());
    // Kept by hand: an option listed here is refused together with --status. One added to Own that
    // means nothing to --status has to be added here too. The filter options are appended from
    // FilterOptions, so they need no upkeep.
    QStringList others{name(own.searches),    QStringLiteral("pages"),    name(own.reportFirst),
                       name(own.forgetAfter), QStringLiteral("ca-cert"),  QStringLiteral("max-time"),
                       QStringLiteral("plugin"), name(own.then),          name(own.thenTimeout),
                       name(own.notify),      name(own.alertAfter),      QStringLiteral("retry"),
                       name(own.feed),        name(own.pace),            name(own.quietHours)};
    others += FilterOptions::names();
    for (const QString &option : qAsConst(others)) {
        // isSet rather than value: --pace, --alert-after and others have a default text, which
        // must not count as given. The first one found ends the command with its name and the
        // usage.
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

// The searches of the arguments (with the command line's filter) and of the saved
// searches' file, each once, in the order first given. The file is read when it is named
// with --searches, or when no address is given (its default then); missing is set when that
// default does not exist. The file's repeated lines are told in problems.
bool readWatchedSearches(const CommandLine &line, const Own &own, int pages, WatchOptions *options, bool *missing,
                         QStringList *problems, QString *error)
{
    // The filter is read once, before any address, and then copied into each search that comes
    // from an argument.
    AdFilter filter;
    if (!FilterOptions::read(line, &filter, error))
        return false;
    // A saved search keeps its own filter: one given here would be silently ignored.
    if (line.positionalArguments().isEmpty() && !filter.isEmpty()) {
        *error = Text::tr("the filter options are for the URLs given; a saved search keeps its own ('%1 watch edit "
                          "NAME' with the filter options changes it)")
                     .arg(programName());
        return false;
    }
    // Holds the searches of the arguments first, then those of the file. Both the split by
    // fromArguments and the choice between duplicates below depend on this order.
    QList<WatchedSearch> given;
    for (const QString &address : line.positionalArguments()) {
        // The url starts empty and webAddress fills it in; an address it refuses ends the whole
        // reading with its error, so no run starts with part of the list. The quiet hours are left
        // at their default here, since those of --quiet-hours go to options and not to the single
        // search.
        WatchedSearch search{QUrl(), pages, QString(), filter, QuietHours()};
        if (!webAddress(address, &search.url, error))
            return false;
        given << search;
    }
    *missing = false;
    if (line.positionalArguments().isEmpty() || line.isSet(name(own.searches))) {
        const QString file = searchesFileOf(givenSearches(line, own), error);
        if (file.isNull())
            return false;
        // Only the default file may be absent, and only when no URL was given. A file named with
        // --searches goes on to readSearches even when it does not exist.
        if (line.positionalArguments().isEmpty() && !line.isSet(name(own.searches)) && !QFileInfo::exists(file)) {
            *missing = true;
            // Success with options->searches still empty: watchCommand sees that and uses missing
            // to word its hint.
            return true;
        }
        // Marks where the file's searches begin, as readSearches adds to the end of given. With
        // two URLs and three saved searches it is 2, and given.mid(2) below is the three from the
        // file.
        const int fromArguments = int(given.size());
        if (!readSearches(file, pages, &given, error, problems))
            return false;
        options->searchesFile = searchesFileKey(file);
        // Takes in a saved search even when an argument names the same one and the loop below
        // drops the file's copy: the set tells which keys the file holds, not which copy is run.
        for (const WatchedSearch &search : given.mid(fromArguments))
            options->fileSearches.insert(watchKey(search.url));
    }
    // Two searches are the same when their watchKey is, and the first one wins. With arguments A
    // and B and a file holding B and C, given is A, B, B, C and the run gets A, B, C, where B has
    // the command line's pages and filter, not the saved ones.
    QSet<QString> keys;
    for (const WatchedSearch &search : qAsConst(given)) {
        if (!keys.contains(watchKey(search.url)))
            options->searches << search;
        keys.insert(watchKey(search.url));
    }
    return true;
}

// --pace SECONDS: 0, or a number of seconds above 0 and up to an hour.
bool paceOf(const QString &option, const QString &text, std::chrono::milliseconds *pace, QString *error)
{
    bool zero = false;
    if (QLocale::c().toDouble(text, &zero) == 0.0 && zero) {
        *pace = std::chrono::milliseconds(0);
        return true;
    }
    // The upper bound is compared in milliseconds: "3600" gives 3600000 and passes, "3601" gives
    // 3601000 and does not. Either failure ends in the message below, which replaces what
    // timeLimit wrote to error. pace may already have been changed then, so it is to be used only
    // when true is returned.
    if (timeLimit(option, text, pace, error) && pace->count() <= 3600 * 1000)
        return true;
    *error = Text::tr("--%1: give 0, or a number of seconds above 0 and up to 3600, not \"%2\"")
                 .arg(option, SafeText::bounded(text));
    return false;
}

// --feed, --then and --then-timeout, --notify: the notifiers, in that order.
bool readNotifiers(const CommandLine &line, const Own &own, const QString &usage, WatchOptions *options,
                   QString *error)
{
    const QString command = line.value(name(own.then));
    // Refuses a command of nothing but spaces. Past this point a command that is not empty means
    // --then was given, which the test before ThenNotifier relies on.
    if (line.isSet(name(own.then)) && command.trimmed().isEmpty()) {
        *error = Text::tr("--then: give the command to run; %1").arg(usage);
        return false;
    }
    if (line.isSet(name(own.thenTimeout)) && !line.isSet(name(own.then))) {
        *error = Text::tr("--then-timeout: is for --then's command; give --then COMMAND too");
        return false;
    }
    // Read even without --then, from the default then. The text is kept beside the parsed time
    // because ThenNotifier takes both.
    const QString timeoutText = line.value(name(own.thenTimeout));
    std::chrono::milliseconds timeout{0};
    if (!timeLimit(name(own.thenTimeout), timeoutText, &timeout, error))
        return false;
    // The feed first: written again with the same entries, it stays the same, so a later
    // notifier's failure costs it nothing.
    if (line.isSet(name(own.feed))) {
        // Checked while the options are read, so a feed file that check refuses ends the command
        // before any search is made.
        if (!AtomFeed::check(line.value(name(own.feed)), error))
            return false;
        options->notifiers.push_back(std::make_unique<FeedNotifier>(line.value(name(own.feed))));
    }
    // The format is passed on only when the user chose one; otherwise an empty string tells
    // ThenNotifier that none was asked for. Hence options->format and formatGiven must be set
    // before readNotifiers is called.
    if (!command.isEmpty())
        options->notifiers.push_back(std::make_unique<ThenNotifier>(
            command, options->formatGiven ? options->format : QString(), timeout, timeoutText));
    if (line.isSet(name(own.notify)))
        options->notifiers.push_back(std::make_unique<DesktopNotifier>());
    return true;
}

} // namespace

// First looks for a command word and hands over to its function; otherwise reads watch's own
// options, settles the state file, and then either lists the state (--status) or gathers searches,
// notifiers and agent settings into a WatchOptions for runWatch. Most of the options are checked
// before the first search, so a mistake in them costs no request to a site.
int watchCommand(const QStringList &arguments)
{
    const QString program = programName();
    const Own own;
    // Serves twice: for finding the command word below and for the parser further down. A new
    // option of watch belongs in this list, not just in Own, or neither would know it.
    QList<QCommandLineOption> taken = SharedOptions::searching(SharedOptions::recordFormats());
    taken += {own.searches, own.state, own.reportFirst, own.forgetAfter, own.then, own.thenTimeout, own.notify,
                own.feed, own.alertAfter, own.pace, own.quietHours, SharedOptions::retry(2), SharedOptions::raw(),
                SharedOptions::noLinks(), own.status};
    taken += FilterOptions::options();
    // "watch add URL": a command of watch's, with options of its own.
    const int word = firstWordIndex(arguments.mid(1), taken);
    if (word >= 0 && SavedSearchCommands::names().contains(arguments.at(word + 1))) {
        QStringList rest = arguments;
        // Takes only the command word out, so the program's name stays first and options written
        // before the word still reach the command. This has to happen before watch's own parsing,
        // which does not know options such as --name or --limit.
        const QString command = rest.takeAt(word + 1);
        return SavedSearchCommands::run(command, rest);
    }
    if (word >= 0 && arguments.at(word + 1) == QLatin1String("news")) {
        QStringList rest = arguments;
        rest.removeAt(word + 1);
        return watchNewsCommand(rest);
    }
    if (word >= 0 && arguments.at(word + 1) == QLatin1String("history")) {
        QStringList rest = arguments;
        rest.removeAt(word + 1);
        return watchHistoryCommand(rest);
    }
    // arg() replaces every %1 in the text at once, so one call for the usage and one for the
    // description fill in the program's name throughout.
    CommandLine line(QStringLiteral("watch"),
                     QStringLiteral("[URL...] [options]\n"
                                    "       %1 watch add URL [--name NAME] [--pages N] [filter options]\n"
                                    "       %1 watch edit NAME|URL [--name NAME] [--pages N] [filter options]\n"
                                    "       %1 watch remove NAME|URL\n"
                                    "       %1 watch list [--format table|json]\n"
                                    "       %1 watch news [--state FILE] [--limit N] [--format FORMAT]\n"
                                    "       %1 watch history ID|ADDRESS [--state FILE] [--format table|json]\n"
                                    "       %1 watch --status [--state FILE] [--format table|json]")
                         .arg(program),
                     Text::tr("Runs each watched search (the URLs given, else the saved searches) and prints\n"
                              "only the ads that no earlier run with this state has seen, and those at a new\n"
                              "lowest price, that the search's filter lets through; nothing when there is no\n"
                              "news. A search that keeps failing is told of once, and once when it works again.\n"
                              "\n"
                              "Save a search, then have the news reach you:\n"
                              "  %1 watch add URL --name Fahrräder --max-price 200 --exclude defekt\n"
                              "  a desktop notice every hour:\n"
                              "    systemctl --user enable --now %1-watch.timer\n"
                              "  or cron mails what it prints:\n"
                              "    30 7 * * *  %1 watch -q\n"
                              "  or a notifier takes it (each ad once; what it did not take comes again):\n"
                              "    %1 watch -q --then 'tail -n +2 | apprise -t \"$SEARCHAGENT_TITLE\" ntfy://my-topic'\n"
                              "\n"
                              "watch add URL: saves a search (--name, --pages, the filter options);\n"
                              "watch edit NAME|URL: changes one, keeping what it remembers;\n"
                              "watch remove NAME|URL: removes one and forgets its ads; watch list: shows them;\n"
                              "watch news: the last reports, newest first; watch history ID: an ad's prices.\n"
                              "Each has its own --help.")
                         .arg(program));
    line.addOptions(taken);
    // A value here means the parser has already settled the outcome, and it is the exit status to
    // return; without one the run goes on.
    if (const auto done = line.parse(arguments))
        return *done;

    WatchOptions options;
    options.defaultStateFile = !line.isSet(name(own.state));
    QString error;
    // The error is recognised by a null result, not by the text in error.
    options.stateFile = WatchState::fileOf(options.defaultStateFile ? QString() : line.value(name(own.state)), &error);
    if (options.stateFile.isNull())
        return fail(error);
    // Only the sign matters here and the number is dropped: a setting that cannot be used is told
    // now instead of after the searches have been made.
    if (WatchState::waitSeconds(&error) < 0)
        return fail(error);
    // Comes before the formats, pages and searches are read: status has its own list of formats
    // and needs no saved searches, so it works even when their file cannot be read.
    if (line.isSet(name(own.status)))
        return status(line, own, options.stateFile);

    const QString usage = line.usageError();
    if (!SharedOptions::readFormat(line, SharedOptions::recordFormats(), QStringLiteral("watch"), &options.format,
                                   &error))
        return fail(error);
    int pages = 1;
    bool missing = false;
    QStringList problems;
    // Each step runs only if those before it succeeded, so error holds the message of the first
    // failure. readPages must come before readWatchedSearches, which puts pages into the searches
    // it makes.
    if (!SharedOptions::readPages(line, &pages, &error)
        || !readWatchedSearches(line, own, pages, &options, &missing, &problems, &error)
        || !wholeNumber(name(own.alertAfter), line.value(name(own.alertAfter)), 1, 1000, &options.alertAfter, &error)
        || !paceOf(name(own.pace), line.value(name(own.pace)), &options.pace, &error)
        || (line.isSet(name(own.quietHours))
            && !QuietHours::parse(QStringLiteral("--quiet-hours"), line.value(name(own.quietHours)),
                                  &options.quietHours, &error)))
        return fail(error);
    // A line the file passes over is the person's to mend, said whatever -q says; the other
    // searches run all the same, and the run ends as a usage error does.
    for (const QString &problem : qAsConst(problems))
        say(problem);
    // Turns Success and SearchFailed into UsageError when the file had problems, and leaves any
    // other status as it is. One repeated line in an otherwise successful run thus still gives an
    // exit status that a timer or cron job can notice.
    const auto withProblems = [&problems](int status) {
        return !problems.isEmpty() && (status == Success || status == SearchFailed) ? int(UsageError) : status;
    };
    // An enabled timer that finds nothing to do does not fail: it says how to give it work.
    if (options.searches.isEmpty()) {
        // The error can be dropped: readWatchedSearches has already resolved the same path
        // successfully, or this point would not be reached.
        QString ignored;
        const QString file = searchesFileOf(givenSearches(line, own), &ignored);
        say(Text::tr("no saved search in %1%2; save one with '%3 watch add URL --name NAME'")
                .arg(file, missing ? Text::tr(" (there is no such file yet)") : QString(), program));
        return Success;
    }
    options.reportFirst = line.isSet(name(own.reportFirst));
    // Asks whether the user typed --format, as options.format has a value either way. It must stay
    // ahead of readNotifiers, which reads it for --then.
    options.formatGiven = line.isSet(QStringLiteral("format"));
    options.raw = line.isSet(name(SharedOptions::raw()));
    options.links = !line.isSet(name(SharedOptions::noLinks()));
    if (!readNotifiers(line, own, usage, &options, &error)
        || !dayCount(name(own.forgetAfter), line.value(name(own.forgetAfter)), &options.forgetAfter, &error)
        || !SharedOptions::readAgent(line, QString(), &options.agent, &error))
        return fail(error);
    return withProblems(runWatch(options));
}
