// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
//
// searchagent: a command-line host that loads a search-agent plugin exactly as the
// Inseratix host does, through QPluginLoader and the shared interface header only.

#include "agentloader.h"
#include "defaultplugin.h"
#include "fieldcoverage.h"
#include "interruption.h"
#include "output.h"
#include "progressline.h"
#include "recordformat.h"
#include "safetext.h"

#include "searchagentinterface.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkProxyFactory>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTextStream>

#include <chrono>
#include <climits>
#include <csignal>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

enum ExitStatus { Success = 0, SearchFailed = 1, UsageError = 2, DriftSuspected = 3 };

int fail(const QString &message)
{
    say(message);
    return UsageError;
}

// Says how the results' writing ended; a failed write is never success.
int written(WriteResult result, const QString &reason, int status)
{
    switch (result) {
    case WriteResult::Written:
        return status;
    case WriteResult::PipeClosed:
        return SearchFailed;
    case WriteResult::Failed:
        say(reason);
        return SearchFailed;
    }
    return SearchFailed;
}

// Writes what a command prints.
int print(const QByteArray &bytes, int status)
{
    QString reason;
    const WriteResult result = writeResults(bytes, &reason);
    return written(result, reason, status);
}

// A text of the agent's, which may quote a server, for a terminal.
QString quoted(const QString &text)
{
    return text.isNull() ? QStringLiteral("(null)") : QLatin1Char('"') + SafeText::visible(text) + QLatin1Char('"');
}

QString programName()
{
    return QCoreApplication::applicationName();
}

struct Options
{
    QString command;
    QString pluginFile;
    bool defaultPlugin = false;
    QUrl startUrl;
    int pages = 1;
    QString format = QStringLiteral("table");
    QStringList caCertificates;
    bool quiet = false;
    int minRecords = 0;
    std::chrono::milliseconds maxTime{0};
    QString maxTimeText;
};

// A plugin named by the user may be anything; the one built with the program should be there.
bool pluginExists(const Options &options)
{
    if (!options.defaultPlugin || QFileInfo::exists(options.pluginFile))
        return true;
    fail(QStringLiteral("%1: no agent there, where the one built with %2 belongs; name one with --plugin FILE")
             .arg(options.pluginFile, programName()));
    return false;
}

int infoCommand(const Options &options)
{
    if (!pluginExists(options))
        return UsageError;
    AgentLoader loader(options.pluginFile);
    if (!loader.readMetaData())
        return fail(loader.error());
    const SearchAgentInterface *agent = loader.agent();
    if (!agent)
        return fail(loader.error());

    const QStringList keys = loader.keys();
    const QColor colour = agent->color();
    if (options.format == QLatin1String("json")) {
        const auto text = [](const QString &value) { return value.isNull() ? QJsonValue() : QJsonValue(value); };
        const QJsonObject object{
            {QStringLiteral("file"), loader.fileName()},
            {QStringLiteral("iid"), loader.iid()},
            {QStringLiteral("className"), loader.className()},
            {QStringLiteral("keys"), QJsonArray::fromStringList(keys)},
            {QStringLiteral("name"), text(agent->name())},
            {QStringLiteral("identifier"), text(agent->identifier())},
            {QStringLiteral("shortName"), text(agent->shortName())},
            {QStringLiteral("color"), colour.name(QColor::HexArgb)},
            {QStringLiteral("auxiliaryText"), text(agent->auxiliaryText())},
            {QStringLiteral("auxiliaryFlag"), agent->auxiliaryFlag()},
            {QStringLiteral("lastError"), text(agent->lastError())},
        };
        return print(QJsonDocument(object).toJson(QJsonDocument::Indented), Success);
    }
    QString text;
    QTextStream(&text) << "File:           " << loader.fileName() << '\n'
                       << "IID:            " << loader.iid() << '\n'
                       << "Class name:     " << loader.className() << '\n'
                       << "Keys:           "
                       << (keys.isEmpty() ? QStringLiteral("(none)") : keys.join(QStringLiteral(", "))) << '\n'
                       << "Name:           " << quoted(agent->name()) << '\n'
                       << "Identifier:     " << quoted(agent->identifier()) << '\n'
                       << "Short name:     " << quoted(agent->shortName()) << '\n'
                       << "Colour:         " << colour.name(QColor::HexArgb) << " (red " << colour.red()
                       << ", green " << colour.green() << ", blue " << colour.blue() << ", alpha "
                       << colour.alpha() << ")\n"
                       << "Auxiliary text: " << quoted(agent->auxiliaryText()) << '\n'
                       << "Auxiliary flag: " << (agent->auxiliaryFlag() ? "true" : "false") << '\n'
                       << "Last error:     " << quoted(agent->lastError()) << '\n';
    return print(text.toUtf8(), Success);
}

