// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "text/safetext.h"

#include "boundedtext.h"

#include <clocale>
#include <cwchar>
#include <locale.h>

namespace {

const QChar Ellipsis(0x2026);

bool isBidiControl(uint c)
{
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

// C0, DEL and C1 controls; the line and paragraph separators; the bidirectional controls.
bool needsEscape(uint c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029 || isBidiControl(c);
}

QString escapeOf(uint c)
{
    switch (c) {
    case 0x07: return QStringLiteral("\\a");
    case 0x08: return QStringLiteral("\\b");
    case 0x09: return QStringLiteral("\\t");
    case 0x0a: return QStringLiteral("\\n");
    case 0x0b: return QStringLiteral("\\v");
    case 0x0c: return QStringLiteral("\\f");
    case 0x0d: return QStringLiteral("\\r");
    case 0x1b: return QStringLiteral("\\e");
    default: break;
    }
    if (c <= 0xff)
        return QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
    return QStringLiteral("\\u%1").arg(c, 4, 16, QLatin1Char('0'));
}

// The code point at position i and how many UTF-16 units it takes; a lone surrogate
// stands for itself.
uint codePointAt(const QString &text, int i, int *units)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    *units = 1;
    return c.unicode();
}

// wcwidth() answers for the C library's locale, which in a cron job is often "C", where
// it knows no character beyond ASCII. Widths are the same in every UTF-8 locale, so they
// are asked of C.UTF-8, on this thread only.
class Utf8Widths
{
public:
    Utf8Widths()
        : locale(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr)))
    {
    }
    ~Utf8Widths()
    {
        if (locale)
            freelocale(locale);
    }
    Utf8Widths(const Utf8Widths &) = delete;
    Utf8Widths &operator=(const Utf8Widths &) = delete;

    int width(uint c) const
    {
        if (c < 0x7f)
            return c < 0x20 ? 0 : 1;
        const locale_t previous = locale ? uselocale(locale) : locale_t(nullptr);
        const int w = ::wcwidth(wchar_t(c));
        if (locale)
            uselocale(previous);
        // A character the tables do not know (a lone surrogate, one newer than the C
        // library) is taken for one cell, as most terminals show it.
        return w < 0 ? 1 : w;
    }

private:
    locale_t locale;
};

int widthOf(uint c)
{
    static thread_local const Utf8Widths widths;
    return widths.width(c);
}

} // namespace

namespace SafeText {

QString visible(const QString &text)
{
    QString shown;
    for (int i = 0; i < text.size();) {
        int units = 1;
        const uint c = codePointAt(text, i, &units);
        const bool lone = units == 1 && QChar::isSurrogate(c);
        if (needsEscape(c) || lone) {
            if (shown.isNull())
                shown = text.left(i);
            shown += lone ? QString(QChar(QChar::ReplacementCharacter)) : escapeOf(c);
        } else if (!shown.isNull()) {
            shown.append(text.constData() + i, units);
        }
        i += units;
    }
    return shown.isNull() ? text : shown;
}

QString bounded(const QString &text)
{
    return BoundedText::cut(text, MaxTextChars);
}

QString wellFormed(const QString &text)
{
    QString mended;
    for (int i = 0; i < text.size();) {
        int units = 1;
        if (QChar::isSurrogate(codePointAt(text, i, &units))) {
            if (mended.isNull())
                mended = text;
            mended[i] = QChar(QChar::ReplacementCharacter);
        }
        i += units;
    }
    return mended.isNull() ? text : mended;
}

QString spreadsheetCell(const QString &text)
{
    if (text.isEmpty())
        return text;
    const auto formulaStart = [](QChar c) {
        return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@');
    };
    const QChar first = text.at(0);
    QString cell = formulaStart(first) || first == QLatin1Char('\t') || first == QLatin1Char('\r') ? QLatin1Char('\'') + text
                                                                                                  : text;
    // A spreadsheet that splits on ';' or TAB starts a cell after each of them, and one
    // that reads a line break inside quotes as a row's end starts a row there; where a
    // quote counts again only as the cell's first character.
    const auto cellStart = [](QChar c) {
        return c == QLatin1Char(';') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    };
    for (int i = int(cell.size()) - 1; i > 0; --i) {
        if (!cellStart(cell.at(i - 1)))
            continue;
        int j = i;
        while (j < cell.size() && cell.at(j) == QLatin1Char(' '))
            ++j;
        if (j < cell.size() && cell.at(j) == QLatin1Char('"'))
            ++j;
        if (j < cell.size() && formulaStart(cell.at(j)))
            cell.insert(j, QLatin1Char('\''));
    }
    return cell;
}

int cells(const QString &text)
{
    int total = 0;
    for (int i = 0; i < text.size();) {
        int units = 1;
        total += widthOf(codePointAt(text, i, &units));
        i += units;
    }
    return total;
}

QString fitted(const QString &text, int width)
{
    if (cells(text) <= width)
        return text;
    if (width <= 0)
        return QString();
    const int room = width - 1;
    int used = 0;
    int end = 0;
    for (int i = 0; i < text.size();) {
        int units = 1;
        const int w = widthOf(codePointAt(text, i, &units));
        if (used + w > room)
            break;
        used += w;
        i += units;
        end = i;
    }
    return text.left(end) + Ellipsis;
}

QString withoutPassword(const QUrl &address)
{
    if (address.userInfo().isEmpty())
        return address.toString();
    QUrl shown = address;
    shown.setUserInfo(QStringLiteral("***"));
    return shown.toString();
}

QString withoutPassword(const QString &address)
{
    const int start = address.indexOf(QLatin1String("://"));
    if (start < 0)
        return address;
    // The authority ends where the path, the query or the fragment begins.
    int end = int(address.size());
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const int at = address.indexOf(c, start + 3);
        if (at >= 0)
            end = qMin(end, at);
    }
    const int at = address.lastIndexOf(QLatin1Char('@'), end - 1);
    if (at < start + 3)
        return address;
    return address.left(start + 3) + QStringLiteral("***") + address.mid(at);
}

} // namespace SafeText
