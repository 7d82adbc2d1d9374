// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef AGENTLOADER_H
#define AGENTLOADER_H

#include <QJsonObject>
#include <QPluginLoader>
#include <QString>

class SearchAgentInterface;

// Opens an agent library the way the Inseratix host does: metadata first, without running
// any of the plugin's code, then the root object and its cast to SearchAgentInterface.
class AgentLoader
{
public:
    explicit AgentLoader(const QString &fileName);

    // Reads the metadata and checks that the library is an agent; false with error() set
    // when it is not.
    bool readMetaData();
    // Creates (or fetches) the root object and casts it; nullptr with error() set on failure.
    SearchAgentInterface *agent();

    QString fileName() const { return loader.fileName().isEmpty() ? requestedName : loader.fileName(); }
    QJsonObject metaData() const { return loader.metaData(); }
    QString iid() const;
    QString className() const;
    QStringList keys() const;
    QString error() const { return errorText; }

private:
    QString requestedName;
    QPluginLoader loader;
    QString errorText;
};

#endif // AGENTLOADER_H
