// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/watchstate.h"

#include "text/safetext.h"
#include "watch/watchstatesql.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(watchstate)
};

// SQLite's result codes: for a database another connection holds (Busy, Locked), and for
// a file that cannot be used as it is.
enum class Sqlite { Busy = 5, Locked = 6, IoError = 10, Corrupt = 11, Full = 13, NotADatabase = 26 };

// Whether SQLite failed with one of codes.
bool failedWith(const QSqlError &error, std::initializer_list<Sqlite> codes)
{
    for (const Sqlite code : codes) {
        if (error.nativeErrorCode() == QString::number(int(code)))
            return true;
    }
    return false;
}

// SQLite's page cache for a run: a run's changes to the ads of 100,000 fit many times over.
constexpr int RunCacheKibibytes = 64 * 1024;
// Ads a statement looks up or writes. Qt's driver looks each value's place up among all
// of a statement's, so that a few dozen at a time is the fastest (measured on 1,000 ads);
// SQLite before 3.32 takes at most 999 values a statement.
constexpr int SeenAtOnce = 100;
constexpr int MeetAtOnce = 50;

// count rows of width places, "(?, ?), (?, ?)"; of width 1, "?, ?".
QString placeholders(int count, int width)
{
    QStringList row;
    for (int i = 0; i < width; ++i)
        row << QStringLiteral("?");
    const QString one = width == 1 ? row.first() : QLatin1Char('(') + row.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << one;
    return rows.join(QStringLiteral(", "));
}

} // namespace

QSqlQuery &WatchState::prepared(std::unique_ptr<QSqlQuery> &query, const QString &statement)
{
    if (!query) {
        query = std::make_unique<QSqlQuery>(db);
        query->prepare(statement);
    }
    return *query;
}

QSqlQuery &WatchState::preparedOf(std::unique_ptr<QSqlQuery> &query, bool usual, const QString &statement,
                                   QSqlQuery &once)
{
    if (usual)
        return prepared(query, statement);
    once.prepare(statement);
    return once;
}

QString WatchState::explained(const QSqlError &error) const
{
    if (failedWith(error, {Sqlite::Full}))
        return Text::tr("the disk holding %1 is full: free space, or give --state FILE elsewhere").arg(file);
    if (failedWith(error, {Sqlite::IoError}))
        return Text::tr("%1: the disk cannot be written or read (%2): check it, or give --state FILE elsewhere")
            .arg(file, WatchStateSql::describe(error));
    if (failedWith(error, {Sqlite::Corrupt, Sqlite::NotADatabase}))
        return Text::tr("%1: the state is damaged (%2); 'sqlite3 %1 .recover' may save what it holds, or remove it "
                        "to start again (its ads are then new once more)")
            .arg(file, WatchStateSql::describe(error));
    return QStringLiteral("%1: %2").arg(file, WatchStateSql::describe(error));
}

bool WatchState::diskFailed() const
{
    return failedWith(failure, {Sqlite::Full, Sqlite::IoError});
}

QString WatchState::storedKey(const QString &key)
{
    if (key.size() <= MaxKeyChars)
        return key;
    return QStringLiteral("sha256:")
           + QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256)
                                     .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool WatchState::execute(QSqlQuery &query)
{
    return !failure.isValid() && (query.exec() || stop(query));
}

bool WatchState::execute(QSqlQuery &query, const QString &statement)
{
    return !failure.isValid() && (query.exec(statement) || stop(query));
}

bool WatchState::execute(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(db);
    query.prepare(statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    return execute(query);
}

bool WatchState::stop(QSqlQuery &failed)
{
    if (failure.isValid())
        return false;
    failure = failed.lastError();
    errorText = explained(failure);
    // SQLite may have ended the transaction itself (it does on a full disk): each later
    // statement would then be committed on its own, a run half remembered.
    failed.finish();
    rollback();
    return false;
}

WatchState::Begin WatchState::begin(const std::function<void()> &waiting, QString *error)
{
    failure = QSqlError();
    // First without waiting, so that the wait can be announced. Only the BEGIN goes
    // without: the rest of the run, its commit above all (which waits for those reading the
    // state: another run's first look at it, --status), waits as long as the connection does.
    const auto tryBegin = [this](int wait, QSqlError *failed) {
        QSqlQuery query(db);
        // A run changes pages all over the state (its ads' keys fall anywhere): held in
        // memory until the commit, none is written and synced to the disk twice. The run's
        // own tables stay in memory too.
        bool begun = query.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(RunCacheKibibytes))
                     && query.exec(QStringLiteral("PRAGMA temp_store = MEMORY"))
                     && query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(wait))
                     && query.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!begun)
            *failed = query.lastError();
        if (!query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(WatchStateSql::waitMilliseconds())) && begun) {
            *failed = query.lastError();
            rollback();
            begun = false;
        }
        return begun;
    };
    const auto busy = [](const QSqlError &failed) {
        return failedWith(failed, {Sqlite::Busy, Sqlite::Locked});
    };
    QSqlError failed;
    if (!tryBegin(0, &failed)) {
        if (busy(failed)) {
            waiting();
            if (tryBegin(WatchStateSql::waitMilliseconds(), &failed))
                failed = QSqlError();
        }
        if (failed.isValid()) {
            if (busy(failed))
                return Begin::InUse;
            failure = failed;
            *error = errorText = explained(failed);
            return Begin::Failed;
        }
    }
    if (!ensureSchema(error)) {
        rollback();
        return Begin::Failed;
    }
    return Begin::Begun;
}

