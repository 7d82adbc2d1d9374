// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/storedreport.h"

#include "boundedtext.h"
#include "output/jsonwriter.h"
#include "output/recordrows.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <QVarLengthArray>

namespace {

// The time in UTC, to the millisecond.
QString utcText(const QDateTime &time)
{
    // An invalid time gives a null text, which timeOf turns back into an invalid time, so "no
    // time" survives the round trip. A valid one loses its zone but not its instant: 07:30 at
    // +01:00 is written as 06:30:00.000Z.
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QString timeText(const QDateTime &time)
{
    return keptTimeText<utcText>(time);
}

// Reads what timeText wrote. A missing member, or one that is no string, gives an empty text here
// and so an invalid time, not an error.
QDateTime timeOf(const QJsonValue &value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

} // namespace

// Cuts and formats the texts first, then lists them as members and writes them in one go. The
// member names are a contract with fromJson: one renamed only here would still load, with its
// field silently at the default.
QByteArray StoredReport::toJson(const ReportedRecord &report)
{
    using JsonWriter::Member;
    const SearchItem &item = report.item;
    // Each text cut far past what a real ad has (an id of a dozen digits, an address of a
    // hundred characters): what a server sends cannot grow the state past its bound.
    const QString id = BoundedText::cut(item.id, MaxIdChars);
    const QString title = BoundedText::cut(item.title, MaxTitleChars);
    const QString description = BoundedText::cut(item.description, MaxDescriptionChars);
    const QString url = BoundedText::cut(item.url, MaxAddressChars);
    const QString startTime = timeText(item.startTime);
    const QString endTime = timeText(item.endTime);
    const QString imageUrl = BoundedText::cut(item.imageUrl, MaxAddressChars);
    const QString location = BoundedText::cut(item.location, MaxPlaceChars);
    // Without its user part: the state keeps no password.
    const QString page = report.page.adjusted(QUrl::RemoveUserInfo).toString(QUrl::FullyEncoded);
    // Cut at the same length as the ad's own id, so that an overlong id and a reference to it
    // still match.
    const QString repostOf = BoundedText::cut(report.change.repostOf, MaxIdChars);
    const QString firstSeen = timeText(report.change.firstSeen);
    const QString firstPriceSeen = timeText(report.change.firstPriceSeen);
    // As QJsonDocument writes the object of these members (Qt's escapes kept), without
    // building one: a run may keep a thousand reports.
    QVarLengthArray<Member, 20> members = {
        Member::ofText("id", id),
        Member::ofText("title", title),
        Member::ofText("description", description),
        Member::ofText("url", url),
        Member::ofText("startTime", startTime),
        Member::ofText("endTime", endTime),
        Member::ofText("imageUrl", imageUrl),
        Member::ofText("location", location),
        Member::ofNumber("price", item.price),
        Member::ofNumber("kind", item.kind),
        Member::ofText("page", page),
        Member::ofText("change", report.change.change),
        Member::ofNumber("previousPrice", report.change.previousPrice),
        Member::ofText("search", report.change.search),
        Member::ofText("searchName", report.change.searchName),
    };
    // A re-post's, and a cheaper ad's first price, kept only where there are.
    if (!repostOf.isEmpty()) {
        // The two go together: firstSeen is dropped when repostOf is empty, and reads back as an
        // invalid time.
        members.append(Member::ofText("repostOf", repostOf));
        members.append(Member::ofText("firstSeen", firstSeen));
    }
    // 0 stands for no first price, which is also what fromJson reads when the member is absent.
    // With both optional pairs the list has 15 + 2 + 2 = 19 members, within the 20 the array holds
    // without allocating.
    if (report.change.firstPrice > 0) {
        members.append(Member::ofNumber("firstPrice", report.change.firstPrice));
        members.append(Member::ofText("firstPriceSeen", firstPriceSeen));
    }
    QByteArray out;
    JsonWriter::appendObject(out, members.data(), int(members.size()), JsonWriter::Layout::Compact);
    return out;
}

// Both checks come before the first assignment, so a refused text leaves the report as it was.
// Past them nothing fails: a member that is missing or of another type takes its default.
bool StoredReport::fromJson(const QByteArray &text, ReportedRecord *report)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // Valid JSON is not enough: an array at the top level is refused too.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    const QString change = object.value(QStringLiteral("change")).toString();
    // The one member whose value is checked. An object without it, such as {"id":"1"}, yields an
    // empty text here and is refused.
    if (change != QLatin1String("new") && change != QLatin1String("cheaper") && change != QLatin1String("reposted"))
        return false;
    SearchItem &item = report->item;
    item.id = object.value(QStringLiteral("id")).toString();
    item.title = object.value(QStringLiteral("title")).toString();
    item.description = object.value(QStringLiteral("description")).toString();
    item.url = object.value(QStringLiteral("url")).toString();
    item.startTime = timeOf(object.value(QStringLiteral("startTime")));
    item.endTime = timeOf(object.value(QStringLiteral("endTime")));
    item.imageUrl = object.value(QStringLiteral("imageUrl")).toString();
    item.location = object.value(QStringLiteral("location")).toString();
    // A price that is missing, a string or not a whole number (12.5) becomes 0.
    item.price = object.value(QStringLiteral("price")).toInt();
    // Unlike the other numbers, this one falls back to 1 when the state has none.
    item.kind = object.value(QStringLiteral("kind")).toInt(1);
    // Strict, so that a malformed address gives an invalid URL instead of a corrected guess;
    // toJson writes it fully encoded, which this mode accepts.
    report->page = QUrl(object.value(QStringLiteral("page")).toString(), QUrl::StrictMode);
    report->change.change = change;
    report->change.previousPrice = object.value(QStringLiteral("previousPrice")).toInt();
    report->change.search = object.value(QStringLiteral("search")).toString();
    report->change.searchName = object.value(QStringLiteral("searchName")).toString();
    // The optional members are assigned even when absent, so a report object used before keeps no
    // earlier ad's re-post or first price.
    report->change.repostOf = object.value(QStringLiteral("repostOf")).toString();
    report->change.firstSeen = timeOf(object.value(QStringLiteral("firstSeen")));
    report->change.firstPrice = object.value(QStringLiteral("firstPrice")).toInt();
    report->change.firstPriceSeen = timeOf(object.value(QStringLiteral("firstPriceSeen")));
    return true;
}
