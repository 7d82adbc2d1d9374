// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// The searches the state keeps: their runs and health, the files that list them, their
// hosts' waits, and what watch --status shows of them.

#include "watch/watchstate.h"

#include "watch/watchstatesql.h"

#include <QSet>
#include <QSqlQuery>
#include <QVariant>

QVariant WatchState::idOf(const QString &search, bool make)
{
    const auto known = ids.constFind(search);
    if (known != ids.constEnd())
        return *known;
    if (make && !execute(QStringLiteral("INSERT OR IGNORE INTO searchIds (address) VALUES (?)"), {search}))
        return QVariant();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT id FROM searchIds WHERE address = ?"));
    query.addBindValue(search);
    // Read after a failure too: what the state held before this run.
    if (!query.exec()) {
        stop(query);
        return QVariant();
    }
    if (!query.next())
        return QVariant();
    const qint64 id = query.value(0).toLongLong();
    ids.insert(search, id);
    return id;
}

bool WatchState::dropUnusedIds()
{
    // A number no row uses may be given again: then to a search that has nothing yet.
    ids.clear();
    return execute(QStringLiteral("DELETE FROM searchIds WHERE address NOT IN (SELECT address FROM searches) AND "
                                  "NOT EXISTS (SELECT 1 FROM ads WHERE search = searchIds.id) AND "
                                  "NOT EXISTS (SELECT 1 FROM prices WHERE search = searchIds.id)"),
                   {});
}

QString WatchState::addressIn(const QString &column) const
{
    return hasIds ? QStringLiteral("(SELECT address FROM searchIds WHERE id = %1)").arg(column) : column;
}

QString WatchState::idIn(const QString &column) const
{
    return hasIds ? QStringLiteral("(SELECT id FROM searchIds WHERE address = %1)").arg(column) : column;
}

WatchState::Health WatchState::health(const QString &search)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT failures, failingSince, alerted, metInLastWholeRun, wholeInARow, wholeSince, "
                                 "quietUntilWorked FROM searches WHERE address = ?"));
    query.addBindValue(search);
    Health health;
    if (!query.exec()) {
        stop(query);
        return health;
    }
    if (query.next()) {
        health.failures = query.value(0).toInt();
        if (!query.value(1).isNull())
            health.failingSince = QDateTime::fromMSecsSinceEpoch(query.value(1).toLongLong(), Qt::UTC);
        health.alerted = query.value(2).toInt() != 0;
        health.metInLastWholeRun = query.value(3).isNull() ? -1 : query.value(3).toInt();
        health.wholeInARow = query.value(4).toInt();
        if (!query.value(5).isNull())
            health.wholeSince = QDateTime::fromMSecsSinceEpoch(query.value(5).toLongLong(), Qt::UTC);
        health.quietUntilWorked = query.value(6).toInt() != 0;
    }
    return health;
}

