// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef SAVEDSEARCHCOMMANDS_H
#define SAVEDSEARCHCOMMANDS_H

#include <QString>
#include <QStringList>

// searchagent watch add, watch edit, watch remove and watch list: the saved searches, which watch runs
// when it is given no address (watch/searchesfile.h), as git remote add, remove and -v
// keep a repository's remotes.
namespace SavedSearchCommands {

// The names, in the order the help lists them: add, edit, remove, list.
QStringList names();
// Runs the one named name; arguments: the program's name, then what follows it.
int run(const QString &name, const QStringList &arguments);

} // namespace SavedSearchCommands

#endif // SAVEDSEARCHCOMMANDS_H
