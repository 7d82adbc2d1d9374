// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef QUIETHOURS_H
#define QUIETHOURS_H

#include <QString>
#include <QTime>

// The hours in which a watch does not wake the person: from a start to an end in local
// time, past midnight when the end comes before the start ("22:00-07:00"). Inside them a
// run searches and remembers as always, but --then and --notify are not told; the news
// wait for them in the state.
class QuietHours
{
public:
    // From "HH:MM-HH:MM" (option names the option or word in the error); false with error
    // set when it is not that, or when start and end are the same minute.
    static bool parse(const QString &option, const QString &text, QuietHours *hours, QString *error);

    bool isEmpty() const { return start < 0; }
    // Whether the minute of time lies in them: the start's minute is, the end's is not.
    bool contains(const QTime &time) const;
    // "22:00-07:00"; empty when there are none.
    QString text() const;

private:
    int start = -1; // minutes after midnight
    int end = -1;
};

#endif // QUIETHOURS_H
