// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef HTMLTEXT_H
#define HTMLTEXT_H

#include "searchagentinterface.h"

#include <QList>
#include <QString>

// The agent hands on an ad's texts as the markup writes them ("Tisch &amp; St&uuml;hle");
// a person reads them as a browser shows them.
namespace HtmlText {

// The records with their title, description and location decoded, for a person to read;
// the other fields as the agent gave them.
SearchItem readable(SearchItem item);
// The same in place: the records are not copied (a list shared with no other is not).
void makeReadable(QList<SearchItem> &items);

} // namespace HtmlText

#endif // HTMLTEXT_H
