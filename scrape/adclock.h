// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef ADCLOCK_H
#define ADCLOCK_H

#include <QDateTime>

// The two time stamps of an ad: the local date and time when its record is filled, one day
// back and 30 days on. The clock is read afresh for every stamp. Turning a reading into local
// time costs a time-zone lookup (with glibc, a check of /etc/localtime on every call), so the
// last conversion is kept and used again while the clock still reads the same millisecond,
// by both stamps: they are exactly those a fresh conversion would give.
class AdClock
{
public:
    QDateTime startTime();
    QDateTime endTime();

private:
    struct Stamp
    {
        qint64 readAt = -1;
        QDateTime value;
    };
    QDateTime stamp(Stamp &last, int days);

    Stamp reading; // the clock's last reading in local time
    Stamp start;
    Stamp end;
};

#endif // ADCLOCK_H
