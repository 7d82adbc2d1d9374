// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "output.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// What qInstallMessageHandler() returned to keepQuiet(), and where quietHandler sends the messages
// it lets through.
QtMessageHandler qtHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    qtHandler(type, context, message);
}

} // namespace

WriteResult writeResults(const QByteArray &bytes, QString *reason)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    // One write may take only a part, as on a pipe: of 10 bytes with 4 taken, the next round
    // starts at offset 4 with 6 left.
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        // A write that returns 0 sets no errno, so EIO stands in for it; trying again could loop
        // without end.
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            *reason = QStringLiteral("cannot write the results to standard output: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(error)));
            return error == EPIPE ? WriteResult::PipeClosed : WriteResult::Failed;
        }
        data += written;
        left -= written;
    }
    return WriteResult::Written;
}

void say(const QString &message)
{
    const QByteArray line = (QCoreApplication::applicationName() + QStringLiteral(": ") + message + QLatin1Char('\n')).toLocal8Bit();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

void keepQuiet()
{
    // To be called once: a second call would store quietHandler as its own successor, which would
    // then call itself without end.
    qtHandler = qInstallMessageHandler(quietHandler);
}
