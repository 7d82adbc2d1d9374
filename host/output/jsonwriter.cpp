// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "output/jsonwriter.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace JsonWriter {

namespace {

char hexDigit(uint value)
{
    return "0123456789abcdef"[value & 0xf];
}

// A UTF-16 unit that Qt cannot turn into UTF-8 (a surrogate without its pair) is written
// as Qt writes it: as \uXXXX.
void appendUnitEscape(char *&at, ushort unit)
{
    *at++ = '\\';
    *at++ = 'u';
    *at++ = hexDigit(unit >> 12);
    *at++ = hexDigit(unit >> 8);
    *at++ = hexDigit(unit >> 4);
    *at++ = hexDigit(unit);
}

} // namespace

void appendString(QByteArray &out, const QString &text, LoneSurrogate lone)
{
    // At most six bytes a unit (an escape), and the quotes.
    const int start = int(out.size());
    out.resize(start + int(text.size()) * 6 + 2);
    char *at = out.data() + start;
    *at++ = '"';
    const ushort *unit = reinterpret_cast<const ushort *>(text.constData());
    const ushort *const end = unit + text.size();
    while (unit != end) {
#if defined(__SSE2__)
        // Most of a page's text is ASCII that goes out as it is: eight units at a time, up
        // to the first that does not (below the space, a quote, a backslash, or not ASCII).
        while (end - unit >= 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(unit));
            // Compared as signed: a unit from 0x8000 on is below the space.
            const __m128i ascii = _mm_and_si128(_mm_cmpgt_epi16(units, _mm_set1_epi16(0x1f)),
                                                _mm_cmplt_epi16(units, _mm_set1_epi16(0x80)));
            const __m128i escaped = _mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16('"')),
                                                 _mm_cmpeq_epi16(units, _mm_set1_epi16('\\')));
            const unsigned plain = unsigned(_mm_movemask_epi8(_mm_andnot_si128(escaped, ascii)));
            if (plain == 0xffff) {
                _mm_storel_epi64(reinterpret_cast<__m128i *>(at), _mm_packus_epi16(units, units));
                at += 8;
                unit += 8;
                continue;
            }
            const int before = __builtin_ctz(~plain) / 2;
            for (int i = 0; i < before; ++i)
                *at++ = char(unit[i]);
            unit += before;
            break;
        }
        if (unit == end)
            break;
#endif
        const ushort u = *unit++;
        if (u < 0x80) {
            if (u >= 0x20 && u != '"' && u != '\\') {
                *at++ = char(u);
                continue;
            }
            *at++ = '\\';
            switch (u) {
            case '"': *at++ = '"'; break;
            case '\\': *at++ = '\\'; break;
            case '\b': *at++ = 'b'; break;
            case '\f': *at++ = 'f'; break;
            case '\n': *at++ = 'n'; break;
            case '\r': *at++ = 'r'; break;
            case '\t': *at++ = 't'; break;
            default:
                *at++ = 'u';
                *at++ = '0';
                *at++ = '0';
                *at++ = hexDigit(u >> 4);
                *at++ = hexDigit(u);
            }
        } else if (u < 0x800) {
            *at++ = char(0xc0 | (u >> 6));
            *at++ = char(0x80 | (u & 0x3f));
        } else if (u < 0xd800 || u > 0xdfff) {
            *at++ = char(0xe0 | (u >> 12));
            *at++ = char(0x80 | ((u >> 6) & 0x3f));
            *at++ = char(0x80 | (u & 0x3f));
        } else if (u < 0xdc00 && unit != end && *unit >= 0xdc00 && *unit <= 0xdfff) {
            const uint c = 0x10000 + ((uint(u) - 0xd800) << 10) + (uint(*unit++) - 0xdc00);
            *at++ = char(0xf0 | (c >> 18));
            *at++ = char(0x80 | ((c >> 12) & 0x3f));
            *at++ = char(0x80 | ((c >> 6) & 0x3f));
            *at++ = char(0x80 | (c & 0x3f));
        } else if (lone == LoneSurrogate::Escaped) {
            appendUnitEscape(at, u);
        } else {
            // U+FFFD in UTF-8.
            *at++ = char(0xef);
            *at++ = char(0xbf);
            *at++ = char(0xbd);
        }
    }
    *at++ = '"';
    out.resize(int(at - out.constData()));
}

void appendNumber(QByteArray &out, qint64 number)
{
    // The digits from the last, of the magnitude as unsigned, which holds the smallest
    // qint64's too.
    char digits[20];
    int count = 0;
    quint64 magnitude = number < 0 ? 0 - quint64(number) : quint64(number);
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0)
        out += '-';
    while (count > 0)
        out += digits[--count];
}

void appendObject(QByteArray &out, Member *members, int count, Layout layout)
{
    std::sort(members, members + count,
              [](const Member &a, const Member &b) { return std::strcmp(a.name, b.name) < 0; });
    const bool indented = layout == Layout::InArray;
    out += indented ? "    {\n" : "{";
    for (int i = 0; i < count; ++i) {
        const Member &member = members[i];
        if (indented)
            out += "        ";
        out += '"';
        out += member.name;
        out += indented ? "\": " : "\":";
        switch (member.kind) {
        case Member::Kind::Text:
            appendString(out, *member.text);
            break;
        case Member::Kind::WellFormedText:
            appendString(out, *member.text, LoneSurrogate::Replaced);
            break;
        case Member::Kind::Number:
            appendNumber(out, member.number);
            break;
        case Member::Kind::Null:
            out += "null";
            break;
        }
        if (i + 1 < count)
            out += ',';
        if (indented)
            out += '\n';
    }
    out += indented ? "    }" : "}";
}

} // namespace JsonWriter
