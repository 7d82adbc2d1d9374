// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "cli/values.h"

#include "text/safetext.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <climits>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(values)
};

// A decimal number above 0 and up to maximum, of units of unitMilliseconds each: as
// milliseconds, at least one. False for anything else (nan and inf included).
bool amount(const QString &text, double maximum, double unitMilliseconds, std::chrono::milliseconds *value)
{
    // "1.5" everywhere, and "1,5" where the locale writes it so (German).
    bool ok = false;
    double number = text.toDouble(&ok);
    if (!ok && QLocale().decimalPoint() == QLatin1Char(','))
        number = QLocale().toDouble(text, &ok);
    if (!ok || !(number > 0) || number > maximum)
        return false;
    *value = std::chrono::milliseconds(qMax(qint64(1), qint64(number * unitMilliseconds)));
    return true;
}

bool refused(QString *error, const QString &why)
{
    *error = why;
    return false;
}

} // namespace

bool wholeNumber(const QString &option, const QString &text, int minimum, int maximum, int *value, QString *error)
{
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    const bool digits = QRegularExpression(QStringLiteral("^[+-]?[0-9]+$")).match(text).hasMatch();
    if (!digits) {
        *error = Text::tr("--%1: not a whole number: %2").arg(option, text);
        return false;
    }
    if (!ok || number < minimum || number > maximum) {
        *error = Text::tr("--%1: %2 is out of range: give a whole number from %3 to %4")
                     .arg(option, text)
                     .arg(minimum)
                     .arg(maximum);
        return false;
    }
    *value = int(number);
    return true;
}

bool timeLimit(const QString &option, const QString &text, std::chrono::milliseconds *value, QString *error)
{
    constexpr double MaxSeconds = INT_MAX / 1000;
    return amount(text, MaxSeconds, 1000, value)
           || refused(error, Text::tr("--%1: %2 is not a number of seconds above 0 and up to %3")
                                 .arg(option, text)
                                 .arg(MaxSeconds, 0, 'f', 0));
}

bool dayCount(const QString &option, const QString &text, std::chrono::milliseconds *value, QString *error)
{
    constexpr double MaxDays = 1e6;
    return amount(text, MaxDays, 86400000.0, value)
           || refused(error, Text::tr("--%1: %2 is not a number of days above 0 and up to %3")
                                 .arg(option, text)
                                 .arg(MaxDays, 0, 'f', 0));
}

bool webAddress(const QString &text, QUrl *url, QString *error)
{
    *url = QUrl(text, QUrl::StrictMode);
    if (url->isValid() && !url->host().isEmpty()
        && (url->scheme() == QLatin1String("https") || url->scheme() == QLatin1String("http")))
        return true;
    // Quoted, so that a space at its end shows.
    *error = Text::tr("not an http or https address: \"%1\"").arg(SafeText::withoutPassword(text));
    return false;
}
