// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef WATCHSTATE_H
#define WATCHSTATE_H

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

class QSqlQuery;

// What `searchagent watch` remembers between runs: each ad a state file has seen (by its
// key: its id, or its address when it has none), the lowest price above 0 seen for it and
// when a run last met it, and each watched search with its last run and failure.
//
// An SQLite database, through Qt SQL's QSQLITE driver. A run changes it in one transaction,
// which the caller commits only after the run's output was written: a run that fails or is
// killed at any moment leaves the state as it was before the run or as after it, never in
// between. One run at a time updates a state; another waits for it.
class WatchState
{
public:
    // The state file used when none is named: $XDG_STATE_HOME/searchagent/watch.sqlite,
    // ~/.local/state/searchagent/watch.sqlite when that variable is unset; null when
    // neither it nor HOME is set.
    static QString defaultFile();
    // How long a run waits for another to finish with the state: 60 seconds, or
    // SEARCHAGENT_WATCH_WAIT's whole number of seconds (0 to 3600). -1 with error set when
    // that variable holds anything else.
    static int waitSeconds(QString *error);

    WatchState();
    ~WatchState();
    WatchState(const WatchState &) = delete;
    WatchState &operator=(const WatchState &) = delete;

    // Opens the state, creating it when it does not exist (its folder with mode 0700 when
    // createFolder, the file with mode 0600). False, with error set and the file left as
    // it was, when it cannot be used: it is no state of this program, or of a newer one.
    bool open(const QString &file, bool createFolder, QString *error);
    // Opens an existing state to read only. False with error set when it cannot be read;
    // missing is set (and nothing created) when there is no such file.
    bool openToRead(const QString &file, bool *missing, QString *error);

    enum class Begin { Begun, InUse, Failed };
    // Waits up to waitSeconds() for another run to
    // finish updating the state, calling waiting first when it must wait, then starts this
    // run's transaction. InUse when the wait was in vain.
    Begin begin(const std::function<void()> &waiting, QString *error);
    // Ends the transaction: what this run changed is kept, or dropped.
    bool commit(QString *error);
    void rollback();

    // Whether no run of this search has yet set its baseline.
    bool isFirstRun(const QString &search);
    struct Seen
    {
        bool known = false;
        int lowestPrice = 0; // the lowest price above 0 seen for the ad; 0 when none was
    };
    Seen seen(const QString &key);
    // A run has met the ad, at this price (0: none), in this search.
    bool meet(const QString &key, int price, const QString &search, const QDateTime &now);
    // The run of this search has ended; set the baseline that later runs compare with
    // (it met ads) or not; failure empty when it came whole, and then it met met ads.
    bool recordRun(const QString &search, const QDateTime &now, bool baseline, const QString &failure, int met);
    // Drops the ads that no run has met since before.
    bool forget(const QDateTime &before);

    struct SearchStatus
    {
        QString address;
        QDateTime lastRun;      // UTC
        int ads = 0;            // remembered, as found last by this search
        QString lastFailure;    // null when the last run came whole
        QDateTime lastWholeRun; // UTC; invalid when no run came whole
        int metInLastWholeRun = -1; // the ads that run met; -1 when none came whole
    };
    QList<SearchStatus> searches(QString *error);

    QString fileName() const { return file; }
    // The last failure's text, for a message.
    QString lastError() const { return errorText; }

private:
    bool inspect(bool *missing, QString *error);
    bool connect(bool readOnly, QString *error);
    void disconnect();
    bool ensureSchema(QString *error);
    bool run(const QString &statement, QString *error);

    // Prepared once for a run: a run asks them once per record.
    QSqlQuery &prepared(std::unique_ptr<QSqlQuery> &query, const QString &statement);

    QString file;
    QString connection;
    QSqlDatabase db;
    std::unique_ptr<QSqlQuery> seenQuery;
    std::unique_ptr<QSqlQuery> meetQuery;
    QString errorText;
};

#endif // WATCHSTATE_H
