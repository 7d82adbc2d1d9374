// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef WATCHSTATESQL_H
#define WATCHSTATESQL_H

#include "watch/watchstate.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QString>

// What the parts of WatchState share: opening the file (watchstatefile.cpp), its layout
// (watchstateschema.cpp) and working in it (watchstate.cpp: the run's transaction;
// watchstatesearches.cpp, watchstateads.cpp, watchstatereports.cpp: what it keeps).
namespace WatchStateSql {

// Marks the file as this program's ("ZBWA"), and the layout of its tables.
inline constexpr qint64 ApplicationId = 0x5a425741;
// 2: ads keep the lowest price seen (lowestPrice), no longer the last one; searches keep
// their last run that came whole and how many ads it met.
// 3: a key longer than MaxKeyChars is kept as its digest.
// 4: an ad is kept for each search that met it (its key and search together), with whether
// only filters have met it (hidden); searches keep their name, whether they are saved,
// their failures in a row and their last notice.
// 5: searches keep how many ads they can have at most (adsAtMost), so that a run counts
// them only when they may be past the bound.
// 6: an ad of a search keeps whether only the search's silent first run met it (silent) and
// the lowest price it was shown at (shownPrice); searches keep the files that list them
// (searchFiles); runs keep their reports (reports) and those a notifier has yet to take
// (undelivered).
// 7: searches keep the kind of their failures (failureKind: refused, down, changed, other),
// their whole runs in a row (wholeInARow, wholeSince) and whether a failing alert waits for
// them to have worked a day (quietUntilWorked); hosts keep how long they asked to be left
// alone (hostWaits).
// 8: searches keep their last failure in parts (failureParts), for watch --status to say it
// in the reader's language.
// 9: an ad of a search keeps the digest of its title and place (fingerprint), to be known
// again under a new id, when the search first met it (firstSeen), and the first price it
// was met at and when (firstPrice, firstPriceSeen); its prices as they changed after that,
// the last MaxPriceChanges (prices).
// 10: each search has a number (searchIds), which its ads and prices carry instead of its
// address; the ads are indexed by search and when last met, and by search and fingerprint.
inline constexpr int SchemaVersion = 10;

// SQLite's texts of the failures a user meets, which SQLite gives in English only: here in
// the user's language.
inline const char *const SqliteTexts[] = {
    QT_TRANSLATE_NOOP("sqlite", "file is not a database"),
    QT_TRANSLATE_NOOP("sqlite", "database disk image is malformed"),
    QT_TRANSLATE_NOOP("sqlite", "database or disk is full"),
    QT_TRANSLATE_NOOP("sqlite", "disk I/O error"),
    QT_TRANSLATE_NOOP("sqlite", "unable to open database file"),
    QT_TRANSLATE_NOOP("sqlite", "attempt to write a readonly database"),
    QT_TRANSLATE_NOOP("sqlite", "database is locked"),
};

// SQLite's text of a failure (in the user's language where it is one of SqliteTexts), or
// Qt's where SQLite gave none.
inline QString describe(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    if (text.isEmpty())
        return QCoreApplication::translate("watchstate", "unknown SQLite error");
    for (const char *known : SqliteTexts) {
        if (text == QLatin1String(known))
            return QCoreApplication::translate("sqlite", known);
    }
    return text;
}

// How long to wait for another run that holds the state.
inline int waitMilliseconds()
{
    QString ignored;
    return qMax(0, WatchState::waitSeconds(&ignored)) * 1000;
}

} // namespace WatchStateSql

#endif // WATCHSTATESQL_H
