// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef VALUES_H
#define VALUES_H

#include <QString>
#include <QUrl>

#include <chrono>

// The checks of values that the command line and the searches file give.

// A whole number from minimum to maximum, for --option; false with error set otherwise.
bool wholeNumber(const QString &option, const QString &text, int minimum, int maximum, int *value, QString *error);

// A time limit in seconds (a decimal number above 0, up to about 24 days: QTimer counts
// in int milliseconds), for --option; false with error set otherwise.
bool timeLimit(const QString &option, const QString &text, std::chrono::milliseconds *value, QString *error);

// A number of days (a decimal number above 0, up to a million), for --option; false with
// error set otherwise.
bool dayCount(const QString &option, const QString &text, std::chrono::milliseconds *value, QString *error);

// An http or https address with a host; false with error set otherwise.
bool webAddress(const QString &text, QUrl *url, QString *error);

#endif // VALUES_H
