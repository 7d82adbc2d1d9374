// SPDX-License-Identifier: MIT
// Any bytes as one ad's markup: the parser must return a record.

#include "itemparser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const SearchItem item =
        parseItemBlock(QString::fromLatin1(reinterpret_cast<const char *>(data), int(size)));
    if (item.kind != 1 || item.title.isNull() || item.url.isNull())
        __builtin_trap();
    return 0;
}
