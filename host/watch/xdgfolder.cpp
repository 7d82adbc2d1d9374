// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/xdgfolder.h"

#include <QDir>

QString xdgFolder(const char *variable, const QString &inHome)
{
    const QString base = qEnvironmentVariable(variable);
    // An empty variable counts as unset.
    if (!base.isEmpty() && !QDir::isRelativePath(base))
        return base;
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty() || QDir::isRelativePath(home))
        return QString();
    // Plain joining: inHome must bring its leading slash.
    return home + inHome;
}

QString shownPath(const QString &path)
{
    const QString home = qEnvironmentVariable("HOME");
    // The added slash keeps /home/ab from matching under /home/a; HOME itself stays unshortened,
    // and a HOME of "/" shortens nothing.
    if (home.size() > 1 && path.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + path.mid(home.size());
    return path;
}
