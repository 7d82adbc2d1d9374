// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/watchstate.h"

#include "watch/watchstatesql.h"

#include <QCoreApplication>
#include <QCryptographicHash>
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

QVariant WatchState::keyValue(const QString &stored)
{
    // Up to 18 digits without a leading 0: a number the text gives back as it was, which
    // SQLite keeps in at most 8 bytes (an id of seven digits in 3) in the row and its indexes.
    const int size = int(stored.size());
    if (size == 0 || size > 18 || stored.at(0) == QLatin1Char('0'))
        return stored;
    for (const QChar c : stored) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return stored;
    }
    return stored.toLongLong();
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

bool WatchState::hasTable(const char *table, bool *has, QString *error)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = ?"));
    query.addBindValue(QString::fromLatin1(table));
    if (!query.exec() || !query.next()) {
        *error = explained(query.lastError());
        return false;
    }
    *has = query.value(0).toInt() > 0;
    return true;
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
    ids.clear();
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
    hasIds = true;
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
    // The numbers given in the transaction are gone with it.
    ids.clear();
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
