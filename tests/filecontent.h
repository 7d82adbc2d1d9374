// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef FILECONTENT_H
#define FILECONTENT_H

#include <QByteArray>
#include <QFile>
#include <QString>

// The file's bytes; empty when it cannot be read, which the test's comparison then shows.
inline QByteArray contentOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

#endif // FILECONTENT_H
