// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef COVERAGEHISTORY_H
#define COVERAGEHISTORY_H

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QString>

// What check keeps of each search between its runs: each field's share of the ads that
// have it, of the search's last KeptRuns runs whose downloads succeeded. A JSON file
// beside watch's state (check-history.json), replaced whole at each run under a lock
// (SearchesLock), onto the file as it is then: two checks at once keep both runs. A search
// is known by its address as watch knows it (without user and password). At most
// MaxSearches searches, those checked last.
class CoverageHistory
{
public:
    static constexpr int KeptRuns = 5;
    static constexpr int MaxSearches = 1000;
    // A file larger than this is no history of check's: it is left alone.
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

    // $XDG_STATE_HOME/searchagent/check-history.json (~/.local/state/...); null when neither
    // that variable nor HOME is set.
    static QString defaultFile();

    // Reads file (none yet is an empty history). False with error set ("FILE: why") when
    // it cannot be read or is no history of check's.
    bool load(const QString &file, QString *error);
    // Each field's mean share over the search's kept runs; empty when it has none.
    QHash<QString, double> sharesOf(const QString &search) const;
    // The run's shares become the search's last.
    void add(const QString &search, const QHash<QString, double> &shares, const QDateTime &when);
    // Adds the runs added since load() to the file as it is now (what another check wrote
    // meanwhile stays) and replaces it whole, its folder made when missing; false with error
    // set.
    bool save(QString *error) const;

private:
    void addRun(const QString &search, const QJsonObject &run);

    QString file;
    QJsonObject searches;
    QList<QPair<QString, QJsonObject>> added; // since load()
};

#endif // COVERAGEHISTORY_H
