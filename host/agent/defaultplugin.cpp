// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "agent/defaultplugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// SEARCHAGENT_BUILD_DIR and SEARCHAGENT_BUILD_PLUGIN name the build's program folder and
// plugin; SEARCHAGENT_INSTALLED_PLUGIN is the installed plugin, relative to the installed
// program's folder (or absolute when the plugin folder was configured so).
QString defaultPluginFile()
{
    const QString programDir = QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath();
    if (!programDir.isEmpty() && programDir == QFileInfo(QStringLiteral(SEARCHAGENT_BUILD_DIR)).canonicalFilePath())
        return QStringLiteral(SEARCHAGENT_BUILD_PLUGIN);
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(
        QStringLiteral(SEARCHAGENT_INSTALLED_PLUGIN)));
}
