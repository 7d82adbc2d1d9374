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
// notice, the feed), a search at a time. The state remembers, for each channel, which
// reports it has taken: one that fails is given them again by the next run that has it,
// and one that took them never again.
class Notifier
{
public:
    virtual ~Notifier() = default;

    // The option that asks for it ("--then"), naming it in messages.
    virtual QString option() const = 0;
    // The channel as the state knows it: the option, and for a feed its file ("--feed
    // FILE"), another feed being another channel. --then is one whatever its command, so
    // that a command mended meanwhile is given what the broken one did not take.
    virtual QString channel() const { return option(); }
    // Hands one search's news on. Null once it was taken; else what went wrong, for the
    // line "OPTION: WHAT; its 3 new or cheaper ads are given to it again by the next run".
    virtual QString deliver(const SearchReports &news, const Interruption &interruption) = 0;
    // How many searches it shows on their own in a run (0: every one); the news of the rest
    // come to it in one, as the news of that many searches.
    virtual int searchesShownAlone() const { return 0; }
    // Whether it waits out quiet hours (--quiet-hours): what wakes the person does; a feed,
    // read when the person chooses, does not.
    virtual bool keepsQuietHours() const { return true; }
    // Tells that a search is failing, or works again; as deliver().
    virtual QString alert(const WatchAlert &alert, const Interruption &interruption) = 0;
};

#endif // NOTIFIER_H
