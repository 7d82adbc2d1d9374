// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef ADFILTER_H
#define ADFILTER_H

#include "searchagentinterface.h"

#include <QString>
#include <QStringList>

// Which ads a search shows: --keyword, --exclude, --min-price, --max-price and
// --unpriced, on search for one run and kept with a saved search of watch.
//
// Words are compared as a German reader does: case-insensitively, "ß" as "ss", composed and
// decomposed umlauts alike, and as parts of words (Fahrrad is found in Kinderfahrrad). They
// are looked for in the ad's title and description as a reader sees them, character
// references decoded.
struct AdFilter
{
    QStringList keywords; // each must appear
    QStringList excludes; // none may appear
    // The ad's place starts with it as a postcode prefix ("10", "104"), or holds it as a
    // word ("Berlin" in "13347 Berlin-Wedding"); empty: anywhere.
    QString place;
    int minPrice = 0;     // euros; 0: no lower bound
    int maxPrice = 0;     // euros; 0: no upper bound
    // An ad without a price (VB, "zu verschenken", one the agent could not read) under a
    // price bound: shown (it may be cheap), unless the user drops such ads.
    bool keepUnpriced = true;

    bool isEmpty() const;
    bool hasPriceBound() const { return minPrice > 0 || maxPrice > 0; }
    bool passes(const SearchItem &item) const;
    // Whether an ad's place (as a person reads it) is the filter's place.
    bool inPlace(const QString &location) const;
    bool operator==(const AdFilter &other) const;

    // "keyword \"fahrrad\", price up to 200 €": for a list of searches; empty when there is
    // nothing to say.
    QString description() const;
};

// text as the filter compares it: folded case, "ss" for "ß", compatibility-composed.
QString matchingForm(const QString &text);

#endif // ADFILTER_H
