// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef WATCHSTATE_H
#define WATCHSTATE_H

#include "output/recordformat.h"
#include "watch/failureparts.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

class QSqlQuery;

// What `searchagent watch` remembers between runs: each ad a state file has seen (by its
// key: its id, or its address when it has none), for each search that met it: the lowest
// price above 0 seen and shown, when a run last met it, and whether the search's filter
// held it back or its first run only took it in silently; each watched search with its
// last run and failure, and the searches files that list it.
//
// An SQLite database, through Qt SQL's QSQLITE driver. A run changes it in one transaction,
// which the caller commits only after the run's output was written: a run that fails or is
// killed at any moment leaves the state as it was before the run or as after it, never in
// between. The first statement that fails ends the transaction: nothing of the run is
// written after it (SQLite may already have rolled back, as it does on a full disk, and
// each later statement would commit on its own). One run at a time updates a state;
// another waits for it.
//
// Its size has a bound whatever servers send: a key longer than MaxKeyChars is kept as its
// digest, and a search keeps at most MaxAdsPerSearch ads, those it met last.
class WatchState
{
public:
    // The state file used when none is named: $XDG_STATE_HOME/searchagent/watch.sqlite,
    // ~/.local/state/searchagent/watch.sqlite when that variable is unset; null when
    // neither it nor HOME is set.
    static QString defaultFile();
    // The state file named (given, not null), else defaultFile(); null with error set when
    // there is none.
    static QString fileOf(const QString &given, QString *error);
    // How long a run waits for another to finish with the state: 60 seconds, or
    // SEARCHAGENT_WATCH_WAIT's whole number of seconds (0 to 3600). -1 with error set when
    // that variable holds anything else.
    static int waitSeconds(QString *error);

    // Far longer than a real ad's id (a dozen digits) or address (about a hundred
    // characters would be cut, so an address is mostly kept as its digest too).
    static constexpr int MaxKeyChars = 64;
    // As many ads as one search may bring the agent.
    static constexpr int MaxAdsPerSearch = 50000;
    // The key as the state keeps it: whole up to MaxKeyChars, else "sha256:" and its
    // digest (base64url).
    static QString storedKey(const QString &key);
    // A stored key as the state's tables hold it: a whole number when it is one written
    // plainly (most ids are), else its text.
    static QVariant keyValue(const QString &stored);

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
    // Whether a statement of this run's transaction failed: it was rolled back then.
    bool failed() const { return failure.isValid(); }
    // Whether that failure is the disk's (full, or unable to write): the next run may
    // well succeed.
    bool diskFailed() const;

    // Whether no run of this search has yet set its baseline.
    bool isFirstRun(const QString &search);
    // When a run last ran any search of the state; invalid when none has.
    QDateTime lastRun();
    struct Seen
    {
        bool known = false;
        // The lowest price above 0 the ad was shown at; 0 when none was.
        int lowestShownPrice = 0;
        // Shown: a search showed it, or this search's own first run took it in.
        bool shown = false;
    };
    // The ad as search is to see it: as every search met it, but that what another
    // search's first run took in silently was shown to no one.
    Seen seen(const QString &key, const QString &search);
    // seen() of many ads at once, by their keys; an ad no search has met is not in it.
    // They are looked up a hundred a statement.
    QHash<QString, Seen> seenAll(const QStringList &keys, const QString &search);
    // A run has met the ad, at this price (0: none), in this search; hidden when the
    // search's filters kept it from being shown; silent when the search's first run takes
    // it in without showing it.
    bool meet(const QString &key, int price, const QString &search, const QDateTime &now, bool hidden = false,
              bool silent = false);
    struct Meeting
    {
        QString key;
        int price;
        bool hidden;
        qint64 fingerprint = 0; // fingerprintOf() the ad; 0: none
        bool known = true;      // the search met it before: its price may have changed
    };
    // meet() of many ads of one search at once, fifty a statement in the order of their
    // keys. An ad met twice keeps the lower price, and stays hidden only when hidden both
    // times; silent only while every meeting was.
    bool meetAll(QList<Meeting> meetings, const QString &search, const QDateTime &now, bool silent = false);

    // The digest of an ad's title and place as a German reader compares them (the filter's
    // folding, blanks collapsed): the same item under a new id, re-posted to come back to
    // the top, has the same. 0 for an ad without a title.
    static qint64 fingerprintOf(const SearchItem &item);

