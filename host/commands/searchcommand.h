// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef SEARCHCOMMAND_H
#define SEARCHCOMMAND_H

#include <QStringList>

// searchagent search: one search through the agent, its records printed in the format
// asked for. arguments: the program's name, then what follows "search".
int searchCommand(const QStringList &arguments);

#endif // SEARCHCOMMAND_H
