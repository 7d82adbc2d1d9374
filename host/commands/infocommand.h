// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef INFOCOMMAND_H
#define INFOCOMMAND_H

#include <QStringList>

// searchagent info: the plugin's metadata, read without creating its object, then the
// agent's identity values; a table or one JSON object. arguments: the program's name,
// then what follows "info".
int infoCommand(const QStringList &arguments);

#endif // INFOCOMMAND_H
