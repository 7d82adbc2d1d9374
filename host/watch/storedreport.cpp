// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/storedreport.h"

#include "boundedtext.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString timeText(const QDateTime &time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QDateTime timeOf(const QJsonValue &value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

} // namespace

QByteArray StoredReport::toJson(const ReportedRecord &report)
{
    const SearchItem &item = report.item;
    // Each text cut far past what a real ad has (an id of a dozen digits, an address of a
    // hundred characters): what a server sends cannot grow the state past its bound.
    const QJsonObject object{{QStringLiteral("id"), BoundedText::cut(item.id, MaxIdChars)},
                             {QStringLiteral("title"), BoundedText::cut(item.title, MaxTitleChars)},
                             {QStringLiteral("description"), BoundedText::cut(item.description, MaxDescriptionChars)},
                             {QStringLiteral("url"), BoundedText::cut(item.url, MaxAddressChars)},
                             {QStringLiteral("startTime"), timeText(item.startTime)},
                             {QStringLiteral("endTime"), timeText(item.endTime)},
                             {QStringLiteral("imageUrl"), BoundedText::cut(item.imageUrl, MaxAddressChars)},
                             {QStringLiteral("location"), BoundedText::cut(item.location, MaxPlaceChars)},
                             {QStringLiteral("price"), item.price},
                             {QStringLiteral("kind"), item.kind},
                             // Without its user part: the state keeps no password.
                             {QStringLiteral("page"), report.page.adjusted(QUrl::RemoveUserInfo).toString(QUrl::FullyEncoded)},
                             {QStringLiteral("change"), report.change.change},
                             {QStringLiteral("previousPrice"), report.change.previousPrice},
                             {QStringLiteral("search"), report.change.search},
                             {QStringLiteral("searchName"), report.change.searchName}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

bool StoredReport::fromJson(const QByteArray &text, ReportedRecord *report)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    const QString change = object.value(QStringLiteral("change")).toString();
    if (change != QLatin1String("new") && change != QLatin1String("cheaper"))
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
    item.price = object.value(QStringLiteral("price")).toInt();
    item.kind = object.value(QStringLiteral("kind")).toInt(1);
    report->page = QUrl(object.value(QStringLiteral("page")).toString(), QUrl::StrictMode);
    report->change.change = change;
    report->change.previousPrice = object.value(QStringLiteral("previousPrice")).toInt();
    report->change.search = object.value(QStringLiteral("search")).toString();
    report->change.searchName = object.value(QStringLiteral("searchName")).toString();
    return true;
}
