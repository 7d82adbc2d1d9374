// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef ORDEREDBATCHES_H
#define ORDEREDBATCHES_H

#include <QByteArray>

#include <functional>

// Makes the bytes of many rows a batch of rows at a time on Qt's global thread pool, a few
// batches ahead of the one being written, and hands them to write in the rows' order: the
// bytes written are exactly those that one thread appending every row in turn would make.
// A batch holds at most 512 rows and stops at the row that takes it to 128 K of their
// weight, and at most five batches are held at once, so that the output is never held
// whole; no batch is still being made when the call returns.

// Rows to write: how many, what each weighs (the characters of its texts, say), and how
// the bytes of rows [from, to) are appended to out. append is called for disjoint ranges
// from several threads at once, so it may only read what the rows share.
struct OrderedRows
{
    int count = 0;
    std::function<qint64(int row)> weight;
    std::function<void(QByteArray &out, int from, int to)> append;
};

// Writes head, the rows' bytes and tail, in pieces of a batch each (head with the first,
// tail with the last; nothing at all when all three are empty). Stops at the first piece
// that write refuses, and returns false then.
bool writeInOrderedBatches(const QByteArray &head, const OrderedRows &rows, const QByteArray &tail,
                           const std::function<bool(const QByteArray &bytes)> &write);

#endif // ORDEREDBATCHES_H
