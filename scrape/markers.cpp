// SPDX-License-Identifier: MIT

#include "markers.h"

QString emptyText()
{
    return QString(QLatin1String(""));
}

QStringView viewBetween(QStringView text, QStringView startMarker, QStringView endMarker)
{
    if (text.isEmpty())
        return QStringView();

    qsizetype from = 0;
    if (!startMarker.isEmpty()) {
        const qsizetype start = text.indexOf(startMarker);
        if (start < 0)
            return QStringView();
        from = start + startMarker.size();
    }

    qsizetype to = text.size();
    if (!endMarker.isEmpty()) {
        to = text.indexOf(endMarker, from);
        if (to < 0)
            return QStringView();
    }

    if (from >= to)
        return QStringView();
    return text.mid(from, to - from);
}

QString extractBetween(const QString &text, const QString &startMarker, const QString &endMarker)
{
    const QStringView between = viewBetween(text, startMarker, endMarker);
    // The whole text shares its data instead of being copied.
    if (between.size() == text.size())
        return text.isEmpty() ? emptyText() : text;
    return between.isEmpty() ? emptyText() : between.toString();
}
