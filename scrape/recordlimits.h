// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef RECORDLIMITS_H
#define RECORDLIMITS_H

#include "searchagentinterface.h"

#include <QString>

// How much of the host's memory a page, and a whole search, may take as records. The
// site shows 25 ads a page, each in about a thousand characters of markup, with titles of a
// few dozen characters and addresses of about a hundred; a search the host asks for holds
// a few thousand records at most. The limits stand far above that, so that only a server
// that means harm meets them, and then the page is a failed download that names the limit.
struct RecordLimits
{
    int adsPerPage = 1000;
    // Each of an ad's texts (id, title, description, url, imageUrl, location).
    int fieldChars = 10000;
    // One ad's markup, from its "srl-item-cont" to the '>' that closes its price tag (or
    // to the page's end). The page is read while it arrives, and the open ad is held.
    int adChars = 1024 * 1024;
    // All records of one search: how many, and the characters of their texts.
    int searchAds = 50000;
    qint64 searchChars = 16 * 1024 * 1024;

    // No limit that a page or a search could meet.
    static RecordLimits none();
};

// The characters of the record's texts.
qint64 recordChars(const SearchItem &item);

// The text for an ad whose markup is longer than limits.adChars.
QString adPastLimit(const RecordLimits &limits);

// Why the record is past limits as an ad of a page: its longest field names itself; null
// when none is.
QString fieldPastLimit(const SearchItem &item, const RecordLimits &limits);

#endif // RECORDLIMITS_H
