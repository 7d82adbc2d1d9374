// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "output/output.h"

#include "output/exitstatus.h"
#include "text/safetext.h"
#include "text/terminaltext.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(output)
};

QtMessageHandler qtHandler = nullptr;
// Whether Qt's own warnings (its qt.* categories) and info messages (the agent's
// "loaded" line) are kept off stderr.
bool quietWarnings = true;
bool quietInfo = true;

// A threshold, not a cap: with 60,000 bytes pending, a piece of 10,000 makes 70,000, and flush()
// writes them all at once.
constexpr int WriteBytes = 64 * 1024;

void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Qt's own warnings, those of its categories ("qt.network.ssl: ..."), are no message of
    // this program's: what went wrong is said in its words, and a cron job would mail them.
    // An agent's warnings (and Qt's few without a category, which cannot be told from
    // them) still go.
    const bool qtOwn = context.category && std::strncmp(context.category, "qt.", 3) == 0;
    if (type == QtDebugMsg || (type == QtWarningMsg && quietWarnings && qtOwn) || (type == QtInfoMsg && quietInfo))
        return;
    qtHandler(type, context, message);
}

} // namespace

WriteResult writeResults(const QByteArray &bytes, QString *reason)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size_t(left));
        // A signal came before any byte was taken, so the same bytes are tried again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that returns 0 sets no errno, so EIO stands in for it.
            const int error = written < 0 ? errno : EIO;
            *reason = Text::tr("cannot write the results to standard output: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(error)));
            // EPIPE is seen here only when SIGPIPE does not end the process first.
            return error == EPIPE ? WriteResult::PipeClosed : WriteResult::Failed;
        }
        // One write may take only part: after 60 of 100 bytes, the loop goes on with the other 40.
        data += written;
        left -= written;
    }
    return WriteResult::Written;
}

bool ResultWriter::write(const QByteArray &bytes)
{
    if (result != WriteResult::Written)
        return false;
    pending += bytes;
    // True may mean only that the bytes are buffered; their failure then shows in a later write()
    // or in finish().
    return pending.size() < WriteBytes || flush();
}

WriteResult ResultWriter::finish(QString *reason)
{
    // Not after a failure: flushing the emptied buffer would succeed and overwrite the failed
    // result.
    if (result == WriteResult::Written)
        flush();
    *reason = failure;
    return result;
}

bool ResultWriter::flush()
{
    result = writeResults(pending, &failure);
    // Cleared after a failure too, since some of these bytes may already be out.
    pending.clear();
    return result == WriteResult::Written;
}

void say(const QString &message)
{
    const QString line =
        (QCoreApplication::applicationName() + QStringLiteral(": ") + SafeText::visible(SafeText::bounded(message))
         + QLatin1Char('\n'));
    const QByteArray bytes = TerminalText::encoded(line);
    std::fputs(bytes.constData(), stderr);
    std::fflush(stderr);
}

int fail(const QString &message)
{
    say(message);
    return UsageError;
}

int written(WriteResult result, const QString &reason, int status)
{
    switch (result) {
    case WriteResult::Written:
        return status;
    case WriteResult::PipeClosed:
        return SearchFailed;
    case WriteResult::Failed:
        say(reason);
        return SearchFailed;
    }
    return SearchFailed;
}

int print(const QByteArray &bytes, int status)
{
    QString reason;
    const WriteResult result = writeResults(bytes, &reason);
    return written(result, reason, status);
}

QString programName()
{
    return QCoreApplication::applicationName();
}

int terminalWidth()
{
    // Checked before COLUMNS, so that redirected output stays uncut even where that is set.
    if (!isatty(STDOUT_FILENO))
        return 0;
    winsize size {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    // Used when the terminal gives no width; unset or not a number reads as 0, which leads to 80.
    const int columns = qEnvironmentVariableIntValue("COLUMNS");
    return columns > 0 ? columns : 80;
}

bool terminalHyperlinks()
{
    // The Linux console shows an OSC 8 link's text but cannot follow it.
    const QByteArray term = qgetenv("TERM");
    return isatty(STDOUT_FILENO) && !term.isEmpty() && term != "dumb" && term != "linux";
}

void keepQuiet(bool info)
{
    quietWarnings = true;
    quietInfo = info;
    if (qtHandler)
        return;
    qtHandler = qInstallMessageHandler(quietHandler);
}

void showQtMessages()
{
    if (qtHandler)
        qInstallMessageHandler(qtHandler);
    qtHandler = nullptr;
}