bool WatchState::commit(QString *error)
{
    if (failure.isValid()) {
        *error = errorText;
        return false;
    }
    if (run(QStringLiteral("COMMIT"), error))
        return true;
    // A COMMIT that failed may leave the transaction open: nothing of it is kept.
    rollback();
    return false;
}

void WatchState::rollback()
{
    // Also after SQLite ended the transaction itself, when this ROLLBACK finds none.
    QSqlQuery query(db);
    query.exec(QStringLiteral("ROLLBACK"));
}

bool WatchState::isFirstRun(const QString &search)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT firstRunDone FROM searches WHERE address = ?"));
    query.addBindValue(search);
    // Read after a failure too: what the state held before this run.
    if (!query.exec()) {
        stop(query);
        return true;
    }
    return !query.next() || query.value(0).toInt() == 0;
}

QDateTime WatchState::lastRun()
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT max(lastRun) FROM searches"))) {
        stop(query);
        return QDateTime();
    }
    return query.next() && !query.value(0).isNull()
               ? QDateTime::fromMSecsSinceEpoch(query.value(0).toLongLong(), Qt::UTC)
               : QDateTime();
}

WatchState::Seen WatchState::seen(const QString &key, const QString &search)
{
    return seenAll({key}, search).value(key);
}

QHash<QString, WatchState::Seen> WatchState::seenAll(const QStringList &keys, const QString &search)
{
    // The keys as stored, and the keys they stand for.
    QHash<QString, QString> asked;
    for (const QString &key : keys)
        asked.insert(storedKey(key), key);
    const QStringList stored = asked.keys();
    QHash<QString, Seen> found;
    for (int at = 0; at < stored.size(); at += SeenAtOnce) {
        const int count = qMin(SeenAtOnce, int(stored.size()) - at);
        // Over every search that met the ad: the lowest price above 0 it was shown at, and
        // whether it was shown; what another search's first run took in was shown to no one.
        const QString statement =
            QStringLiteral("SELECT key, count(*), min(CASE WHEN hidden = 0 AND (silent = 0 OR search = ?) AND "
                           "shownPrice > 0 THEN shownPrice END), max(hidden = 0 AND (silent = 0 OR search = ?)) "
                           "FROM ads WHERE key IN (%1) GROUP BY key")
                .arg(placeholders(count, 1));
        QSqlQuery once(db);
        QSqlQuery &query = preparedOf(seenQuery, count == SeenAtOnce, statement, once);
        query.addBindValue(search);
        query.addBindValue(search);
        for (int i = at; i < at + count; ++i)
            query.addBindValue(stored.at(i));
        // Read after a failure too: what the state held before this run.
        if (!query.exec()) {
            stop(query);
            return found;
        }
        while (query.next()) {
            Seen seen;
            seen.known = query.value(1).toInt() > 0;
            seen.lowestShownPrice = query.value(2).toInt();
            seen.shown = query.value(3).toInt() != 0;
            found.insert(asked.value(query.value(0).toString()), seen);
        }
        query.finish();
    }
    return found;
}

bool WatchState::meet(const QString &key, int price, const QString &search, const QDateTime &now, bool hidden,
                      bool silent)
{
    return meetAll({Meeting{key, price, hidden}}, search, now, silent);
}

