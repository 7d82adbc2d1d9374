// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "pagemarkup.h"

#include "textsearch.h"

namespace PageMarkup {

// Builds each marker string once, on first use, and hands it out by reference; the link itself
// comes from a backward scan of a window that the caller has already cut.
const QString &itemMarker()
{
    static const QString marker = QStringLiteral("srl-item-cont");
    return marker;
}

const QString &nextPageMarker()
{
    static const QString marker = QStringLiteral("icon-angle-right");
    return marker;
}

QString linkInWindow(TextView window)
{
    const QLatin1String linkStart("href=\"");
    // The last "href=\"" in the window.
    int href = -1;
    // Going backwards, the first hit is the last match; a window shorter than the marker starts
    // below zero and skips the loop.
    for (int at = window.size() - int(linkStart.size()); at >= 0; --at) {
        if (window.mid(at).startsWith(linkStart)) {
            href = at;
            break;
        }
    }
    if (href <= 0)
        return QString();
    const int from = href + int(linkStart.size());
    // With href at 3, from is 9, and a quote at 15 leaves the six characters between.
    const int quote = TextSearch::findChar(window, from, QLatin1Char('"'));
    const TextView link = window.mid(from, quote < 0 ? -1 : quote - from);
    if (TextSearch::findText(link, 0, QStringLiteral("p=")) < 0)
        return QString();
    return link.toString();
}

} // namespace PageMarkup
