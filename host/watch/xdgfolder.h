// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef XDGFOLDER_H
#define XDGFOLDER_H

#include <QString>

// A base folder as XDG's base directories define it: the variable's value when it is an
// absolute path (a relative one is ignored), else HOME and inHome ("/.config"). Null when
// neither is set: without HOME, Qt's home would be "/", no place for a user's files.
QString xdgFolder(const char *variable, const QString &inHome);

// A path as a help text shows it: under HOME as "~/...", as a shell reads it, so that the
// help's columns seldom have to break it.
QString shownPath(const QString &path);

#endif // XDGFOLDER_H
