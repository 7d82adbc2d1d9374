// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef OPTIONS_H
#define OPTIONS_H

#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>

// searchagent's exit statuses, the same for every command (the man page lists them).
enum ExitStatus {
    Success = 0,
    SearchFailed = 1, // a download failed, --max-time passed, or the results could not be written
    UsageError = 2,   // wrong arguments, no agent, an unusable state file
    DriftSuspected = 3,
    StateInUse = 4,   // watch: another run holds the state
};

// A watched search: its address as given, and how many pages to read.
struct WatchedSearch
{
    QUrl url;
    int pages = 1;
};

// What the command line asks for, checked by main() before a command runs.
struct Options
{
    QString command;
    QString pluginFile;
    bool defaultPlugin = false;
    QUrl startUrl;
    int pages = 1;
    QString format = QStringLiteral("table");
    bool formatGiven = false; // --format was given, not taken by default
    QString thenCommand;      // watch --then: the command that takes the reports
    std::chrono::milliseconds thenTimeout{300000}; // watch --then-timeout: how long it may run
    QString thenTimeoutText = QStringLiteral("300");
    bool notify = false;      // watch --notify: a desktop notice of the news
    QStringList caCertificates;
    bool quiet = false;
    bool raw = false;  // the agent's texts as it gave them, character references and all
    bool links = true; // the table's titles may be links (OSC 8) on a terminal that follows them
    int minRecords = 0;
    std::chrono::milliseconds maxTime{0};
    QString maxTimeText;

    // watch
    QList<WatchedSearch> searches;
    QString stateFile;
    bool defaultStateFile = true;
    bool reportFirst = false;
    bool status = false;
    std::chrono::milliseconds forgetAfter{0};
};

#endif // OPTIONS_H
