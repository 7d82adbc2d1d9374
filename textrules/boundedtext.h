// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef BOUNDEDTEXT_H
#define BOUNDEDTEXT_H

#include <QString>

// A failure text is kept by the host, logged, shown in a status line and stored by
// searchagent watch, so what a server can make as long as it likes (an address, a reason
// phrase, Qt's own text quoting them) is cut before it goes in.
namespace BoundedText {

// Real addresses of the site take about a hundred characters, with many filters a few
// hundred; reason phrases a few words.
constexpr int MaxAddressChars = 500;
constexpr int MaxPhraseChars = 200;
// The longest failure text the agent keeps: room for an address, a phrase and Qt's words.
constexpr int MaxFailureChars = 1500;

// The text whole when it has at most maxChars characters, else its first maxChars - 1 and
// "…"; a surrogate pair is not split.
QString cut(const QString &text, int maxChars);
// The same for bytes that a header holds, read as Latin-1; only what is kept is converted.
QString cutLatin1(const QByteArray &bytes, int maxChars);

} // namespace BoundedText

#endif // BOUNDEDTEXT_H
