// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef TEXTSEARCH_H
#define TEXTSEARCH_H

#include "textview.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Case-sensitive searches with QString::indexOf's results, made for the scan of a
// results page, which looks for short markers over and over in short stretches of markup:
// inline, with no set-up per call, and eight characters a step where SSE2 is there. A
// marker is looked for by its first and last characters at once, which in markup rarely
// come at the marker's distance, and the rest is compared where both do.
namespace TextSearch {

// The first c in text at or after from; -1 when there is none.
inline int findChar(TextView text, int from, QChar c)
{
    const char16_t *const h = text.utf16();
    const int n = text.size();
    const char16_t wanted = c.unicode();
    int i = from < 0 ? 0 : from;
#if defined(__SSE2__)
    const __m128i needle = _mm_set1_epi16(short(wanted));
    for (; i + 8 <= n; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i));
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(chunk, needle)));
        if (mask)
            return i + __builtin_ctz(mask) / 2;
    }
#endif
    for (; i < n; ++i) {
        if (h[i] == wanted)
            return i;
    }
    return -1;
}

// The first needle in text that starts at or after from; -1 when there is none. An empty
// needle is found at from.
inline int findText(TextView text, int from, TextView needle)
{
    const int m = needle.size();
    if (from < 0)
        from = 0;
    if (m <= 1)
        return m == 0 ? (from <= text.size() ? from : -1) : findChar(text, from, needle.at(0));
    const char16_t *const h = text.utf16();
    const char16_t *const w = needle.utf16();
    const int n = text.size();
    // Markers are short: comparing in place beats a call to memcmp.
    const auto matchesAt = [h, w, m](int at) {
        for (int k = 1; k + 1 < m; ++k) {
            if (h[at + k] != w[k])
                return false;
        }
        return true;
    };
    int i = from;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi16(short(w[0]));
    const __m128i last = _mm_set1_epi16(short(w[m - 1]));
    for (; i + m - 1 + 8 <= n; i += 8) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + m - 1));
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(starts, first), _mm_cmpeq_epi16(ends, last))));
        while (mask) {
            const int bit = __builtin_ctz(mask);
            if (matchesAt(i + bit / 2))
                return i + bit / 2;
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; i + m <= n; ++i) {
        if (h[i] == w[0] && h[i + m - 1] == w[m - 1] && matchesAt(i))
            return i;
    }
    return -1;
}

} // namespace TextSearch

#endif // TEXTSEARCH_H
