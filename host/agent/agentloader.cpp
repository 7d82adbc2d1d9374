// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "agent/agentloader.h"

#include "searchagentinterface.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <limits>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(agentloader)
};

// Qt loads a plugin only into a program of the Qt major version it was built against.
constexpr int OwnQtMajor = QT_VERSION >> 16;

QString programForQt(int major)
{
    return major == 6 ? QStringLiteral("searchagent-qt6") : QStringLiteral("searchagent");
}

// The Qt major version a library links, read from the names of the Qt libraries it needs
// ("libQt6Core.so.6"); 0 when it names neither. For the plugins whose metadata this Qt
// cannot read at all.
int linkedQtMajor(const QString &fileName)
{
    QFile file(fileName);
    // A plugin is a few megabytes; a file beyond what a QByteArray holds is none.
    if (!file.open(QIODevice::ReadOnly) || file.size() > std::numeric_limits<int>::max())
        return 0;
    const uchar *data = file.map(0, file.size());
    if (!data)
        return 0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(file.size()));
    for (const int major : {5, 6}) {
        if (bytes.contains(QByteArray("libQt") + QByteArray::number(major) + "Core.so." + QByteArray::number(major)))
            return major;
    }
    return 0;
}

} // namespace

AgentLoader::AgentLoader(const QString &fileName)
    : requestedName(fileName)
{
    // QPluginLoader searches the library paths for a bare name; a host names its file.
    loader.setFileName(QFileInfo(fileName).absoluteFilePath());
}

bool AgentLoader::readMetaData()
{
    if (!QFileInfo::exists(requestedName)) {
        errorText = Text::tr("%1: no such file").arg(requestedName);
        return false;
    }
    const QJsonObject metaData = loader.metaData();
    // The metadata's "version" is the QT_VERSION the plugin was built with.
    const int major = metaData.isEmpty() ? linkedQtMajor(loader.fileName())
                                         : metaData.value(QLatin1String("version")).toInt() >> 16;
    if (major != 0 && major != OwnQtMajor) {
        errorText = Text::tr("%1: built against Qt %2, and this program uses Qt %3: use %4")
                        .arg(requestedName)
                        .arg(major)
                        .arg(OwnQtMajor)
                        .arg(programForQt(major));
        return false;
    }
    if (metaData.isEmpty()) {
        errorText = Text::tr("%1: not a Qt plugin (%2)").arg(requestedName, loader.errorString());
        return false;
    }
    if (iid() != QLatin1String(SearchAgentInterface_iid)) {
        errorText = Text::tr("%1: a plugin for \"%2\", not a search agent (\"%3\")")
                        .arg(requestedName, iid(), QLatin1String(SearchAgentInterface_iid));
        return false;
    }
    return true;
}

SearchAgentInterface *AgentLoader::agent()
{
    if (!readMetaData())
        return nullptr;
    QObject *root = loader.instance();
    if (!root) {
        errorText = Text::tr("%1: cannot create the plugin's object (%2)")
                        .arg(requestedName, loader.errorString());
        return nullptr;
    }
    auto *agent = qobject_cast<SearchAgentInterface *>(root);
    if (!agent) {
        errorText = Text::tr("%1: the plugin's object (%2) is not a SearchAgentInterface")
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
