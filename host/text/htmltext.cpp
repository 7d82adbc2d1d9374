// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "text/htmltext.h"

#include "characterreferences.h"

namespace {

// Decodes the character references in an item's texts, in a copy or in the caller's list; url
// stays as it is, since addressOf() decodes it and twice could alter it.
void decodeTexts(SearchItem &item)
{
    item.title = decodeCharacterReferences(item.title);
    item.description = decodeCharacterReferences(item.description);
    item.location = decodeCharacterReferences(item.location);
}

} // namespace

SearchItem HtmlText::readable(SearchItem item)
{
    decodeTexts(item);
    return item;
}

void HtmlText::makeReadable(QList<SearchItem> &items)
{
    for (SearchItem &item : items)
        decodeTexts(item);
}
