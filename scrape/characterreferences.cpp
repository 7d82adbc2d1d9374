// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "characterreferences.h"

#include "textview.h"

namespace {

struct NamedReference
{
    const char *name;
    char character;
};

constexpr NamedReference NamedReferences[] = {
    {"amp", '&'}, {"quot", '"'}, {"lt", '<'}, {"gt", '>'}, {"apos", '\''},
};

// Enough for any code point; a longer run of digits is not taken for a reference.
constexpr int MaxDigits = 8;

bool isDigitIn(QChar c, bool hex)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return true;
    return hex && ((u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F'));
}

// For the "&#" at position i: the character it stands for and, in *length, how many
// characters the reference takes; an empty text when it is no reference.
QString numericReference(const QString &text, int i, int *length)
{
    int j = i + 2;
    const bool hex = j < text.size() && (text.at(j) == QLatin1Char('x') || text.at(j) == QLatin1Char('X'));
    if (hex)
        ++j;
    const int digitsStart = j;
    while (j < text.size() && j - digitsStart < MaxDigits && isDigitIn(text.at(j), hex))
        ++j;
    if (j == digitsStart || j >= text.size() || text.at(j) != QLatin1Char(';'))
        return QString();
    *length = j + 1 - i;
    // At most eight digits: even eight hex digits fit in 32 bits.
    uint value = 0;
    for (int k = digitsStart; k < j; ++k) {
        const ushort u = text.at(k).unicode();
        const uint digit = u <= '9' ? u - '0' : (u | 0x20) - 'a' + 10;
        value = value * (hex ? 16 : 10) + digit;
    }
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return QString(QChar::ReplacementCharacter);
    if (!QChar::requiresSurrogates(value))
        return QString(QChar(ushort(value)));
    const QChar pair[] = {QChar(QChar::highSurrogate(value)), QChar(QChar::lowSurrogate(value))};
    return QString(pair, 2);
}

} // namespace

QString decodeCharacterReferences(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString decoded;
    decoded.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&')) {
            decoded += text.at(i);
            continue;
        }
        int length = 0;
        QString replacement;
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('#')) {
            replacement = numericReference(text, i, &length);
        } else {
            for (const NamedReference &reference : NamedReferences) {
                const QLatin1String name(reference.name);
                const TextView after = TextView(text).mid(i + 1);
                if (after.startsWith(name) && after.mid(name.size()).startsWith(QLatin1String(";"))) {
                    replacement = QChar(QLatin1Char(reference.character));
                    length = name.size() + 2;
                    break;
                }
            }
        }
        if (length == 0) {
            decoded += text.at(i);
            continue;
        }
        decoded += replacement;
        i += length - 1;
    }
    return decoded;
}
