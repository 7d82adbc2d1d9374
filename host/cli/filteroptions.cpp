// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "cli/filteroptions.h"

#include "cli/commandline.h"
#include "cli/values.h"
#include "text/safetext.h"

#include <QCoreApplication>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(filteroptions)
};

// The options' names without dashes, shared by options(), names(), set() and words(): a name that
// words() writes is one that set() takes.
const QString Keyword = QStringLiteral("keyword");
const QString Exclude = QStringLiteral("exclude");
const QString Place = QStringLiteral("place");
const QString MinPrice = QStringLiteral("min-price");
const QString MaxPrice = QStringLiteral("max-price");
const QString Unpriced = QStringLiteral("unpriced");

// Far more than a price on the site, which counts whole euros.
constexpr int MaxEuros = 100000000;
// A word to look for is a word or a few, not a text.
constexpr int MaxWordChars = 100;

// Checks one word and appends it, trimmed, to words. On false the list is unchanged and error says
// why; both pointers must be valid.
bool word(const QString &name, const QString &value, QStringList *words, QString *error)
{
    // Trimmed before it is measured, so blanks around the word do not count towards the limit, and
    // a value of blanks alone is refused as empty.
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > MaxWordChars) {
        *error = Text::tr("--%1: give a word of 1 to %2 characters, not \"%3\"")
                     .arg(name)
                     .arg(MaxWordChars)
                     .arg(SafeText::bounded(value));
        return false;
    }
    // Runs on the trimmed text: a tab at the end is already gone, while one inside, as in "a\tb",
    // is refused.
    for (const QChar c : trimmed) {
        if (c.category() == QChar::Other_Control) {
            *error = Text::tr("--%1: a control character in \"%2\"").arg(name, SafeText::bounded(value));
            return false;
        }
    }
    *words << trimmed;
    return true;
}

} // namespace

QList<QCommandLineOption> FilterOptions::options()
{
    // Each option has a value name, which makes the parser expect a value and lets
    // firstWordIndex() skip the word after it.
    return {
        {Keyword, Text::tr("Show only ads whose title, description or place holds WORD (any case, ß as ss, also "
                           "inside a longer word); repeatable, each must be there."),
         ValueName::word()},
        {Exclude, Text::tr("Show no ad whose title, description or place holds WORD; repeatable."),
         ValueName::word()},
        {Place, Text::tr("Show only ads from TEXT: a postcode or its start (10, 104), or the name of a place "
                         "(Berlin finds 13347 Berlin-Wedding)."),
         QStringLiteral("TEXT")},
        {MinPrice, Text::tr("Show only ads of at least EUR whole euros."), QStringLiteral("EUR")},
        {MaxPrice, Text::tr("Show only ads of at most EUR whole euros."), QStringLiteral("EUR")},
        {Unpriced,
         Text::tr("Under --min-price or --max-price, an ad without a price (VB, to give away) is shown (keep, the "
                  "default: it may be cheap) or not (drop)."),
         QStringLiteral("keep|drop")},
    };
}

QStringList FilterOptions::names()
{
    // read() goes through this list, so an option missing here would be parsed but never reach the
    // filter. A new one belongs in options(), here, in set() and in words().
    return {Keyword, Exclude, Place, MinPrice, MaxPrice, Unpriced};
}

// Sets one value by its option's name. Keywords and excludes add up over several calls; the others
// replace what was there. The two prices are not compared here, so check() has to follow once the
// values are in.
bool FilterOptions::set(const QString &name, const QString &value, AdFilter *filter, QString *error)
{
    if (name == Keyword)
        return word(name, value, &filter->keywords, error);
    if (name == Exclude)
        return word(name, value, &filter->excludes, error);
    if (name == Place) {
        // word() appends to a list, and place is a single text: the list of one takes it, and the
        // filter's place stays as it was when the word is refused.
        QStringList one;
        if (!word(name, value, &one, error))
            return false;
        filter->place = one.constFirst();
        return true;
    }
    // Starts at 1 because 0 in the filter means that no bound is set, which check() and words()
    // rely on.
    if (name == MinPrice)
        return wholeNumber(name, value, 1, MaxEuros, &filter->minPrice, error);
    if (name == MaxPrice)
        return wholeNumber(name, value, 1, MaxEuros, &filter->maxPrice, error);
    // Any other value of --unpriced falls through to the error below, which tells that case from
    // an unknown name by looking at name again.
    if (name == Unpriced && (value == QLatin1String("keep") || value == QLatin1String("drop"))) {
        filter->keepUnpriced = value == QLatin1String("keep");
        return true;
    }
    *error = name == Unpriced ? Text::tr("--%1: must be keep or drop, not \"%2\"").arg(name, SafeText::bounded(value))
                              : Text::tr("no filter \"%1\"; the filters are %2")
                                    .arg(SafeText::bounded(name), names().join(QStringLiteral(", ")));
    return false;
}

bool FilterOptions::check(const AdFilter &filter, QString *error)
{
    // Only two bounds that are both set can contradict each other. Equal ones are fine: 100 and
    // 100 shows ads of exactly 100 euros, while 200 and 100 is refused.
    if (filter.minPrice > 0 && filter.maxPrice > 0 && filter.minPrice > filter.maxPrice) {
        *error = Text::tr("--min-price %1 is above --max-price %2: no ad could be shown")
                     .arg(filter.minPrice)
                     .arg(filter.maxPrice);
        return false;
    }
    return true;
}

bool FilterOptions::read(const CommandLine &line, AdFilter *filter, QString *error)
{
    // An option that was not given, or that this command does not take, has no values here and
    // leaves its part of the filter alone. On a failure the values set before it remain in the
    // filter.
    for (const QString &name : names()) {
        // The last of a bound given twice counts, as with any option of one value.
        const QStringList values = line.values(name);
        // These two may be repeated, so every value goes through set(). For the others only the
        // last one is even checked: of "--unpriced x --unpriced drop" the x goes unnoticed.
        if (name == Keyword || name == Exclude) {
            for (const QString &value : values) {
                if (!set(name, value, filter, error))
                    return false;
            }
        } else if (!values.isEmpty() && !set(name, values.constLast(), filter, error)) {
            return false;
        }
    }
    // Last, because the bounds can be compared only when both have been read.
    return check(*filter, error);
}

// The way back from a filter to option names and values, in the order of names(). What is unset is
// left out.
QList<QPair<QString, QString>> FilterOptions::words(const AdFilter &filter)
{
    QList<QPair<QString, QString>> list;
    for (const QString &word : filter.keywords)
        list << qMakePair(Keyword, word);
    for (const QString &word : filter.excludes)
        list << qMakePair(Exclude, word);
    if (!filter.place.isEmpty())
        list << qMakePair(Place, filter.place);
    if (filter.minPrice > 0)
        list << qMakePair(MinPrice, QString::number(filter.minPrice));
    if (filter.maxPrice > 0)
        list << qMakePair(MaxPrice, QString::number(filter.maxPrice));
    // Only "drop" is written, as keeping such ads is the default.
    if (!filter.keepUnpriced)
        list << qMakePair(Unpriced, QStringLiteral("drop"));
    return list;
}
