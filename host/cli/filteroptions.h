// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef FILTEROPTIONS_H
#define FILTEROPTIONS_H

#include "filter/adfilter.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

class CommandLine;

// The filter's options, alike on search, watch and watch add, and the same words in the
// file of saved searches ("keyword=fahrrad max-price=200").
namespace FilterOptions {

// --keyword WORD, --exclude WORD (each repeatable), --min-price EUR, --max-price EUR,
// --unpriced keep|drop.
QList<QCommandLineOption> options();
// Their names, without dashes, in that order.
QStringList names();

// Sets the filter's part that the word name (one of names()) has to value; false with error
// set ("--max-price: ...") when value does not fit.
bool set(const QString &name, const QString &value, AdFilter *filter, QString *error);
// Whether the filter's bounds fit together; false with error set when the lowest price is
// above the highest.
bool check(const AdFilter &filter, QString *error);

// The filter of the command line; false with error set when an option's value is wrong.
bool read(const CommandLine &line, AdFilter *filter, QString *error);

// The filter as name=value pairs, in names()' order: what the file of saved searches keeps.
QList<QPair<QString, QString>> words(const AdFilter &filter);

} // namespace FilterOptions

#endif // FILTEROPTIONS_H
