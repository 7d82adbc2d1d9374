// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef CHECKCOMMAND_H
#define CHECKCOMMAND_H

struct Options;

// searchagent check: the same search, and instead of its records how well each field is
// filled in and whether the site's markup seems to have drifted.
int checkCommand(const Options &options);

#endif // CHECKCOMMAND_H
