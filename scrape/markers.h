// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef MARKERS_H
#define MARKERS_H

#include <QString>

#include "textview.h"

// The text between the first startMarker and the first endMarker after it (case-sensitive,
// exact substrings). An empty startMarker means "from the beginning", an empty endMarker
// "to the end". Every miss gives an empty, non-null text, never a null one.
QString extractBetween(const QString &text, const QString &startMarker, const QString &endMarker);

// The same rule on views: the part of text between the markers, empty for every miss.
// Chained extractions use it to look inside a tag without copying it first.
TextView viewBetween(TextView text, TextView startMarker, TextView endMarker);

// The view as a text of its own; an empty view gives emptyText().
QString textOf(TextView view);

// An empty, non-null text. Its data lives in QtCore: texts handed to the host must stay
// valid after the host unloads this library, which a QStringLiteral's data would not.
QString emptyText();

#endif // MARKERS_H
