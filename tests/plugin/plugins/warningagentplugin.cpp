// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// An agent that logs at every level when it searches and finds nothing: what a host's quiet
// mode must keep (the warning) and drop (the debug and info lines) of an agent's log; and a
// warning in a category of Qt's, as Qt's own code gives them, which only -v shows.
#include "searchagentinterface.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QObject>

class WarningAgentPlugin : public QObject, public SearchAgentInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SearchAgentInterface_iid)
    Q_INTERFACES(SearchAgentInterface)

public:
    QList<SearchItem> search(const QUrl &, int) override
    {
        qDebug("warning agent: a debug line");
        qInfo("warning agent: an info line");
        qWarning("warning agent: a warning");
        static const QLoggingCategory qtOwn("qt.network.test");
        qCWarning(qtOwn, "a warning of Qt's own");
        return {};
    }
    QString name() const override { return QStringLiteral("Warning agent"); }
    QColor color() const override { return QColor(); }
    QString identifier() const override { return QStringLiteral("Warning#1#1"); }
    QString lastError() const override { return QString(); }
    QString auxiliaryText() const override { return QString(); }
    QString shortName() const override { return QStringLiteral("W"); }
    bool auxiliaryFlag() const override { return false; }
};

#include "warningagentplugin.moc"
