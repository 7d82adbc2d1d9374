// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/userfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(userfile)
};

} // namespace

QString UserFile::kindOf(const QString &file)
{
    struct stat info {};
    // Through a symbolic link: what it leads to is what would be read or replaced.
    if (::stat(QFile::encodeName(file).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return QString();
    if (S_ISDIR(info.st_mode))
        return Text::tr("a folder");
    if (S_ISCHR(info.st_mode))
        return Text::tr("a character device");
    if (S_ISBLK(info.st_mode))
        return Text::tr("a block device");
    if (S_ISFIFO(info.st_mode))
        return Text::tr("a FIFO (named pipe)");
    if (S_ISSOCK(info.st_mode))
        return Text::tr("a socket");
    return Text::tr("no regular file");
}

bool UserFile::usable(const QString &file, const QString &option, QString *error)
{
    const QString kind = kindOf(file);
    if (!kind.isNull()) {
        *error = Text::tr("%1: %2: %3, not a file; nothing was read from it or written to it: give the name of a "
                          "file")
                     .arg(option, file, kind);
        return false;
    }
    const QFileInfo info(file);
    if (info.isSymLink() && !info.exists()) {
        // A link that leads where nothing is yet: the file is made there, when it can be.
        const QString target = QDir(info.absolutePath()).absoluteFilePath(info.symLinkTarget());
        if (!QFileInfo(QFileInfo(target).absolutePath()).isDir()) {
            *error = Text::tr("%1: %2: a symbolic link to %3, whose folder does not exist; make it, or give another "
                              "file")
                         .arg(option, file, target);
            return false;
        }
    }
    return true;
}
