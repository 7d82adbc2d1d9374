// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef WATCHNEWSCOMMAND_H
#define WATCHNEWSCOMMAND_H

#include <QStringList>

// searchagent watch news: the last reports the state keeps, newest first, in any record
// format; where a notice's "and 12 more" can be read. arguments: the program's name, then
// what follows "watch news".
int watchNewsCommand(const QStringList &arguments);

#endif // WATCHNEWSCOMMAND_H
