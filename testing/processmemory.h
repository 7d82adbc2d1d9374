// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef PROCESSMEMORY_H
#define PROCESSMEMORY_H

#include <QByteArray>
#include <QtGlobal>

// This process's memory as Linux reports it, for tests and benchmarks that bound a peak.
namespace ProcessMemory {

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM"); -1 when it cannot be read.
qint64 statusKilobytes(const QByteArray &field);

// Starts the high-water mark of resident memory (VmHWM) afresh from now; false where the
// system does not allow it (/proc/self/clear_refs).
bool resetPeak();

} // namespace ProcessMemory

#endif // PROCESSMEMORY_H