    // An ad's prices as they changed (above 0), each with when a run first met it at it:
    // the first, and the last MaxPriceChanges changes after it, of each ad of each search,
    // kept while the ad is.
    static constexpr int MaxPriceChanges = 50;
    struct PriceSeen
    {
        int price = 0;
        QDateTime seen; // UTC
    };
    // Of the ad (its key) in search, oldest first.
    QList<PriceSeen> pricesOf(const QString &key, const QString &search);
    // Of the ad (its key) in every search that met it, oldest first, a change each; the
    // searches that met it in found. False with error set when the state cannot be read.
    bool priceHistory(const QString &key, QList<PriceSeen> *prices, QStringList *found, QString *error);
    // An ad of a search that a run did not meet, as a re-post of it is told.
    struct Gone
    {
        QString key;
        int lowestShownPrice = 0;
        QDateTime firstSeen; // UTC; invalid when met before the state kept it
    };
    // For each of fingerprints, the ad of search with it that is not among met (by key) and
    // was shown: the one met last. A hundred a statement.
    QHash<qint64, Gone> goneWith(const QList<qint64> &fingerprints, const QString &search, const QSet<QString> &met);

    // What kind of failure a search has: the site refuses this program (401, 403, 407, 429,
    // 451), the site is down or busy (no connection, no answer in time, 5xx), the page no
    // longer shows ads (the site changed its pages, or shows one of its own), or another.
    enum class FailureKind { Refused, Down, Changed, Other };
    static QString kindName(FailureKind kind);

    // A search's failures in a row, as the runs before this one left them.
    struct Health
    {
        int failures = 0;
        QDateTime failingSince; // UTC: the first of those failures; invalid when none
        bool alerted = false;   // they were told
        int metInLastWholeRun = -1;
        int wholeInARow = 0;    // whole runs since the last failure
        QDateTime wholeSince;   // UTC: the first of them; invalid when the last run failed
        // Its failing was told and then its working again: it is not told as failing again
        // until it has worked for a day.
        bool quietUntilWorked = false;
    };
    Health health(const QString &search);
    // The run of this search has ended; set the baseline that later runs compare with
    // (it met ads) or not; runFailure none when it came whole. It met met ads, whole or not,
    // through meetAll(). A failure adds to the search's failures in a row; a whole run ends
    // them. Of the search's ads, the MaxAdsPerSearch met last are kept. A run that does not
    // count (one cut short by the user) leaves the failures in a row as they were.
    bool recordRun(const QString &search, const QDateTime &now, bool baseline, const FailureParts &runFailure, int met,
                   bool counts = true, FailureKind kind = FailureKind::Other);
    // The name the search goes by (empty: none), and whether it is one of the saved
    // searches; after recordRun.
    bool describeSearch(const QString &search, const QString &name, bool saved);
    // Whether the search's failures in a row were told: set once they were, and again when
    // its alert (or the alert that it works again) could not be told.
    bool setAlerted(const QString &search, bool alerted = true);
    // The search was told as working again: its failing is over, and a new failing alert
    // waits until it has worked for a day.
    bool setHealed(const QString &search);
    // Whether a failing alert of the search waits until it has worked for a day.
    bool setQuietUntilWorked(const QString &search, bool quiet);

    // Until when each host asked to be left alone (its Retry-After), of those that still
    // ask; read before a run's transaction. Empty when none, or the state has none yet.
    QHash<QString, QDateTime> hostWaits();
    // The host asked to be left alone until then.
    bool setHostWait(const QString &host, const QDateTime &until);
    // Drops the ads that no run has met since before.
    bool forget(const QDateTime &before);
    // Drops the search and the ads it met; an ad that other searches met stays theirs.
    bool forgetSearch(const QString &search);
    // The search is listed in the searches file (by its path, searchesFileKey()).
    bool claim(const QString &search, const QString &file);
    // The search has left the file: forgetSearch() once no other file lists it.
    bool forgetSearchOf(const QString &search, const QString &file);
    // Drops the searches that the file listed and lists no longer (listed: those it does,
    // by key), once no other file lists them; their ads stay until forget() lets them go.
    // Searches of other files, and those given on command lines, stay as they are.
    bool forgetVanished(const QString &file, const QStringList &listed);

