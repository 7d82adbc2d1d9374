// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef COMMANDTABLE_H
#define COMMANDTABLE_H

#include <QStringList>

// searchagent's commands, as git's and systemctl's verb tables hold theirs: a name, the
// arguments it takes and one line of what it does, for "searchagent --help", and the
// function that parses its own options and runs it.
struct Command
{
    const char *name;
    const char *arguments; // as the usage line shows them: "[PLUGIN] URL"
    const char *summary;   // in English; the catalogue has it under "commandtable"
    // Gets the program's name, then the arguments that follow the command's name; returns
    // the exit status.
    int (*run)(const QStringList &arguments);
};

// The commands, in the order --help lists them.
const QList<Command> &commands();

// Picks the command that arguments (QCoreApplication::arguments()) name and hands it the
// rest; answers --help, --version and "help COMMAND" itself. Returns the exit status.
int runCommandLine(const QStringList &arguments);

#endif // COMMANDTABLE_H
