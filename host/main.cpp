// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
//
// searchagent: a command-line host that loads a search-agent plugin exactly as the
// Inseratix host does, through QPluginLoader and the shared interface header only.

#include "checkcommand.h"
#include "defaultplugin.h"
#include "infocommand.h"
#include "options.h"
#include "output.h"
#include "searchcommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkProxyFactory>
#include <QRegularExpression>

#include <chrono>
#include <climits>

namespace {

// A whole number from minimum to maximum; false with error set otherwise.
bool wholeNumber(const QString &option, const QString &text, int minimum, int maximum, int *value, QString *error)
{
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    const bool digits = QRegularExpression(QStringLiteral("^[+-]?[0-9]+$")).match(text).hasMatch();
    if (!digits) {
        *error = QStringLiteral("--%1: not a whole number: %2").arg(option, text);
        return false;
    }
    if (!ok || number < minimum || number > maximum) {
        *error = QStringLiteral("--%1: %2 is out of range: give a whole number from %3 to %4")
                     .arg(option, text)
                     .arg(minimum)
                     .arg(maximum);
        return false;
    }
    *value = int(number);
    return true;
}

// QTimer counts in int milliseconds: up to about 24 days.
constexpr double MaxTimeLimitSeconds = INT_MAX / 1000;

QString helpText()
{
    return QStringLiteral(
               "Loads an Inseratix search-agent plugin as the host does and talks to it.\n"
               "\n"
               "Commands:\n"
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
               "search agent; 3 (check) when drift is suspected; 130 after SIGINT, 143 after\n"
               "SIGTERM.\n"
               "\n"
               "Environment: http_proxy, https_proxy and no_proxy choose a proxy;\n"
               "QT_LOGGING_RULES (\"*.info=false\") filters Qt's and the agent's log lines.\n"
               "See %2(1).")
        .arg(defaultPluginFile(), programName());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // "searchagent", with "-qt6" when built against Qt 6: it loads only plugins of its Qt.
    QCoreApplication::setApplicationName(QStringLiteral(SEARCHAGENT_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(SEARCHAGENT_VERSION));
    // The loader's complaints about a library reach the user as one line of ours
    // (AgentLoader); QT_LOGGING_RULES still overrides this.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.plugin.loader.warning=false"));
    // A proxy from the environment, as curl and browsers take it.
    QNetworkProxyFactory::setUseSystemConfiguration(true);

    QCommandLineParser parser;
    parser.setApplicationDescription(helpText());
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption pluginOption(QStringLiteral("plugin"),
                                          QStringLiteral("Use the agent in FILE instead of the one built with this program."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption pagesOption(QStringLiteral("pages"),
                                         QStringLiteral("search, check: read at most N result pages (default 1)."),
                                         QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption formatOption(
        QStringLiteral("format"),
        QStringLiteral("search: print a table (default), json, jsonl (an object a line) or csv; "
                       "check and info: a table (default) or json."),
        QStringLiteral("FORMAT"), QStringLiteral("table"));
    const QCommandLineOption caCertOption(QStringLiteral("ca-cert"),
                                          QStringLiteral("search, check: also trust the certificates in FILE (PEM); repeatable."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption quietOption({QStringLiteral("q"), QStringLiteral("quiet")},
                                         QStringLiteral("Nothing on stderr when all goes well: no log line, no progress "
                                                        "line. Failures are still said."));
    const QCommandLineOption maxTimeOption(QStringLiteral("max-time"),
                                           QStringLiteral("search, check: end the search after SECONDS; the ads of the "
                                                          "pages that came whole are printed, and the exit status is 1."),
                                           QStringLiteral("SECONDS"));
    const QCommandLineOption minRecordsOption(QStringLiteral("min-records"),
                                              QStringLiteral("check: suspect drift when a search whose downloads "
                                                             "succeeded brings fewer than N records."),
                                              QStringLiteral("N"));
    parser.addOptions({pluginOption, pagesOption, formatOption, caCertOption, quietOption, maxTimeOption, minRecordsOption});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("info, search or check"));
    parser.addPositionalArgument(QStringLiteral("PLUGIN"), QStringLiteral("The agent's library file (optional)."),
                                 QStringLiteral("[PLUGIN]"));
    parser.addPositionalArgument(QStringLiteral("URL"), QStringLiteral("search, check: the first results page."),
                                 QStringLiteral("[URL]"));

    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(Success);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();

    Options options;
    options.quiet = parser.isSet(quietOption);
    if (options.quiet)
        keepQuiet();

    QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return fail(QStringLiteral("no command given; try --help"));
    options.command = args.takeFirst();
    const bool info = options.command == QLatin1String("info");
    const bool check = options.command == QLatin1String("check");
    if (!info && !check && options.command != QLatin1String("search"))
        return fail(QStringLiteral("unknown command \"%1\"; try --help").arg(options.command));

    const QStringList formats = info || check ? QStringList{"table", "json"} : QStringList{"table", "json", "jsonl", "csv"};
    const int urls = info ? 0 : 1;
    const QString usage = info ? QStringLiteral("usage: %1 info [PLUGIN] [--plugin FILE] [--format table|json]")
                                     .arg(programName())
                               : QStringLiteral("usage: %1 %2 [PLUGIN] URL [--pages N] [--format %3] [--ca-cert FILE]")
                                     .arg(programName(), options.command, formats.join(QLatin1Char('|')));
    // "search PLUGIN" lacks its URL: say how the command goes, not that a file is no address.
    const bool urlMissing = urls == 1 && args.size() == 1 && QFileInfo::exists(args.first())
                            && QUrl(args.first()).scheme().isEmpty();
    if (args.size() < urls || args.size() > urls + 1 || urlMissing)
        return fail(usage);
    if (args.size() == urls + 1) {
        if (parser.isSet(pluginOption))
            return fail(QStringLiteral("the agent is named twice, as PLUGIN and with --plugin; %1").arg(usage));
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
            return fail(QStringLiteral("--%1 is for search and check, not info").arg(name));
    }
    if (!check && parser.isSet(minRecordsOption))
        return fail(QStringLiteral("--min-records is for check only"));
    options.format = parser.value(formatOption);
    if (!formats.contains(options.format))
        return fail(QStringLiteral("--format: must be %1 for %2, not %3")
                        .arg(formats.join(QStringLiteral(", ")), options.command, options.format));
    if (info)
        return infoCommand(options);

    const QString &address = args.first();
    options.startUrl = QUrl(address, QUrl::StrictMode);
    if (!options.startUrl.isValid() || options.startUrl.host().isEmpty()
        || (options.startUrl.scheme() != QLatin1String("https") && options.startUrl.scheme() != QLatin1String("http")))
        return fail(QStringLiteral("not an http or https address: %1").arg(address));
    QString error;
    if (!wholeNumber(pagesOption.names().constFirst(), parser.value(pagesOption), 1, INT_MAX, &options.pages, &error))
        return fail(error);
    if (parser.isSet(minRecordsOption)
        && !wholeNumber(minRecordsOption.names().constFirst(), parser.value(minRecordsOption), 0, INT_MAX,
                        &options.minRecords, &error))
        return fail(error);
    if (parser.isSet(maxTimeOption)) {
        options.maxTimeText = parser.value(maxTimeOption);
        bool ok = false;
        const double seconds = options.maxTimeText.toDouble(&ok);
        if (!ok || !(seconds > 0) || seconds > MaxTimeLimitSeconds)
            return fail(QStringLiteral("--max-time: %1 is not a number of seconds above 0 and up to %2")
                            .arg(options.maxTimeText)
                            .arg(MaxTimeLimitSeconds, 0, 'f', 0));
        options.maxTime = std::chrono::milliseconds(qMax(qint64(1), qint64(seconds * 1000)));
    }
    options.caCertificates = parser.values(caCertOption);
    return check ? checkCommand(options) : searchCommand(options);
}
