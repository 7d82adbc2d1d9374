// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "markers.h"

#include <QStringMatcher>

namespace {

// The first needle in text at or after from, by Qt's own search: extractBetween is the plain
// form of the markup rules that the scan's faster searches are checked against.
int indexOf(TextView text, TextView needle, int from)
{
    return QStringMatcher(needle.data(), needle.size()).indexIn(text.data(), text.size(), from);
}

} // namespace

QString emptyText()
{
    return QString(QLatin1String(""));
}

TextView viewBetween(TextView text, TextView startMarker, TextView endMarker)
{
    if (text.isEmpty())
        return TextView();

    int from = 0;
    if (!startMarker.isEmpty()) {
        const int start = indexOf(text, startMarker, 0);
        if (start < 0)
            return TextView();
        from = start + startMarker.size();
    }

    int to = text.size();
    if (!endMarker.isEmpty()) {
        to = indexOf(text, endMarker, from);
        if (to < 0)
            return TextView();
    }

    if (from >= to)
        return TextView();
    return text.mid(from, to - from);
}

QString textOf(TextView view)
{
    return view.isEmpty() ? emptyText() : view.toString();
}

QString extractBetween(const QString &text, const QString &startMarker, const QString &endMarker)
{
    return textOf(viewBetween(text, startMarker, endMarker));
}
