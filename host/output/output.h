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

// Results written to stdout piece by piece, a few kilobytes at a time, so that a long
// output is never held whole. After the first failed write the rest is dropped.
class ResultWriter
{
public:
    // False once a write has failed: the caller may stop making output.
    bool write(const QByteArray &bytes);
    // Writes what is left; the first failure, if any, with its reason.
    WriteResult finish(QString *reason);

private:
    bool flush();

    QByteArray pending;
    WriteResult result = WriteResult::Written;
    QString failure;
};

// "PROGRAM: message" on stderr, as one line: the message goes through SafeText::bounded()
// and SafeText::visible(), since it may quote a server (a reason phrase, an address).
void say(const QString &message);

// say(message), then UsageError: for what the user must change.
int fail(const QString &message);

// A command's exit status once its results were written: status when they were, else
// SearchFailed, after saying why (a closed pipe is not said: a pipeline expects it).
int written(WriteResult result, const QString &reason, int status);
// Writes bytes to stdout and says how that went, as written() does.
int print(const QByteArray &bytes, int status);

// "searchagent", or "searchagent-qt6".
QString programName();

// The terminal's width for a table; 0 (no cutting) when stdout is not a terminal.
int terminalWidth();
// Whether a table's titles may be links (OSC 8): stdout is a terminal, and not a dumb one
// or the Linux console. Terminals that do not follow such links show their text.
bool terminalHyperlinks();

// Keeps Qt's debug messages and Qt's own warnings (of its qt.* categories) off stderr, and
// with info the info messages (the agent's "loaded" line among them); an agent's warnings
// and critical messages still go there. Without it (-v) all go.
// QT_LOGGING_RULES can narrow what is kept further.
void keepQuiet(bool info = true);
// Lets all of Qt's messages go to stderr again (-v).
void showQtMessages();

#endif // OUTPUT_H
