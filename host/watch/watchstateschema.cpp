// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
//
// The layout of the state's tables: checking a file's against its version, and bringing
// an earlier version's up to this one in the run's transaction.

#include "watch/watchstate.h"

#include "watch/watchstatesql.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(watchstate)
};

// The columns each layout's tables must have.
struct Layout
{
    QStringList searches;
    QStringList ads;
    QStringList searchIds;
};

Layout layoutOf(qint64 version)
{
    Layout layout{{QStringLiteral("address"), QStringLiteral("firstRunDone"), QStringLiteral("lastRun"),
                   QStringLiteral("lastFailure")},
                  {QStringLiteral("key"), QStringLiteral("lastPrice"), QStringLiteral("lastSeen"), QStringLiteral("search")},
                  {}};
    if (version >= 2) {
        layout.searches << QStringLiteral("lastWholeRun") << QStringLiteral("metInLastWholeRun");
        layout.ads[1] = QStringLiteral("lowestPrice");
    }
    if (version >= 4) {
        layout.searches << QStringLiteral("name") << QStringLiteral("saved") << QStringLiteral("failures")
                        << QStringLiteral("failingSince") << QStringLiteral("alerted") << QStringLiteral("noticeId");
        layout.ads << QStringLiteral("hidden");
    }
    if (version >= 5)
        layout.searches << QStringLiteral("adsAtMost");
    if (version >= 6)
        layout.ads << QStringLiteral("silent") << QStringLiteral("shownPrice");
    if (version >= 7)
        layout.searches << QStringLiteral("failureKind") << QStringLiteral("wholeInARow") << QStringLiteral("wholeSince")
                        << QStringLiteral("quietUntilWorked");
    if (version >= 8)
        layout.searches << QStringLiteral("failureParts");
    if (version >= 9)
        layout.ads << QStringLiteral("fingerprint") << QStringLiteral("firstSeen") << QStringLiteral("firstPrice")
                   << QStringLiteral("firstPriceSeen");
    if (version >= 10)
        layout.searchIds << QStringLiteral("id") << QStringLiteral("address");
    return layout;
}

} // namespace

// Whether the tables of a state of ours are those its version has: one that has been
// changed by hand, or made by a version that never was released, is left alone.
bool WatchState::checkLayout(qint64 version, QString *error)
{
    QString missing;
    if (version >= 1) {
        const Layout layout = layoutOf(version);
        for (const auto &table : {std::make_pair(QStringLiteral("searches"), layout.searches),
                                  std::make_pair(QStringLiteral("ads"), layout.ads),
                                  std::make_pair(QStringLiteral("searchIds"), layout.searchIds)}) {
            QSqlQuery columns(db);
            QStringList found;
            if (columns.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table.first))) {
                while (columns.next())
                    found << columns.value(1).toString();
            } else {
                *error = explained(columns.lastError());
                return false;
            }
            for (const QString &column : table.second) {
                if (!found.contains(column) && missing.isEmpty())
                    missing = found.isEmpty() ? Text::tr("the table %1").arg(table.first)
                                              : Text::tr("the column %1.%2").arg(table.first, column);
            }
        }
    } else {
        missing = Text::tr("a layout number");
    }
    if (missing.isEmpty())
        return true;
    *error = Text::tr("%1: a state made by another version of %2, or changed by hand (version %3, without %4); "
                      "it is left as it is: remove it to start again (its ads are then new once more), or give "
                      "--state FILE")
                 .arg(file, QStringLiteral(SEARCHAGENT_NAME))
                 .arg(version)
                 .arg(missing);
    return false;
}

// What version 4 added to the searches: the name it was saved under, whether it came from
// the file of saved searches, its failures in a row (how many, since when, and whether the
// alert of them was told) and its last desktop notice, which the next one replaces.
bool WatchState::addSearchColumns(QString *error)
{
    return run(QStringLiteral("ALTER TABLE searches ADD COLUMN name TEXT"), error)
           && run(QStringLiteral("ALTER TABLE searches ADD COLUMN saved INTEGER NOT NULL DEFAULT 0"), error)
           && run(QStringLiteral("ALTER TABLE searches ADD COLUMN failures INTEGER NOT NULL DEFAULT 0"), error)
           && run(QStringLiteral("ALTER TABLE searches ADD COLUMN failingSince INTEGER"), error)
           && run(QStringLiteral("ALTER TABLE searches ADD COLUMN alerted INTEGER NOT NULL DEFAULT 0"), error)
           && run(QStringLiteral("ALTER TABLE searches ADD COLUMN noticeId INTEGER"), error);
}