bool WatchState::meetAll(QList<Meeting> meetings, const QString &search, const QDateTime &now, bool silent)
{
    for (Meeting &meeting : meetings)
        meeting.key = storedKey(meeting.key);
    // In the order of the index, so that the pages each statement changes lie together.
    std::sort(meetings.begin(), meetings.end(), [](const Meeting &a, const Meeting &b) { return a.key < b.key; });
    const qint64 when = now.toMSecsSinceEpoch();
    for (int at = 0; at < meetings.size(); at += MeetAtOnce) {
        const int count = qMin(MeetAtOnce, int(meetings.size()) - at);
        // A row met again keeps its lowest price above 0 seen and shown, and is hidden (or
        // silent) only while every meeting was.
        const QString statement =
            QStringLiteral("INSERT INTO ads (key, search, lowestPrice, lastSeen, hidden, silent, shownPrice) VALUES %1 "
                           "ON CONFLICT (key, search) DO UPDATE "
                           "SET lowestPrice = CASE WHEN excluded.lowestPrice > 0 AND (lowestPrice = 0 OR "
                           "excluded.lowestPrice < lowestPrice) THEN excluded.lowestPrice ELSE lowestPrice END, "
                           "shownPrice = CASE WHEN excluded.shownPrice > 0 AND (shownPrice = 0 OR "
                           "excluded.shownPrice < shownPrice) THEN excluded.shownPrice ELSE shownPrice END, "
                           "lastSeen = excluded.lastSeen, hidden = min(hidden, excluded.hidden), "
                           "silent = min(silent, excluded.silent)")
                .arg(placeholders(count, 7));
        QSqlQuery once(db);
        QSqlQuery &query = preparedOf(meetQuery, count == MeetAtOnce, statement, once);
        for (int i = at; i < at + count; ++i) {
            const Meeting &meeting = meetings.at(i);
            query.addBindValue(meeting.key);
            query.addBindValue(search);
            query.addBindValue(qMax(0, meeting.price));
            query.addBindValue(when);
            query.addBindValue(meeting.hidden ? 1 : 0);
            query.addBindValue(silent ? 1 : 0);
            query.addBindValue(meeting.hidden ? 0 : qMax(0, meeting.price));
        }
        if (!execute(query))
            return false;
    }
    return true;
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
    // However many runs bring new ads, the search keeps those it met last. Counting them is
    // a pass over all ads (there is no index by search), made only when they may be past
    // the bound: adsAtMost is how many they were when last counted, and every ad met since.
    QSqlQuery bound(db);
    bound.prepare(QStringLiteral("SELECT adsAtMost FROM searches WHERE address = ?"));
    bound.addBindValue(search);
    if (!execute(bound) || !bound.next())
        return false;
    const QVariant atMost = bound.value(0);
    bound.finish();
    qint64 ads = atMost.isNull() ? -1 : atMost.toLongLong() + qMax(0, met);
    if (ads < 0 || ads > MaxAdsPerSearch) {
        QSqlQuery count(db);
        count.prepare(QStringLiteral("SELECT count(*) FROM ads WHERE search = ?"));
        count.addBindValue(search);
        if (!execute(count) || !count.next())
            return false;
        ads = count.value(0).toLongLong();
        count.finish();
        if (ads > MaxAdsPerSearch) {
            QSqlQuery trim(db);
            trim.prepare(QStringLiteral("DELETE FROM ads WHERE search = ? AND key IN (SELECT key FROM ads WHERE "
                                        "search = ? ORDER BY lastSeen DESC LIMIT -1 OFFSET ?)"));
            trim.addBindValue(search);
            trim.addBindValue(search);
            trim.addBindValue(MaxAdsPerSearch);
            if (!execute(trim))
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
    QSqlQuery ads(db);
    ads.prepare(QStringLiteral("DELETE FROM ads WHERE search = ?"));
    ads.addBindValue(search);
    QSqlQuery searches(db);
    searches.prepare(QStringLiteral("DELETE FROM searches WHERE address = ?"));
    searches.addBindValue(search);
    QSqlQuery files(db);
    files.prepare(QStringLiteral("DELETE FROM searchFiles WHERE search = ?"));
    files.addBindValue(search);
    return execute(ads) && execute(searches) && execute(files);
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

bool WatchState::forget(const QDateTime &before)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM ads WHERE lastSeen < ?"));
    query.addBindValue(before.toMSecsSinceEpoch());
    return execute(query);
}

QList<WatchState::SearchStatus> WatchState::searches(QString *error)
{
    QList<SearchStatus> list;
    QSqlQuery tables(db);
    if (!tables.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'searches'")) || !tables.next()) {
        *error = explained(tables.lastError());
        return list;
    }
    if (tables.value(0).toInt() == 0)
        return list; // made, but no run has finished with it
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
    // One pass over the ads for all searches: there is no index by search.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT address, lastRun, lastFailure, coalesce(counted.ads, 0), %1, %2, %3, %4, %5, "
                                   "%6 FROM searches ")
                        .arg(column("lastWholeRun"), column("metInLastWholeRun"), column("name"),
                             column("failingSince"), column("failureKind"), column("failureParts"))
                    + QStringLiteral(
                                   "LEFT JOIN (SELECT search, count(*) AS ads FROM ads GROUP BY search) AS counted "
                                   "ON counted.search = searches.address ORDER BY coalesce(%1, address)").arg(column("name")))) {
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
