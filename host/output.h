// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef OUTPUT_H
#define OUTPUT_H

#include <QByteArray>
#include <QString>

// How searchagent speaks: results on stdout, checked, and one-line messages on stderr,
// each starting with the program's name.

enum class WriteResult {
    Written,
    PipeClosed, // the reader went away: ending quietly is what a pipeline expects
    Failed,     // a full disk, an I/O error: said by writeResults' caller
};

// Writes all of bytes to stdout; Failed or PipeClosed (with reason set) when that could
// not be done.
WriteResult writeResults(const QByteArray &bytes, QString *reason);

// "PROGRAM: message" on stderr.
void say(const QString &message);

// Keeps Qt's debug and info messages (the agent's "loaded" line among them) off stderr;
// warnings and worse still go there. QT_LOGGING_RULES can narrow what is kept further.
void keepQuiet();

#endif // OUTPUT_H
