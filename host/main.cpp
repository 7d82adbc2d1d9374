// SPDX-License-Identifier: MIT
//
// searchagent: a command-line host that loads a search-agent plugin exactly as the
// Inseratix host does, through QPluginLoader and the shared interface header only.

#include "agentloader.h"
#include "fieldcoverage.h"
#include "progressline.h"
#include "recordformat.h"

#include "searchagentinterface.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTextStream>

#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

enum ExitStatus { Success = 0, SearchFailed = 1, UsageError = 2, DriftSuspected = 3 };

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int fail(const QString &message)
{
    err() << QCoreApplication::applicationName() << ": " << message << Qt::endl;
    return UsageError;
}

QString quoted(const QString &text)
{
    return text.isNull() ? QStringLiteral("(null)") : QLatin1Char('"') + text + QLatin1Char('"');
}

int infoCommand(const QString &pluginFile)
{
    AgentLoader loader(pluginFile);
    if (!loader.readMetaData())
        return fail(loader.error());

    const QStringList keys = loader.keys();
    out() << "File:           " << loader.fileName() << '\n'
          << "IID:            " << loader.iid() << '\n'
          << "Class name:     " << loader.className() << '\n'
          << "Keys:           " << (keys.isEmpty() ? QStringLiteral("(none)") : keys.join(QStringLiteral(", ")))
          << Qt::endl;

    const SearchAgentInterface *agent = loader.agent();
    if (!agent)
        return fail(loader.error());

    const QColor colour = agent->color();
    out() << "Name:           " << quoted(agent->name()) << '\n'
          << "Identifier:     " << quoted(agent->identifier()) << '\n'
          << "Short name:     " << quoted(agent->shortName()) << '\n'
          << "Colour:         " << colour.name(QColor::HexArgb) << " (red " << colour.red() << ", green "
          << colour.green() << ", blue " << colour.blue() << ", alpha " << colour.alpha() << ")\n"
          << "Auxiliary text: " << quoted(agent->auxiliaryText()) << '\n'
          << "Auxiliary flag: " << (agent->auxiliaryFlag() ? "true" : "false") << '\n'
          << "Last error:     " << quoted(agent->lastError()) << Qt::endl;
    return Success;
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

struct SearchOptions
{
    QString pluginFile;
    QUrl startUrl;
    int pages = 1;
    QString format = QStringLiteral("table");
    QStringList caCertificates;
};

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
    bool loaded = false;
    QList<SearchItem> items;
    QString failure;
};

// Loads the agent and searches as the host does; false (after saying why) when the
// certificates or the plugin cannot be used.
bool searchThroughAgent(const SearchOptions &options, SearchResult *result)
{
    QString error;
    if (!trustCertificates(options.caCertificates, &error)) {
        fail(error);
        return false;
    }
    AgentLoader loader(options.pluginFile);
    SearchAgentInterface *agent = loader.agent();
    if (!agent) {
        fail(loader.error());
        return false;
    }
    {
        const ProgressLine progress(QStringLiteral("searching %1").arg(options.startUrl.toDisplayString()));
        result->items = agent->search(options.startUrl, options.pages);
    }
    result->failure = agent->lastError();
    return true;
}

int checkCommand(const SearchOptions &options)
{
    SearchResult result;
    if (!searchThroughAgent(options, &result))
        return UsageError;
    const CoverageReport report = coverageOf(result.items, result.failure);
    if (options.format == QLatin1String("json"))
        out() << QString::fromUtf8(formatCoverageJson(report));
    else
        out() << formatCoverage(report);
    out().flush();
    if (!result.failure.isEmpty())
        return SearchFailed;
    return report.driftSuspected() ? DriftSuspected : Success;
}

