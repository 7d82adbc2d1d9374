// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef PAGEMARKUP_H
#define PAGEMARKUP_H

#include "textview.h"

#include <QString>

// The markers of a results page that both the whole-page scan and the scan of a page
// while it arrives look for, and the rule that reads the next-page link out of its window.
namespace PageMarkup {

// Each ad's block starts here and ends with its price tag: the site may repeat this
// marker inside one ad, so the price tag is the only safe end.
const QString &itemMarker();
// The pager ends with <a href="/s/seite:3/...?p=3"><i class="icon-angle-right"></i></a>.
const QString &nextPageMarker();
// How many characters before the first next-page arrow may hold its link.
constexpr int LinkWindow = 200;

// The raw link in the window before the arrow: the text after the window's last
// "href=\"" (not at its first position), up to the next quote or the window's end. Null
// when there is none or it has no "p=".
QString linkInWindow(TextView window);

} // namespace PageMarkup

#endif // PAGEMARKUP_H
