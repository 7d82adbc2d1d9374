// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef WATCHDELIVERY_H
#define WATCHDELIVERY_H

#include "watch/notifier.h"
#include "watch/watchalert.h"
#include "watch/watchstate.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class Interruption;

// A run's news on their way to each channel (stdout, --feed, --then, --notify): each is
// given what it has yet to take from earlier runs, then this run's reports, a search at a
// time; the state remembers what each took, in the run's transaction. An ad reported more
// than once before a channel took it (held in quiet hours, or left by a notifier that
// failed, and cheaper meanwhile) is given to it once, at its newest price.
struct WatchDelivery
{
    WatchState &state;
    const Interruption &interruption;
    QString market;                 // as the agent names itself
    QList<WatchState::Report> news; // this run's reports, kept in the state
    // This run's alerts, each with its search's key.
    QList<std::pair<QString, WatchAlert>> alerts;
    // The searches (by key) in their quiet hours now: their news and alerts wait for the
    // notifiers that keep quiet hours.
    QSet<QString> held;

    // Prints to stdout what it has yet to take and this run's news, through print (which
    // says what went wrong, and returns the exit status). Returns print's status.
    int toStdout(const std::function<int(const QList<ReportedRecord> &)> &print);
    // Hands the notifier what it has yet to take, this run's news and alerts. Null once it
    // took them all; else the line that says what it did not take and why.
    QString toNotifier(Notifier &notifier);
    // The channels not tried (a signal came): this run's news wait for them.
    void notTried(const QString &channel);

    // Whether a statement of the state failed meanwhile.
    bool stateFailed = false;
};

#endif // WATCHDELIVERY_H