bool WatchState::recordRun(const QString &search, const QDateTime &now, bool baseline, const FailureParts &runFailure,
                           int met,
                           bool counts, FailureKind kind)
{
    // A run that came whole is the search's last whole one, ends its failures in a row and
    // adds to its whole runs in a row; one that did not leaves the last whole run, adds to
    // the failures and ends the whole runs. Whether its failing was told, and since when it
    // failed, stay: the alert that it works again clears them (setHealed).
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO searches (address, firstRunDone, lastRun, lastFailure, failureParts, lastWholeRun, "
        "metInLastWholeRun, failures, failingSince, failureKind, wholeInARow, wholeSince) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (address) DO UPDATE SET firstRunDone = max(firstRunDone, excluded.firstRunDone), "
        "lastRun = excluded.lastRun, lastFailure = excluded.lastFailure, failureParts = excluded.failureParts, "
        "lastWholeRun = coalesce(excluded.lastWholeRun, lastWholeRun), "
        "metInLastWholeRun = coalesce(excluded.metInLastWholeRun, metInLastWholeRun), "
        "failures = CASE ? WHEN 0 THEN 0 WHEN 1 THEN failures + 1 ELSE failures END, "
        "failingSince = CASE ? WHEN 0 THEN (CASE WHEN alerted = 1 THEN failingSince END) "
        "WHEN 1 THEN coalesce(failingSince, excluded.failingSince) ELSE failingSince END, "
        "failureKind = CASE ? WHEN 0 THEN NULL WHEN 1 THEN excluded.failureKind ELSE failureKind END, "
        "wholeInARow = CASE ? WHEN 0 THEN wholeInARow + 1 WHEN 1 THEN 0 ELSE wholeInARow END, "
        "wholeSince = CASE ? WHEN 0 THEN coalesce(wholeSince, excluded.wholeSince) WHEN 1 THEN NULL "
        "ELSE wholeSince END"));
    const bool whole = runFailure.isNone();
    const bool oneMore = counts && !whole; // a failure that adds to those in a row
    query.addBindValue(search);
    query.addBindValue(baseline ? 1 : 0);
    query.addBindValue(now.toMSecsSinceEpoch());
    // The sentence in the run's language, for a person who opens the state with sqlite3;
    // the parts, for watch --status to say it in the reader's.
    query.addBindValue(whole ? QVariant() : QVariant(runFailure.said()));
    query.addBindValue(whole ? QVariant() : QVariant(runFailure.stored()));
    query.addBindValue(whole ? QVariant(now.toMSecsSinceEpoch()) : QVariant());
    query.addBindValue(whole ? QVariant(met) : QVariant());
    // A search's first row: failing since now only when this failure counts.
    query.addBindValue(oneMore ? 1 : 0);
    query.addBindValue(oneMore ? QVariant(now.toMSecsSinceEpoch()) : QVariant());
    query.addBindValue(oneMore ? QVariant(kindName(kind)) : QVariant());
    query.addBindValue(counts && whole ? 1 : 0);
    query.addBindValue(counts && whole ? QVariant(now.toMSecsSinceEpoch()) : QVariant());
    // For each CASE: 0, the failures in a row end; 1, one more; 2, they stay as they were.
    for (int i = 0; i < 5; ++i)
        query.addBindValue(!counts ? 2 : whole ? 0 : 1);
    if (!execute(query))
        return false;
    // However many runs bring new ads, the search keeps those it met last. They are counted
    // only when they may be past the bound: adsAtMost is how many they were when last
    // counted, and every ad met since.
    QSqlQuery bound(db);
    bound.prepare(QStringLiteral("SELECT adsAtMost FROM searches WHERE address = ?"));
    bound.addBindValue(search);
    if (!execute(bound) || !bound.next())
        return false;
    const QVariant atMost = bound.value(0);
    bound.finish();
    qint64 ads = atMost.isNull() ? -1 : atMost.toLongLong() + qMax(0, met);
    // (A search without a number has met no ad.)
    const QVariant id = idOf(search, false);
    if ((ads < 0 || ads > MaxAdsPerSearch) && id.isNull())
        ads = 0;
    if (ads < 0 || ads > MaxAdsPerSearch) {
        QSqlQuery count(db);
        count.prepare(QStringLiteral("SELECT count(*) FROM ads WHERE search = ?"));
        count.addBindValue(id);
        if (!execute(count) || !count.next())
            return false;
        ads = count.value(0).toLongLong();
        count.finish();
        if (ads > MaxAdsPerSearch) {
            // Those met longest ago, from the old end of the search's index; their prices first,
            // while their rows say which they are.
            const QString oldest = QStringLiteral("search = ? AND key IN (SELECT key FROM ads WHERE search = ? "
                                                  "ORDER BY lastSeen LIMIT ?)");
            const QVariantList values{id, id, ads - MaxAdsPerSearch};
            if (!execute(QStringLiteral("DELETE FROM prices WHERE %1").arg(oldest), values)
                || !execute(QStringLiteral("DELETE FROM ads WHERE %1").arg(oldest), values))
                return false;
            ads = MaxAdsPerSearch;
        }
    }
    return updateSearch(search, QStringLiteral("adsAtMost = ?"), {ads});
}

bool WatchState::updateSearch(const QString &search, const QString &assignments, const QVariantList &values)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE searches SET %1 WHERE address = ?").arg(assignments));
    for (const QVariant &value : values)
        query.addBindValue(value);
    query.addBindValue(search);
    return execute(query);
}

bool WatchState::describeSearch(const QString &search, const QString &name, bool saved)
{
    return updateSearch(search, QStringLiteral("name = ?, saved = ?"),
                        {name.isEmpty() ? QVariant() : QVariant(name), saved ? 1 : 0});
}

bool WatchState::setAlerted(const QString &search, bool alerted)
{
    return updateSearch(search, QStringLiteral("alerted = ?"), {alerted ? 1 : 0});
}

bool WatchState::setHealed(const QString &search)
{
    return updateSearch(search, QStringLiteral("alerted = 0, quietUntilWorked = 1, failingSince = NULL"), {});
}

bool WatchState::setQuietUntilWorked(const QString &search, bool quiet)
{
    return updateSearch(search, QStringLiteral("quietUntilWorked = ?"), {quiet ? 1 : 0});
}

QString WatchState::kindName(FailureKind kind)
{
    switch (kind) {
    case FailureKind::Refused:
        return QStringLiteral("refused");
    case FailureKind::Down:
        return QStringLiteral("down");
    case FailureKind::Changed:
        return QStringLiteral("changed");
    case FailureKind::Other:
        break;
    }
    return QStringLiteral("other");
}

QHash<QString, QDateTime> WatchState::hostWaits()
{
    QHash<QString, QDateTime> waits;
    QSqlQuery query(db);
    // A state that no run of this version has brought up to date has none.
    if (!query.exec(QStringLiteral("SELECT host, until FROM hostWaits WHERE until > %1")
                        .arg(QDateTime::currentMSecsSinceEpoch())))
        return waits;
    while (query.next())
        waits.insert(query.value(0).toString(), QDateTime::fromMSecsSinceEpoch(query.value(1).toLongLong(), Qt::UTC));
    return waits;
}

