// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "values.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <climits>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(main)
};

} // namespace

bool wholeNumber(const QString &option, const QString &text, int minimum, int maximum, int *value, QString *error)
{
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    // Checked apart from toLongLong(), which lets spaces around the number pass. It also tells the
    // two errors below apart: "12x" is no number, while twenty nines are digits but out of range.
    const bool digits = QRegularExpression(QStringLiteral("^[+-]?[0-9]+$")).match(text).hasMatch();
    if (!digits) {
        *error = Text::tr("--%1: not a whole number: %2").arg(option, text);
        return false;
    }
    // The text is all digits here, so a failed conversion means that it overflows 64 bits.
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
    // A whole-number division, 2147483, so that the limit in milliseconds still fits an int.
    constexpr double MaxSeconds = INT_MAX / 1000;
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    // Written as !(seconds > 0) so that NaN, for which each comparison is false, is refused too.
    if (!ok || !(seconds > 0) || seconds > MaxSeconds) {
        *error = Text::tr("--%1: %2 is not a number of seconds above 0 and up to %3")
                     .arg(option, text)
                     .arg(MaxSeconds, 0, 'f', 0);
        return false;
    }
    *value = std::chrono::milliseconds(qMax(qint64(1), qint64(seconds * 1000)));
    return true;
}

// The url is set even when the result is false, so a caller may use it after true alone.
bool webAddress(const QString &text, QUrl *url, QString *error)
{
    *url = QUrl(text, QUrl::StrictMode);
    if (url->isValid() && !url->host().isEmpty()
        && (url->scheme() == QLatin1String("https") || url->scheme() == QLatin1String("http")))
        return true;
    // Quoted, so that a space at its end shows.
    *error = Text::tr("not an http or https address: \"%1\"").arg(text);
    return false;
}
