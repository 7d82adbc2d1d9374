// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef ITEMPARSER_H
#define ITEMPARSER_H

#include "searchagentinterface.h"
#include "textview.h"

#include <QString>

class AdClock;

// Turns the markup of one listed ad, from its "srl-item-cont" marker to the '>' that closes
// its price tag, into a record. Never fails: a field whose markers are missing stays empty.
// Texts are kept as the site wrote them: nothing is trimmed or decoded.
SearchItem parseItemBlock(const QString &block);
// The same, with the time stamps from a clock that the caller keeps for a whole page.
SearchItem parseItemBlock(const QString &block, AdClock &clock);
// The same into a fresh record that the caller already holds.
void parseItemBlock(TextView block, AdClock &clock, SearchItem &item);

// Reads the ad whose block starts at start, an "srl-item-cont" marker in the page, into a
// fresh record, and returns where the block ends: just after the '>' that closes the first
// "itemprop=\"price\"" tag after start. -1 when there is no such tag; the block then runs
// to the page's end. The block's end and its fields are found in one pass.
int parseItemAt(TextView page, int start, AdClock &clock, SearchItem &item);

// "itemprop=\"price\"", the price tag's marker: the block that parseItemAt reads ends with
// the first '>' after the first one of these after the block's start.
const QString &priceTagMarker();

// The site writes prices for people ("1.234,50", "EUR 1.500,-", "150.00"), not machines.
// Reads the first number in the text: a run of digits, '.' and ',' holding a digit, signed
// by a '-' directly before it. Its last mark groups thousands when exactly three digits
// follow it and is the decimal mark otherwise; the decimals are dropped. 0 when there is
// no number or it does not fit in 32 bits.
int priceFromText(TextView content);

// Image addresses on the site are often scheme-relative ("//img.example/pic.jpg"); those
// get "https:". Anything else, the empty text included, stays as found.
QString imageUrlFromText(TextView content);

// The ad's identifier is the part of its address after the last '-' and before that part's
// first '.': ".../fahrrad-123.html" gives "123". Empty when that part holds no '.'.
QString idFromUrl(TextView url);

#endif // ITEMPARSER_H
