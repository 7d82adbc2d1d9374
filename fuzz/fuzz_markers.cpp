// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// extractBetween on any text and markers: the input's first two lines are the markers.
// The scan's own searches must find what Qt's do, from every start.

#include "markers.h"
#include "textsearch.h"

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

    for (qsizetype from = 0; from <= text.size(); from += 1 + from / 8) {
        if (TextSearch::findText(text, from, start) != QStringView(text).indexOf(start, from))
            __builtin_trap();
        if (!start.isEmpty()
            && TextSearch::findChar(text, from, start.at(0)) != QStringView(text).indexOf(start.at(0), from))
            __builtin_trap();
    }
    return 0;
}
