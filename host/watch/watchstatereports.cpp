// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
//
// The reports a state keeps: each run's, for watch news, and those a channel has yet to
// take, which the next run gives it again.

#include "watch/watchstate.h"

#include "watch/storedreport.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// The reports of a query's rows: id, runTime, record; one whose record cannot be read is
// passed over.
QList<WatchState::Report> reportsOf(QSqlQuery &query)
{
    QList<WatchState::Report> reports;
    while (query.next()) {
        WatchState::Report report;
        report.id = query.value(0).toLongLong();
        report.runTime = QDateTime::fromMSecsSinceEpoch(query.value(1).toLongLong(), Qt::UTC);
        if (StoredReport::fromJson(query.value(2).toByteArray(), &report.record))
            reports << report;
    }
    return reports;
}

} // namespace

bool WatchState::addReports(QList<Report> *reports, const QDateTime &runTime)
{
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO reports (runTime, search, name, record) VALUES (?, ?, ?, ?)"));
    for (Report &report : *reports) {
        report.runTime = runTime;
        insert.addBindValue(runTime.toMSecsSinceEpoch());
        insert.addBindValue(report.record.change.search);
        insert.addBindValue(report.record.change.searchName.isEmpty() ? QVariant()
                                                                       : QVariant(report.record.change.searchName));
        insert.addBindValue(QString::fromUtf8(StoredReport::toJson(report.record)));
        if (!execute(insert))
            return false;
        report.id = insert.lastInsertId().toLongLong();
    }
    // Kept: the last KeptReports, those of the last KeptReportDays days, and those a channel
    // has yet to take; of all of them, the last MaxReports.
    QSqlQuery prune(db);
    prune.prepare(QStringLiteral("DELETE FROM reports WHERE id NOT IN (SELECT id FROM reports ORDER BY id DESC LIMIT ?) "
                                 "AND runTime < ? AND id NOT IN (SELECT report FROM undelivered)"));
    prune.addBindValue(KeptReports);
    prune.addBindValue(runTime.addDays(-KeptReportDays).toMSecsSinceEpoch());
    QSqlQuery bound(db);
    bound.prepare(QStringLiteral("DELETE FROM reports WHERE id NOT IN (SELECT id FROM reports ORDER BY id DESC LIMIT ?)"));
    bound.addBindValue(MaxReports);
    QSqlQuery orphans(db);
    return execute(prune) && execute(bound)
           && execute(orphans, QStringLiteral("DELETE FROM undelivered WHERE report NOT IN (SELECT id FROM reports)"));
}

QList<WatchState::Report> WatchState::undelivered(const QString &channel)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT id, runTime, record FROM reports JOIN undelivered ON report = id "
                                 "WHERE channel = ? ORDER BY id"));
    query.addBindValue(channel);
    // Read after a failure too: what the state held before this run.
    if (!query.exec()) {
        stop(query);
        return {};
    }
    return reportsOf(query);
}

bool WatchState::setDelivered(const QString &channel, const QList<qint64> &reports, bool delivered)
{
    QSqlQuery query(db);
    query.prepare(delivered ? QStringLiteral("DELETE FROM undelivered WHERE channel = ? AND report = ?")
                            : QStringLiteral("INSERT OR IGNORE INTO undelivered (channel, report) VALUES (?, ?)"));
    for (const qint64 report : reports) {
        query.addBindValue(channel);
        query.addBindValue(report);
        if (!execute(query))
            return false;
    }
    return true;
}

bool WatchState::lastReports(int limit, QList<Report> *reports, QString *error)
{
    // A state that no run of this version has brought up to date keeps none yet.
    bool has = false;
    if (!hasTable("reports", &has, error))
        return false;
    if (!has)
        return true;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT id, runTime, record FROM reports ORDER BY id DESC LIMIT ?"));
    query.addBindValue(limit);
    if (!query.exec()) {
        *error = explained(query.lastError());
        return false;
    }
    *reports = reportsOf(query);
    return true;
}
