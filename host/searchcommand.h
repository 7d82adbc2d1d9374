// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef SEARCHCOMMAND_H
#define SEARCHCOMMAND_H

struct Options;

// searchagent search: the ads of up to --pages result pages, as a table, JSON, JSON Lines
// or CSV.
int searchCommand(const Options &options);

#endif // SEARCHCOMMAND_H
