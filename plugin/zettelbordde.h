// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef ZETTELBORDDE_H
#define ZETTELBORDDE_H

#include "searchagentinterface.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

// The search agent for the Zettelbord marketplace: the plugin's root object, which the
// host holds for as long as it likes and casts to SearchAgentInterface.
class ZettelbordDe : public QObject, public SearchAgentInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SearchAgentInterface_iid FILE "zettelbordde.json")
    Q_INTERFACES(SearchAgentInterface)
    // Beside the interface, for a host that reads it through Qt's properties (none must):
    // what lastError() says, for a program to act on. Empty after a search that came whole;
    // else "transient" (true when the same search may well succeed a little later: the
    // connection failed, time ran out, or the server answered 429, 502, 503 or 504) and,
    // when the server asked for a pause, "retryAfter" (its seconds); when the server
    // answered with no page, "status" (its HTTP status: 403, 503 ...); "unknownIssuer" (true)
    // when the site's certificate comes from a CA not trusted here, which the host could
    // trust.
    Q_PROPERTY(QVariantMap lastFailure READ lastFailure)
    // Also beside the interface: whether a search keeps the pages it read as the site sent
    // them (off until a host sets it), and those of the last search, a map each: "url" (after
    // redirects, without user and password), "date" (UTC), "request" and "response" (the
    // request's and the answer's line and headers, bytes ending in an empty line) and
    // "body" (the bytes as they came, in their content coding). Only pages read whole, at
    // most the search's pages, each within the agent's bound of a page and all within 512 MB
    // (FetchSession::MaxKeptBytes); no Cookie, Set-Cookie, Authorization or
    // Proxy-Authorization header is kept.
    Q_PROPERTY(bool keepsPages READ keepsPages WRITE setKeepsPages)
    Q_PROPERTY(QVariantList keptPages READ keptPages)

public:
    ZettelbordDe();

    QList<SearchItem> search(const QUrl &startUrl, int maxPages) override;

    QString name() const override;
    QColor color() const override;
    QString identifier() const override;
    QString lastError() const override;
    QString auxiliaryText() const override;
    QString shortName() const override;
    bool auxiliaryFlag() const override;

    QVariantMap lastFailure() const { return lastFailureDetails; }
    bool keepsPages() const { return keeping; }
    void setKeepsPages(bool keep) { keeping = keep; }
    QVariantList keptPages() const { return kept; }

private:
    const QString userAgent;
    QString lastErrorText;
    QVariantMap lastFailureDetails;
    bool keeping = false;
    QVariantList kept;
};

#endif // ZETTELBORDDE_H
