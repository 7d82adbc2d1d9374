// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef INFOCOMMAND_H
#define INFOCOMMAND_H

struct Options;

// searchagent info: the plugin's metadata, read without creating its object, then the
// agent's identity values; a table or one JSON object.
int infoCommand(const Options &options);

#endif // INFOCOMMAND_H
