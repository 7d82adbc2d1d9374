// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef CHECKCOMMAND_H
#define CHECKCOMMAND_H

#include <QStringList>

// searchagent check: one search, then how well the records' fields are filled in and
// whether the site's markup seems to have drifted. arguments: the program's name, then
// what follows "check".
int checkCommand(const QStringList &arguments);

#endif // CHECKCOMMAND_H
