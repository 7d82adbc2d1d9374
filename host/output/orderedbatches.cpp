// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "output/orderedbatches.h"

#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <deque>
#include <memory>

namespace {

// About 200 KB of JSON Lines for the site's ads, a few hundred of them: enough that
// handing a batch to a thread costs little beside making it, few enough that a search of
// a page is one batch.
constexpr int MostRowsPerBatch = 512;
// The weight at which a batch ends: for the characters of texts, up to about 400 KB of
// output, under 1 MB where every character must be escaped (and the row that crosses it).
constexpr qint64 BatchWeight = 128 * 1024;
// Batches made ahead of the one being written, at most: four threads make the rows faster
// than a pipe or a disk takes them, and each batch ahead holds its bytes.
constexpr int MostBatchesAhead = 4;

class Batch : public QRunnable
{
public:
    Batch(const OrderedRows &rows, int from, int to)
        : rows(rows)
        , from(from)
        , to(to)
    {
        setAutoDelete(false);
    }

    void run() override
    {
        rows.append(bytes, from, to);
        done.release();
    }

    // The batch's bytes once they are made: made here when no thread of the pool has taken
    // the batch yet, so a pool kept busy by others never makes this thread wait.
    QByteArray take(QThreadPool &pool)
    {
        if (pool.tryTake(this))
            run();
        done.acquire();
        QByteArray taken;
        taken.swap(bytes);
        return taken;
    }

    QByteArray bytes;

private:
    const OrderedRows &rows;
    const int from;
    const int to;
    QSemaphore done;
};

// Where the batch that starts at row from ends: after at least one row.
int batchEnd(const OrderedRows &rows, int from)
{
    int to = from;
    qint64 weight = 0;
    while (to < rows.count && to - from < MostRowsPerBatch && weight < BatchWeight)
        weight += rows.weight(to++);
    return to;
}

} // namespace

bool writeInOrderedBatches(const QByteArray &head, const OrderedRows &rows, const QByteArray &tail,
                           const std::function<bool(const QByteArray &bytes)> &write)
{
    QThreadPool &pool = *QThreadPool::globalInstance();
    const int ahead = std::min(MostBatchesAhead, pool.maxThreadCount());
    int next = batchEnd(rows, 0);
    if (next >= rows.count || ahead <= 1) {
        // One batch after the other on this thread.
        QByteArray out = head;
        for (int from = 0;;) {
            rows.append(out, from, next);
            if (next >= rows.count)
                out += tail;
            if (!out.isEmpty() && !write(out))
                return false;
            if (next >= rows.count)
                return true;
            out.clear();
            from = next;
            next = batchEnd(rows, from);
        }
    }

    std::deque<std::unique_ptr<Batch>> made;
    next = 0;
    const auto startNext = [&] {
        const int to = batchEnd(rows, next);
        made.push_back(std::make_unique<Batch>(rows, next, to));
        if (next == 0)
            made.back()->bytes = head;
        pool.start(made.back().get());
        next = to;
    };
    while (next < rows.count && int(made.size()) < ahead)
        startNext();
    bool written = true;
    // Every batch started is taken, after a refused write too: none outlives this call.
    while (!made.empty()) {
        const std::unique_ptr<Batch> batch = std::move(made.front());
        made.pop_front();
        QByteArray bytes = batch->take(pool);
        if (!written)
            continue;
        if (next < rows.count)
            startNext();
        if (made.empty())
            bytes += tail;
        written = write(bytes);
    }
    return written;
}
