// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef CHARACTERREFERENCES_H
#define CHARACTERREFERENCES_H

#include <QString>

// Decodes the character references that appear in attribute values of the site's markup:
// "&amp;", "&quot;", "&lt;", "&gt;", "&#39;" and the numeric forms "&#NN;" and "&#xHH;".
// A numeric reference to no valid character becomes U+FFFD; anything else is kept as it is.
QString decodeCharacterReferences(const QString &text);

#endif // CHARACTERREFERENCES_H
