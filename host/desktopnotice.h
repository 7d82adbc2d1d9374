// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef DESKTOPNOTICE_H
#define DESKTOPNOTICE_H

#include "recordformat.h"

#include <QList>
#include <QString>

// watch --notify: a run's news as one notice on the person's desktop, through the
// freedesktop notification service on the session bus.
namespace DesktopNotice {

// Shows one notice for the reports: summary "3 new, 1 cheaper", body the first few ads
// (title, price, place), each title a link to its ad where the service shows links. Null
// once the service has answered with the notice's id; else why it was not shown (no
// session bus, no service, the service's error).
QString show(const QList<ReportedRecord> &reports);

} // namespace DesktopNotice

#endif // DESKTOPNOTICE_H
