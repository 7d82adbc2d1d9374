// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef STOREDREPORT_H
#define STOREDREPORT_H

#include "output/recordformat.h"

#include <QByteArray>

// A report as the state keeps it, for watch news and for a notifier that has yet to take
// it: a JSON object of the ad's fields, the search's page, the change and the search.
namespace StoredReport {

// The most characters of each text it keeps (about 2 KB a report at most), cut with "…".
constexpr int MaxIdChars = 64;
constexpr int MaxTitleChars = 200;
constexpr int MaxDescriptionChars = 500;
constexpr int MaxAddressChars = 500;
constexpr int MaxPlaceChars = 100;

QByteArray toJson(const ReportedRecord &report);
// The report of text; false when text is no such object (a state changed by hand, say).
bool fromJson(const QByteArray &text, ReportedRecord *report);

} // namespace StoredReport

#endif // STOREDREPORT_H
