// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "text/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

namespace Language {

QLocale fromEnvironment()
{
    // The order is the precedence: the first variable with a value decides, even when Qt does not
    // know its name. An empty one counts as unset, so LC_ALL="" with LANG=de_DE gives German.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        QString value = qEnvironmentVariable(name);
        if (value.isEmpty())
            continue;
        // language[_territory][.codeset][@modifier]; Qt reads the first two.
        const int end = value.indexOf(QRegularExpression(QStringLiteral("[.@]")));
        // "de_DE.UTF-8" becomes "de_DE", and "C.UTF-8" becomes "C", which the comparison below
        // then catches.
        if (end >= 0)
            value.truncate(end);
        if (value == QLatin1String("C") || value == QLatin1String("POSIX"))
            return QLocale::c();
        return QLocale(value);
    }
    return QLocale::c();
}

void use(const QLocale &locale, QCoreApplication &application)
{
    QLocale::setDefault(locale);
    // The texts in the code are English already, so C needs no catalogue; the default locale is
    // set by now, which number() and dateForm() read.
    if (locale.language() == QLocale::C)
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    const QString qtFolder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
    // Both live as long as the application, which owns them.
    auto *qt = new QTranslator(&application);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), qtFolder))
        QCoreApplication::installTranslator(qt);
    auto *own = new QTranslator(&application);
    // Installed last, so Qt asks this catalogue before its own. A failed load is no error: the
    // texts stay as written in the code.
    if (own->load(locale, QStringLiteral("searchagent"), QStringLiteral("_"), QStringLiteral(":/searchagent/translations")))
        QCoreApplication::installTranslator(own);
}

QString spoken()
{
    return QLocale().language() == QLocale::German ? QStringLiteral("de") : QStringLiteral("en");
}

QString nameOf(const QString &spoken)
{
    return spoken == QLatin1String("de") ? QCoreApplication::translate("language", "German")
                                         : QCoreApplication::translate("language", "English");
}

QString number(qint64 value)
{
    const QLocale locale;
    return locale.language() == QLocale::C ? QString::number(value) : locale.toString(value);
}

QString dateForm()
{
    const QLocale locale;
    QString form = locale.language() == QLocale::C ? QStringLiteral("yyyy-MM-dd") : locale.dateFormat(QLocale::ShortFormat);
    // "dd.MM.yy" becomes "dd.MM.yyyy". Without the test, a form with "yyyy" would have both its
    // pairs replaced and end with eight.
    if (!form.contains(QLatin1String("yyyy")))
        form.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return form;
}

} // namespace Language
