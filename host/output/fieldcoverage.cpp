// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "output/fieldcoverage.h"

#include "text/safetext.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <functional>

namespace {

// This file's texts, in the user's language.
struct Text
{
    // The context given here must match the one in every QT_TRANSLATE_NOOP below: tr() looks texts
    // up by context and source text, and returns the English source when it finds no entry.
    Q_DECLARE_TR_FUNCTIONS(fieldcoverage)
};

// More of the records than this without a title, url or id is drift, not chance.
constexpr double MissingShareAllowed = 0.10;

// The host sees only the records, not how many pages they came from.
const char *const PagesUnknown = QT_TRANSLATE_NOOP("fieldcoverage", "not visible to a host: the agent returns only the records");

// Only the ASCII digits count; QChar::isDigit() would accept digits of other scripts too. Empty
// text is rejected first, since the loop alone would pass it.
bool isDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// An address, site-relative ones allowed.
bool isAddress(const QString &text)
{
    // Strict parsing refuses what QUrl would otherwise repair, so a path with a raw space in it
    // counts as not filled in.
    return !text.isEmpty() && QUrl(text, QUrl::StrictMode).isValid();
}

bool isAbsoluteAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    // Both parts are needed: a bare path has neither, and an address that begins with two slashes
    // has a host but no scheme.
    return url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty();
}

// One row of the coverage table: the field's name, the wording of its test and the test itself.
// The wording and the test have to be changed together, since nothing ties them.
struct Rule
{
    // Also the key by which coverageOf() picks out single fields, and under which shares are kept
    // for later runs; a renamed field no longer finds its earlier share.
    const char *field;
    const char *meaning; // English; the table shows its translation
    std::function<bool(const SearchItem &)> filled;
};

// The list is built on the first call and then shared. Its order becomes the order of
// report.fields, and so of the table's lines and of the reasons found field by field.
const QList<Rule> &rules()
{
    static const QList<Rule> all = {
        {"id", QT_TRANSLATE_NOOP("fieldcoverage", "digits only"),
         [](const SearchItem &i) { return isDigits(i.id); }},
        {"title", QT_TRANSLATE_NOOP("fieldcoverage", "not empty"),
         [](const SearchItem &i) { return !i.title.isEmpty(); }},
        {"description", QT_TRANSLATE_NOOP("fieldcoverage", "not empty"),
         [](const SearchItem &i) { return !i.description.isEmpty(); }},
        {"url", QT_TRANSLATE_NOOP("fieldcoverage", "an address (site-relative allowed)"),
         [](const SearchItem &i) { return isAddress(i.url); }},
        {"startTime", QT_TRANSLATE_NOOP("fieldcoverage", "a valid time"),
         [](const SearchItem &i) { return i.startTime.isValid(); }},
        {"endTime", QT_TRANSLATE_NOOP("fieldcoverage", "a valid time"),
         [](const SearchItem &i) { return i.endTime.isValid(); }},
        {"imageUrl", QT_TRANSLATE_NOOP("fieldcoverage", "an absolute address"),
         [](const SearchItem &i) { return isAbsoluteAddress(i.imageUrl); }},
        {"location", QT_TRANSLATE_NOOP("fieldcoverage", "not empty"),
         [](const SearchItem &i) { return !i.location.isEmpty(); }},
        {"price", QT_TRANSLATE_NOOP("fieldcoverage", "above 0"),
         [](const SearchItem &i) { return i.price > 0; }},
    };
    return all;
}

// A text of this file with its places filled, in English for scripts (JSON) and in the
// user's language for the table.
struct Said
{
    QString english;
    QString shown;
};

// Fills %1, %2 and so on in turn, in both languages side by side. Each arg() replaces the lowest
// marker left, so the places must come in the order of their numbers, while a translation may move
// the markers about. A place is a Said itself, so that a translated phrase can stand inside
// another text.
Said said(const char *text, const QList<Said> &places = {})
{
    Said result{QString::fromUtf8(text), Text::tr(text)};
    for (const Said &place : places) {
        result.english = result.english.arg(place.english);
        result.shown = result.shown.arg(place.shown);
    }
    return result;
}

// A place that is the same in every language: a number, a field's name.
Said plain(const QString &text)
{
    return Said{text, text};
}

double share(int filled, int records)
{
    // The cast comes before the division, as 3 / 20 in whole numbers would be 0 instead of 0.15.
    // No records give 0, not a division by zero.
    return records > 0 ? double(filled) / records : 0.0;
}

} // namespace

