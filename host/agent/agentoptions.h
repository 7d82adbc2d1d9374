// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef AGENTOPTIONS_H
#define AGENTOPTIONS_H

#include <QString>
#include <QStringList>

#include <chrono>

// What every command that loads the agent is told: which agent, which certificates to
// trust besides the system's, how long it may search, and whether to keep quiet.
struct AgentOptions
{
    QString pluginFile;
    bool defaultPlugin = false; // no agent was named: the one built with the program
    QStringList caCertificates;
    std::chrono::milliseconds maxTime{0}; // 0: no limit
    QString maxTimeText;                  // as given, for the message when it passes
    bool quiet = false;
    int retries = 0; // --retry
    QString savePagesFile; // --save-pages: where the pages the search read go; empty: nowhere
};

#endif // AGENTOPTIONS_H
