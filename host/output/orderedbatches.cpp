// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "output/orderedbatches.h"

#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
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

// A batch's bytes, made by whichever comes first to claim them: a thread of the pool, or
// the writing thread when it wants them before any thread has begun, so that a pool kept
// busy by others never makes the output wait. Shared by the two, so that it lives as long
// as the later of them needs it.
class Batch
{
public:
    Batch(const OrderedRows &rows, int from, int to)
        : rows(rows)
        , from(from)
        , to(to)
    {
    }

    // Makes the bytes unless the other side has claimed them; true when this call did.
    bool make()
    {
        if (claimed.exchange(true))
            return false;
        rows.append(bytes, from, to);
        return true;
    }

    // The pool's side: the bytes are there once done has been released.
    void madeOnThePool()
    {
        if (make())
            done.release();
    }

    // The writing thread's side: the bytes, made here or waited for.
    QByteArray take()
    {
        if (!make())
            done.acquire();
        QByteArray taken;
        taken.swap(bytes);
        return taken;
    }

    // After a refused write: claims the batch so that it is never made, or waits for the
    // thread that is making it.
    void abandon()
    {
        if (claimed.exchange(true))
            done.acquire();
    }

    // Set before the batch is handed to the pool; the first batch begins with the head.
    QByteArray bytes;

private:
    const OrderedRows &rows;
    const int from;
    const int to;
    std::atomic<bool> claimed{false};
    QSemaphore done;
};

// What the pool runs, and deletes once run: the batch is kept by its share.
class BatchTask : public QRunnable
{
public:
    explicit BatchTask(std::shared_ptr<Batch> batch)
        : batch(std::move(batch))
    {
    }
    void run() override { batch->madeOnThePool(); }

private:
    const std::shared_ptr<Batch> batch;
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
    const int threads = std::min(MostBatchesAhead, pool.maxThreadCount());
    // One batch, or a pool of one thread: the batches are made here, one at a time.
    const bool onPool = threads > 1 && batchEnd(rows, 0) < rows.count;
    const int ahead = onPool ? threads : 1;

    std::deque<std::shared_ptr<Batch>> made;
    int next = 0;
    const auto startNext = [&] {
        const int to = batchEnd(rows, next);
        made.push_back(std::make_shared<Batch>(rows, next, to));
        if (next == 0)
            made.back()->bytes = head;
        // The pool owns the task, which only shares the batch; off the pool, take() makes it.
        if (onPool)
            pool.start(new BatchTask(made.back()));
        next = to;
    };
    // The first batch comes without rows too: it carries the head and the tail.
    startNext();
    while (next < rows.count && int(made.size()) < ahead)
        startNext();
    bool written = true;
    // Every batch started is taken, or after a refused write abandoned, so that none is
    // being made once this call returns (a task the pool runs later finds it claimed).
    while (!made.empty()) {
        const std::shared_ptr<Batch> batch = std::move(made.front());
        made.pop_front();
        if (!written) {
            batch->abandon();
            continue;
        }
        QByteArray bytes = batch->take();
        if (next < rows.count)
            startNext();
        if (made.empty())
            bytes += tail;
        if (!bytes.isEmpty())
            written = write(bytes);
    }
    return written;
}
