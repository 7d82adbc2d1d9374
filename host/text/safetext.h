// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef SAFETEXT_H
#define SAFETEXT_H

#include <QString>
#include <QUrl>

// Texts from the network are the page author's or the server's, not ours. On their way to
// a terminal, a spreadsheet or a log they pass through here, and only here.
namespace SafeText {

// The text with every character that could steer a terminal or reorder what it shows made
// visible: C0 controls as \a \b \t \n \v \f \r \e or \xHH (\x00 to \x1f), DEL and the C1
// controls as \x7f to \x9f, the line and paragraph separators and the bidirectional
// controls as \uHHHH (\u2028, \u202e, ...); an unpaired surrogate becomes U+FFFD.
// Everything else is kept.
QString visible(const QString &text);

// A CSV cell that a spreadsheet shows as text: one beginning with =, +, -, @, TAB or CR
// (which a spreadsheet would take for a formula) gets a ' in front. So does each =, +, -
// or @ that follows a ';', TAB, CR or LF in the cell (after spaces, or a double quote),
// where a spreadsheet that splits on those starts a cell (or a row) of its own.
QString spreadsheetCell(const QString &text);

// The text with each unpaired surrogate replaced by U+FFFD: UTF-8 cannot carry one, and
// JSON readers refuse its escape.
QString wellFormed(const QString &text);

// How many terminal cells the text takes: a wide character (CJK, most emoji) two, a
// combining mark none, others one. Meant for visible() texts.
int cells(const QString &text);

// The text in at most width cells: whole when it fits, else cut to width - 1 cells and
// ended with "…". A character, a surrogate pair or a base with its combining marks, is
// never split.
QString fitted(const QString &text, int width);

// The most of a server's or an agent's text that is kept or printed: far more than any
// real failure text, an address or a line of a file needs.
constexpr int MaxTextChars = 2000;

// The text whole when it has at most MaxTextChars characters, else cut to that with "…";
// a surrogate pair is not split.
QString bounded(const QString &text);

// An address as messages and lists show it: a user part ("bob:secret@") as "***@", so
// that no password is printed. For a text that may be no address at all (one refused for
// its scheme, "htps://bob:secret@host"), the part between "://" and the host.
QString withoutPassword(const QUrl &address);
QString withoutPassword(const QString &address);

} // namespace SafeText

#endif // SAFETEXT_H
