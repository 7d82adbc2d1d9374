// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef NOTIFIER_H
#define NOTIFIER_H

#include "output/recordformat.h"
#include "watch/watchalert.h"

#include <QList>
#include <QString>

class Interruption;

// Something that takes a watch run's news to the person (--then's command, the desktop
// notice). A run with news remembers its ads only when every notifier asked for took
// them; otherwise the next run reports them again.
class Notifier
{
public:
    virtual ~Notifier() = default;

    // The option that asks for it ("--then"), naming it in messages.
    virtual QString option() const = 0;
    // Hands the reports on. Null once they were taken; else what went wrong, for the
    // line "OPTION: WHAT; the 3 new or cheaper ads will be reported again".
    virtual QString deliver(const QList<ReportedRecord> &reports, const Interruption &interruption) = 0;
    // Tells that a search is failing, or works again; null once it was taken, as deliver().
    virtual QString alert(const WatchAlert &alert, const Interruption &interruption) = 0;
};

#endif // NOTIFIER_H
