// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef TERMINALTEXT_H
#define TERMINALTEXT_H

#include <QByteArray>
#include <QString>

// Text for a person, in the charset of the locale (LC_CTYPE) that the terminal shows:
// messages, help, tables. JSON, JSON Lines and CSV are UTF-8 by their definition and do
// not come here.
namespace TerminalText {

// The text in the locale's charset: UTF-8 in a UTF-8 locale, and in the C or POSIX
// locale too (what a locale left unset means, under cron say, not a terminal's charset);
// in any other charset each character it lacks as '?'. In a charset of one byte a
// character, no byte 0x80 to 0x9F is ever written: a Latin-1 terminal takes those for
// C1 controls (0x9B starts an escape sequence, as ESC [ does).
QByteArray encoded(const QString &text);

} // namespace TerminalText

#endif // TERMINALTEXT_H