int searchCommand(const SearchOptions &options)
{
    SearchResult result;
    if (!searchThroughAgent(options, &result))
        return UsageError;
    const QList<SearchItem> &items = result.items;
    const QString &failure = result.failure;

    if (options.format == QLatin1String("jsonl")) {
        out() << QString::fromUtf8(formatJsonLines(items));
    } else if (options.format == QLatin1String("json")) {
        out() << QString::fromUtf8(formatJson(items));
    } else if (options.format == QLatin1String("csv")) {
        out() << formatCsv(items);
    } else {
        out() << formatTable(items, terminalWidth())
              << (items.size() == 1 ? QStringLiteral("1 ad") : QStringLiteral("%1 ads").arg(items.size())) << '\n';
    }
    out().flush();
    if (!failure.isEmpty()) {
        err() << QCoreApplication::applicationName() << ": the search came back short: " << failure << Qt::endl;
        return SearchFailed;
    }
    return Success;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // "searchagent", with "-qt6" when built against Qt 6: it loads only plugins of its Qt.
    QCoreApplication::setApplicationName(QStringLiteral(SEARCHAGENT_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(SEARCHAGENT_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Loads an Inseratix search-agent plugin as the host does and talks to it.\n"
        "\n"
        "Commands:\n"
        "  info PLUGIN         Print the plugin's metadata (read without creating its\n"
        "                      object), then the agent's identity values.\n"
        "  search PLUGIN URL   Search from the results page at URL (http or https) and\n"
        "                      print the ads found, following the site's next-page link\n"
        "                      for up to --pages pages. The agent's failure text, if\n"
        "                      any, goes to stderr.\n"
        "  check PLUGIN URL    Search as 'search' does, then tell how well each field of\n"
        "                      the records is filled in and whether the site's markup\n"
        "                      seems to have drifted. Drift is suspected when a search\n"
        "                      whose downloads succeeded finds no ad; when title, url or\n"
        "                      id is missing on more than 10 % of the ads; or when no ad\n"
        "                      has a price. Ads without a picture are only reported.\n"
        "\n"
        "Exit status: 0 on success (check: healthy); 1 when a download of the search\n"
        "failed (the ads read before it are still printed); 2 when the arguments are\n"
        "wrong or PLUGIN is not a search agent; 3 (check) when drift is suspected."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption pagesOption(QStringLiteral("pages"),
                                         QStringLiteral("search, check: read at most N result pages (default 1)."),
                                         QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption formatOption(
        QStringLiteral("format"),
        QStringLiteral("search: print a table (default), json, jsonl (an object a line) or csv; "
                       "check: a table (default) or json."),
        QStringLiteral("FORMAT"), QStringLiteral("table"));
    const QCommandLineOption caCertOption(QStringLiteral("ca-cert"),
                                          QStringLiteral("search, check: also trust the certificates in FILE (PEM); repeatable."),
                                          QStringLiteral("FILE"));
    parser.addOptions({pagesOption, formatOption, caCertOption});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("info, search or check"));
    parser.addPositionalArgument(QStringLiteral("PLUGIN"), QStringLiteral("The agent's library file."));
    parser.addPositionalArgument(QStringLiteral("URL"), QStringLiteral("search, check: the first results page."),
                                 QStringLiteral("[URL]"));

    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(Success);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();

    const QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return fail(QStringLiteral("no command given; try --help"));
    const QString &command = args.first();
    if (command == QLatin1String("info")) {
        if (args.size() != 2)
            return fail(QStringLiteral("usage: %1 info PLUGIN").arg(QCoreApplication::applicationName()));
        return infoCommand(args.at(1));
    }
    if (command == QLatin1String("search") || command == QLatin1String("check")) {
        const bool check = command == QLatin1String("check");
        const QStringList formats = check ? QStringList{"table", "json"} : QStringList{"table", "json", "jsonl", "csv"};
        if (args.size() != 3)
            return fail(QStringLiteral("usage: %1 %2 PLUGIN URL [--pages N] [--format %3] [--ca-cert FILE]")
                            .arg(QCoreApplication::applicationName(), command, formats.join(QLatin1Char('|'))));
        SearchOptions options;
        options.pluginFile = args.at(1);
        options.startUrl = QUrl(args.at(2), QUrl::StrictMode);
        if (!options.startUrl.isValid() || options.startUrl.host().isEmpty()
            || (options.startUrl.scheme() != QLatin1String("https") && options.startUrl.scheme() != QLatin1String("http")))
            return fail(QStringLiteral("not an http or https address: %1").arg(args.at(2)));
        bool ok = false;
        options.pages = parser.value(pagesOption).toInt(&ok);
        if (!ok)
            return fail(QStringLiteral("--pages: not a whole number: %1").arg(parser.value(pagesOption)));
        options.format = parser.value(formatOption);
        if (!formats.contains(options.format))
            return fail(QStringLiteral("--format: must be %1 for %2, not %3")
                            .arg(formats.join(QStringLiteral(", ")), command, options.format));
        options.caCertificates = parser.values(caCertOption);
        return check ? checkCommand(options) : searchCommand(options);
    }
    return fail(QStringLiteral("unknown command \"%1\"; try --help").arg(command));
}
