// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "filter/adfilter.h"

#include "text/htmltext.h"

#include <QCoreApplication>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(adfilter)
};

QString quotedList(const QStringList &words)
{
    QStringList quoted;
    for (const QString &word : words)
        quoted << QStringLiteral("\u201c%1\u201d").arg(word);
    return quoted.join(QStringLiteral(", "));
}

} // namespace

QString matchingForm(const QString &text)
{
    // Marks that no one sees part a word where its writer allowed a break or a join: the
    // soft hyphen (&shy;), the zero-width space, non-joiner and joiner, and the word joiner.
    QString plain = text;
    plain.remove(QChar(0x00ad));
    plain.remove(QChar(0x200b));
    plain.remove(QChar(0x200c));
    plain.remove(QChar(0x200d));
    plain.remove(QChar(0x2060));
    // Case folding maps "ẞ" to "ß", which German spells "SS" in capitals: both become "ss".
    QString folded = plain.normalized(QString::NormalizationForm_KC).toCaseFolded();
    folded.replace(QChar(0x00df), QLatin1String("ss"));
    return folded;
}

bool AdFilter::isEmpty() const
{
    return keywords.isEmpty() && excludes.isEmpty() && !hasPriceBound();
}

bool AdFilter::passes(const SearchItem &item) const
{
    if (hasPriceBound()) {
        if (item.price <= 0) {
            if (!keepUnpriced)
                return false;
        } else if ((minPrice > 0 && item.price < minPrice) || (maxPrice > 0 && item.price > maxPrice)) {
            return false;
        }
    }
    if (keywords.isEmpty() && excludes.isEmpty())
        return true;
    const SearchItem readable = HtmlText::readable(item);
    const QString text = matchingForm(readable.title + QLatin1Char('\n') + readable.description);
    for (const QString &word : keywords) {
        if (!text.contains(matchingForm(word)))
            return false;
    }
    for (const QString &word : excludes) {
        if (text.contains(matchingForm(word)))
            return false;
    }
    return true;
}

bool AdFilter::operator==(const AdFilter &other) const
{
    return keywords == other.keywords && excludes == other.excludes && minPrice == other.minPrice
           && maxPrice == other.maxPrice && keepUnpriced == other.keepUnpriced;
}

QString AdFilter::description() const
{
    QStringList parts;
    if (!keywords.isEmpty())
        parts << Text::tr("with %1").arg(quotedList(keywords));
    if (!excludes.isEmpty())
        parts << Text::tr("without %1").arg(quotedList(excludes));
    if (minPrice > 0 && maxPrice > 0)
        parts << Text::tr("%1 to %2 €").arg(minPrice).arg(maxPrice);
    else if (minPrice > 0)
        parts << Text::tr("from %1 €").arg(minPrice);
    else if (maxPrice > 0)
        parts << Text::tr("up to %1 €").arg(maxPrice);
    if (hasPriceBound())
        parts << (keepUnpriced ? Text::tr("ads without a price too") : Text::tr("no ads without a price"));
    return parts.join(QStringLiteral("; "));
}
