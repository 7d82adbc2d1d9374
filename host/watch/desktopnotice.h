// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef DESKTOPNOTICE_H
#define DESKTOPNOTICE_H

#include "output/recordformat.h"
#include "watch/searchreports.h"
#include "watch/notifier.h"

#include <QList>
#include <QString>

// watch --notify: a run's news as one notice on the person's desktop, through the
// freedesktop notification service on the session bus.
namespace DesktopNotice {

// Shows one notice of a search's news: summary "Zettelbord.de · Fahrräder: 3 new, 1
// cheaper", body the first few ads, each title a link to its ad where the service shows
// links. A notice of its own, which replaces none: a run lasts a moment and cannot learn
// whether the person has seen the last one, so each stays until the person closes it.
// Null once the service has answered with the notice's id; else why it was not shown (no
// session bus, no service, the service's error).
QString show(const SearchReports &news);
// Shows one notice of the alert: its title, then its text. As show().
QString showAlert(const WatchAlert &alert);

// The most characters a body has, whatever the ads' texts: a notice is a glance.
constexpr int MaxBodyChars = 2000;

// The body show() sends: at most five ads, "title — price (was price) — place" a line, and
// "and N more: 'searchagent watch news' lists them" for the rest. The page's texts show controls as visible escapes (a NUL or a
// line break of theirs cannot cut or reshape it) and are cut to a few dozen cells with
// "…", never inside a character; for a service that reads markup (markup) they are
// escaped, and with links each title links to its ad. At most MaxBodyChars characters:
// the ads that do not fit are counted with the rest.
QString body(const QList<ReportedRecord> &reports, bool markup, bool links);

} // namespace DesktopNotice

// --notify as a notifier: DesktopNotice::show(), a notice a search.
class DesktopNotifier : public Notifier
{
public:
    QString option() const override;
    QString deliver(const SearchReports &news, const Interruption &interruption) override;
    // Five notices at most: more would bury the desktop.
    int searchesShownAlone() const override { return 5; }
    QString alert(const WatchAlert &alert, const Interruption &interruption) override;
};

#endif // DESKTOPNOTICE_H
