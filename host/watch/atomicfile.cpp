// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/atomicfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(atomicfile)
};

QString systemError()
{
    // Reads errno, so it has to run before any other call that could change it.
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        // write() may take fewer bytes than asked, so the loop goes on from done until all are
        // written.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure too, as the loop might otherwise run forever.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

bool writeAtomically(const QString &file, const QByteArray &bytes, int mode, bool keepMode, QString *error)
{
    const QFileInfo info(file);
    // Through a symbolic link, the file it leads to is replaced, not the link.
    const QString target = info.isSymLink() ? info.symLinkTarget() : file;
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    QByteArray temporary = QFile::encodeName(QFileInfo(target).absoluteFilePath()) + ".XXXXXX";
    struct stat existing;
    // Only a regular file is replaced: a device or a pipe at that name (/dev/null, as root)
    // stays what it is.
    if (::stat(QFile::encodeName(target).constData(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        *error = Text::tr("%1: not a regular file; it is left as it is").arg(file);
        return false;
    }
    if (keepMode && ::stat(QFile::encodeName(target).constData(), &existing) == 0)
        mode = int(existing.st_mode & 07777);
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = Text::tr("%1: cannot write a file beside it: %2").arg(file, systemError());
        return false;
    }
    const auto failed = [&](const QString &step) {
        *error = Text::tr("%1: %2: %3; the file is as it was").arg(file, step, systemError());
        ::close(fd);
        ::unlink(temporary.constData());
        return false;
    };
    if (!writeAll(fd, bytes))
        return failed(Text::tr("cannot write"));
    if (::fchmod(fd, mode_t(mode)) != 0)
        return failed(Text::tr("cannot set its mode"));
    if (::fsync(fd) != 0)
        return failed(Text::tr("cannot write to the disk"));
    if (::close(fd) != 0) {
        *error = Text::tr("%1: cannot write: %2; the file is as it was").arg(file, systemError());
        ::unlink(temporary.constData());
        return false;
    }
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        *error = Text::tr("%1: cannot replace it: %2; the file is as it was").arg(file, systemError());
        ::unlink(temporary.constData());
        return false;
    }
    // The rename itself is on the disk once the folder is.
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}
