// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef PAGECAPTURE_H
#define PAGECAPTURE_H

#include <QString>

class SearchAgentInterface;

// --save-pages FILE: the pages a search read, as the site sent them, kept by the agent
// (through its "keepsPages" and "keptPages" properties, beside the interface) and written
// as a WARC file (output/warcfile.h), gzipped when FILE ends in ".gz".
namespace PageCapture {

// Whether file may take a capture (a regular file, or none yet), and the agent keeps its
// pages from now on; false with error set when either cannot be.
bool prepare(SearchAgentInterface &agent, const QString &file, QString *error);

// Writes the pages of the agent's last search to file, replacing it whole; their count in
// pages. False with error set ("FILE: why") when it cannot be written.
bool write(const SearchAgentInterface &agent, const QString &file, int *pages, QString *error);

} // namespace PageCapture

#endif // PAGECAPTURE_H
