// SPDX-License-Identifier: MIT

#ifndef MARKERS_H
#define MARKERS_H

#include <QString>

// The text between the first startMarker and the first endMarker after it (case-sensitive,
// exact substrings). An empty startMarker means "from the beginning", an empty endMarker
// "to the end". Every miss gives an empty, non-null text, never a null one.
QString extractBetween(const QString &text, const QString &startMarker, const QString &endMarker);

#endif // MARKERS_H
