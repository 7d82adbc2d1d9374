// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef STATEREADING_H
#define STATEREADING_H

#include <QCommandLineOption>
#include <QString>

class CommandLine;

// What the commands that only read watch's state (watch news, watch history) share: their
// --state option, the file it names (else watch's own), and what they say of a state that
// no run has made yet.
namespace StateReading {

QCommandLineOption option();
// The state file of the command line; null with error set when none can be named.
QString file(const CommandLine &line, QString *error);
// "FILE: no such state yet; 'searchagent watch' makes it"
QString notYet(const QString &file);

} // namespace StateReading

#endif // STATEREADING_H
