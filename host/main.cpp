// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
//
// searchagent: a command-line host that loads a search-agent plugin exactly as the
// Inseratix host does, through QPluginLoader and the shared interface header only.

#include "checkcommand.h"
#include "defaultplugin.h"
#include "infocommand.h"
#include "language.h"
#include "options.h"
#include "output.h"
#include "searchcommand.h"
#include "searchesfile.h"
#include "terminaltext.h"
#include "values.h"
#include "watchcommand.h"
#include "watchstate.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QLoggingCategory>
#include <QNetworkProxyFactory>

#include <chrono>
#include <climits>
#include <unistd.h>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(main)
};

QString helpText()
{
    return Text::tr(
               "Loads an Inseratix search-agent plugin as the host does and talks to it.\n"
               "\n"
               "Commands (\"%2 help COMMAND\" or \"%2 COMMAND --help\" tells one's options):\n"
               "  info [PLUGIN]         Print the plugin's metadata (read without creating its\n"
               "                        object), then the agent's identity values.\n"
               "  search [PLUGIN] URL   Search from the results page at URL (http or https) and\n"
               "                        print the ads found, following the site's next-page\n"
               "                        link for up to --pages pages. The agent's failure text,\n"
               "                        if any, goes to stderr.\n"
               "  check [PLUGIN] URL    Search as 'search' does, then tell how well each field\n"
               "                        of the records is filled in and whether the site's\n"
               "                        markup seems to have drifted. Drift is suspected when a\n"
               "                        search whose downloads succeeded finds no ad, or fewer\n"
               "                        than --min-records; when title, url or id is missing on\n"
               "                        more than 10 % of the ads; or when no ad has a price.\n"
               "                        Ads without a picture are only reported.\n"
               "  watch URL...          Run each search (URL, and each line \"URL [PAGES]\" of\n"
               "                        --searches) and print only the ads that no earlier run\n"
               "                        with this --state has seen (change \"new\"), and those\n"
               "                        now cheaper than any price seen before (\"cheaper\");\n"
               "                        nothing when there is no news. A search's first run\n"
               "                        remembers its ads and prints none (--report-first\n"
               "                        prints them). What was printed is remembered only once\n"
               "                        it is written. watch --status lists the searches.\n"
               "\n"
               "PLUGIN (or --plugin FILE) is the agent's library file. Without one, the agent\n"
               "built with this program is used:\n"
               "  %1\n"
               "\n"
               "Each record: id (the digits at the end of the ad's address), title,\n"
               "description, url (the ad's address as the page writes it, often site-relative),\n"
               "startTime and endTime (the agent's: the time of the search minus one day and\n"
               "plus 30 days, not the ad's own dates), imageUrl, location (postal code and\n"
               "place), price (whole euros, 0 when none could be read), kind (a number the host\n"
               "gives meaning to; always 1 from this agent) and address (url resolved against\n"
               "URL, as a browser resolves the link: an address to open; empty unless http or\n"
               "https). The table shows the address. In the table and in every message, the\n"
               "control characters of the network's texts are shown as escapes (\\e, \\x9b,\n"
               "\\u202e); CSV cells that a spreadsheet would read as formulas get a ' in front.\n"
               "\n"
               "Ctrl-C (SIGINT) or SIGTERM ends the search: the ads of the pages that came whole\n"
               "are printed, then the program exits; a second signal ends it at once.\n"
               "\n"
               "Exit status: 0 on success (check: healthy); 1 when a download of the search\n"
               "failed or --max-time passed (the ads read before are still printed), or when the\n"
               "results could not be written; 2 when the arguments are wrong or PLUGIN is not a\n"
               "search agent, or the watch state is not usable; 3 (check) when drift is\n"
               "suspected; 4 (watch) when another searchagent held the state for 60 seconds;\n"
               "130 after SIGINT, 143 after SIGTERM.\n"
               "\n"
               "Environment: http_proxy, https_proxy and no_proxy choose a proxy;\n"
               "QT_LOGGING_RULES (\"*.info=false\") filters Qt's and the agent's log lines;\n"
               "XDG_STATE_HOME holds watch's state; SEARCHAGENT_WATCH_WAIT sets how many seconds\n"
               "watch waits for another run to finish with the state (default 60).\n"
               "LC_ALL, LC_MESSAGES and LANG choose the language: German for de, else English.\n"
               "See %2(1).")
        .arg(defaultPluginFile(), programName());
}

