// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef WATCHSTATUS_H
#define WATCHSTATUS_H

#include <QString>

// watch --status: the watched searches of the state in stateFile, as a table for a person
// or as JSON ("json"), changing nothing. Returns the exit status.
int showWatchStatus(const QString &stateFile, const QString &format);

#endif // WATCHSTATUS_H
