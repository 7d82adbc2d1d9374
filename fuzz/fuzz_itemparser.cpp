// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// Any bytes as one ad's markup: the parser must return a record, and the fields it reads
// without copying must equal the plain chain of extractions they stand for.

#include "itemparser.h"
#include "markers.h"

#include <cstddef>
#include <cstdint>

namespace {

QString chained(const QString &block, const char *attribute)
{
    return extractBetween(extractBetween(block, QString::fromLatin1(attribute), QStringLiteral(">")),
                          QStringLiteral("content=\""), QStringLiteral("\""));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString block = QString::fromLatin1(reinterpret_cast<const char *>(data), int(size));
    const SearchItem item = parseItemBlock(block);
    if (item.kind != 1 || item.title.isNull() || item.url.isNull() || item.description.isNull())
        __builtin_trap();
    if (item.title != chained(block, "itemprop=\"name\"") || item.url != chained(block, "itemprop=\"url\""))
        __builtin_trap();
    const QString description =
        extractBetween(extractBetween(block, QStringLiteral("itemprop=\"description\""), QStringLiteral(">"))
                           + QStringLiteral(">"),
                       QStringLiteral("content=\""), QStringLiteral("\">"));
    if (description.toLower() != QLatin1String("array") && item.description != description)
        __builtin_trap();
    return 0;
}
