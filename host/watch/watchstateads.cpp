// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// The ads the state keeps for each search: what a run met before, meeting them, and
// forgetting those no run met for long.

#include "watch/watchstate.h"

#include "filter/adfilter.h"
#include "watch/watchstatesql.h"

#include <QCryptographicHash>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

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
    // (A search with no number has met none: -1 is no search's.)
    const QVariant id = idOf(search, false);
    const qint64 searchId = id.isNull() ? -1 : id.toLongLong();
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
        query.addBindValue(searchId);
        query.addBindValue(searchId);
        for (int i = at; i < at + count; ++i)
            query.addBindValue(keyValue(stored.at(i)));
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
    const QVariant id = meetings.isEmpty() ? QVariant() : idOf(search, true);
    if (!meetings.isEmpty() && id.isNull())
        return false;
    for (int at = 0; at < meetings.size(); at += MeetAtOnce) {
        const int count = qMin(MeetAtOnce, int(meetings.size()) - at);
        // A row met again keeps its lowest price above 0 seen and shown, and is hidden (or
        // silent) only while every meeting was. The first price was met when the ad was
        // (firstPriceSeen NULL), or later: when an ad first met without one shows one.
        const QString statement =
            QStringLiteral("INSERT INTO ads (key, search, lowestPrice, lastSeen, hidden, silent, shownPrice, fingerprint, "
                           "firstSeen, firstPrice, firstPriceSeen) VALUES %1 "
                           "ON CONFLICT (key, search) DO UPDATE "
                           "SET lowestPrice = CASE WHEN excluded.lowestPrice > 0 AND (lowestPrice = 0 OR "
                           "excluded.lowestPrice < lowestPrice) THEN excluded.lowestPrice ELSE lowestPrice END, "
                           "shownPrice = CASE WHEN excluded.shownPrice > 0 AND (shownPrice = 0 OR "
                           "excluded.shownPrice < shownPrice) THEN excluded.shownPrice ELSE shownPrice END, "
                           "lastSeen = excluded.lastSeen, hidden = min(hidden, excluded.hidden), "
                           "silent = min(silent, excluded.silent), "
                           "fingerprint = coalesce(excluded.fingerprint, fingerprint), "
                           "firstPriceSeen = CASE WHEN firstPrice IS NULL AND excluded.firstPrice IS NOT NULL "
                           "THEN excluded.lastSeen ELSE firstPriceSeen END, "
                           "firstPrice = coalesce(firstPrice, excluded.firstPrice)")
                .arg(placeholders(count, 11));
        QSqlQuery once(db);
        QSqlQuery &query = preparedOf(meetQuery, count == MeetAtOnce, statement, once);
        for (int i = at; i < at + count; ++i) {
            const Meeting &meeting = meetings.at(i);
            query.addBindValue(keyValue(meeting.key));
            query.addBindValue(id);
            query.addBindValue(qMax(0, meeting.price));
            query.addBindValue(when);
            query.addBindValue(meeting.hidden ? 1 : 0);
            query.addBindValue(silent ? 1 : 0);
            query.addBindValue(meeting.hidden ? 0 : qMax(0, meeting.price));
            query.addBindValue(meeting.fingerprint == 0 ? QVariant() : QVariant(meeting.fingerprint));
            query.addBindValue(when);
            query.addBindValue(meeting.price > 0 ? QVariant(meeting.price) : QVariant());
            query.addBindValue(QVariant());
        }
        if (!execute(query))
            return false;
        if (!addPrices(meetings.mid(at, count), id.toLongLong(), when))
            return false;
    }
    return true;
}

bool WatchState::addPrices(const QList<Meeting> &meetings, qint64 search, qint64 when)
{
    QList<const Meeting *> priced;
    // An ad met for the first time has only its first price, which its row keeps.
    for (const Meeting &meeting : meetings) {
        if (meeting.price > 0 && meeting.known)
            priced << &meeting;
    }
    if (priced.isEmpty())
        return true;
    // A price unlike the last change kept for the ad, or than its first price (which its row
    // keeps, set by the meeting just written), is a change; then of each ad only the last
    // MaxPriceChanges stay. Most ads never change their price, and keep no row here.
    QSqlQuery add(db);
    add.prepare(QStringLiteral("WITH met (search, key, seen, price) AS (VALUES %1) "
                               "INSERT OR IGNORE INTO prices (search, key, seen, price) SELECT search, key, seen, price "
                               "FROM met WHERE price IS NOT coalesce((SELECT p.price FROM prices AS p WHERE p.search = "
                               "met.search AND p.key = met.key ORDER BY p.seen DESC LIMIT 1), (SELECT a.firstPrice FROM "
                               "ads AS a WHERE a.key = met.key AND a.search = met.search))")
                    .arg(placeholders(int(priced.size()), 4)));
    QSqlQuery trim(db);
    trim.prepare(QStringLiteral("DELETE FROM prices WHERE search = ? AND key IN (%1) AND seen <= (SELECT p.seen FROM "
                                "prices AS p WHERE p.search = prices.search AND p.key = prices.key ORDER BY p.seen DESC "
                                "LIMIT 1 OFFSET %2)")
                     .arg(placeholders(int(priced.size()), 1))
                     .arg(MaxPriceChanges));
    trim.addBindValue(search);
    for (const Meeting *meeting : qAsConst(priced)) {
        add.addBindValue(search);
        add.addBindValue(keyValue(meeting->key));
        add.addBindValue(when);
        add.addBindValue(meeting->price);
        trim.addBindValue(keyValue(meeting->key));
    }
    return execute(add) && (add.numRowsAffected() == 0 || execute(trim));
}

