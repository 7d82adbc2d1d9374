// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// Rows made a batch at a time on the thread pool and written in order, against the plain
// way: every row appended in turn on one thread. The same bytes for any rows, weights and
// number of threads; and when a write is refused, exactly the pieces before it, and no
// row made once the call has returned.
//
// The input: a byte for the pool's threads, one for the piece whose write is refused (0:
// none), one for how many times the rows repeat, one for what a byte of a row weighs,
// then the rows, split at each '\n'.

#include "output/orderedbatches.h"

#include <QList>
#include <QThreadPool>

#include <atomic>
#include <cstdlib>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const int threads = 1 + data[0] % 8;
    const int refusedPiece = data[1] % 16;
    const int repeats = 1 + data[2] * 4;
    const qint64 byteWeight = 1 + qint64(data[3]) * data[3] * 8;
    const QList<QByteArray> texts =
        QByteArray(reinterpret_cast<const char *>(data + 4), int(size - 4)).split('\n');
    const int count = int(texts.size()) * repeats;

    std::atomic<bool> returned{false};
    std::atomic<int> madeAfterReturn{0};
    const auto appendRows = [&texts](QByteArray &out, int from, int to) {
        for (int i = from; i < to; ++i)
            out += texts.at(i % texts.size()) + QByteArray::number(i) + '\n';
    };
    const OrderedRows rows{count, [&texts, byteWeight](int i) { return texts.at(i % texts.size()).size() * byteWeight; },
                           [&](QByteArray &out, int from, int to) {
                               appendRows(out, from, to);
                               if (returned)
                                   ++madeAfterReturn;
                           }};
    const QByteArray head("[");
    const QByteArray tail("]");
    QByteArray plain = head;
    appendRows(plain, 0, count);
    plain += tail;

    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    QByteArray written;
    QList<int> pieceEnds;
    const bool ok = writeInOrderedBatches(head, rows, tail, [&](const QByteArray &bytes) {
        check(!bytes.isEmpty());
        written += bytes;
        pieceEnds << int(written.size());
        return int(pieceEnds.size()) != refusedPiece;
    });
    returned = true;

    if (refusedPiece == 0 || refusedPiece > pieceEnds.size()) {
        check(ok && written == plain);
    } else {
        // The refused piece was the last written, and what came is the plain bytes' start.
        check(!ok && int(pieceEnds.size()) == refusedPiece && plain.startsWith(written));
    }
    // Each piece but the last ends with a whole row.
    for (int i = 0; i + 1 < pieceEnds.size(); ++i)
        check(written.at(pieceEnds.at(i) - 1) == '\n');
    check(QThreadPool::globalInstance()->waitForDone(60000));
    check(madeAfterReturn == 0);
    return 0;
}
