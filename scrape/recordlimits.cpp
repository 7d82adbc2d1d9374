// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "recordlimits.h"

#include "agenttext.h"

#include <limits>

// Counts a record's characters and puts a passed limit into words. A null string means within the
// limit, and a size equal to the limit still passes. The texts carry the number from the limits
// given, so they follow whatever values the caller set.
RecordLimits RecordLimits::none()
{
    RecordLimits limits;
    limits.adsPerPage = std::numeric_limits<int>::max();
    limits.fieldChars = std::numeric_limits<int>::max();
    limits.adChars = std::numeric_limits<int>::max();
    limits.searchAds = std::numeric_limits<int>::max();
    limits.searchChars = std::numeric_limits<qint64>::max();
    return limits;
}

qint64 recordChars(const SearchItem &item)
{
    // Widening the first size makes the whole sum run in 64 bits, even where sizes are int.
    return qint64(item.id.size()) + item.title.size() + item.description.size() + item.url.size()
           + item.imageUrl.size() + item.location.size();
}

QString adPastLimit(const RecordLimits &limits)
{
    return AgentText::translate("RecordLimits",
                                "holds an ad of more than %1 characters of markup, the most an ad may take")
        .arg(limits.adChars);
}

QString fieldPastLimit(const SearchItem &item, const RecordLimits &limits)
{
    const struct
    {
        const char *name;
        const QString &text;
    } fields[] = {{"id", item.id},   {"title", item.title},       {"description", item.description},
                  {"url", item.url}, {"imageUrl", item.imageUrl}, {"location", item.location}};
    // The first field past the limit in table order is named, even if a later one is longer.
    for (const auto &field : fields) {
        if (field.text.size() > limits.fieldChars)
            return AgentText::translate("RecordLimits",
                                        "holds an ad whose %1 has more than %2 characters, the most a field may have")
                .arg(QString::fromLatin1(field.name))
                .arg(limits.fieldChars);
    }
    return QString();
}
