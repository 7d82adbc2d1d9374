// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef WATCHEDSEARCH_H
#define WATCHEDSEARCH_H

#include "filter/adfilter.h"
#include "text/safetext.h"
#include "watch/quiethours.h"

#include <QString>
#include <QUrl>

// A watched search: its address as given, how many pages to read, the name it was saved
// under (empty for none), which of its ads are shown, and the hours in which its news
// wait for the notifiers (none: the run's).
struct WatchedSearch
{
    QUrl url;
    int pages = 1;
    QString name;
    AdFilter filter;
    QuietHours quietHours;

    // What messages call it: its name, else its address (cut, past what a line can show).
    QString shownName() const
    {
        return name.isEmpty() ? SafeText::fitted(SafeText::withoutPassword(url), MaxShownAddressCells)
                              : name;
    }
    static constexpr int MaxShownAddressCells = 300;
};

#endif // WATCHEDSEARCH_H
