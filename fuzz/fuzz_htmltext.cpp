// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// An ad's text as any page may write it, decoded for a person by searchagent: the decoder
// must give what a plain reading of the rules gives, a reference matched by a regular
// expression at a time.

#include "characterreferences.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QString plainlyDecoded(const QString &text)
{
    static const QRegularExpression reference(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[A-Za-z0-9]{1,8});"));
    QString result;
    int from = 0;
    for (QRegularExpressionMatchIterator it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += text.mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
        const QString name = match.captured(1);
        QString replaced;
        if (name.startsWith(QLatin1Char('#'))) {
            const bool hex = name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'));
            QString digits = name.mid(hex ? 2 : 1);
            // Leading zeros count for nothing, as many as there are.
            while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
                digits.remove(0, 1);
            bool ok = false;
            const qulonglong value = digits.size() <= 12 ? digits.toULongLong(&ok, hex ? 16 : 10) : 0;
            const bool character = ok && value > 0 && value <= 0x10ffff && !(value >= 0xd800 && value <= 0xdfff);
            const uint codePoint = character ? uint(value) : uint(QChar::ReplacementCharacter);
            // The code point's UTF-16 units themselves: a UTF-32 reading (fromUcs4) would
            // take a U+FEFF at its start for a byte-order mark and drop it.
            if (QChar::requiresSurrogates(codePoint)) {
                const QChar pair[] = {QChar(QChar::highSurrogate(codePoint)), QChar(QChar::lowSurrogate(codePoint))};
                replaced = QString(pair, 2);
            } else {
                replaced = QChar(ushort(codePoint));
            }
        } else {
            // A name the decoder knows decodes to one character; the plain way asks the
            // decoder for the name alone, so that only the scanning is compared.
            replaced = decodeCharacterReferences(match.captured(0));
        }
        result += replaced;
    }
    return result + text.mid(from);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const QString decoded = decodeCharacterReferences(text);
    if (decoded != plainlyDecoded(text) || decoded.size() > text.size())
        std::abort();
    return 0;
}
