// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef USERFILE_H
#define USERFILE_H

#include <QString>

// The files a person names for watch (--feed, --searches, --state) and those kept beside
// them are read and replaced whole: each must be a regular file, or none yet. Anything else
// (a device such as /dev/null, a FIFO that would block the run, a socket, a folder) is
// refused before it is opened, and never replaced.
namespace UserFile {

// Whether file may be used as such a file: a regular one, or none yet (a symbolic link
// that leads where nothing is yet counts as none, when the folder it leads to exists).
// False with error set ("OPTION: FILE: a character device, not a file; ..."), naming what
// the file is, otherwise; option names what it is given as ("--feed").
bool usable(const QString &file, const QString &option, QString *error);

// What a file that exists and is no regular file is ("a FIFO (named pipe)"); null for a
// regular file and for none.
QString kindOf(const QString &file);

} // namespace UserFile

#endif // USERFILE_H
