// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// Any text as a price, an image address or an ad address.

#include "itemparser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // UTF-8 here, so that the rules also meet characters beyond Latin-1.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const int price = priceFromText(text);
    // A price comes from the text's digits, so its last digit is one of them.
    if (price != 0 && !text.contains(QChar(ushort('0' + qAbs(price % 10)))))
        __builtin_trap();
    const QString image = imageUrlFromText(text);
    if (!image.endsWith(text))
        __builtin_trap();
    if (!text.contains(idFromUrl(text)))
        __builtin_trap();
    return 0;
}
