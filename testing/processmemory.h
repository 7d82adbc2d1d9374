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

// Whether this code is built with AddressSanitizer, whose quarantine keeps freed memory:
// peaks measured there are not the program's.
inline bool underAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

} // namespace ProcessMemory

#endif // PROCESSMEMORY_H
