// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef WATCHHISTORYCOMMAND_H
#define WATCHHISTORYCOMMAND_H

#include <QList>
#include <QString>
#include <QStringList>

// searchagent watch history ID|ADDRESS: an ad's prices as the watch runs met them, a line
// a change and a sparkline, or JSON. arguments: the program's name, then what follows
// "watch history".
int watchHistoryCommand(const QStringList &arguments);

// The prices as a line of block characters (▁ for the lowest, █ for the highest), or of
// digits 1 to 8 where blocks cannot be shown.
QString sparkline(const QList<int> &prices, bool blocks);

#endif // WATCHHISTORYCOMMAND_H