QString CoverageReport::verdict() const
{
    // A failure outranks any reasons gathered. The text returned is English in either case: the
    // JSON writes it as it is, and formatCoverage() uses it as the key for its translation.
    if (!failure.isEmpty())
        return QStringLiteral(QT_TRANSLATE_NOOP("fieldcoverage", "download failed"));
    return driftSuspected() ? QStringLiteral(QT_TRANSLATE_NOOP("fieldcoverage", "drift suspected"))
                            : QStringLiteral(QT_TRANSLATE_NOOP("fieldcoverage", "healthy"));
}

// Counts first, over all rules and records, and then judges the counts. The fields are complete
// even for an empty search, with 0 filled in each.
CoverageReport coverageOf(const QList<SearchItem> &items, const QString &failure, int minRecords)
{
    CoverageReport report;
    // Adds to both lists at once, so that an entry has the same index in English and in the user's
    // language.
    const auto reason = [&report](const Said &text) {
        report.reasons << text.english;
        report.reasonsShown << text.shown;
    };
    report.records = items.size();
    report.failure = failure;
    for (const Rule &rule : rules()) {
        FieldCoverage coverage{QString::fromLatin1(rule.field), QString::fromLatin1(rule.meaning), 0};
        for (const SearchItem &item : items)
            coverage.filled += rule.filled(item) ? 1 : 0;
        report.fields << coverage;
    }

    // A failed download explains a short search by itself.
    if (failure.isEmpty() && report.records < minRecords)
        reason(said(QT_TRANSLATE_NOOP("fieldcoverage", "%1 records, fewer than --min-records %2"),
                    {plain(QString::number(report.records)), plain(QString::number(minRecords))}));
    // Without records every count is 0, so the price and picture checks below would fire as well
    // and say nothing new. With --min-records 5 an empty search gets two reasons: the one above
    // and this one.
    if (items.isEmpty()) {
        if (failure.isEmpty())
            reason(said(QT_TRANSLATE_NOOP("fieldcoverage", "no ads on a page that loaded")));
        return report;
    }
    // qAsConst keeps the loop from detaching the list, which a range-for over a non-const Qt
    // container may do.
    for (const FieldCoverage &coverage : qAsConst(report.fields)) {
        const int missing = report.records - coverage.filled;
        const bool required = coverage.field == QLatin1String("title") || coverage.field == QLatin1String("url")
                              || coverage.field == QLatin1String("id");
        // Exactly the allowed share still passes: 2 missing of 20 is 0.10 and gives no reason, 3
        // of 20 is 0.15 and does. In a short search one record is enough: 1 of 9 is about 0.11.
        if (required && share(missing, report.records) > MissingShareAllowed) {
            const Said field = plain(coverage.field);
            const Said counts[] = {plain(QString::number(missing)), plain(QString::number(report.records))};
            // The title has its own sentence because its meaning is "not empty", which the general
            // one would turn into "title not not empty". For an id that one reads "id not digits
            // only on 3 of 20 ads".
            if (coverage.field == QLatin1String("title"))
                reason(said(QT_TRANSLATE_NOOP("fieldcoverage", "%1 empty on %2 of %3 ads"), {field, counts[0], counts[1]}));
            else
                reason(said(QT_TRANSLATE_NOOP("fieldcoverage", "%1 not %2 on %3 of %4 ads"),
                            {field, said(coverage.meaning.toUtf8().constData()), counts[0], counts[1]}));
        }
        // A single price above 0 is enough to keep this reason away.
        if (coverage.field == QLatin1String("price") && coverage.filled == 0)
            reason(said(QT_TRANSLATE_NOOP("fieldcoverage", "no record has a price")));
        // Goes to the notes, which driftSuspected() does not look at, so the verdict stays as it
        // is.
        if (coverage.field == QLatin1String("imageUrl") && coverage.filled == 0) {
            const Said note = said(QT_TRANSLATE_NOOP("fieldcoverage", "no record has a picture (many ads have none; not a verdict)"));
            report.notes << note.english;
            report.notesShown << note.shown;
        }
    }
    return report;
}