// What version 6 added: for each ad of a search, whether only the search's silent first
// run met it and the lowest price it was shown at; the searches files that list each
// search; each run's reports, and those a notifier has yet to take.
bool WatchState::addVersion6(QString *error)
{
    return run(QStringLiteral("ALTER TABLE ads ADD COLUMN silent INTEGER NOT NULL DEFAULT 0"), error)
           && run(QStringLiteral("ALTER TABLE ads ADD COLUMN shownPrice INTEGER NOT NULL DEFAULT 0"), error)
           // Before, what was not hidden was shown at its lowest price.
           && run(QStringLiteral("UPDATE ads SET shownPrice = lowestPrice WHERE hidden = 0"), error)
           && run(QStringLiteral("CREATE TABLE searchFiles (search TEXT NOT NULL, file TEXT NOT NULL, "
                                 "PRIMARY KEY (search, file)) WITHOUT ROWID"),
                  error)
           && run(QStringLiteral("CREATE TABLE reports (id INTEGER PRIMARY KEY, runTime INTEGER NOT NULL, "
                                 "search TEXT NOT NULL, name TEXT, record TEXT NOT NULL)"),
                  error)
           && run(QStringLiteral("CREATE TABLE undelivered (channel TEXT NOT NULL, report INTEGER NOT NULL, "
                                 "PRIMARY KEY (channel, report)) WITHOUT ROWID"),
                  error);
}

// What version 7 added: the kind of a search's failures, its whole runs in a row and since
// when, whether a failing alert waits for it to have worked a day, and how long each host
// asked to be left alone.
bool WatchState::addVersion7(QString *error)
{
    return run(QStringLiteral("ALTER TABLE searches ADD COLUMN failureKind TEXT"), error)
           && run(QStringLiteral("ALTER TABLE searches ADD COLUMN wholeInARow INTEGER NOT NULL DEFAULT 0"), error)
           && run(QStringLiteral("ALTER TABLE searches ADD COLUMN wholeSince INTEGER"), error)
           && run(QStringLiteral("ALTER TABLE searches ADD COLUMN quietUntilWorked INTEGER NOT NULL DEFAULT 0"), error)
           && run(QStringLiteral("CREATE TABLE hostWaits (host TEXT PRIMARY KEY, until INTEGER NOT NULL)"), error);
}

// What version 8 added: a search's last failure in parts (FailureParts), beside its
// sentence in the language of the run that met it.
bool WatchState::addVersion8(QString *error)
{
    return run(QStringLiteral("ALTER TABLE searches ADD COLUMN failureParts TEXT"), error);
}

// What version 9 added: for each ad of a search, the digest of its title and place as a
// reader compares them, to know it again under a new id, and when the search first met it
// (unknown for the ads met before); the first price it was met at, and when; and its
// prices as they changed after that, each with when it was first met at it.
bool WatchState::addVersion9(QString *error)
{
    return run(QStringLiteral("ALTER TABLE ads ADD COLUMN fingerprint INTEGER"), error)
           && run(QStringLiteral("ALTER TABLE ads ADD COLUMN firstSeen INTEGER"), error)
           && run(QStringLiteral("ALTER TABLE ads ADD COLUMN firstPrice INTEGER"), error)
           && run(QStringLiteral("ALTER TABLE ads ADD COLUMN firstPriceSeen INTEGER"), error)
           && run(QStringLiteral("CREATE INDEX adsByFingerprint ON ads (fingerprint)"), error)
           && run(QStringLiteral("CREATE TABLE prices (search TEXT NOT NULL, key TEXT NOT NULL, seen INTEGER NOT NULL, "
                                 "price INTEGER NOT NULL, PRIMARY KEY (search, key, seen)) WITHOUT ROWID"),
                  error);
}

