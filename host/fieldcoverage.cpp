// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "fieldcoverage.h"

#include "safetext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <functional>

namespace {

// More of the records than this without a title, url or id is drift, not chance.
constexpr double MissingShareAllowed = 0.10;

// The host sees only the records, not how many pages they came from.
const QString PagesUnknown = QStringLiteral("not visible to a host: the agent returns only the records");

// Accepts ASCII digits only. QChar::isDigit() would also let through digits of other scripts,
// which are no use as an ad's id. An empty text is refused before the loop, which would otherwise
// accept it.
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
    return !text.isEmpty() && QUrl(text, QUrl::StrictMode).isValid();
}

// Needs both a scheme and a host: "/a.jpg" has neither and "//host/a.jpg" lacks the scheme, so
// both count as not filled, though isAddress accepts them.
bool isAbsoluteAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty();
}

// One row of the coverage table. coverageOf applies filled to every record and copies the two
// texts into the report.
struct Rule
{
    // Also the key in the JSON output, and coverageOf compares it with "title", "url", "id",
    // "price" and "imageUrl"; renaming one here alone would silently switch off its check.
    const char *field;
    // Must read well in two places: under the heading "filled in means", and after "not " in a
    // reason, as in "id not digits only on 3 of 20 ads".
    const char *meaning;
    std::function<bool(const SearchItem &)> filled;
};

const QList<Rule> &rules()
{
    // Built once, on the first call. The order of the rows is the order of the fields in the text
    // table and of the reasons.
    static const QList<Rule> all = {
        {"id", "digits only", [](const SearchItem &i) { return isDigits(i.id); }},
        {"title", "not empty", [](const SearchItem &i) { return !i.title.isEmpty(); }},
        {"description", "not empty", [](const SearchItem &i) { return !i.description.isEmpty(); }},
        {"url", "an address (site-relative allowed)", [](const SearchItem &i) { return isAddress(i.url); }},
        {"startTime", "a valid time", [](const SearchItem &i) { return i.startTime.isValid(); }},
        {"endTime", "a valid time", [](const SearchItem &i) { return i.endTime.isValid(); }},
        {"imageUrl", "an absolute address", [](const SearchItem &i) { return isAbsoluteAddress(i.imageUrl); }},
        {"location", "not empty", [](const SearchItem &i) { return !i.location.isEmpty(); }},
        {"price", "above 0", [](const SearchItem &i) { return i.price > 0; }},
    };
    return all;
}

// The cast keeps the division from being a whole-number one: 3 of 4 is 0.75, not 0. No records
// gives 0.0 instead of dividing by zero.
double share(int filled, int records)
{
    return records > 0 ? double(filled) / records : 0.0;
}

} // namespace

// A failure outranks everything else, even when the records that did arrive gave reasons for
// drift.
QString CoverageReport::verdict() const
{
    if (!failure.isEmpty())
        return QStringLiteral("download failed");
    return driftSuspected() ? QStringLiteral("drift suspected") : QStringLiteral("healthy");
}

