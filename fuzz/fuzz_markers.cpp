// SPDX-License-Identifier: MIT
// extractBetween on any text and markers: the input's first two lines are the markers.

#include "markers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromLatin1(reinterpret_cast<const char *>(data), int(size));
    const int first = input.indexOf(QLatin1Char('\n'));
    const int second = first < 0 ? -1 : input.indexOf(QLatin1Char('\n'), first + 1);
    if (second < 0)
        return 0;
    const QString start = input.left(first);
    const QString end = input.mid(first + 1, second - first - 1);
    const QString text = input.mid(second + 1);
    const QString between = extractBetween(text, start, end);
    if (between.isNull() || !text.contains(between))
        __builtin_trap();
    return 0;
}
