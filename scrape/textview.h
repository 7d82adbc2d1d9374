// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef TEXTVIEW_H
#define TEXTVIEW_H

#include <QLatin1String>
#include <QString>

// A read-only stretch of UTF-16 text that another object owns: the scan reads a page's ads
// in place through it instead of copying them out. The plugin builds against every Qt from
// 5.9 on, which has neither QStringView (5.10) nor, from Qt 6 on, QStringRef; this holds
// just what the scan needs and means the same on each. Positions and sizes are ints: a
// page never comes near 2^31 characters (downloads are capped far below that).
class TextView
{
public:
    constexpr TextView() = default;
    constexpr TextView(const QChar *data, int size) : m_data(data), m_size(size) {}
    // Views a whole text; the text must outlive the view.
    TextView(const QString &text) : m_data(text.constData()), m_size(int(text.size())) {}

    constexpr const QChar *data() const { return m_data; }
    constexpr int size() const { return m_size; }
    constexpr bool isEmpty() const { return m_size == 0; }
    constexpr QChar at(int i) const { return m_data[i]; }
    const char16_t *utf16() const { return reinterpret_cast<const char16_t *>(m_data); }

    // As QString::mid: from is clamped to the text, and a negative or too large count
    // means "to the end".
    TextView mid(int from, int count = -1) const
    {
        if (from < 0)
            from = 0;
        if (from >= m_size)
            return TextView(m_data + m_size, 0);
        const int rest = m_size - from;
        return TextView(m_data + from, count < 0 || count > rest ? rest : count);
    }
    TextView left(int count) const { return mid(0, count); }

    bool startsWith(QLatin1String prefix) const
    {
        if (prefix.size() > m_size)
            return false;
        for (int i = 0; i < int(prefix.size()); ++i) {
            if (m_data[i] != QLatin1Char(prefix.data()[i]))
                return false;
        }
        return true;
    }

    // The last c, or -1.
    int lastIndexOf(QChar c) const
    {
        for (int i = m_size - 1; i >= 0; --i) {
            if (m_data[i] == c)
                return i;
        }
        return -1;
    }

    // A text of its own; an empty view gives an empty text, null only for a null view.
    QString toString() const { return m_data ? QString(m_data, m_size) : QString(); }

private:
    const QChar *m_data = nullptr;
    int m_size = 0;
};

#endif // TEXTVIEW_H
