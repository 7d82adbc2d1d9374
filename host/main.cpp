// SPDX-License-Identifier: MIT
//
// searchagent: a command-line host that loads a search-agent plugin exactly as the
// Inseratix host does, through QPluginLoader and the shared interface header only.

#include "agentloader.h"

#include "searchagentinterface.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

enum ExitStatus { Success = 0, UsageError = 2 };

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
    err() << "searchagent: " << message << Qt::endl;
    return UsageError;
}

QString quoted(const QString &text)
{
    return text.isNull() ? QStringLiteral("(null)") : QLatin1Char('"') + text + QLatin1Char('"');
}

int runInfo(const QString &pluginFile)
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("searchagent"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SEARCHAGENT_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Loads an Inseratix search-agent plugin as the host does and talks to it.\n"
        "\n"
        "Commands:\n"
        "  info PLUGIN   Print the plugin's metadata (read without creating its object),\n"
        "                then the agent's identity values.\n"
        "\n"
        "Exit status: 0 on success, 2 when the arguments are wrong or PLUGIN is not a\n"
        "search agent."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("info"));
    parser.addPositionalArgument(QStringLiteral("PLUGIN"), QStringLiteral("The agent's library file."));

    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(Success);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();

    const QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return fail(QStringLiteral("no command given; try --help"));
    const QString command = args.first();
    if (command == QLatin1String("info")) {
        if (args.size() != 2)
            return fail(QStringLiteral("usage: searchagent info PLUGIN"));
        return runInfo(args.at(1));
    }
    return fail(QStringLiteral("unknown command \"%1\"; try --help").arg(command));
}
