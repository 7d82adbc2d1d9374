// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef CHARACTERREFERENCES_H
#define CHARACTERREFERENCES_H

#include <QString>

// The text with its character references decoded as a browser decodes them in an
// attribute: HTML 4's named ones ("&amp;", "&uuml;", "&euro;", "&ndash;") and the numeric
// ones ("&#8211;", "&#x2013;"), each ended by ';'. A numeric one that names no character
// (0, a surrogate, beyond Unicode, however many digits) becomes U+FFFD; anything else is
// kept as it is. The agent decodes the next page's link with it, searchagent the ads'
// texts and addresses: one reading of the markup's references on both sides.
QString decodeCharacterReferences(const QString &text);

#endif // CHARACTERREFERENCES_H
