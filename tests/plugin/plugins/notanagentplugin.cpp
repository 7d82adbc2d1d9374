// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// Claims the agent interface in its metadata, but its object does not implement it.
#include "searchagentinterface.h"

#include <QObject>

class NotAnAgentPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SearchAgentInterface_iid)
};

#include "notanagentplugin.moc"