// What version 10 changed: each search has a number (searchIds), which its ads and their
// prices carry instead of its address, and which outlives the search's row while they do
// (a search that leaves the file and comes back knows its ads again). A key of digits is
// kept as the number (keyValue()), and an ad's first price that was met with the ad has no
// time of its own. The ads' indexes are those a run's statements look through: each
// search's ads by when they were last met (forgetting, counting and trimming them) and by
// fingerprint (re-posts).
bool WatchState::addVersion10(QString *error)
{
    // keyValue() in SQL.
    const QString digitsAsNumber = QStringLiteral(
        "CASE WHEN key GLOB '[1-9]*' AND NOT key GLOB '*[^0-9]*' AND length(key) <= 18 THEN CAST(key AS INTEGER) "
        "ELSE key END");
    return run(QStringLiteral("CREATE TABLE searchIds (id INTEGER PRIMARY KEY, address TEXT NOT NULL UNIQUE)"), error)
           && run(QStringLiteral("INSERT INTO searchIds (address) SELECT address FROM searches UNION "
                                 "SELECT search FROM ads UNION SELECT search FROM prices ORDER BY 1"),
                  error)
           && run(QStringLiteral("CREATE TABLE newAds (key NOT NULL, search INTEGER NOT NULL, lowestPrice INTEGER "
                                 "NOT NULL, lastSeen INTEGER NOT NULL, hidden INTEGER NOT NULL DEFAULT 0, silent INTEGER "
                                 "NOT NULL DEFAULT 0, shownPrice INTEGER NOT NULL DEFAULT 0, fingerprint INTEGER, "
                                 "firstSeen INTEGER, firstPrice INTEGER, firstPriceSeen INTEGER, "
                                 "PRIMARY KEY (key, search)) WITHOUT ROWID"),
                  error)
           && run(QStringLiteral("INSERT INTO newAds SELECT %1, id, lowestPrice, lastSeen, hidden, silent, shownPrice, "
                                 "fingerprint, firstSeen, firstPrice, CASE WHEN firstPriceSeen = firstSeen THEN NULL "
                                 "ELSE firstPriceSeen END FROM ads JOIN searchIds ON address = search ORDER BY 1, 2")
                      .arg(digitsAsNumber),
                  error)
           && run(QStringLiteral("CREATE TABLE newPrices (search INTEGER NOT NULL, key NOT NULL, seen INTEGER NOT "
                                 "NULL, price INTEGER NOT NULL, PRIMARY KEY (search, key, seen)) WITHOUT ROWID"),
                  error)
           && run(QStringLiteral("INSERT INTO newPrices SELECT id, %1, seen, price FROM prices JOIN searchIds ON "
                                 "address = search ORDER BY 1, 2, 3")
                      .arg(digitsAsNumber),
                  error)
           && run(QStringLiteral("DROP TABLE ads"), error) && run(QStringLiteral("DROP TABLE prices"), error)
           && run(QStringLiteral("ALTER TABLE newAds RENAME TO ads"), error)
           && run(QStringLiteral("ALTER TABLE newPrices RENAME TO prices"), error)
           && run(QStringLiteral("CREATE INDEX adsBySearch ON ads (search, lastSeen)"), error)
           && run(QStringLiteral("CREATE INDEX adsByFingerprint ON ads (search, fingerprint)"), error)
           && run(QStringLiteral("PRAGMA user_version = %1").arg(WatchStateSql::SchemaVersion), error);
}

