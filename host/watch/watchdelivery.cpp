// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/watchdelivery.h"

#include "output/exitstatus.h"
#include "output/recordformat.h"
#include "text/safetext.h"
#include "watch/searchreports.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(watchdelivery)
};

// What a channel is given of one ad: its newest report, as the news since the channel last
// heard of it (new, if it had not; else cheaper than the price it last heard), and the ids
// of every report of it that this stands for.
struct Given
{
    ReportedRecord record;
    QList<qint64> ids;
};

// The reports, one for each ad of each search, where its first report is.
QList<Given> newestOfEach(const QList<WatchState::Report> &reports)
{
    QList<Given> given;
    QHash<QString, int> indexOf; // the search's key and the ad's, as the state knows them
    for (const WatchState::Report &report : reports) {
        const SearchItem &item = report.record.item;
        const QString key = item.id.isEmpty() ? addressOf(item, report.record.page) : item.id;
        const QString ad = report.record.change.search + QLatin1Char('\n') + key;
        const auto seen = key.isEmpty() ? indexOf.cend() : indexOf.constFind(ad);
        if (seen == indexOf.cend()) {
            indexOf.insert(ad, int(given.size()));
            given << Given{report.record, {report.id}};
            continue;
        }
        Given &earlier = given[*seen];
        const RecordChange told = earlier.record.change;
        earlier.record = report.record;
        earlier.record.change.change = told.change;
        earlier.record.change.previousPrice = told.previousPrice;
        earlier.record.change.repostOf = told.repostOf;
        earlier.record.change.firstSeen = told.firstSeen;
        earlier.ids << report.id;
    }
    return given;
}

// One search's share of what a channel is given, and the ids of its reports.
struct Share
{
    SearchReports news;
    QList<qint64> ids;
};

// The reports a search at a time, each search where its first report is.
QList<Share> bySearch(const QList<Given> &given, const QString &market)
{
    QList<Share> shares;
    for (const Given &one : given) {
        const RecordChange &change = one.record.change;
        auto share = std::find_if(shares.begin(), shares.end(),
                                  [&change](const Share &s) { return s.news.reports.first().change.search == change.search; });
        if (share == shares.end()) {
            shares << Share{SearchReports{market, noticeName(change.searchName, one.record.page), one.record.page, {}, 1},
                            {}};
            share = shares.end() - 1;
        }
        share->news.reports << one.record;
        share->ids += one.ids;
    }
    return shares;
}

QList<qint64> idsOf(const QList<WatchState::Report> &reports)
{
    QList<qint64> ids;
    for (const WatchState::Report &report : reports)
        ids << report.id;
    return ids;
}

// Of ids, those in waiting (taken: the state drops them), or those not (not taken: the
// state keeps them for the channel); the others need no statement.
QList<qint64> toChange(const QList<qint64> &ids, const QSet<qint64> &waiting, bool taken)
{
    QList<qint64> changed;
    for (const qint64 id : ids) {
        if (waiting.contains(id) == taken)
            changed << id;
    }
    return changed;
}

// "its 3 new or cheaper ads will be reported to it again by the next run", said whole so
// that a language can make the verb agree with the count.
QString givenAgain(int count)
{
    return count == 1 ? Text::tr("its 1 new or cheaper ad will be reported to it again by the next run")
                      : Text::tr("its %1 new or cheaper ads will be reported to it again by the next run").arg(count);
}

} // namespace

int WatchDelivery::toStdout(const std::function<int(const QList<ReportedRecord> &)> &print)
{
    const QString channel = QStringLiteral("stdout");
    const QList<WatchState::Report> waiting = state.undelivered(channel);
    QList<ReportedRecord> records;
    for (const Given &one : newestOfEach(waiting + news))
        records << one.record;
    const int status = print(records);
    // What it had yet to take is taken now; or this run's wait with it.
    stateFailed |= status == Success ? !state.setDelivered(channel, idsOf(waiting), true)
                                     : !state.setDelivered(channel, idsOf(news), false);
    return status;
}

QString WatchDelivery::toNotifier(Notifier &notifier)
{
    const QString channel = notifier.channel();
    const QList<WatchState::Report> before = state.undelivered(channel);
    const QList<qint64> beforeIds = idsOf(before);
    const QSet<qint64> waiting(beforeIds.cbegin(), beforeIds.cend());
    QList<Given> given = newestOfEach(before + news);
    // In their quiet hours, a search's news wait in the state for the next run after them.
    if (notifier.keepsQuietHours() && !held.isEmpty()) {
        QList<Given> now;
        for (const Given &one : qAsConst(given)) {
            if (held.contains(one.record.change.search))
                stateFailed |= !state.setDelivered(channel, toChange(one.ids, waiting, false), false);
            else
                now << one;
        }
        given = now;
    }
    QList<Share> shares = bySearch(given, market);
    // As many searches as the notifier shows alone; the rest in one. (A rest of one
    // search is as well shown on its own.)
    const int alone = notifier.searchesShownAlone();
    if (alone > 0 && shares.size() > alone + 1) {
        Share rest{SearchReports{market, QString(), QUrl(), {}, int(shares.size()) - alone}, {}};
        for (const Share &more : shares.mid(alone)) {
            rest.news.reports += more.news.reports;
            rest.ids += more.ids;
        }
        shares = shares.mid(0, alone) << rest;
    }
    QString outcome;
    int left = 0;
    for (const Share &share : qAsConst(shares)) {
        if (outcome.isNull())
            outcome = notifier.deliver(share.news, interruption);
        // Those it took are taken for good; those it did not, and those after them, wait
        // for the next run.
        const bool taken = outcome.isNull();
        stateFailed |= !state.setDelivered(channel, toChange(share.ids, waiting, taken), taken);
        if (!taken)
            left += int(share.ids.size());
    }
    if (!outcome.isNull())
        return QStringLiteral("%1: %2; %3").arg(notifier.option(), outcome, givenAgain(left));
    for (const auto &[search, alert] : qAsConst(alerts)) {
        // Held in quiet hours: told by the first run after them, as one not taken is.
        if (notifier.keepsQuietHours() && held.contains(search)) {
            stateFailed |= !state.setAlerted(search, alert.kind == WatchAlert::Kind::Healed);
            continue;
        }
        outcome = notifier.alert(alert, interruption);
        if (!outcome.isNull()) {
            // Told again by the next run: the failing as not yet told, the healed as still
            // to tell.
            stateFailed |= !state.setAlerted(search, alert.kind == WatchAlert::Kind::Healed);
            return QStringLiteral("%1: %2; %3")
                .arg(notifier.option(), outcome,
                     Text::tr("the alert of \"%1\" will be told again").arg(SafeText::visible(alert.search)));
        }
    }
    return QString();
}

void WatchDelivery::notTried(const QString &channel)
{
    stateFailed |= !state.setDelivered(channel, idsOf(news), false);
}
