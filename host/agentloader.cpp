// SPDX-License-Identifier: MIT

#include "agentloader.h"

#include "searchagentinterface.h"

#include <QFileInfo>
#include <QJsonArray>

// Opens a plugin file in steps that each need the one before: the file exists, its metadata reads
// as a Qt plugin's, its IID is the search agent's, and only then is the root object created and
// cast. agent() runs the whole chain by calling readMetaData() first, so a plugin for something
// else is turned away before its code runs. The step that fails leaves its reason in errorText and
// ends the chain.
AgentLoader::AgentLoader(const QString &fileName)
    : requestedName(fileName)
{
    // QPluginLoader searches the library paths for a bare name; a host names its file.
    loader.setFileName(QFileInfo(fileName).absoluteFilePath());
}

bool AgentLoader::readMetaData()
{
    if (!QFileInfo::exists(requestedName)) {
        errorText = QStringLiteral("%1: no such file").arg(requestedName);
        return false;
    }
    if (loader.metaData().isEmpty()) {
        errorText = QStringLiteral("%1: not a Qt plugin (%2)").arg(requestedName, loader.errorString());
        return false;
    }
    // Metadata without an IID gives an empty string here, which fails the comparison too.
    if (iid() != QLatin1String(SearchAgentInterface_iid)) {
        errorText = QStringLiteral("%1: a plugin for \"%2\", not a search agent (\"%3\")")
                        .arg(requestedName, iid(), QLatin1String(SearchAgentInterface_iid));
        return false;
    }
    return true;
}

SearchAgentInterface *AgentLoader::agent()
{
    if (!readMetaData())
        return nullptr;
    // This loads the library and runs its code for the first time; later calls return the same
    // object while it exists.
    QObject *root = loader.instance();
    if (!root) {
        errorText = QStringLiteral("%1: cannot create the plugin's object (%2)")
                        .arg(requestedName, loader.errorString());
        return nullptr;
    }
    auto *agent = qobject_cast<SearchAgentInterface *>(root);
    if (!agent) {
        errorText = QStringLiteral("%1: the plugin's object (%2) is not a SearchAgentInterface")
                        .arg(requestedName, QLatin1String(root->metaObject()->className()));
        return nullptr;
    }
    return agent;
}

QString AgentLoader::iid() const
{
    return loader.metaData().value(QLatin1String("IID")).toString();
}

QString AgentLoader::className() const
{
    return loader.metaData().value(QLatin1String("className")).toString();
}

// A missing or mistyped level turns into an empty object or array, so a plugin without keys gives
// an empty list.
QStringList AgentLoader::keys() const
{
    QStringList result;
    const QJsonArray keys = loader.metaData()
                                .value(QLatin1String("MetaData"))
                                .toObject()
                                .value(QLatin1String("Keys"))
                                .toArray();
    for (const QJsonValue &key : keys)
        result << key.toString();
    return result;
}