bool WatchState::ensureSchema(QString *error)
{
    QSqlQuery query(db);
    if (!execute(query, QStringLiteral("PRAGMA user_version")) || !query.next()) {
        *error = errorText;
        return false;
    }
    int version = query.value(0).toInt();
    query.finish();
    if (version == WatchStateSql::SchemaVersion)
        return true;
    // A state of version 1 knows only each ad's last price: the lowest seen from now on
    // starts there.
    if (version == 1) {
        if (!run(QStringLiteral("ALTER TABLE ads RENAME COLUMN lastPrice TO lowestPrice"), error)
            || !run(QStringLiteral("ALTER TABLE searches ADD COLUMN lastWholeRun INTEGER"), error)
            || !run(QStringLiteral("ALTER TABLE searches ADD COLUMN metInLastWholeRun INTEGER"), error))
            return false;
        version = 2;
    }
    // Version 2 kept keys whole: the long ones are given the digest that later runs look for.
    if (version == 2) {
        QStringList longKeys;
        if (!execute(query, QStringLiteral("SELECT key FROM ads WHERE length(key) > %1").arg(MaxKeyChars))) {
            *error = errorText;
            return false;
        }
        while (query.next())
            longKeys << query.value(0).toString();
        query.finish();
        QSqlQuery rename(db);
        rename.prepare(QStringLiteral("UPDATE OR REPLACE ads SET key = ? WHERE key = ?"));
        for (const QString &key : qAsConst(longKeys)) {
            rename.addBindValue(storedKey(key));
            rename.addBindValue(key);
            if (!execute(rename)) {
                *error = errorText;
                return false;
            }
        }
        version = 3;
    }
    // Version 3 kept an ad once, with the search that met it last: each search now keeps its
    // own, so that removing one keeps the ads the others share.
    if (version == 3) {
        if (!(run(QStringLiteral("CREATE TABLE adsOfSearches (key TEXT NOT NULL, search TEXT NOT NULL, "
                                  "lowestPrice INTEGER NOT NULL, lastSeen INTEGER NOT NULL, hidden INTEGER NOT NULL "
                                  "DEFAULT 0, PRIMARY KEY (key, search)) WITHOUT ROWID"),
                   error)
               && run(QStringLiteral("INSERT INTO adsOfSearches (key, search, lowestPrice, lastSeen) "
                                     "SELECT key, search, lowestPrice, lastSeen FROM ads"),
                      error)
               && run(QStringLiteral("DROP TABLE ads"), error)
               && run(QStringLiteral("ALTER TABLE adsOfSearches RENAME TO ads"), error)
               && run(QStringLiteral("CREATE INDEX adsByLastSeen ON ads (lastSeen)"), error)
               && addSearchColumns(error)))
            return false;
        version = 4;
    }
    // Version 4 counted a search's ads on every run; unknown, the bound is counted once.
    if (version == 4) {
        if (!run(QStringLiteral("ALTER TABLE searches ADD COLUMN adsAtMost INTEGER"), error))
            return false;
        version = 5;
    }
    if (version == 5) {
        if (!addVersion6(error))
            return false;
        version = 6;
    }
    if (version == 6) {
        if (!addVersion7(error))
            return false;
        version = 7;
    }
    if (version == 7) {
        if (!addVersion8(error))
            return false;
        version = 8;
    }
    if (version == 8) {
        if (!addVersion9(error))
            return false;
        version = 9;
    }
    if (version == 9)
        return addVersion10(error);
    // A new state, made in the first run's own transaction. Times are milliseconds since
    // 1970 (UTC); a price of 0 stands for none.
    return run(QStringLiteral("CREATE TABLE searches (address TEXT PRIMARY KEY, firstRunDone INTEGER NOT NULL, "
                              "lastRun INTEGER, lastFailure TEXT, lastWholeRun INTEGER, metInLastWholeRun INTEGER)"),
               error)
           && addSearchColumns(error)
           && run(QStringLiteral("ALTER TABLE searches ADD COLUMN adsAtMost INTEGER"), error)
           && run(QStringLiteral("CREATE TABLE ads (key TEXT NOT NULL, search TEXT NOT NULL, lowestPrice INTEGER NOT "
                                 "NULL, lastSeen INTEGER NOT NULL, hidden INTEGER NOT NULL DEFAULT 0, "
                                 "PRIMARY KEY (key, search)) WITHOUT ROWID"),
                  error)
           && run(QStringLiteral("CREATE INDEX adsByLastSeen ON ads (lastSeen)"), error)
           && run(QStringLiteral("PRAGMA application_id = %1").arg(WatchStateSql::ApplicationId), error)
           && addVersion6(error) && addVersion7(error) && addVersion8(error)
           && addVersion9(error) && addVersion10(error);
}