// One command's help, as git and apt give it: its usage, what it does, and its options
// only.
struct CommandHelp
{
    QString name;
    QString usage;
    QString what;
    QList<const QCommandLineOption *> options;
};

// Help and version in the terminal's charset (Qt's own showHelp() writes UTF-8 on Qt 6).
[[noreturn]] void showText(const QString &text)
{
    std::fputs(TerminalText::encoded(text).constData(), stdout);
    std::exit(Success);
}

[[noreturn]] void showCommandHelp(const CommandHelp &command)
{
    QCommandLineParser help;
    help.setApplicationDescription(command.what);
    for (const QCommandLineOption *option : command.options)
        help.addOption(*option);
    help.addHelpOption();
    // Qt's first line is "Usage: PROGRAM [options]"; the command's own says more.
    QString text = help.helpText();
    text.replace(0, text.indexOf(QLatin1Char('\n')), Text::tr("Usage: ") + command.usage);
    showText(text);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // "searchagent", with "-qt6" when built against Qt 6: it loads only plugins of its Qt.
    QCoreApplication::setApplicationName(QStringLiteral(SEARCHAGENT_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(SEARCHAGENT_VERSION));
    // German for LANG=de_DE.UTF-8, English for C; the agent takes it from the default locale.
    Language::use(Language::fromEnvironment(), app);
    // The loader's complaints about a library reach the user as one line of ours
    // (AgentLoader); QT_LOGGING_RULES still overrides this.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.plugin.loader.warning=false"));
    // A proxy from the environment, as curl and browsers take it: https_proxy and no_proxy
    // in either case; http_proxy only in lower case, since a CGI program gets a client's
    // "Proxy:" header as HTTP_PROXY.
    for (const char *name : {"https_proxy", "no_proxy"}) {
        const QByteArray upper = QByteArray(name).toUpper();
        if (!qEnvironmentVariableIsSet(name) && qEnvironmentVariableIsSet(upper.constData()))
            qputenv(name, qgetenv(upper.constData()));
    }
    QNetworkProxyFactory::setUseSystemConfiguration(true);

    QCommandLineParser parser;
    parser.setApplicationDescription(helpText());
    parser.addHelpOption();
    // -v is --verbose, as in curl; the version is -V, as there.
    const QCommandLineOption versionOption({QStringLiteral("V"), QStringLiteral("version")},
                                           Text::tr("Displays version information."));
    parser.addOption(versionOption);
    const QCommandLineOption pluginOption(QStringLiteral("plugin"),
                                          Text::tr("Use the agent in FILE instead of the one built with this program."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption pagesOption(QStringLiteral("pages"),
                                         Text::tr("search, check, watch: read at most N result pages (default 1)."),
                                         QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption formatOption(
        QStringLiteral("format"),
        Text::tr("search, watch: print a table (default), json, jsonl (an object a line) or csv; "
                 "check, info and watch --status: a table (default) or json."),
        QStringLiteral("FORMAT"), QStringLiteral("table"));
    const QCommandLineOption caCertOption(QStringLiteral("ca-cert"),
                                          Text::tr("search, check, watch: also trust the certificates in FILE (PEM); repeatable."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption quietOption({QStringLiteral("q"), QStringLiteral("quiet")},
                                         Text::tr("Nothing on stderr when all goes well: no log line, no progress "
                                                  "line. Failures are still said."));
    const QCommandLineOption verboseOption({QStringLiteral("v"), QStringLiteral("verbose")},
                                           Text::tr("Show the agent's info and debug lines (its \"loaded\" line "
                                                    "among them) when stderr is not a terminal too."));
    const QCommandLineOption maxTimeOption(QStringLiteral("max-time"),
                                           Text::tr("search, check, watch: end the search (watch: the run) after "
                                                    "SECONDS; the ads of the pages that came whole are printed, "
                                                    "and the exit status is 1."),
                                           QStringLiteral("SECONDS"));
    const QCommandLineOption minRecordsOption(QStringLiteral("min-records"),
                                              Text::tr("check: suspect drift when a search whose downloads "
                                                       "succeeded brings fewer than N records."),
                                              QStringLiteral("N"));
    const QCommandLineOption searchesOption(QStringLiteral("searches"),
                                            Text::tr("watch: also watch the searches in FILE, a line \"URL [PAGES]\" "
                                                     "each (# starts a comment)."),
                                            QStringLiteral("FILE"));
    const QCommandLineOption stateOption(QStringLiteral("state"),
                                         Text::tr("watch: remember what was reported in FILE (default: %1).")
                                             .arg(WatchState::defaultFile().isNull()
                                                      ? QStringLiteral("$XDG_STATE_HOME/searchagent/watch.sqlite")
                                                      : WatchState::defaultFile()),
                                         QStringLiteral("FILE"));
    const QCommandLineOption reportFirstOption(QStringLiteral("report-first"),
                                               Text::tr("watch: on a search's first run, report every ad as new "
                                                        "instead of only remembering them."));
    const QCommandLineOption forgetAfterOption(QStringLiteral("forget-after"),
                                               Text::tr("watch: forget an ad that no run has met for DAYS (default "
                                                        "60); if it comes back, it is new again."),
                                               QStringLiteral("DAYS"), QStringLiteral("60"));
    const QCommandLineOption thenOption(QStringLiteral("then"),
                                        Text::tr("watch: when a run has news, run COMMAND (/bin/sh -c) with the "
                                                 "reports on its standard input; they are remembered only when it "
                                                 "exits 0. stdout stays empty unless --format is given."),
                                        QStringLiteral("COMMAND"));
    const QCommandLineOption thenTimeoutOption(QStringLiteral("then-timeout"),
                                               Text::tr("watch: end --then's command (its whole process group) "
                                                        "when it has run for SECONDS (default 300): the state stays "
                                                        "locked while it runs. The ads are then reported again."),
                                               QStringLiteral("SECONDS"), QStringLiteral("300"));
    const QCommandLineOption notifyOption(QStringLiteral("notify"),
                                          Text::tr("watch: show a run's news as a desktop notice (the session "
                                                   "bus's notification service); remembered only once it is "
                                                   "shown. stdout stays empty unless --format is given."));
    const QCommandLineOption rawOption(QStringLiteral("raw"),
                                       Text::tr("search, watch: print title, description and location as the "
                                                "agent gives them, character references (&amp;) and all."));
    const QCommandLineOption noLinksOption(QStringLiteral("no-links"),
                                           Text::tr("search, watch: no links in the table on a terminal; each ad's "
                                                    "address stands on a line of its own when the Address column "
                                                    "does not fit (as with TERM=dumb or linux)."));
    const QCommandLineOption statusOption(QStringLiteral("status"),
                                          Text::tr("watch: list the watched searches of the state instead of running them."));
    parser.addOptions({pluginOption, pagesOption, formatOption, caCertOption, quietOption, verboseOption, maxTimeOption,
                       minRecordsOption,
                       searchesOption, stateOption, reportFirstOption, forgetAfterOption, thenOption,
                       thenTimeoutOption, notifyOption, rawOption, noLinksOption, statusOption});
    parser.addPositionalArgument(QStringLiteral("command"), Text::tr("info, search, check or watch"));
    parser.addPositionalArgument(QStringLiteral("PLUGIN"), Text::tr("The agent's library file (optional)."),
                                 QStringLiteral("[PLUGIN]"));
    parser.addPositionalArgument(QStringLiteral("URL"), Text::tr("search, check: the first results page."),
                                 QStringLiteral("[URL]"));

    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText() + Text::tr(" Try --help."));
    // "searchagent watch --help" and "searchagent help watch": that command's help only.
    QStringList asked = parser.positionalArguments();
    if (!asked.isEmpty() && asked.first() == QLatin1String("help")) {
        asked.removeFirst();
        if (asked.isEmpty())
            showText(parser.helpText());
    } else if (!parser.isSet(QStringLiteral("help"))) {
        asked.clear();
    }
    if (!asked.isEmpty() || parser.isSet(QStringLiteral("help"))) {
        const QString name = programName();
        const QList<const QCommandLineOption *> common{&pluginOption, &quietOption, &verboseOption};
        const QList<const QCommandLineOption *> searching{&pagesOption, &formatOption, &caCertOption, &maxTimeOption};
        const QList<CommandHelp> commands{
            {QStringLiteral("info"), name + QStringLiteral(" info [PLUGIN] [options]"),
             Text::tr("Prints the plugin's metadata (read without creating its object), then the\n"
                      "agent's identity values."),
             common + QList<const QCommandLineOption *>{&formatOption}},
            {QStringLiteral("search"), name + QStringLiteral(" search [PLUGIN] URL [options]"),
             Text::tr("Searches from the results page at URL and prints the ads found, following the\n"
                      "site's next-page link for up to --pages pages."),
             common + searching + QList<const QCommandLineOption *>{&rawOption, &noLinksOption}},
            {QStringLiteral("check"), name + QStringLiteral(" check [PLUGIN] URL [options]"),
             Text::tr("Searches as search does, then tells how well each field of the records is\n"
                      "filled in and whether the site's markup seems to have drifted (exit status 3)."),
             common + searching + QList<const QCommandLineOption *>{&minRecordsOption}},
            {QStringLiteral("watch"), name + QStringLiteral(" watch URL... [options]\n       ") + name
                                          + QStringLiteral(" watch --status [--state FILE] [--format table|json]"),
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
                 .arg(name),
             common + searching
                 + QList<const QCommandLineOption *>{&searchesOption, &stateOption, &reportFirstOption,
                                                     &forgetAfterOption, &thenOption, &thenTimeoutOption,
                                                     &notifyOption, &rawOption, &noLinksOption, &statusOption}},
        };
        for (const CommandHelp &command : commands) {
            if (asked.isEmpty() ? parser.positionalArguments().value(0) == command.name : asked.first() == command.name)
                showCommandHelp(command);
        }
        if (!asked.isEmpty())
            return fail(Text::tr("no command \"%1\" to help with; the commands are info, search, check and watch")
                            .arg(asked.first()));
        showText(parser.helpText());
    }
    if (parser.isSet(versionOption))
        showText(QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()
                 + QLatin1Char('\n'));

    Options options;
    options.quiet = parser.isSet(quietOption);
    options.links = !parser.isSet(noLinksOption);
    options.raw = parser.isSet(rawOption);
    // Off a terminal (cron, a pipe, a log) stderr carries only warnings and failures, as
    // curl's and git's does: cron then mails nothing on a day without news.
    if (options.quiet || (!parser.isSet(verboseOption) && !isatty(STDERR_FILENO)))
        keepQuiet();

    QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return fail(Text::tr("no command given; try --help"));
    options.command = args.takeFirst();
    const bool info = options.command == QLatin1String("info");
    const bool check = options.command == QLatin1String("check");
    const bool watch = options.command == QLatin1String("watch");
    if (!info && !check && !watch && options.command != QLatin1String("search"))
        return fail(Text::tr("unknown command \"%1\"; try --help").arg(options.command));
    if (!watch) {
        for (const QCommandLineOption *option :
             {&searchesOption, &stateOption, &reportFirstOption, &forgetAfterOption, &thenOption, &thenTimeoutOption,
              &notifyOption, &statusOption}) {
            if (parser.isSet(*option))
                return fail(Text::tr("--%1 is for watch only").arg(option->names().constFirst()));
        }
    }
    QString error;
    if (watch) {
        if (parser.isSet(minRecordsOption))
            return fail(Text::tr("--min-records is for check only"));
        options.status = parser.isSet(statusOption);
        const QStringList watchFormats = options.status ? QStringList{"table", "json"}
                                                        : QStringList{"table", "json", "jsonl", "csv"};
        const QString usage =
            options.status ? Text::tr("usage: %1 watch --status [--state FILE] [--format table|json]").arg(programName())
                           : Text::tr("usage: %1 watch URL... [--searches FILE] [--state FILE] [--pages N] "
                                      "[--format table|json|jsonl|csv] [--report-first] [--forget-after DAYS] "
                                      "[--ca-cert FILE] [--max-time SECONDS] [-q]")
                                 .arg(programName());
        options.format = parser.value(formatOption);
        if (!watchFormats.contains(options.format))
            return fail(Text::tr("--format: must be %1 for watch%2, not %3")
                            .arg(watchFormats.join(QStringLiteral(", ")),
                                 options.status ? QStringLiteral(" --status") : QString(), options.format));
        options.defaultStateFile = !parser.isSet(stateOption);
        options.stateFile = options.defaultStateFile ? WatchState::defaultFile() : parser.value(stateOption);
        if (options.stateFile.isNull())
            return fail(Text::tr("no place for the state: neither XDG_STATE_HOME nor HOME is set; give --state FILE"));
        QString waitError;
        if (WatchState::waitSeconds(&waitError) < 0)
            return fail(waitError);
        if (options.status) {
            for (const QCommandLineOption *option : {&searchesOption, &pagesOption, &reportFirstOption, &forgetAfterOption,
                                                     &caCertOption, &maxTimeOption, &pluginOption, &thenOption,
                                                     &thenTimeoutOption, &notifyOption}) {
                if (parser.isSet(*option))
                    return fail(Text::tr("--%1 is not for watch --status; %2").arg(option->names().constFirst(), usage));
            }
            if (!args.isEmpty())
                return fail(usage);
            return watchStatusCommand(options);
        }
        if (args.isEmpty() && !parser.isSet(searchesOption))
            return fail(usage);
        if (!wholeNumber(pagesOption.names().constFirst(), parser.value(pagesOption), 1, INT_MAX, &options.pages, &error))
            return fail(error);
        QList<WatchedSearch> searches;
        for (const QString &address : qAsConst(args)) {
            WatchedSearch search{QUrl(), options.pages};
            if (!webAddress(address, &search.url, &error))
                return fail(error);
            searches << search;
        }
        if (parser.isSet(searchesOption) && !readSearches(parser.value(searchesOption), options.pages, &searches, &error))
            return fail(error);
        // Each search once, in the order first given.
        QSet<QString> keys;
        for (const WatchedSearch &search : qAsConst(searches)) {
            if (!keys.contains(watchKey(search.url)))
                options.searches << search;
            keys.insert(watchKey(search.url));
        }
        if (options.searches.isEmpty())
            return fail(Text::tr("--searches: %1 holds no search; %2").arg(parser.value(searchesOption), usage));
        options.reportFirst = parser.isSet(reportFirstOption);
        options.formatGiven = parser.isSet(formatOption);
        options.thenCommand = parser.value(thenOption);
        options.notify = parser.isSet(notifyOption);
        if (parser.isSet(thenOption) && options.thenCommand.trimmed().isEmpty())
            return fail(Text::tr("--then: give the command to run; %1").arg(usage));
        if (parser.isSet(thenTimeoutOption)) {
            if (!parser.isSet(thenOption))
                return fail(Text::tr("--then-timeout: is for --then's command; give --then COMMAND too"));
            options.thenTimeoutText = parser.value(thenTimeoutOption);
            if (!timeLimit(thenTimeoutOption.names().constFirst(), options.thenTimeoutText, &options.thenTimeout, &error))
                return fail(error);
        }
        bool ok = false;
        const double days = parser.value(forgetAfterOption).toDouble(&ok);
        constexpr double MaxDays = 1e6;
        if (!ok || !(days > 0) || days > MaxDays)
            return fail(Text::tr("--forget-after: %1 is not a number of days above 0 and up to %2")
                            .arg(parser.value(forgetAfterOption))
                            .arg(MaxDays, 0, 'f', 0));
        options.forgetAfter = std::chrono::milliseconds(qMax(qint64(1), qint64(days * 86400000.0)));
        if (parser.isSet(pluginOption))
            options.pluginFile = parser.value(pluginOption);
        else {
            options.pluginFile = defaultPluginFile();
            options.defaultPlugin = true;
        }
    } else {
        const QStringList formats = info || check ? QStringList{"table", "json"} : QStringList{"table", "json", "jsonl", "csv"};
        const int urls = info ? 0 : 1;
        const QString usage = info ? Text::tr("usage: %1 info [PLUGIN] [--plugin FILE] [--format table|json]")
                                         .arg(programName())
                                   : Text::tr("usage: %1 %2 [PLUGIN] URL [--pages N]%4 [--format %3] [--ca-cert FILE] "
                                              "[--max-time SECONDS] [-q]")
                                         .arg(programName(), options.command, formats.join(QLatin1Char('|')),
                                              check ? QStringLiteral(" [--min-records N]") : QString());
        // "search PLUGIN" lacks its URL: say how the command goes, not that a file is no address.
        const bool urlMissing = urls == 1 && args.size() == 1 && QFileInfo::exists(args.first())
                                && QUrl(args.first()).scheme().isEmpty();
        if (args.size() < urls || args.size() > urls + 1 || urlMissing)
            return fail(usage);
        if (args.size() == urls + 1) {
            if (parser.isSet(pluginOption))
                return fail(Text::tr("the agent is named twice, as PLUGIN and with --plugin; %1").arg(usage));
            options.pluginFile = args.takeFirst();
        } else if (parser.isSet(pluginOption)) {
            options.pluginFile = parser.value(pluginOption);
        } else {
            options.pluginFile = defaultPluginFile();
            options.defaultPlugin = true;
        }

        const QStringList searchOnly = {pagesOption.names().constFirst(), caCertOption.names().constFirst(),
                                        maxTimeOption.names().constFirst()};
        for (const QString &name : searchOnly) {
            if (info && parser.isSet(name))
                return fail(Text::tr("--%1 is for search, check and watch, not info").arg(name));
        }
        if (!check && parser.isSet(minRecordsOption))
            return fail(Text::tr("--min-records is for check only"));
        options.format = parser.value(formatOption);
        if (!formats.contains(options.format))
            return fail(Text::tr("--format: must be %1 for %2, not %3")
                            .arg(formats.join(QStringLiteral(", ")), options.command, options.format));
        if (info)
            return infoCommand(options);

        if (!webAddress(args.first(), &options.startUrl, &error))
            return fail(error);
        if (!wholeNumber(pagesOption.names().constFirst(), parser.value(pagesOption), 1, INT_MAX, &options.pages, &error))
            return fail(error);
    }
    if (parser.isSet(minRecordsOption)
        && !wholeNumber(minRecordsOption.names().constFirst(), parser.value(minRecordsOption), 0, INT_MAX,
                        &options.minRecords, &error))
        return fail(error);
    if (parser.isSet(maxTimeOption)) {
        options.maxTimeText = parser.value(maxTimeOption);
        if (!timeLimit(maxTimeOption.names().constFirst(), options.maxTimeText, &options.maxTime, &error))
            return fail(error);
    }
    options.caCertificates = parser.values(caCertOption);
    if (watch)
        return watchCommand(options);
    return check ? checkCommand(options) : searchCommand(options);
}
