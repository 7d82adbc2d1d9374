// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef AGENTSEARCH_H
#define AGENTSEARCH_H

#include "agent/agentoptions.h"

#include "searchagentinterface.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class AgentLoader;
class Interruption;

// A search through the loaded agent, as search, check and watch run it.
struct SearchResult
{
    QList<SearchItem> items;
    QString failure; // the agent's lastError(); empty when every download succeeded
    // What the agent says of the failure beside its text (its "lastFailure" property, when
    // it has one): whether the same search may succeed a little later, and the pause the
    // server asked for (-1: none).
    bool transient = false;
    qint64 retryAfterSeconds = -1;
    int status = 0; // the HTTP status of an answer that was no page; 0: none, or not said
    // --save-pages: why the pages could not be written (empty when they were), and how many.
    QString captureFailure;
    int pagesSaved = 0;
};

// Trusts the certificates in these files besides the system's (curl's --cacert puts them
// in their place); checks stay on. False with error set when a file holds none.
bool trustCertificates(const QStringList &files, QString *error);

// Whether the agent of options is there: a plugin named by the user may be anything, but
// the one built with the program should be. False after saying where it was looked for.
bool pluginExists(const AgentOptions &options);

// Loads the agent of options, ready to search: the certificates trusted, the signals and
// --max-time watched by interruption. Nullptr (after saying why) when any of it fails.
SearchAgentInterface *prepareAgent(const AgentOptions &options, AgentLoader &loader, Interruption &interruption);

// Searches as the host does, with a progress line on a terminal unless quiet.
SearchResult searchWith(SearchAgentInterface &agent, const QUrl &url, int pages, bool quiet);

// The one search of search and check: the agent of options prepared, then the search of
// pages pages from url. False (after saying why) when the agent cannot be used.
bool searchOnce(const AgentOptions &options, const QUrl &url, int pages, Interruption &interruption,
                SearchResult *result);

// Qt's texts for a certificate whose issuer is not known here: trusting a CA with
// --ca-cert cures those, not a wrong host name or an expired certificate.
bool unknownIssuer(const QString &failure);

// "the search came back short: FAILURE" ("failed" when no ad came, "broke off after N
// ads" else), with the fix for a certificate from an unknown CA or for http:// sent to a
// server that speaks https.
QString cameBackShort(const QString &failure, int ads);

// What is said on stderr when a search or check did not run to its end: the interruption,
// or the agent's failure, with the fix for a certificate from an unknown CA. Returns the
// exit status: status when it ran to its end. What became of the records: printed, or
// checked.
enum class RecordsWere { Printed, Checked };
int sayHowItEnded(const SearchResult &result, const Interruption &interruption, const AgentOptions &options,
                  RecordsWere were, int status);

#endif // AGENTSEARCH_H