    struct SearchStatus
    {
        QString address;
        QDateTime lastRun;      // UTC
        int ads = 0;            // remembered, as found last by this search
        FailureParts lastFailure; // none when the last run came whole
        QDateTime lastWholeRun; // UTC; invalid when no run came whole
        int metInLastWholeRun = -1; // the ads that run met; -1 when none came whole
        QString name;               // empty when it has none
        QDateTime failingSince;     // UTC; invalid unless its last runs failed
        QString failureKind;        // kindName() of its failures; empty when none
    };
    QList<SearchStatus> searches(QString *error);

    // A report of a run, as the state keeps it (watchstatereports.cpp).
    struct Report
    {
        qint64 id = 0;
        QDateTime runTime; // UTC
        ReportedRecord record;
    };
    // The reports a state keeps: at least the last KeptReports, and all of the last
    // KeptReportDays days, but never more than MaxReports (about 20 MB, with the texts
    // each report keeps cut as StoredReport does).
    static constexpr int KeptReports = 1000;
    static constexpr int KeptReportDays = 30;
    static constexpr int MaxReports = 10000;
    // Keeps the reports of a run; their ids are set. Then lets go of those past the bound.
    bool addReports(QList<Report> *reports, const QDateTime &runTime);
    // The reports that channel has yet to take, oldest first.
    QList<Report> undelivered(const QString &channel);
    // The channel took those reports, or did not.
    bool setDelivered(const QString &channel, const QList<qint64> &reports, bool delivered);
    // The last reports, newest first, at most limit of them; false with error set when
    // the state cannot be read.
    bool lastReports(int limit, QList<Report> *reports, QString *error);

    QString fileName() const { return file; }
    // The last failure's text, for a message.
    QString lastError() const { return errorText; }

private:
    bool inspect(bool *missing, QString *error);
    bool connect(bool readOnly, QString *error);
    void disconnect();
    bool checkLayout(qint64 version, QString *error);
    bool ensureSchema(QString *error);
    // "UPDATE searches SET assignments" for the search, with values for their places.
    bool updateSearch(const QString &search, const QString &assignments, const QVariantList &values);
    bool addSearchColumns(QString *error);
    bool addVersion6(QString *error);
    bool addVersion7(QString *error);
    bool addVersion8(QString *error);
    bool addVersion9(QString *error);
    bool addVersion10(QString *error);
    // The number that the search's ads carry, made when make and the search has none yet;
    // null when it has none (or the state cannot be read).
    QVariant idOf(const QString &search, bool make);
    // Drops the numbers of searches that neither the state's list nor an ad has any more.
    bool dropUnusedIds();
    // For a statement that reads a state of any version: the address of the search whose
    // number is in column, and the number of the search whose address is in column. A
    // state before version 10 has the address in both.
    QString addressIn(const QString &column) const;
    QString idIn(const QString &column) const;
    bool hasIds = true;
    // The changes of the meetings' prices (above 0), into prices.
    bool addPrices(const QList<Meeting> &meetings, qint64 search, qint64 when);
    // The search is no longer listed in the file.
    bool unlist(const QString &search, const QString &file);
    bool run(const QString &statement, QString *error);
    // Whether the state has the table yet (a state that no run of this version has brought
    // up to date may lack it); false with error set when it cannot be read.
    bool hasTable(const char *table, bool *has, QString *error);
    // Executes a statement of the run; after a failure, none more (reads go on, outside
    // the transaction, through query.exec() itself).
    bool execute(QSqlQuery &query);
    bool execute(QSqlQuery &query, const QString &statement);
    // A statement of the run that writes, with its values for the ?s in their order.
    bool execute(const QString &statement, const QVariantList &values);
    // Ends the run's transaction at its first failed statement, which failed is; false.
    bool stop(QSqlQuery &failed);
    // The failure of a statement in the user's terms: a full disk, a damaged file.
    QString explained(const QSqlError &error) const;

    // Prepared once for a run: a run asks them once per record.
    QSqlQuery &prepared(std::unique_ptr<QSqlQuery> &query, const QString &statement);
    // The same for a statement of the usual size; any other is prepared in once, for once.
    QSqlQuery &preparedOf(std::unique_ptr<QSqlQuery> &query, bool usual, const QString &statement, QSqlQuery &once);

    QString file;
    QString connection;
    QSqlDatabase db;
    std::unique_ptr<QSqlQuery> seenQuery; // of SeenAtOnce keys
    std::unique_ptr<QSqlQuery> meetQuery; // of MeetAtOnce ads
    QHash<QString, qint64> ids; // idOf() in this transaction
    QString errorText;
    QSqlError failure; // the first failed statement of the run's transaction
};

#endif // WATCHSTATE_H
