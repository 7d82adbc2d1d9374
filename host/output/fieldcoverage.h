// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef FIELDCOVERAGE_H
#define FIELDCOVERAGE_H

#include "searchagentinterface.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// How well a search's records are filled in, field by field, and whether that looks like
// the site's markup has drifted away from what the agent reads. The rules:
//   - no record at all from a search whose downloads succeeded;
//   - title, url or id missing on more than 10 % of the records;
//   - no record with a price above 0;
//   - fewer records than the caller expects (check --min-records), which is what a change
//     of the site's pager looks like: the search stops after the first page.
// Records without a picture are only reported: many ads have none.
struct FieldCoverage
{
    QString field;
    QString meaning; // what counts as filled in
    int filled = 0;
    double was = -1; // its share in the search's earlier runs (compareWithEarlier); -1: unknown
};

struct CoverageReport
{
    int records = 0;
    QString failure; // the agent's failure text, empty when every download succeeded
    QList<FieldCoverage> fields;
    QStringList reasons; // why drift is suspected; empty when the records look healthy
    QStringList notes;   // worth knowing, not a verdict
    // The same in the user's language; the others are English, for scripts.
    QStringList reasonsShown;
    QStringList notesShown;

    bool driftSuspected() const { return !reasons.isEmpty(); }
    // "download failed" (which says nothing of drift), "drift suspected" or "healthy".
    QString verdict() const;
};

// minRecords 0 expects no number of records.
CoverageReport coverageOf(const QList<SearchItem> &items, const QString &failure, int minRecords = 0);

// A field whose share of the ads is now less than half of what it was in the search's
// earlier runs (each field's share there, 0 to 1) looks like drift too: "price: 12 % of
// ads, was 98 %". Each field's earlier share is kept in the report.
void compareWithEarlier(CoverageReport *report, const QHash<QString, double> &earlier);
// Each field's share of the ads, 0 to 1, for keeping.
QHash<QString, double> sharesOf(const CoverageReport &report);

// For people: a line per field with its count and share, then the verdict and its reasons.
QString formatCoverage(const CoverageReport &report);
// For monitoring jobs: one JSON object (see the manual page).
QByteArray formatCoverageJson(const CoverageReport &report);

#endif // FIELDCOVERAGE_H
