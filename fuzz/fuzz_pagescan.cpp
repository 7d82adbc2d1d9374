// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// Any bytes as a results page: next-page detection and item cutting must return. The page
// links to itself through any next-page link it has, so a second page is asked for too.

#include "searchrun.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString page = QString::fromLatin1(reinterpret_cast<const char *>(data), int(size));
    const QUrl start(QStringLiteral("https://www.zettelbord.test/s/k0"));
    int loads = 0;
    const QList<SearchItem> items = runSearch(start, 3, [&](const QUrl &address, const PageText &) {
        ++loads;
        return LoadedPage{page, address};
    });
    if (loads < 1 || loads > 3 || items.size() > 3 * (page.count(QStringLiteral("srl-item-cont")) + 1))
        __builtin_trap();
    return 0;
}
