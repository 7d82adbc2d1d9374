// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "output/recordrows.h"

#include "characterreferences.h"
#include "text/safetext.h"

#include <QCoreApplication>

#include <cstring>

namespace {

// This file's texts, in the user's language (the formats' context).
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(recordformat)
};

QString isoTimeOf(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

} // namespace

QString fieldTime(const QDateTime &time)
{
    return keptTimeText<isoTimeOf>(time);
}

namespace {

// A link that resolves to the page's scheme and authority followed by the link as it
// stands: a path from the root of only the characters a URL leaves as they are, with no
// segment that resolving would change ("." and "..") and no empty one.
bool isPlainPath(const QString &link)
{
    if (link.size() < 1 || link.at(0) != QLatin1Char('/'))
        return false;
    for (int i = 0; i < link.size(); ++i) {
        const ushort c = link.at(i).unicode();
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
                           || c == '_' || c == '~' || c == '.' || c == '/';
        if (!plain)
            return false;
        if (c == '/' && i + 1 < link.size() && (link.at(i + 1) == QLatin1Char('/') || link.at(i + 1) == QLatin1Char('.')))
            return false;
    }
    return true;
}

} // namespace

// addressOf(), without a QUrl for each record where the link is a plain path (nearly every
// ad's is): the page's scheme and authority, made once for the page, then the link.
QString fieldAddress(const SearchItem &item, const QUrl &page)
{
    if (!isPlainPath(item.url))
        return addressOf(item, page);
    static thread_local QUrl lastPage;
    static thread_local QString origin; // empty: the page has none that the plain way would keep
    if (!(page == lastPage) || lastPage.isEmpty()) {
        lastPage = page;
        const bool web = page.scheme() == QLatin1String("https") || page.scheme() == QLatin1String("http");
        origin = web && !page.host().isEmpty()
                     ? page.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
                           .toString(QUrl::FullyEncoded)
                     : QString();
    }
    return origin.isEmpty() ? addressOf(item, page) : origin + item.url;
}

bool isOwnField(const char *name)
{
    for (const char *own : {"startTime", "endTime", "price", "kind"}) {
        if (std::strcmp(name, own) == 0)
            return true;
    }
    return false;
}

QStringList fieldNames()
{
    QStringList names;
    for (const char *name : FieldNames)
        names << QLatin1String(name);
    return names;
}

QStringList fieldTexts(const SearchItem &item, const QUrl &page)
{
    return {SafeText::wellFormed(item.id),
            SafeText::wellFormed(item.title),
            SafeText::wellFormed(item.description),
            SafeText::wellFormed(item.url),
            fieldTime(item.startTime),
            fieldTime(item.endTime),
            SafeText::wellFormed(item.imageUrl),
            SafeText::wellFormed(item.location),
            QString::number(item.price),
            QString::number(item.kind),
            fieldAddress(item, page)};
}

Rows rowsOf(const QList<SearchItem> &items, const QUrl &page)
{
    Rows rows;
    rows.reserve(items.size());
    for (const SearchItem &item : items)
        rows.append(Row{&item, &page, nullptr});
    return rows;
}

Rows rowsOf(const QList<ReportedRecord> &records)
{
    Rows rows;
    rows.reserve(records.size());
    for (const ReportedRecord &record : records)
        rows.append(Row{&record.item, &record.page, &record.change});
    return rows;
}

QString changeShown(const QString &change)
{
    if (change == QLatin1String("new"))
        return Text::tr("new");
    if (change == QLatin1String("cheaper"))
        return Text::tr("cheaper");
    if (change == QLatin1String("reposted"))
        return Text::tr("re-posted");
    return change;
}

QString addressOf(const SearchItem &item, const QUrl &page)
{
    if (item.url.isEmpty())
        return QString();
    // As a browser makes it from the attribute: its references decoded, then resolved.
    const QUrl address = page.resolved(QUrl(decodeCharacterReferences(item.url), QUrl::TolerantMode));
    if (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http"))
        return QString();
    return address.adjusted(QUrl::RemoveUserInfo).toString(QUrl::FullyEncoded);
}

int cheaperCount(const QList<ReportedRecord> &records)
{
    int cheaper = 0;
    for (const ReportedRecord &record : records)
        cheaper += record.change.change == QLatin1String("cheaper") ? 1 : 0;
    return cheaper;
}

QString newsSummary(const QList<ReportedRecord> &records)
{
    // A count of 0 is not worth a word.
    const int cheaper = cheaperCount(records);
    int reposted = 0;
    for (const ReportedRecord &record : records)
        reposted += record.change.change == QLatin1String("reposted") ? 1 : 0;
    const int fresh = int(records.size()) - cheaper - reposted;
    QStringList parts;
    if (fresh > 0 || (cheaper == 0 && reposted == 0))
        parts << Text::tr("%n new", nullptr, fresh);
    if (cheaper > 0)
        parts << Text::tr("%n cheaper", nullptr, cheaper);
    if (reposted > 0)
        parts << Text::tr("%n re-posted", nullptr, reposted);
    return parts.join(QStringLiteral(", "));
}
