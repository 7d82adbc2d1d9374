// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef SEARCHESFILE_H
#define SEARCHESFILE_H

#include "watch/watchedsearch.h"

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

// The file of saved searches, which watch runs when it is given no address, and which
// watch add, remove and list edit and show. A search a line:
//
//   ADDRESS [PAGES] [name=NAME] [pages=N] [keyword=WORD]... [exclude=WORD]...
//           [place=TEXT] [min-price=EUR] [max-price=EUR] [unpriced=keep|drop]
//
// Words are parted by blanks; a value with blanks in it stands in double quotes (name="Alte
// Räder"), in which \" and \\ stand for " and \. "#" at a word's start begins a comment (one
// inside an address is its fragment); blank lines are skipped. The old form, "ADDRESS
// [PAGES]", is the same without the rest.

// A line is an address and a few words, far less than this.
constexpr int MaxSearchLineBytes = 8192;
// A name is what a notice's title shows.
constexpr int MaxSearchNameChars = 80;

// $XDG_CONFIG_HOME/searchagent/searches, ~/.config/searchagent/searches when that variable is
// unset or relative; null when neither it nor HOME is set.
QString defaultSearchesFile();
// The default as help texts show it: the file, or the variable's form when there is none.
QString shownDefaultSearchesFile();
// The file of saved searches: given, when not null; else the default. Null with error set
// when there is no default.
QString searchesFileOf(const QString &given, QString *error);

// The file as the state knows it, whatever name it was given by: its path without symbolic
// links, or its absolute path while it does not exist.
QString searchesFileKey(const QString &file);

// Whether name may name a search: 1 to MaxSearchNameChars characters, no control character,
// no blank at its ends, no address. False with error set ("--name: ...").
bool searchName(const QString &name, QString *error);

class SearchesFile
{
public:
    // Reads file; a missing one holds no search (exists() tells). False with error set
    // ("FILE:LINE: why") at the first line that is none: a line longer than
    // MaxSearchLineBytes, one holding a NUL byte, an address that is not http or https,
    // a word that is none of the above, a name that is taken.
    bool load(const QString &file, int defaultPages, QString *error);
    // The same from an open device, its lines named after name.
    bool load(QIODevice &input, const QString &name, int defaultPages, QString *error);

    QString fileName() const { return file; }
    bool exists() const { return present; }
    // In the order of the file; an address given twice counts once, as first given.
    const QList<WatchedSearch> &searches() const { return list; }
    // A message ("FILE:2: line 2 repeats the address of line 1, 'Räder'; ...") for each line
    // that was passed over because an earlier one has its address.
    const QStringList &repeatedLines() const { return problems; }

    // The search named nameOrAddress, or else at that address; -1 when there is none.
    int find(const QString &nameOrAddress) const;
    // Adds the search as a line at the end; false with error set when its name or address
    // is taken.
    bool add(const WatchedSearch &search, QString *error);
    // Puts search in the place of the one at index, its line where that one's was; false
    // with error set when its name is another's, or its line would be too long.
    bool replace(int index, const WatchedSearch &search, QString *error);
    // Drops the search's line; the file's other lines, comments among them, stay as they are.
    void remove(int index);
    // Writes the file atomically (new ones with mode 0600: an address may hold a password,
    // and its folder with 0700 when missing). False with error set when it cannot.
    bool save(QString *error);

    // A search as a line of the file.
    static QString line(const WatchedSearch &search);

private:
    // Whether search may stand at index (-1: as a new one): its name is no other's and its
    // line (text) not too long. False with error set.
    bool fits(const WatchedSearch &search, int index, QString *text, QString *error) const;

    QString file;
    bool present = false;
    QStringList lines;    // the file's lines as they are, without their ends
    QList<int> lineOf;    // the line of each search
    QList<WatchedSearch> list;
    QStringList problems;
};

// The searches of file, appended to searches: the same as SearchesFile::load, for watch's
// --searches. The messages of its repeated lines are appended to problems, when given.
bool readSearches(const QString &file, int defaultPages, QList<WatchedSearch> *searches, QString *error,
                  QStringList *problems = nullptr);
bool readSearches(QIODevice &input, const QString &name, int defaultPages, QList<WatchedSearch> *searches,
                  QString *error, QStringList *problems = nullptr);

#endif // SEARCHESFILE_H
