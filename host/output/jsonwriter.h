// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef JSONWRITER_H
#define JSONWRITER_H

#include <QByteArray>
#include <QString>

// Writes flat JSON objects straight into bytes, exactly as QJsonDocument writes the same
// QJsonObject, without building one: members in the order of their names (a QJsonObject's
// order), texts in UTF-8 with Qt's escapes, whole numbers as Qt writes them. A record
// costs a few microseconds instead of tens.
namespace JsonWriter {

// One member: a text, a whole number, or null. A well-formed text is one from outside
// (a page's): a surrogate without its pair goes out as U+FFFD, as SafeText::wellFormed()
// makes it, where a text of this program's keeps Qt's escape for it.
struct Member
{
    enum class Kind { Text, WellFormedText, Number, Null };
    const char *name; // ASCII, with nothing to escape
    Kind kind;
    const QString *text;
    qint64 number;

    static Member ofText(const char *name, const QString &text) { return {name, Kind::Text, &text, 0}; }
    static Member ofWellFormedText(const char *name, const QString &text)
    {
        return {name, Kind::WellFormedText, &text, 0};
    }
    static Member ofNumber(const char *name, qint64 number) { return {name, Kind::Number, nullptr, number}; }
    static Member ofNull(const char *name) { return {name, Kind::Null, nullptr, 0}; }
};

enum class Layout {
    Compact, // QJsonDocument::Compact: {"a":"b","c":1}
    InArray, // as QJsonDocument::Indented writes the object as an element of an array
};

// Appends the object of members (their names distinct; sorted here, which costs little
// when they come in order) to out, without a line end after it.
void appendObject(QByteArray &out, Member *members, int count, Layout layout);

// What becomes of a surrogate without its pair.
enum class LoneSurrogate {
    Escaped,  // \uXXXX, as QJsonDocument writes it
    Replaced, // U+FFFD, as SafeText::wellFormed() makes it
};

// Appends the text as a JSON string, in quotes.
void appendString(QByteArray &out, const QString &text, LoneSurrogate lone = LoneSurrogate::Escaped);

// Appends the number as QJsonDocument writes a whole number.
void appendNumber(QByteArray &out, qint64 number);

} // namespace JsonWriter

#endif // JSONWRITER_H
