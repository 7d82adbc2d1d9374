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
    return keywords.isEmpty() && excludes.isEmpty() && place.isEmpty() && !hasPriceBound();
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
    if (keywords.isEmpty() && excludes.isEmpty() && place.isEmpty())
        return true;
    const SearchItem readable = HtmlText::readable(item);
    if (!place.isEmpty() && !inPlace(readable.location))
        return false;
    // The words are looked for in the place too: "Berlin" is a word of an ad from there.
    const QString text = matchingForm(readable.title + QLatin1Char('\n') + readable.description + QLatin1Char('\n')
                                      + readable.location);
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

bool AdFilter::inPlace(const QString &location) const
{
    const QString where = matchingForm(location.trimmed());
    const QString wanted = matchingForm(place.trimmed());
    bool digits = !wanted.isEmpty();
    for (const QChar c : wanted)
        digits = digits && c.isDigit();
    // A postcode, or the start of one: the place begins with it.
    if (digits)
        return where.startsWith(wanted);
    // A name: a word of the place, or words ("Frankfurt am Main").
    for (int at = where.indexOf(wanted); at >= 0; at = where.indexOf(wanted, at + 1)) {
        const int end = at + int(wanted.size());
        const bool startsWord = at == 0 || !where.at(at - 1).isLetterOrNumber();
        const bool endsWord = end == where.size() || !where.at(end).isLetterOrNumber();
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

bool AdFilter::operator==(const AdFilter &other) const
{
    return keywords == other.keywords && excludes == other.excludes && place == other.place && minPrice == other.minPrice
           && maxPrice == other.maxPrice && keepUnpriced == other.keepUnpriced;
}

QString AdFilter::description() const
{
    QStringList parts;
    if (!keywords.isEmpty())
        parts << Text::tr("with %1").arg(quotedList(keywords));
    if (!excludes.isEmpty())
        parts << Text::tr("without %1").arg(quotedList(excludes));
    if (!place.isEmpty())
        parts << Text::tr("in %1").arg(quotedList({place}));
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