// The terminal's width for the table; 0 (no cutting) when the output is not a terminal.
int terminalWidth()
{
    if (!isatty(STDOUT_FILENO))
        return 0;
    winsize size {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    const int columns = qEnvironmentVariableIntValue("COLUMNS");
    return columns > 0 ? columns : 80;
}

// Trusts these certificates besides the system's, as curl's --cacert does; checks stay on.
bool trustCertificates(const QStringList &files, QString *error)
{
    QList<QSslCertificate> extra;
    for (const QString &file : files) {
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(file, QSsl::Pem);
        if (certificates.isEmpty()) {
            *error = QStringLiteral("--ca-cert: %1: no PEM certificate in it (or it cannot be read)").arg(file);
            return false;
        }
        extra += certificates;
    }
    if (!extra.isEmpty()) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setCaCertificates(configuration.caCertificates() + extra);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }
    return true;
}

struct SearchResult
{
    QList<SearchItem> items;
    QString failure;
};

// Loads the agent and searches as the host does, ended early by interruption; false
// (after saying why) when the certificates or the plugin cannot be used.
bool searchThroughAgent(const Options &options, Interruption &interruption, SearchResult *result)
{
    QString error;
    if (!trustCertificates(options.caCertificates, &error)) {
        fail(error);
        return false;
    }
    if (!pluginExists(options))
        return false;
    AgentLoader loader(options.pluginFile);
    SearchAgentInterface *agent = loader.agent();
    if (!agent) {
        fail(loader.error());
        return false;
    }
    if (!interruption.isValid()) {
        fail(interruption.error());
        return false;
    }
    if (options.maxTime.count() > 0)
        interruption.limitTime(options.maxTime);
    {
        const ProgressLine progress(
            QStringLiteral("searching %1").arg(options.startUrl.adjusted(QUrl::RemoveUserInfo).toDisplayString()),
            !options.quiet);
        result->items = agent->search(options.startUrl, options.pages);
    }
    result->failure = agent->lastError();
    return true;
}

// Qt's texts for a certificate whose issuer is not known here: trusting a CA cures those,
// not a wrong host name or an expired certificate.
bool unknownIssuer(const QString &failure)
{
    static const char *const Texts[] = {
        "The certificate is self-signed, and untrusted",
        "The root certificate of the certificate chain is self-signed, and untrusted",
        "The issuer certificate of a locally looked up certificate could not be found",
        "The issuer certificate could not be found",
        "No certificates could be verified",
        "The root CA certificate is not trusted for this purpose",
    };
    for (const char *text : Texts) {
        if (failure.contains(QLatin1String(text)))
            return true;
    }
    return false;
}

// What is said on stderr when the search did not run to its end: the interruption, or the
// agent's failure, with the fix for a certificate from an unknown CA.
int sayHowItEnded(const SearchResult &result, const Interruption &interruption, const Options &options, int status)
{
    const QString records = result.items.size() == 1 ? QStringLiteral("1 record")
                                                     : QStringLiteral("%1 records").arg(result.items.size());
    // A signal that came while the records were written counts too: they were all written.
    const int signal = Interruption::signalReceived();
    if (signal != 0) {
        say(QStringLiteral("interrupted by %1; printed the %2 of the pages that came whole")
                .arg(signal == SIGTERM ? QStringLiteral("SIGTERM") : QStringLiteral("SIGINT"), records));
        return 128 + signal;
    }
    if (interruption.timeLimitReached()) {
        say(QStringLiteral("stopped by --max-time %1 (seconds); printed the %2 of the pages that came whole")
                .arg(options.maxTimeText, records));
        return SearchFailed;
    }
    if (!result.failure.isEmpty()) {
        QString message = QStringLiteral("the search came back short: %1").arg(result.failure);
        if (unknownIssuer(result.failure))
            message += QStringLiteral("; if the site's certificate comes from a CA of your own, trust it with --ca-cert FILE");
        say(message);
        return SearchFailed;
    }
    return status;
}

int checkCommand(const Options &options)
{
    // Watches until the report is written, so that a second signal always ends it at once.
    Interruption interruption;
    SearchResult result;
    if (!searchThroughAgent(options, interruption, &result))
        return UsageError;
    const CoverageReport report = coverageOf(result.items, result.failure, options.minRecords);
    const QByteArray text = options.format == QLatin1String("json") ? formatCoverageJson(report)
                                                                     : formatCoverage(report).toUtf8();
    const int status = print(text, report.driftSuspected() ? DriftSuspected : Success);
    return status == SearchFailed ? status : sayHowItEnded(result, interruption, options, status);
}

int searchCommand(const Options &options)
{
    // Watches until the records are written, so that a second signal always ends it at once.
    Interruption interruption;
    SearchResult result;
    if (!searchThroughAgent(options, interruption, &result))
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
        writeTable(items, page, terminalWidth(), [&writer](const QString &line) { return writer.write(line.toUtf8()); });
        writer.write((items.size() == 1 ? QStringLiteral("1 ad\n") : QStringLiteral("%1 ads\n").arg(items.size())).toUtf8());
        QString reason;
        const WriteResult result = writer.finish(&reason);
        status = written(result, reason, Success);
    }
    return status == SearchFailed ? status : sayHowItEnded(result, interruption, options, status);
}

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
