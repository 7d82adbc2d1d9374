// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef ATOMICFILE_H
#define ATOMICFILE_H

#include <QByteArray>
#include <QString>

// Replaces file with bytes so that whoever reads it, and whatever ends this process (a
// kill, a full disk, a power cut), finds the old file or the new one whole, never a part:
// a temporary file beside it is written, synced, given mode (or the file's own mode, when
// it exists and keepMode) and renamed over it, and the folder synced. False with error
// set ("FILE: why"), the file as it was and no temporary file left, when any step fails.
bool writeAtomically(const QString &file, const QByteArray &bytes, int mode, bool keepMode, QString *error);

#endif // ATOMICFILE_H
