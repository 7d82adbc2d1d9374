// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef SEARCHESLOCK_H
#define SEARCHESLOCK_H

#include <QByteArray>
#include <QString>

// Holds the searches file for one change (watch add, edit, remove read it, change it and
// write it back): two at once would each write what it read, and one search would be
// lost. The lock is an flock() on FILE.lock beside it, which a process that ends lets go
// of, and which the holder removes when it is done; a run of watch reads the file whole,
// as it is replaced whole, and takes no lock.
class SearchesLock
{
public:
    SearchesLock();
    ~SearchesLock();
    SearchesLock(const SearchesLock &) = delete;
    SearchesLock &operator=(const SearchesLock &) = delete;

    // Takes the lock of file, waiting up to WatchState::waitSeconds() for another change
    // to end. False with error set ("FILE: ...") when it cannot.
    bool lock(const QString &file, QString *error);

private:
    void release();

    QByteArray name; // of the lock file, while it is held
    int fd = -1;
};

#endif // SEARCHESLOCK_H
