// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef XDGFOLDER_H
#define XDGFOLDER_H

#include <QString>

// A base folder as XDG's base directories define it: the variable's value when it is an
// absolute path (a relative one is ignored), else HOME and inHome ("/.config"). Null when
// neither is set: without HOME, Qt's home would be "/", no place for a user's files.
QString xdgFolder(const char *variable, const QString &inHome);

#endif // XDGFOLDER_H
