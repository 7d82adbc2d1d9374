// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
#include "desktoplanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

// Installs a translator for each catalogue that loads, so one can be missing without the other;
// call it before building widgets, whose texts already fetched stay untranslated.
void useLanguage(QCoreApplication &application, const QLocale &locale)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    const QString qtFolder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
    auto *qt = new QTranslator(&application);
    // For de_DE this tries qtbase_de_DE before falling back to qtbase_de.
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), qtFolder))
        QCoreApplication::installTranslator(qt);
    auto *own = new QTranslator(&application);
    // Qt searches the translator installed last first, so this catalogue wins over Qt's.
    if (own->load(locale, QStringLiteral("zettelbord-desktop"), QStringLiteral("_"), QStringLiteral(":/translations")))
        QCoreApplication::installTranslator(own);
}
