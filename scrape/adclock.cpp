// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "adclock.h"

namespace {

constexpr int DaysBefore = -1;
constexpr int DaysAfter = 30;

} // namespace

QDateTime AdClock::startTime()
{
    return stamp(start, DaysBefore);
}

QDateTime AdClock::endTime()
{
    return stamp(end, DaysAfter);
}

QDateTime AdClock::stamp(Stamp &last, int days)
{
    // QDateTime::currentDateTime() is this reading in local time.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now != last.readAt) {
        if (now != reading.readAt) {
            reading.readAt = now;
            reading.value = QDateTime::fromMSecsSinceEpoch(now, Qt::LocalTime);
        }
        last.readAt = now;
        last.value = reading.value.addDays(days);
    }
    return last.value;
}
