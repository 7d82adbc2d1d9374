// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef LANGUAGE_H
#define LANGUAGE_H

#include <QLocale>

class QCoreApplication;

// The language searchagent speaks, chosen as every Unix program chooses it.
namespace Language {

// The locale of the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty
// ("de_DE.UTF-8" is German): C when none is, for "C" and "POSIX", and for a name Qt
// does not know.
QLocale fromEnvironment();

// Speaks the locale's language from now on: it becomes the default locale (the one the
// agent, too, reads its language from), and searchagent's catalogue and Qt's own (from
// Qt's translations folder, where Debian's qttranslations5-l10n puts it) translate.
// English where there is no catalogue.
void use(const QLocale &locale, QCoreApplication &application);

// The language searchagent's texts, and the agent's, are in now: "de" for German, else
// "en".
QString spoken();

// The name of a language that spoken() gives, in the default locale's language: "Deutsch"
// or "Englisch" in German.
QString nameOf(const QString &spoken);

// A whole number as a person reads it in the default locale: 1.234 in German, 1,234 in
// American English, and plain digits (1234) in C, as before there were languages.
QString number(qint64 value);

// The form of a date in the default locale, with the whole year: dd.MM.yyyy in German,
// yyyy-MM-dd in C.
QString dateForm();

} // namespace Language

#endif // LANGUAGE_H
