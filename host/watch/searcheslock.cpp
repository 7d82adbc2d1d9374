// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/searcheslock.h"

#include "watch/userfile.h"
#include "watch/watchstate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(searcheslock)
};

// How often a change that waits for another looks again.
constexpr int LookAgainMilliseconds = 10;

} // namespace

SearchesLock::SearchesLock() = default;

SearchesLock::~SearchesLock()
{
    release();
}

void SearchesLock::release()
{
    if (fd < 0)
        return;
    // Removed while still held: one that waits for it finds, once it has it, that the name
    // leads elsewhere, and takes the lock anew.
    ::unlink(name.constData());
    ::close(fd);
    fd = -1;
}

bool SearchesLock::lock(const QString &file, QString *error)
{
    release();
    const QString lockFile = file + QStringLiteral(".lock");
    if (!UserFile::usable(lockFile, QStringLiteral("--searches"), error))
        return false;
    // The folder is made here, as the file's first change would make it.
    const QString folder = QFileInfo(file).absolutePath();
    if (!QFileInfo::exists(folder) && !QDir().mkpath(folder)) {
        *error = Text::tr("%1: cannot make the folder %2").arg(file, folder);
        return false;
    }
    name = QFile::encodeName(lockFile);
    QString ignored;
    const int seconds = qMax(0, WatchState::waitSeconds(&ignored));
    const QDeadlineTimer deadline(qint64(seconds) * 1000);
    for (;;) {
        const int opened = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (opened < 0) {
            *error = Text::tr("%1: cannot make its lock %2 beside it: %3")
                         .arg(file, lockFile, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        if (::flock(opened, LOCK_EX | LOCK_NB) == 0) {
            // Still the file of that name: its holder may have removed it meanwhile.
            struct stat held {};
            struct stat named {};
            if (::fstat(opened, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_ino == named.st_ino
                && held.st_dev == named.st_dev) {
                fd = opened;
                return true;
            }
        } else if (errno != EWOULDBLOCK && errno != EINTR) {
            *error = Text::tr("%1: cannot lock %2: %3").arg(file, lockFile, QString::fromLocal8Bit(std::strerror(errno)));
            ::close(opened);
            return false;
        }
        ::close(opened);
        if (deadline.hasExpired()) {
            *error = Text::tr("%1: another %2 is changing it, and did not finish within %3 seconds; try again "
                              "(SEARCHAGENT_WATCH_WAIT sets how long to wait)")
                         .arg(file, QStringLiteral(SEARCHAGENT_NAME))
                         .arg(seconds);
            return false;
        }
        QThread::msleep(LookAgainMilliseconds);
    }
}
