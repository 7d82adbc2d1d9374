// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef COMMANDLINE_H
#define COMMANDLINE_H

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

// One command's command line, as git's parse_options gives each builtin its own: the
// options that command takes, parsed from the arguments after its name by a parser of its
// own, and its --help made from them. An option the command does not take is unknown to
// it, whichever other command takes it.
class CommandLine
{
public:
    // name: "search"; usage: what follows "searchagent search" in the usage line ("[PLUGIN]
    // URL [options]"); description: what the command's help says of it.
    CommandLine(const QString &name, const QString &usage, const QString &description);

    void addOption(const QCommandLineOption &option);
    void addOptions(const QList<QCommandLineOption> &options);

    // Parses arguments: the program's name, then what follows the command's name. Nothing
    // when the command is to run; an exit status when it is done: after printing its help
    // (Success), or after saying what is wrong and where its help is (UsageError).
    std::optional<int> parse(const QStringList &arguments);
    // The same for a command that takes its options and no other word: one left over is
    // answered with the usage error.
    std::optional<int> parseOptionsOnly(const QStringList &arguments);

    // Whether the command takes the option named name (without its dashes).
    bool takes(const QString &name) const;
    // As QCommandLineParser's; false and empty for an option the command does not take.
    bool isSet(const QString &name) const;
    QString value(const QString &name) const;
    QStringList values(const QString &name) const;
    QStringList positionalArguments() const { return parser.positionalArguments(); }

    QString name() const { return command; }
    // What a command line that does not fit is answered with: "usage: searchagent search
    // [PLUGIN] URL [--plugin FILE] [-q] ...", every option the command takes.
    QString usageError() const;
    // The command's help: "Usage: searchagent search [PLUGIN] URL [options]", what it does,
    // and its options.
    QString helpText() const;

private:
    Q_DISABLE_COPY(CommandLine)
    QString command;
    QString usage;
    QCommandLineParser parser;
    QStringList names;
    QList<QCommandLineOption> options;
};

// A text of Qt's command-line parser ("Unknown option 'status'.") as searchagent's messages
// are written: in lower case, without its full stop, and in German with „…“.
QString asMessage(const QString &qtText);

// The placeholders of option values, in the user's language: FILE is DATEI in German.
namespace ValueName {
QString file();
QString seconds();
QString days();
QString command();
QString word();
QString name();
QString format();
} // namespace ValueName

// The index in arguments of the first word that is neither an option nor the value of one
// of options before it ("--plugin FILE"); -1 when there is none. What names a command, or a
// command of a command ("watch add"), before the parser that knows its options is chosen.
int firstWordIndex(const QStringList &arguments, const QList<QCommandLineOption> &options);

#endif // COMMANDLINE_H