bool WatchState::setHostWait(const QString &host, const QDateTime &until)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO hostWaits (host, until) VALUES (?, ?)"));
    query.addBindValue(host);
    query.addBindValue(until.toMSecsSinceEpoch());
    QSqlQuery expired(db);
    expired.prepare(QStringLiteral("DELETE FROM hostWaits WHERE until < ?"));
    expired.addBindValue(QDateTime::currentMSecsSinceEpoch());
    return execute(query) && execute(expired);
}

bool WatchState::forgetSearch(const QString &search)
{
    const QVariant id = idOf(search, false);
    return (id.isNull()
            || (execute(QStringLiteral("DELETE FROM ads WHERE search = ?"), {id})
                && execute(QStringLiteral("DELETE FROM prices WHERE search = ?"), {id})))
           && execute(QStringLiteral("DELETE FROM searches WHERE address = ?"), {search})
           && execute(QStringLiteral("DELETE FROM searchFiles WHERE search = ?"), {search})
           && (id.isNull() || dropUnusedIds());
}

bool WatchState::claim(const QString &search, const QString &file)
{
    return execute(QStringLiteral("INSERT OR IGNORE INTO searchFiles (search, file) VALUES (?, ?)"), {search, file});
}

bool WatchState::unlist(const QString &search, const QString &file)
{
    return execute(QStringLiteral("DELETE FROM searchFiles WHERE search = ? AND file = ?"), {search, file});
}

bool WatchState::forgetSearchOf(const QString &search, const QString &file)
{
    QSqlQuery others(db);
    others.prepare(QStringLiteral("SELECT count(*) FROM searchFiles WHERE search = ?"));
    others.addBindValue(search);
    if (!unlist(search, file) || !execute(others) || !others.next())
        return false;
    const bool listedElsewhere = others.value(0).toInt() > 0;
    others.finish();
    return listedElsewhere || forgetSearch(search);
}

bool WatchState::forgetVanished(const QString &file, const QStringList &listed)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT search FROM searchFiles WHERE file = ?"));
    query.addBindValue(file);
    if (!execute(query))
        return false;
    const QSet<QString> still(listed.cbegin(), listed.cend());
    QStringList vanished;
    while (query.next()) {
        if (!still.contains(query.value(0).toString()))
            vanished << query.value(0).toString();
    }
    query.finish();
    // Its ads stay, for the other searches that met them and for forget().
    QSqlQuery unlisted(db);
    unlisted.prepare(QStringLiteral("DELETE FROM searches WHERE address = ? AND NOT EXISTS (SELECT 1 FROM "
                                    "searchFiles WHERE search = ?)"));
    for (const QString &search : qAsConst(vanished)) {
        unlisted.addBindValue(search);
        unlisted.addBindValue(search);
        if (!unlist(search, file) || !execute(unlisted))
            return false;
    }
    return true;
}

QList<WatchState::SearchStatus> WatchState::searches(QString *error)
{
    QList<SearchStatus> list;
    bool has = false;
    if (!hasTable("searches", &has, error) || !has)
        return list; // (without the table: made, but no run has finished with it)
    // A state of an earlier version, which only a run brings up to date, lacks later columns.
    QStringList columns;
    QSqlQuery layout(db);
    if (layout.exec(QStringLiteral("PRAGMA table_info(searches)"))) {
        while (layout.next())
            columns << layout.value(1).toString();
    }
    const auto column = [&columns](const char *name) {
        return columns.contains(QLatin1String(name)) ? QString::fromLatin1(name) : QStringLiteral("NULL");
    };
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT address, lastRun, lastFailure, coalesce(counted.ads, 0), %1, %2, %3, %4, %5, "
                                   "%6 FROM searches ")
                        .arg(column("lastWholeRun"), column("metInLastWholeRun"), column("name"),
                             column("failingSince"), column("failureKind"), column("failureParts"))
                    + QStringLiteral(
                                   "LEFT JOIN (SELECT search, count(*) AS ads FROM ads GROUP BY search) AS counted "
                                   "ON counted.search = %2 ORDER BY coalesce(%1, address)")
                        .arg(column("name"), idIn(QStringLiteral("searches.address"))))) {
        *error = explained(query.lastError());
        return list;
    }
    const auto time = [&query](int column) {
        return query.value(column).isNull() ? QDateTime()
                                            : QDateTime::fromMSecsSinceEpoch(query.value(column).toLongLong(), Qt::UTC);
    };
    while (query.next()) {
        SearchStatus status;
        status.address = query.value(0).toString();
        status.lastRun = time(1);
        if (!query.value(2).isNull())
            status.lastFailure = FailureParts::fromStored(query.value(9).toString(), query.value(2).toString());
        status.ads = query.value(3).toInt();
        status.lastWholeRun = time(4);
        status.metInLastWholeRun = query.value(5).isNull() ? -1 : query.value(5).toInt();
        status.name = query.value(6).toString();
        // Since when it fails, while its last run failed (a search told as failing keeps the
        // time until it is told as working again).
        status.failingSince = status.lastFailure.isNone() ? QDateTime() : time(7);
        status.failureKind = query.value(8).toString();
        list << status;
    }
    return list;
}
