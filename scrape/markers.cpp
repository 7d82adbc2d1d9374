// SPDX-License-Identifier: MIT

#include "markers.h"

QString emptyText()
{
    return QString(QLatin1String(""));
}

QString extractBetween(const QString &text, const QString &startMarker, const QString &endMarker)
{
    if (text.isEmpty())
        return emptyText();

    int from = 0;
    if (!startMarker.isEmpty()) {
        const int start = text.indexOf(startMarker);
        if (start < 0)
            return emptyText();
        from = start + startMarker.size();
    }

    int to = text.size();
    if (!endMarker.isEmpty()) {
        to = text.indexOf(endMarker, from);
        if (to < 0)
            return emptyText();
    }

    if (from >= to)
        return emptyText();
    return text.mid(from, to - from);
}
