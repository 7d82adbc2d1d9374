// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "text/htmltext.h"

#include "characterreferences.h"

SearchItem HtmlText::readable(SearchItem item)
{
    item.title = decodeCharacterReferences(item.title);
    item.description = decodeCharacterReferences(item.description);
    item.location = decodeCharacterReferences(item.location);
    return item;
}

QList<SearchItem> HtmlText::readable(QList<SearchItem> items)
{
    for (SearchItem &item : items)
        item = readable(item);
    return items;
}
