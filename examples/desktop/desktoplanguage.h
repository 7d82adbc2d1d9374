// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
#ifndef DESKTOPLANGUAGE_H
#define DESKTOPLANGUAGE_H

#include <QLocale>

class QCoreApplication;

// Speaks the locale's language (the desktop's by default): the window's texts from this
// program's catalogue, Qt's own (a message box's buttons, the network's failures) from
// Qt's. The translators belong to the application. The agent needs nothing of this: it
// follows the same default locale with a catalogue of its own.
void useLanguage(QCoreApplication &application, const QLocale &locale = QLocale());

#endif // DESKTOPLANGUAGE_H
