// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef CHILDPROCESS_H
#define CHILDPROCESS_H

#include <QProcess>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

// What a program run as a child process did.
struct Run
{
    int status = -1; // its exit status; -1 when it crashed, was killed or never ended
    QString out;
    QString err;
};

// The word as one word of a POSIX shell's command line: as it is when the shell would
// read nothing into it, otherwise in single quotes.
QString shellQuoted(const QString &word);

// Waits (in the event loop, so that a server in this process can answer the program) for
// a started process to end, at most a minute, and collects what it wrote after what run
// holds already. The child is remembered for reportChildrenOfFailedTest().
Run finish(QProcess &process, QSignalSpy &finished, Run run);

// Runs program with arguments to its end, as finish() waits for it.
Run runProgram(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// For a test class's cleanup() slot: when the test function (or row) that just ran has
// failed, tells on the test log each child that finish() collected meanwhile: its command
// line, how it ended, and what it wrote on stderr and stdout (cut in the middle when
// long, controls shown as escapes). A failed expectation about a child then names the
// child's own words, a sanitizer's report included. Forgets the children either way.
void reportChildrenOfFailedTest();

#endif // CHILDPROCESS_H
