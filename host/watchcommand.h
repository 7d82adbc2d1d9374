// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef WATCHCOMMAND_H
#define WATCHCOMMAND_H

#include <QString>
#include <QUrl>

struct Options;

// searchagent watch: runs each watched search and prints only what is new since the last
// run of the state, or cheaper; remembers what it printed once the output is written.
int watchCommand(const Options &options);
// searchagent watch --status: the watched searches of a state, changing nothing.
int watchStatusCommand(const Options &options);

// A watched search is known by its address as the agent knows a page: without user info,
// fragment or default port.
QString watchKey(const QUrl &url);

#endif // WATCHCOMMAND_H
