// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef WATCHCOMMAND_H
#define WATCHCOMMAND_H

#include <QStringList>

// searchagent watch: runs each watched search and prints only what is new since the last
// run of the state, or cheaper (watch/watchrun.h); with --status, lists the state's
// searches instead (watch/watchstatus.h). arguments: the program's name, then what
// follows "watch".
int watchCommand(const QStringList &arguments);

#endif // WATCHCOMMAND_H
