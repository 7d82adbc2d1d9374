// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef NOTIFIER_H
#define NOTIFIER_H

#include "watch/searchreports.h"
#include "watch/watchalert.h"

#include <QList>
#include <QString>

class Interruption;

// Something that takes a watch run's news to the person (--then's command, the desktop
// notice, the feed), a search at a time. A run with news remembers its ads only when every
// notifier asked for took them; otherwise the next run reports them again.
class Notifier
{
public:
    virtual ~Notifier() = default;

    // The option that asks for it ("--then"), naming it in messages.
    virtual QString option() const = 0;
    // Hands one search's news on. Null once it was taken; else what went wrong, for the
    // line "OPTION: WHAT; the 3 new or cheaper ads will be reported again". noticeId holds
    // the search's last notice (0: none), which one that shows notices replaces, and is set
    // to the one it showed.
    virtual QString deliver(const SearchReports &news, const Interruption &interruption, uint *noticeId) = 0;
    // How many searches it shows on their own in a run (0: every one); the news of the rest
    // come to it in one, as the news of that many searches.
    virtual int searchesShownAlone() const { return 0; }
    // Tells that a search is failing, or works again; as deliver().
    virtual QString alert(const WatchAlert &alert, const Interruption &interruption, uint *noticeId) = 0;
};

#endif // NOTIFIER_H