QList<WatchState::PriceSeen> WatchState::pricesOf(const QString &key, const QString &search)
{
    QList<PriceSeen> prices;
    const QVariant id = idOf(search, false);
    if (id.isNull())
        return prices;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT price, seen FROM (SELECT firstPrice AS price, coalesce(firstPriceSeen, "
                                 "firstSeen) AS seen FROM ads "
                                 "WHERE key = ? AND search = ? AND firstPrice IS NOT NULL UNION ALL SELECT price, seen "
                                 "FROM prices WHERE search = ? AND key = ?) ORDER BY seen"));
    query.addBindValue(keyValue(storedKey(key)));
    query.addBindValue(id);
    query.addBindValue(id);
    query.addBindValue(keyValue(storedKey(key)));
    if (!query.exec()) {
        stop(query);
        return prices;
    }
    while (query.next())
        prices << PriceSeen{query.value(0).toInt(), QDateTime::fromMSecsSinceEpoch(query.value(1).toLongLong(), Qt::UTC)};
    return prices;
}

bool WatchState::priceHistory(const QString &key, QList<PriceSeen> *prices, QStringList *found, QString *error)
{
    // A state that no run of this version has brought up to date keeps none yet.
    bool has = false;
    if (!hasTable("prices", &has, error))
        return false;
    if (!has)
        return true;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT %1, price, seen FROM (SELECT search, firstPrice AS price, "
                                 "coalesce(firstPriceSeen, firstSeen) AS seen FROM ads WHERE key = ? AND firstPrice IS "
                                 "NOT NULL UNION ALL SELECT search, price, seen FROM prices WHERE key = ?) "
                                 "ORDER BY seen, search")
                      .arg(addressIn(QStringLiteral("search"))));
    // (A state before version 10 keeps keys as text, to which SQLite compares the number.)
    query.addBindValue(keyValue(storedKey(key)));
    query.addBindValue(keyValue(storedKey(key)));
    if (!query.exec()) {
        *error = explained(query.lastError());
        return false;
    }
    while (query.next()) {
        const QString search = query.value(0).toString();
        if (!found->contains(search))
            *found << search;
        const int price = query.value(1).toInt();
        // Each search met it on its own: a change is one where the price is another.
        if (prices->isEmpty() || prices->constLast().price != price)
            *prices << PriceSeen{price, QDateTime::fromMSecsSinceEpoch(query.value(2).toLongLong(), Qt::UTC)};
    }
    return true;
}

qint64 WatchState::fingerprintOf(const SearchItem &item)
{
    const QString title = matchingForm(item.title).simplified();
    if (title.isEmpty())
        return 0;
    const QString text = title + QLatin1Char('\n') + matchingForm(item.location).simplified();
    // 64 bits of SHA-256, a whole number the state keeps in 8 bytes: two of one search's
    // ads share one by chance once in billions of billions.
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    qint64 value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | quint8(digest.at(i));
    return value == 0 ? 1 : value;
}

QHash<qint64, WatchState::Gone> WatchState::goneWith(const QList<qint64> &fingerprints, const QString &search,
                                                    const QSet<QString> &met)
{
    QHash<qint64, Gone> found;
    const QVariant id = idOf(search, false);
    if (id.isNull())
        return found;
    QSet<QString> storedMet;
    for (const QString &key : met)
        storedMet.insert(storedKey(key));
    QHash<qint64, qint64> lastSeenOf;
    for (int at = 0; at < fingerprints.size(); at += SeenAtOnce) {
        const int count = qMin(SeenAtOnce, int(fingerprints.size()) - at);
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT fingerprint, key, shownPrice, firstSeen, lastSeen FROM ads "
                                     "WHERE search = ? AND fingerprint IN (%1) AND hidden = 0")
                          .arg(placeholders(count, 1)));
        query.addBindValue(id);
        for (int i = at; i < at + count; ++i)
            query.addBindValue(fingerprints.at(i));
        // Read after a failure too: what the state held before this run.
        if (!query.exec()) {
            stop(query);
            return found;
        }
        while (query.next()) {
            const QString key = query.value(1).toString();
            const qint64 fingerprint = query.value(0).toLongLong();
            const qint64 lastSeen = query.value(4).toLongLong();
            if (storedMet.contains(key) || (lastSeenOf.contains(fingerprint) && lastSeenOf.value(fingerprint) >= lastSeen))
                continue;
            lastSeenOf.insert(fingerprint, lastSeen);
            found.insert(fingerprint, Gone{key, query.value(2).toInt(),
                                           query.value(3).isNull()
                                               ? QDateTime()
                                               : QDateTime::fromMSecsSinceEpoch(query.value(3).toLongLong(), Qt::UTC)});
        }
    }
    return found;
}

bool WatchState::forget(const QDateTime &before)
{
    // Search by search, through the index of each one's ads by when they were last met;
    // the prices of the ads it forgets first, while their rows say which they are. Then the
    // numbers of searches left with nothing.
    const QString old = QStringLiteral("search IN (SELECT id FROM searchIds) AND lastSeen < ?");
    const qint64 when = before.toMSecsSinceEpoch();
    return execute(QStringLiteral("DELETE FROM prices WHERE (search, key) IN (SELECT search, key FROM ads WHERE %1)")
                       .arg(old),
                   {when})
           && execute(QStringLiteral("DELETE FROM ads WHERE %1").arg(old), {when}) && dropUnusedIds();
}
