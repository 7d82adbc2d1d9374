// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef WATCHSTATESQL_H
#define WATCHSTATESQL_H

#include "watch/watchstate.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QString>

// What the two halves of WatchState share: opening the file (watchstatefile.cpp) and
// working in it (watchstate.cpp).
namespace WatchStateSql {

// SQLite's text of a failure, or Qt's where SQLite gave none.
inline QString describe(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.isEmpty() ? QCoreApplication::translate("watchstate", "unknown SQLite error") : text;
}

// How long to wait for another run that holds the state.
inline int waitMilliseconds()
{
    QString ignored;
    return qMax(0, WatchState::waitSeconds(&ignored)) * 1000;
}

} // namespace WatchStateSql

#endif // WATCHSTATESQL_H
