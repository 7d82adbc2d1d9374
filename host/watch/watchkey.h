// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef WATCHKEY_H
#define WATCHKEY_H

#include <QString>
#include <QUrl>

// A watched search is known by its address as the agent knows a page: without user info,
// fragment or default port. The state, the searches file and the commands all know it so.
inline QString watchKey(const QUrl &url)
{
    QUrl key = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment | QUrl::NormalizePathSegments);
    const int defaultPort = key.scheme() == QLatin1String("https") ? 443 : 80;
    if (key.port() == defaultPort)
        key.setPort(-1);
    return key.toString(QUrl::FullyEncoded);
}

#endif // WATCHKEY_H
