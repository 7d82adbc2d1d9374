// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef SEARCHESFILE_H
#define SEARCHESFILE_H

#include "watch/watchedsearch.h"

#include <QList>
#include <QString>

class QIODevice;

// watch --searches FILE: the watched searches, a line "URL [PAGES]" each, "#" starting a
// comment (at a line's start or after a space; one inside an address is its fragment);
// blank lines are skipped. A search without PAGES reads defaultPages.

// A line is an address and a page count, far less than this.
constexpr int MaxSearchLineBytes = 8192;

// Reads the file's searches onto searches; false with error set ("FILE:LINE: why") at the
// first line that is none: a line longer than MaxSearchLineBytes, one holding a NUL byte,
// more than two words, an address that is not http or https, a page count that is no
// whole number from 1.
bool readSearches(const QString &file, int defaultPages, QList<WatchedSearch> *searches, QString *error);
// The same from an open device, its lines named after name.
bool readSearches(QIODevice &input, const QString &name, int defaultPages, QList<WatchedSearch> *searches,
                  QString *error);

#endif // SEARCHESFILE_H
