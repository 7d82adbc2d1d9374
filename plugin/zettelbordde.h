// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef ZETTELBORDDE_H
#define ZETTELBORDDE_H

#include "searchagentinterface.h"

#include <QObject>

// The search agent for the Zettelbord marketplace: the plugin's root object, which the
// host holds for as long as it likes and casts to SearchAgentInterface.
class ZettelbordDe : public QObject, public SearchAgentInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SearchAgentInterface_iid FILE "zettelbordde.json")
    Q_INTERFACES(SearchAgentInterface)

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

private:
    const QString userAgent;
    QString lastErrorText;
};

#endif // ZETTELBORDDE_H
