// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/quiethours.h"

#include "text/safetext.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(quiethours)
};

// Pads both parts to two digits: minute 425 gives "07:05".
QString minuteText(int minute)
{
    return QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

bool QuietHours::parse(const QString &option, const QString &text, QuietHours *hours, QString *error)
{
    // The hour may have one digit ("7:00"), but 24:00 does not match; both ends are therefore 0 to
    // 1439 minutes.
    static const QRegularExpression form(QStringLiteral("^([01]?[0-9]|2[0-3]):([0-5][0-9])-([01]?[0-9]|2[0-3]):([0-5][0-9])$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch()) {
        *error = Text::tr("%1: give the quiet hours as HH:MM-HH:MM in local time (22:00-07:00), not \"%2\"")
                     .arg(option, SafeText::visible(SafeText::bounded(text)));
        return false;
    }
    const int start = match.captured(1).toInt() * 60 + match.captured(2).toInt();
    const int end = match.captured(3).toInt() * 60 + match.captured(4).toInt();
    // Equal ends would make contains() true for every minute of the day. hours is written only
    // after this check, so a failed parse leaves it untouched.
    if (start == end) {
        *error = Text::tr("%1: the quiet hours start and end at %2; give an end other than the start")
                     .arg(option, minuteText(start));
        return false;
    }
    hours->start = start;
    hours->end = end;
    return true;
}

bool QuietHours::contains(const QTime &time) const
{
    // Needed before the comparison: with both ends at -1, it would hold for any time.
    if (isEmpty())
        return false;
    const int minute = time.hour() * 60 + time.minute();
    // 22:00-07:00 is 1320 to 420, so the second form applies: 23:30 (1410) and 06:59 (419) lie
    // inside, 07:00 (420) does not.
    return start < end ? minute >= start && minute < end : minute >= start || minute < end;
}

QString QuietHours::text() const
{
    return isEmpty() ? QString() : minuteText(start) + QLatin1Char('-') + minuteText(end);
}
