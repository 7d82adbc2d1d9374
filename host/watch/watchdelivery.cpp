// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/watchdelivery.h"

#include "output/exitstatus.h"
#include "text/safetext.h"
#include "watch/searchreports.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(watchdelivery)
};

// One search's share of what a channel is given, and the ids of its reports.
struct Share
{
    SearchReports news;
    QList<qint64> ids;
};

// The reports a search at a time, each search where its first report is.
QList<Share> bySearch(const QList<WatchState::Report> &reports, const QString &market)
{
    QList<Share> shares;
    for (const WatchState::Report &report : reports) {
        const RecordChange &change = report.record.change;
        auto share = std::find_if(shares.begin(), shares.end(),
                                  [&change](const Share &s) { return s.news.reports.first().change.search == change.search; });
        if (share == shares.end()) {
            shares << Share{SearchReports{market, noticeName(change.searchName, report.record.page), report.record.page,
                                          {}, 1},
                            {}};
            share = shares.end() - 1;
        }
        share->news.reports << report.record;
        share->ids << report.id;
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
    const QList<WatchState::Report> given = state.undelivered(channel) + news;
    QList<ReportedRecord> records;
    for (const WatchState::Report &report : given)
        records << report.record;
    const int status = print(records);
    // What it had yet to take is taken now; or this run's wait with it.
    stateFailed |= status == Success ? !state.setDelivered(channel, idsOf(given), true)
                                     : !state.setDelivered(channel, idsOf(news), false);
    return status;
}

QString WatchDelivery::toNotifier(Notifier &notifier)
{
    const QString channel = notifier.channel();
    QList<Share> shares = bySearch(state.undelivered(channel) + news, market);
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
        stateFailed |= !state.setDelivered(channel, share.ids, taken);
        if (!taken)
            left += int(share.ids.size());
    }
    if (!outcome.isNull())
        return QStringLiteral("%1: %2; %3").arg(notifier.option(), outcome, givenAgain(left));
    for (const auto &[search, alert] : qAsConst(alerts)) {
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
