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

QString textOf(QStringView view)
{
    return view.isEmpty() ? emptyText() : view.toString();
}

QString extractBetween(const QString &text, const QString &startMarker, const QString &endMarker)
{
    return textOf(viewBetween(text, startMarker, endMarker));
}