CoverageReport coverageOf(const QList<SearchItem> &items, const QString &failure, int minRecords)
{
    CoverageReport report;
    report.records = items.size();
    report.failure = failure;
    // Runs for an empty list too, so the report has a row for each field, with 0 filled.
    for (const Rule &rule : rules()) {
        FieldCoverage coverage{QString::fromLatin1(rule.field), QString::fromLatin1(rule.meaning), 0};
        for (const SearchItem &item : items)
            coverage.filled += rule.filled(item) ? 1 : 0;
        report.fields << coverage;
    }

    // A failed download explains a short search by itself.
    if (failure.isEmpty() && report.records < minRecords)
        report.reasons << QStringLiteral("%1 records, fewer than --min-records %2").arg(report.records).arg(minRecords);
    // Returns before the checks per field, since with no records price and imageUrl are at 0 as
    // well and would add messages that say nothing new. If a minimum was asked for and nothing
    // failed, an empty list gives two reasons: too few records, and no ads.
    if (items.isEmpty()) {
        if (failure.isEmpty())
            report.reasons << QStringLiteral("no ads on a page that loaded");
        return report;
    }
    for (const FieldCoverage &coverage : qAsConst(report.fields)) {
        const int missing = report.records - coverage.filled;
        const bool required = coverage.field == QLatin1String("title") || coverage.field == QLatin1String("url")
                              || coverage.field == QLatin1String("id");
        // The limit itself still passes: of 20 ads, 2 without a title are 0.10 and accepted, 3 are
        // 0.15 and reported. In a small result one is enough: 1 of 5 is 0.20.
        if (required && share(missing, report.records) > MissingShareAllowed) {
            report.reasons << QStringLiteral("%1 %2 on %3 of %4 ads")
                                  .arg(coverage.field,
                                       coverage.field == QLatin1String("title") ? QStringLiteral("empty")
                                                                                 : QStringLiteral("not ") + coverage.meaning)
                                  .arg(missing)
                                  .arg(report.records);
        }
        // A single priced record is enough to avoid this, since ads without a price are normal.
        // That is why price is not held to the share limit above.
        if (coverage.field == QLatin1String("price") && coverage.filled == 0)
            report.reasons << QStringLiteral("no record has a price");
        // Goes to the notes, not to the reasons, so it is printed after the verdict without
        // counting as grounds for it.
        if (coverage.field == QLatin1String("imageUrl") && coverage.filled == 0)
            report.notes << QStringLiteral("no record has a picture (many ads have none; not a verdict)");
    }
    return report;
}

QString formatCoverage(const CoverageReport &report)
{
    QString text = QStringLiteral("Records: %1\nPages:   %2\n").arg(report.records).arg(PagesUnknown);
    // Only the failure text is passed through SafeText::visible, as it comes from the caller; the
    // other texts are constants and numbers of this code.
    if (!report.failure.isEmpty())
        text += QStringLiteral("Failure: %1\n").arg(SafeText::visible(report.failure));
    text += QStringLiteral("\n%1  %2  %3  %4\n")
                .arg(QStringLiteral("field"), -12)
                .arg(QStringLiteral("filled"), 7)
                .arg(QStringLiteral("share"), 6)
                .arg(QStringLiteral("filled in means"));
    for (const FieldCoverage &coverage : report.fields) {
        // The widths must match the heading's: 12 to the left, then 7 and 6 to the right. The
        // share takes 5 plus its percent sign, so 0.75 becomes "   75%", six characters.
        text += QStringLiteral("%1  %2  %3%  %4\n")
                    .arg(coverage.field, -12)
                    .arg(coverage.filled, 7)
                    .arg(share(coverage.filled, report.records) * 100, 5, 'f', 0)
                    .arg(coverage.meaning);
    }
    text += QStringLiteral("\nVerdict: %1\n").arg(report.verdict());
    for (const QString &reason : report.reasons)
        text += QStringLiteral("  - %1\n").arg(reason);
    for (const QString &note : report.notes)
        text += QStringLiteral("Note: %1\n").arg(note);
    return text;
}

QByteArray formatCoverageJson(const CoverageReport &report)
{
    // QJsonObject orders its keys by name, so the order of rules() is not kept here; readers must
    // look fields up by name.
    QJsonObject fields;
    for (const FieldCoverage &coverage : report.fields) {
        // The share is a fraction from 0 to 1 here, while the text table shows a percentage.
        fields.insert(coverage.field, QJsonObject{{QStringLiteral("filled"), coverage.filled},
                                                  {QStringLiteral("share"), share(coverage.filled, report.records)},
                                                  {QStringLiteral("means"), coverage.meaning}});
    }
    const QJsonObject object{
        {QStringLiteral("records"), report.records},
        {QStringLiteral("pages"), QJsonValue::Null},
        {QStringLiteral("pagesNote"), PagesUnknown},
        {QStringLiteral("failure"), report.failure.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(report.failure)},
        {QStringLiteral("fields"), fields},
        {QStringLiteral("verdict"), report.verdict()},
        {QStringLiteral("reasons"), QJsonArray::fromStringList(report.reasons)},
        {QStringLiteral("notes"), QJsonArray::fromStringList(report.notes)},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}
