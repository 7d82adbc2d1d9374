// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "cli/commandtable.h"

#include "agent/defaultplugin.h"
#include "cli/commandline.h"
#include "cli/sharedoptions.h"
#include "commands/checkcommand.h"
#include "commands/infocommand.h"
#include "commands/searchcommand.h"
#include "commands/watchcommand.h"
#include "output/exitstatus.h"
#include "output/output.h"
#include "text/safetext.h"
#include "text/terminaltext.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QVector>

namespace {

// This file's texts, in the user's language.
struct Text
{
    // The context name must match the one in the QT_TRANSLATE_NOOP entries of commands():
    // helpText() translates each summary through this struct, and a different name would leave the
    // summaries in English.
    Q_DECLARE_TR_FUNCTIONS(commandtable)
};

// Exact and case-sensitive, so "Search" names no command. The pointer goes into the static table
// of commands(): it stays valid while the program runs, and the caller must not delete it. Null
// when no command has the name.
const Command *commandNamed(const QString &name)
{
    for (const Command &command : commands()) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

QString commandNames()
{
    // Built from the table on each call, so the messages and the help that list the commands
    // follow a change of the table by themselves.
    QStringList names;
    for (const Command &command : commands())
        names << QLatin1String(command.name);
    return names.join(QStringLiteral(", "));
}

// What "searchagent --help" says: the commands from the table, then what holds for all.
// With includeQt ("--help-all"), Qt's own help of the same, with the options that every
// Qt program takes, is printed and the program ends.
QString helpText(bool includeQt = false)
{
    QString list;
    for (const Command &command : commands()) {
        // Padded to 20 characters so that the summaries line up: "search [PLUGIN] URL" has 19 and
        // gets one space more. leftJustified() does not cut, so a longer usage would push its
        // summary to the right.
        const QString usage = QLatin1String(command.name) + QLatin1Char(' ') + QLatin1String(command.arguments);
        // The table holds the English text, only marked for translation; the lookup happens here,
        // at run time, in the language then in use.
        const QString summary = Text::tr(command.summary);
        list += QStringLiteral("  ") + usage.leftJustified(20) + QLatin1Char(' ') + summary + QLatin1Char('\n');
    }
    QCommandLineParser parser;
    // The list is joined on after arg() has run on the introduction, so a percent sign in a
    // summary is not taken for a placeholder. The plugin's path and the program's name go in by
    // one arg() call further down for the same reason: a "%2" within the path stays as it is.
    parser.setApplicationDescription(
        Text::tr("Loads an Inseratix search-agent plugin as the host does and talks to it.\n"
                 "\n"
                 "Commands (\"%1 help COMMAND\" or \"%1 COMMAND --help\" tells one's options):\n")
            .arg(programName())
        + list
        + Text::tr("\n"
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
              .arg(defaultPluginFile(), programName()));
    // The options and the argument are declared here for the help text to show them. Without
    // includeQt this parser parses nothing; runCommandLine() recognizes -h and -V itself.
    parser.addHelpOption();
    parser.addOption({{QStringLiteral("V"), QStringLiteral("version")}, Text::tr("Displays version information.")});
    parser.addPositionalArgument(Text::tr("command"), commandNames());
    // process() expects the program's name first, hence the list made up of two words; value(0)
    // gives an empty string where at(0) would need an element.
    if (includeQt)
        parser.process(QStringList{QCoreApplication::arguments().value(0), QStringLiteral("--help-all")});
    // Qt's first line names the program as it was started, with its folder.
    QString text = parser.helpText();
    // Replaces the characters before the first line break and keeps the break itself, so the
    // description still starts on a line of its own.
    text.replace(0, text.indexOf(QLatin1Char('\n')), Text::tr("Usage: %1 COMMAND [options]").arg(programName()));
    return text;
}

// The first argument that is neither an option nor the value of a shared option before it
// ("--plugin FILE"): what was meant as the command in "searchagent -q serach URL".
QString firstWord(const QStringList &arguments)
{
    // firstWordIndex() gives -1 when there is no such word, and value(-1) then gives an empty
    // string, which the caller tests for.
    return arguments.value(firstWordIndex(arguments, SharedOptions::searching(SharedOptions::recordFormats())));
}

int show(const QString &text)
{
    // Success is only what print() is asked to return; the status handed on is print()'s own
    // answer.
    return print(TerminalText::encoded(text), Success);
}

// The edits (a letter added, dropped, changed, or two swapped) that make a of b.
int editDistance(const QString &a, const QString &b)
{
    // d[i][j] is the number of edits between the first i characters of a and the first j of b. The
    // extra row and column stand for the empty beginning, so the answer ends up in the last cell.
    QVector<QVector<int>> d(a.size() + 1, QVector<int>(b.size() + 1));
    // Against an empty text every letter counts as one edit; the loops below build on this first
    // column and first row.
    for (int i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (int j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        for (int j = 1; j <= b.size(); ++j) {
            const int cost = a.at(i - 1) == b.at(j - 1) ? 0 : 1;
            // The cheapest of three ways to get here: a letter only in a, a letter only in b, or
            // one letter against the other, which is free when they are equal.
            d[i][j] = qMin(qMin(d[i - 1][j] + 1, d[i][j - 1] + 1), d[i - 1][j - 1] + cost);
            // Two neighbours swapped count as one edit, not two changes: for "serach" and
            // "search", d[4][4] is d[2][2] + 1 = 1, and the equal "ch" keeps it at 1. The tests of
            // i and j come first because the line reads two places back.
            if (i > 1 && j > 1 && a.at(i - 1) == b.at(j - 2) && a.at(i - 2) == b.at(j - 1))
                d[i][j] = qMin(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// The command a mistyped word was most likely meant for, as git and systemctl guess it;
// null when none is near enough.
QString nearestCommand(const QString &word)
{
    QString nearest;
    int best = 3; // two edits at most
    // "help" is not in the table, since runCommandLine() answers it itself; added by hand, it is
    // still found for "hlep".
    QStringList names{QStringLiteral("help")};
    for (const Command &command : commands())
        names << QLatin1String(command.name);
    for (const QString &name : qAsConst(names)) {
        // Lower case on this side only, as the names are in lower case already: "SEARCH" has
        // distance 0 and is answered with 'search', although commandNamed() does not accept it.
        const int distance = editDistance(word.toLower(), name);
        // Strictly less, so distance 2 passes and 3 does not, and among equally near names the
        // first one stays: "help", then the table's order.
        if (distance < best) {
            best = distance;
            nearest = name;
        }
    }
    return word.size() > 40 ? QString() : nearest;
}

} // namespace

const QList<Command> &commands()
{
    // Built at the first call and kept, so pointers to its entries remain valid. A new command
    // needs just its entry here to be found, listed in the help and suggested for a mistyped word.
    static const QList<Command> table = {
        {"info", "[PLUGIN]",
         QT_TRANSLATE_NOOP("commandtable", "Print the plugin's metadata, then the agent's identity values."),
         infoCommand},
        {"search", "[PLUGIN] URL",
         QT_TRANSLATE_NOOP("commandtable", "Search from the results page at URL and print the ads found."),
         searchCommand},
        {"check", "[PLUGIN] URL",
         QT_TRANSLATE_NOOP("commandtable", "Search, then tell whether the site's markup seems to have drifted."),
         checkCommand},
        {"watch", "[URL...]",
         QT_TRANSLATE_NOOP("commandtable", "Print only the ads that are new since the last run, or cheaper."),
         watchCommand},
    };
    return table;
}

int runCommandLine(const QStringList &arguments)
{
    QStringList rest = arguments.mid(1);
    if (rest.value(0) == QLatin1String("help")) {
        // "searchagent help watch": that command's help.
        if (rest.size() == 1)
            return show(helpText());
        // The command gets a command line made up of the program's name and --help, so its help
        // comes from the same place as with "searchagent watch --help". Words after the second are
        // ignored.
        if (const Command *command = commandNamed(rest.at(1)))
            return command->run({arguments.value(0), QStringLiteral("--help")});
        return fail(Text::tr("no command \"%1\" to help with; the commands are %2").arg(rest.at(1), commandNames()));
    }
    // The command is the first argument that names one, so that "searchagent -q search URL"
    // goes on working; the others, before and after it, are the command's to read.
    for (int i = 0; i < rest.size(); ++i) {
        // The first match from the left wins and is taken out; the rest keep their order. "-q
        // search URL" runs search with the program's name, "-q" and "URL".
        if (const Command *command = commandNamed(rest.at(i))) {
            rest.removeAt(i);
            return command->run(QStringList{arguments.value(0)} + rest);
        }
    }
    // From here on no argument names a command. value(0) is empty when there are no arguments at
    // all.
    const QString first = rest.value(0);
    if (first == QLatin1String("-h") || first == QLatin1String("--help") || first == QLatin1String("--help-all"))
        return show(helpText(first == QLatin1String("--help-all")));
    if (first == QLatin1String("-V") || first == QLatin1String("--version"))
        return show(QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()
                    + QLatin1Char('\n'));
    // Asked before the options are complained of: in "-q serach URL" the mistake is the word, not
    // the -q in front of it.
    if (const QString word = firstWord(rest); !word.isEmpty()) {
        const QString meant = nearestCommand(word);
        if (!meant.isNull())
            return fail(Text::tr("unknown command \"%1\"; did you mean '%2'? (try --help)")
                            .arg(SafeText::visible(SafeText::bounded(word)), meant));
        return fail(Text::tr("unknown command \"%1\"; try --help").arg(word));
    }
    // An empty first argument ("") ends here too, because firstWord() returns it as an empty word.
    if (first.isEmpty())
        return fail(Text::tr("no command given; try --help"));
    // What is left begins with a dash and has no word to go with it. One or two dashes are cut, so
    // "--foo" is shown as 'foo' and "-x" as 'x'.
    return fail(Text::tr("unknown option '%1'; try '%2 --help'")
                    .arg(first.mid(first.startsWith(QLatin1String("--")) ? 2 : 1), programName()));
}