// Adds to the reasons that coverageOf() left, so it has to run before the verdict is read or the
// report formatted. A second call on the same report would add its reasons again.
void compareWithEarlier(CoverageReport *report, const QHash<QString, double> &earlier)
{
    // With no records every share would be 0 and look like a collapse, and after a failure the
    // records may be only a part.
    if (report->records == 0 || !report->failure.isEmpty())
        return;
    // Within this lambda, share is the parameter and hides the function of that name.
    const auto percent = [](double share) { return plain(QString::number(qRound(share * 100))); };
    for (FieldCoverage &coverage : report->fields) {
        const auto was = earlier.constFind(coverage.field);
        if (was == earlier.constEnd())
            continue;
        // Kept whether or not the share fell, as the JSON shows it; a field without an earlier
        // share stays at -1.
        coverage.was = *was;
        const double now = share(coverage.filled, report->records);
        // Strictly less than half: from 0.60, a share of 0.29 is reported and 0.30 is not. An
        // earlier share of 0 can never be undercut. This covers every field with an earlier share,
        // so pictures can count towards drift here, though coverageOf() only notes their absence.
        if (now < *was / 2) {
            const Said text = said(QT_TRANSLATE_NOOP("fieldcoverage", "%1: %2 % of ads, was %3 %"),
                                   {plain(coverage.field), percent(now), percent(*was)});
            report->reasons << text.english;
            report->reasonsShown << text.shown;
        }
    }
}

QHash<QString, double> sharesOf(const CoverageReport &report)
{
    QHash<QString, double> shares;
    for (const FieldCoverage &coverage : report.fields)
        shares.insert(coverage.field, share(coverage.filled, report.records));
    return shares;
}

QString formatCoverage(const CoverageReport &report)
{
    QString text = Text::tr("Records: %1\nPages:   %2\n").arg(report.records).arg(Text::tr(PagesUnknown));
    if (!report.failure.isEmpty())
        text += Text::tr("Failure: %1\n").arg(SafeText::visible(report.failure));
    // A negative width pads on the right and a positive one on the left, so names line up left and
    // numbers right. The lines below use the same widths; longer text is not cut but shifts its
    // line.
    text += QStringLiteral("\n%1  %2  %3  %4\n")
                .arg(Text::tr("field"), -12)
                .arg(Text::tr("filled"), 7)
                .arg(Text::tr("share"), 6)
                .arg(Text::tr("filled in means"));
    for (const FieldCoverage &coverage : report.fields) {
        // "10%" in English, "10 %" where the locale writes a space before the sign.
        const QString percent = Text::tr("%1%").arg(share(coverage.filled, report.records) * 100, 0, 'f', 0);
        text += QStringLiteral("%1  %2  %3  %4\n")
                    .arg(coverage.field, -12)
                    .arg(coverage.filled, 7)
                    .arg(percent, 6)
                    .arg(Text::tr(coverage.meaning.toUtf8().constData()));
    }
    // The English verdict is looked up again here, which works because verdict() marks its texts
    // for this context.
    text += Text::tr("\nVerdict: %1\n").arg(Text::tr(report.verdict().toUtf8().constData()));
    for (const QString &reason : report.reasonsShown)
        text += QStringLiteral("  - %1\n").arg(reason);
    for (const QString &note : report.notesShown)
        text += Text::tr("Note: %1\n").arg(note);
    return text;
}

QByteArray formatCoverageJson(const CoverageReport &report)
{
    QJsonObject fields;
    for (const FieldCoverage &coverage : report.fields) {
        // An earlier share below 0 means unknown and becomes null, so that a script cannot take -1
        // for a share. QJsonObject orders its members by name, so the fields do not keep the
        // table's order here.
        fields.insert(coverage.field, QJsonObject{{QStringLiteral("filled"), coverage.filled},
                                                  {QStringLiteral("share"), share(coverage.filled, report.records)},
                                                  {QStringLiteral("was"), coverage.was < 0 ? QJsonValue()
                                                                                            : QJsonValue(coverage.was)},
                                                  {QStringLiteral("means"), coverage.meaning}});
    }
    // The same members are present in every report, with null where there is nothing to tell.
    // Reasons and notes come from the English lists, so the output does not change with the user's
    // language.
    const QJsonObject object{
        {QStringLiteral("records"), report.records},
        {QStringLiteral("pages"), QJsonValue::Null},
        {QStringLiteral("pagesNote"), QString::fromUtf8(PagesUnknown)},
        {QStringLiteral("failure"), report.failure.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(report.failure)},
        {QStringLiteral("fields"), fields},
        {QStringLiteral("verdict"), report.verdict()},
        {QStringLiteral("reasons"), QJsonArray::fromStringList(report.reasons)},
        {QStringLiteral("notes"), QJsonArray::fromStringList(report.notes)},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}
