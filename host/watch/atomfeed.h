// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef ATOMFEED_H
#define ATOMFEED_H

#include "watch/notifier.h"

#include <QDateTime>
#include <QList>
#include <QString>

// watch --feed FILE: the last reports as an Atom 1.0 feed (RFC 4287) that a feed reader
// subscribes to. One entry a report, newest first: every report of a run goes in, and the
// feed keeps at least the last KeptEntries, and all of the last KeptDays days, for a
// reader that looks now and then; never more than MaxFeedBytes. An entry's id stands for
// the ad and its price (the same report always has the same), its link is the ad's
// address, its title says new or cheaper and the ad's title, its summary the price (and
// the one before), the place and the search; updated is the run's time. The file is
// written whole or not at all, mode 0644 when new; one that is there keeps its mode.
namespace AtomFeed {

constexpr int KeptEntries = 1000;
constexpr int KeptDays = 30;
// Thousands of entries of a few hundred bytes; the oldest go first past it.
constexpr qint64 MaxFeedBytes = 8 * 1024 * 1024;

struct Entry
{
    QString id;
    QString title;
    QString link;
    QString summary;
    QDateTime updated; // UTC
    QString market;    // the site, as the agent names itself ("Zettelbord.de")
    QString search;    // the search's name as notices give it; an Atom category of the entry
};

// Whether file may become the feed: a file of ours, or none yet in a folder that can be
// written. False with error set ("--feed: FILE: why") otherwise, before any search runs.
bool check(const QString &file, QString *error);
// The entries of a feed of ours; false with error set when file is no such feed.
bool read(const QString &file, QList<Entry> *entries, QString *error);
// The feed of these entries, as written. Its title names the site and the searches of its
// entries ("Zettelbord.de · Fahrräder, Sofas").
QByteArray feed(const QString &file, const QList<Entry> &entries, const QDateTime &updated);
// The entries of a search's news.
QList<Entry> entriesOf(const SearchReports &news, const QDateTime &updated);

} // namespace AtomFeed

// --feed FILE as a notifier: each search's news added at the top of the feed.
class FeedNotifier : public Notifier
{
public:
    explicit FeedNotifier(const QString &file);
    QString option() const override;
    QString channel() const override;
    bool keepsQuietHours() const override { return false; }
    QString deliver(const SearchReports &news, const Interruption &interruption) override;
    // Alerts are for a person now, not for a feed of ads: taken without a word.
    QString alert(const WatchAlert &alert, const Interruption &interruption) override;

private:
    QString file;
    QDateTime runTime;
    // The feed's entries as last written: read from the file once a run, then kept.
    QList<AtomFeed::Entry> entries;
    bool read = false;
};

#endif // ATOMFEED_H
