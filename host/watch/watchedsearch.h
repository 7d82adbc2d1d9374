// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef WATCHEDSEARCH_H
#define WATCHEDSEARCH_H

#include <QUrl>

// A watched search: its address as given, and how many pages to read.
struct WatchedSearch
{
    QUrl url;
    int pages = 1;
};

#endif // WATCHEDSEARCH_H
