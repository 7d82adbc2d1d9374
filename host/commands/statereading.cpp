// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "commands/statereading.h"

#include "cli/commandline.h"
#include "output/output.h"
#include "watch/watchstate.h"

#include <QCoreApplication>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(statereading)
};

const QString State = QStringLiteral("state");

} // namespace

QCommandLineOption StateReading::option()
{
    return {State, Text::tr("The state to read (default: the one watch uses)."), ValueName::file()};
}

QString StateReading::file(const CommandLine &line, QString *error)
{
    return WatchState::fileOf(line.isSet(State) ? line.value(State) : QString(), error);
}

QString StateReading::notYet(const QString &file)
{
    return Text::tr("%1: no such state yet; '%2 watch' makes it").arg(file, programName());
}
