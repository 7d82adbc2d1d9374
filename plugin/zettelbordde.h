// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef ZETTELBORDDE_H
#define ZETTELBORDDE_H

#include "searchagentinterface.h"

#include <QObject>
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

private:
    const QString userAgent;
    QString lastErrorText;
    QVariantMap lastFailureDetails;
};

#endif // ZETTELBORDDE_H
