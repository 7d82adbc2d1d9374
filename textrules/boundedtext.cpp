// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "boundedtext.h"

// Shortens text to a limit counted in UTF-16 units; cutLatin1() converts one byte more than the
// limit, so that cut() still notices an overlong text and marks it.
QString BoundedText::cut(const QString &text, int maxChars)
{
    if (text.size() <= maxChars)
        return text;
    int kept = qMax(0, maxChars - 1);
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept) + QChar(0x2026);
}

QString BoundedText::cutLatin1(const QByteArray &bytes, int maxChars)
{
    return cut(QString::fromLatin1(bytes.constData(), int(qMin<qint64>(bytes.size(), qint64(maxChars) + 1))), maxChars);
}
