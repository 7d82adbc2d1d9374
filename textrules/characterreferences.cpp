// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "characterreferences.h"

#include <QHash>

namespace {

// HTML 4's named character references (the ones pages have written for decades: umlauts,
// the euro sign, dashes and quotes), by name.
struct NamedReference
{
    // Without the ampersand and the semicolon, in the exact case that a page must use.
    const char *name;
    uint codePoint;
};
// The order does not matter, as lookups go through the hash built from this table. A name of more
// than eight characters would also need a larger MaxNameLength, or it would never be found.
constexpr NamedReference NamedReferences[] = {
    {"AElig", 0xc6}, {"Aacute", 0xc1}, {"Acirc", 0xc2}, {"Agrave", 0xc0}, {"Alpha", 0x391}, {"Aring", 0xc5},
    {"Atilde", 0xc3}, {"Auml", 0xc4}, {"Beta", 0x392}, {"Ccedil", 0xc7}, {"Chi", 0x3a7}, {"Dagger", 0x2021},
    {"Delta", 0x394}, {"ETH", 0xd0}, {"Eacute", 0xc9}, {"Ecirc", 0xca}, {"Egrave", 0xc8}, {"Epsilon", 0x395},
    {"Eta", 0x397}, {"Euml", 0xcb}, {"Gamma", 0x393}, {"Iacute", 0xcd}, {"Icirc", 0xce}, {"Igrave", 0xcc},
    {"Iota", 0x399}, {"Iuml", 0xcf}, {"Kappa", 0x39a}, {"Lambda", 0x39b}, {"Mu", 0x39c}, {"Ntilde", 0xd1},
    {"Nu", 0x39d}, {"OElig", 0x152}, {"Oacute", 0xd3}, {"Ocirc", 0xd4}, {"Ograve", 0xd2}, {"Omega", 0x3a9},
    {"Omicron", 0x39f}, {"Oslash", 0xd8}, {"Otilde", 0xd5}, {"Ouml", 0xd6}, {"Phi", 0x3a6}, {"Pi", 0x3a0},
    {"Prime", 0x2033}, {"Psi", 0x3a8}, {"Rho", 0x3a1}, {"Scaron", 0x160}, {"Sigma", 0x3a3}, {"THORN", 0xde},
    {"Tau", 0x3a4}, {"Theta", 0x398}, {"Uacute", 0xda}, {"Ucirc", 0xdb}, {"Ugrave", 0xd9}, {"Upsilon", 0x3a5},
    {"Uuml", 0xdc}, {"Xi", 0x39e}, {"Yacute", 0xdd}, {"Yuml", 0x178}, {"Zeta", 0x396}, {"aacute", 0xe1},
    {"acirc", 0xe2}, {"acute", 0xb4}, {"aelig", 0xe6}, {"agrave", 0xe0}, {"alefsym", 0x2135}, {"alpha", 0x3b1},
    {"amp", 0x26}, {"and", 0x2227}, {"ang", 0x2220}, {"apos", 0x27}, {"aring", 0xe5}, {"asymp", 0x2248}, {"atilde", 0xe3},
    {"auml", 0xe4}, {"bdquo", 0x201e}, {"beta", 0x3b2}, {"brvbar", 0xa6}, {"bull", 0x2022}, {"cap", 0x2229},
    {"ccedil", 0xe7}, {"cedil", 0xb8}, {"cent", 0xa2}, {"chi", 0x3c7}, {"circ", 0x2c6}, {"clubs", 0x2663},
    {"cong", 0x2245}, {"copy", 0xa9}, {"crarr", 0x21b5}, {"cup", 0x222a}, {"curren", 0xa4}, {"dArr", 0x21d3},
    {"dagger", 0x2020}, {"darr", 0x2193}, {"deg", 0xb0}, {"delta", 0x3b4}, {"diams", 0x2666}, {"divide", 0xf7},
    {"eacute", 0xe9}, {"ecirc", 0xea}, {"egrave", 0xe8}, {"empty", 0x2205}, {"emsp", 0x2003}, {"ensp", 0x2002},
    {"epsilon", 0x3b5}, {"equiv", 0x2261}, {"eta", 0x3b7}, {"eth", 0xf0}, {"euml", 0xeb}, {"euro", 0x20ac},
    {"exist", 0x2203}, {"fnof", 0x192}, {"forall", 0x2200}, {"frac12", 0xbd}, {"frac14", 0xbc},
    {"frac34", 0xbe}, {"frasl", 0x2044}, {"gamma", 0x3b3}, {"ge", 0x2265}, {"gt", 0x3e}, {"hArr", 0x21d4},
    {"harr", 0x2194}, {"hearts", 0x2665}, {"hellip", 0x2026}, {"iacute", 0xed}, {"icirc", 0xee},
    {"iexcl", 0xa1}, {"igrave", 0xec}, {"image", 0x2111}, {"infin", 0x221e}, {"int", 0x222b}, {"iota", 0x3b9},
    {"iquest", 0xbf}, {"isin", 0x2208}, {"iuml", 0xef}, {"kappa", 0x3ba}, {"lArr", 0x21d0}, {"lambda", 0x3bb},
    {"lang", 0x2329}, {"laquo", 0xab}, {"larr", 0x2190}, {"lceil", 0x2308}, {"ldquo", 0x201c}, {"le", 0x2264},
    {"lfloor", 0x230a}, {"lowast", 0x2217}, {"loz", 0x25ca}, {"lrm", 0x200e}, {"lsaquo", 0x2039},
    {"lsquo", 0x2018}, {"lt", 0x3c}, {"macr", 0xaf}, {"mdash", 0x2014}, {"micro", 0xb5}, {"middot", 0xb7},
    {"minus", 0x2212}, {"mu", 0x3bc}, {"nabla", 0x2207}, {"nbsp", 0xa0}, {"ndash", 0x2013}, {"ne", 0x2260},
    {"ni", 0x220b}, {"not", 0xac}, {"notin", 0x2209}, {"nsub", 0x2284}, {"ntilde", 0xf1}, {"nu", 0x3bd},
    {"oacute", 0xf3}, {"ocirc", 0xf4}, {"oelig", 0x153}, {"ograve", 0xf2}, {"oline", 0x203e}, {"omega", 0x3c9},
    {"omicron", 0x3bf}, {"oplus", 0x2295}, {"or", 0x2228}, {"ordf", 0xaa}, {"ordm", 0xba}, {"oslash", 0xf8},
    {"otilde", 0xf5}, {"otimes", 0x2297}, {"ouml", 0xf6}, {"para", 0xb6}, {"part", 0x2202}, {"permil", 0x2030},
    {"perp", 0x22a5}, {"phi", 0x3c6}, {"pi", 0x3c0}, {"piv", 0x3d6}, {"plusmn", 0xb1}, {"pound", 0xa3},
    {"prime", 0x2032}, {"prod", 0x220f}, {"prop", 0x221d}, {"psi", 0x3c8}, {"quot", 0x22}, {"rArr", 0x21d2},
    {"radic", 0x221a}, {"rang", 0x232a}, {"raquo", 0xbb}, {"rarr", 0x2192}, {"rceil", 0x2309},
    {"rdquo", 0x201d}, {"real", 0x211c}, {"reg", 0xae}, {"rfloor", 0x230b}, {"rho", 0x3c1}, {"rlm", 0x200f},
    {"rsaquo", 0x203a}, {"rsquo", 0x2019}, {"sbquo", 0x201a}, {"scaron", 0x161}, {"sdot", 0x22c5},
    {"sect", 0xa7}, {"shy", 0xad}, {"sigma", 0x3c3}, {"sigmaf", 0x3c2}, {"sim", 0x223c}, {"spades", 0x2660},
    {"sub", 0x2282}, {"sube", 0x2286}, {"sum", 0x2211}, {"sup", 0x2283}, {"sup1", 0xb9}, {"sup2", 0xb2},
    {"sup3", 0xb3}, {"supe", 0x2287}, {"szlig", 0xdf}, {"tau", 0x3c4}, {"there4", 0x2234}, {"theta", 0x3b8},
    {"thetasym", 0x3d1}, {"thinsp", 0x2009}, {"thorn", 0xfe}, {"tilde", 0x2dc}, {"times", 0xd7},
    {"trade", 0x2122}, {"uArr", 0x21d1}, {"uacute", 0xfa}, {"uarr", 0x2191}, {"ucirc", 0xfb}, {"ugrave", 0xf9},
    {"uml", 0xa8}, {"upsih", 0x3d2}, {"upsilon", 0x3c5}, {"uuml", 0xfc}, {"weierp", 0x2118}, {"xi", 0x3be},
    {"yacute", 0xfd}, {"yen", 0xa5}, {"yuml", 0xff}, {"zeta", 0x3b6}, {"zwj", 0x200d}, {"zwnj", 0x200c},
};

// The table's longest name ("thetasym").
constexpr int MaxNameLength = 8;

// The hash is built at the first call and only read afterwards. C++ runs the initialiser of a
// local static once even when threads race for it, so callers need no lock.
const QHash<QString, uint> &namedReferences()
{
    static const QHash<QString, uint> byName = [] {
        QHash<QString, uint> names;
        for (const NamedReference &reference : NamedReferences)
            names.insert(QString::fromLatin1(reference.name), reference.codePoint);
        return names;
    }();
    return byName;
}

// QChar::isDigit() would also accept the digits of other scripts, for which the arithmetic in
// referenceAt() gives wrong values.
bool isAsciiDigit(QChar c, bool hex)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (hex && ((u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')));
}

bool isAsciiAlphanumeric(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// The reference that starts at text[at] ('&'): its length up to and with its ';', and
// its code point; 0 when none starts there. A numeric one that names no character (0, a
// surrogate, beyond Unicode, however many digits) gives U+FFFD.
int referenceAt(const QString &text, int at, uint *codePoint)
{
    int i = at + 1;
    if (i < text.size() && text.at(i) == QLatin1Char('#')) {
        ++i;
        const bool hex = i < text.size() && (text.at(i) == QLatin1Char('x') || text.at(i) == QLatin1Char('X'));
        if (hex)
            ++i;
        // Remembers where the digits begin, so that a reference without any can be told from one
        // whose value is 0.
        const int digits = i;
        // Accumulation stops past 0x10ffff, so the largest value reached is 0x10ffff * 16 + 15,
        // far from overflowing.
        quint64 value = 0;
        for (; i < text.size() && isAsciiDigit(text.at(i), hex); ++i) {
            // Setting bit 0x20 turns A to F into lower case, so one subtraction serves both. For
            // "xE4", E gives 14, then 14 * 16 + 4 makes 228, the letter ä.
            const char16_t u = text.at(i).unicode();
            // Past Unicode's end it stays past it, however many digits follow.
            if (value <= 0x10ffff)
                value = value * (hex ? 16 : 10) + (u <= '9' ? u - '0' : (u | 0x20) - 'a' + 10);
        }
        // Three ways to fail: no digit at all, the text ending before a semicolon, or another
        // character in its place, as the "a" in "#12a;". The caller's code point is left
        // untouched.
        if (i == digits || i >= text.size() || text.at(i) != QLatin1Char(';'))
            return 0;
        // 1114112 is 0x110000, one past the end of Unicode, and becomes U+FFFD. The reference is
        // still consumed whole, unlike a malformed one, which stays in the text.
        const bool character = value > 0 && value <= 0x10ffff && !(value >= 0xd800 && value <= 0xdfff);
        *codePoint = character ? uint(value) : uint(QChar::ReplacementCharacter);
        // Here i is at the semicolon. A decimal reference to 65 at position 0 has it at 4, so the
        // length is 5.
        return i + 1 - at;
    }
    // The bound keeps a lone ampersand before a long word cheap. "thetasym" is read to its eighth
    // letter and leaves i at the semicolon; a longer word leaves it at the ninth letter, which the
    // next check turns down.
    for (; i < text.size() && i - at - 1 < MaxNameLength && isAsciiAlphanumeric(text.at(i)); ++i) {
    }
    // The first condition catches an ampersand with no name behind it, such as one followed by a
    // space.
    if (i == at + 1 || i >= text.size() || text.at(i) != QLatin1Char(';'))
        return 0;
    const auto found = namedReferences().constFind(text.mid(at + 1, i - at - 1));
    // The hash compares case, so "AMP" is unknown while "Uuml" and "uuml" are two different
    // letters.
    if (found == namedReferences().constEnd())
        return 0;
    *codePoint = found.value();
    return i + 1 - at;
}

} // namespace

// One pass from left to right: each position is either copied or replaced by what referenceAt()
// finds there, and the result is never read back.
QString decodeCharacterReferences(const QString &text)
{
    // Most useful for text without references, which is returned as it is, sharing its data with
    // the argument.
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString result;
    // Enough for every input, as a reference is longer than the one or two units it turns into.
    result.reserve(text.size());
    for (int i = 0; i < text.size();) {
        uint codePoint = 0;
        const int length = text.at(i) == QLatin1Char('&') ? referenceAt(text, i, &codePoint) : 0;
        if (length == 0) {
            // A refused ampersand is copied alone and reading goes on right behind it, so a
            // reference that starts at the next character is still found. Surrogate pairs in the
            // text pass through as their two halves, in order.
            result += text.at(i++);
            continue;
        }
        // A QChar holds 16 bits, so code points from 0x10000 on take two. 128690 is 0x1F6B2 and
        // becomes 0xD83D followed by 0xDEB2.
        if (QChar::requiresSurrogates(codePoint)) {
            result += QChar(QChar::highSurrogate(codePoint));
            result += QChar(QChar::lowSurrogate(codePoint));
        } else {
            result += QChar(ushort(codePoint));
        }
        // Jumps over the semicolon too. The length is not 0 here, so the loop moves on in both
        // branches.
        i += length;
    }
    return result;
}
