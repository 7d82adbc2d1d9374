// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef SHAREDOPTIONS_H
#define SHAREDOPTIONS_H

#include "agent/agentoptions.h"

#include <QCommandLineOption>
#include <QString>
#include <QStringList>
#include <QUrl>

class CommandLine;

// The options that more than one command takes, declared here once so that each command
// says the same of them, and read here once. A command adds those it takes to its own
// CommandLine; what it does not take stays unknown to it.
namespace SharedOptions {

QCommandLineOption plugin();  // --plugin FILE
QCommandLineOption caCert();  // --ca-cert FILE, repeatable
QCommandLineOption maxTime(); // --max-time SECONDS
QCommandLineOption quiet();   // -q, --quiet
QCommandLineOption verbose(); // -v, --verbose
QCommandLineOption pages();   // --pages N
QCommandLineOption raw();     // --raw
QCommandLineOption noLinks(); // --no-links
// --retry N: how often a search that failed transiently is run again; defaultCount unless
// given.
QCommandLineOption retry(int defaultCount);
// --save-pages FILE: the pages the search read, as a WARC file (search, check).
QCommandLineOption savePages();
// --format FORMAT, naming the formats the command prints; table by default.
QCommandLineOption format(const QStringList &formats);

// The formats of records (search, watch), and of reports on something else (info, check,
// watch --status).
QStringList recordFormats();
QStringList reportFormats();

// -q and -v as the command line has them: whether to keep quiet. Off a terminal, or with
// -q, Qt's and the agent's info and debug lines are kept off stderr (unless -v), as curl's
// and git's chatter is: cron then mails nothing on a day without news.
bool quiet(const CommandLine &line);

// The shared options the command takes, read into options: the agent (pluginArgument, the
// PLUGIN argument, when not empty; else --plugin; else the one built with the program),
// the certificates, --max-time, --retry (when the command takes it) and -q. False with
// error set when one is wrong.
bool readAgent(const CommandLine &line, const QString &pluginArgument, AgentOptions *options, QString *error);

// --format, which must be one of formats; for names the command in the error.
bool readFormat(const CommandLine &line, const QStringList &formats, const QString &forWhat, QString *format,
                QString *error);

// --pages: a whole number from 1.
bool readPages(const CommandLine &line, int *pages, QString *error);

// The options of a command that searches (search, check, watch): --plugin, -q, -v,
// --pages, --format (of formats), --ca-cert and --max-time.
QList<QCommandLineOption> searching(const QStringList &formats);

// What search and check read alike: "[PLUGIN] URL", the agent's options (as readAgent
// reads them), --pages and --format.
struct SearchArguments
{
    AgentOptions agent;
    QUrl startUrl;
    int pages = 1;
    QString format;
};

// Reads them; false with error set (the usage, when the arguments do not fit it).
bool readSearchArguments(const CommandLine &line, const QStringList &formats, SearchArguments *arguments,
                         QString *error);

} // namespace SharedOptions

#endif // SHAREDOPTIONS_H
