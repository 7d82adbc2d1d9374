// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// Rows made on the thread pool a batch at a time and written in their order.

#include "output/orderedbatches.h"

#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// A row's bytes tell which row it is, so that a row out of place, twice or missing shows.
void appendRows(QByteArray &out, int from, int to)
{
    for (int i = from; i < to; ++i)
        out += "row " + QByteArray::number(i) + '\n';
}

// Rows of one weight each.
OrderedRows light(int count)
{
    return OrderedRows{count, [](int) { return qint64(1); }, appendRows};
}

QByteArray oneAfterTheOther(const QByteArray &head, int rows, const QByteArray &tail)
{
    QByteArray bytes = head;
    appendRows(bytes, 0, rows);
    return bytes + tail;
}

// Holds a thread of the pool until released.
class Blocker : public QRunnable
{
public:
    explicit Blocker(QSemaphore &release)
        : release(release)
    {
        setAutoDelete(false);
    }
    void run() override
    {
        started.release();
        release.acquire();
    }
    QSemaphore started;

private:
    QSemaphore &release;
};

} // namespace

class TestOrderedBatches : public QObject
{
    Q_OBJECT

private slots:
    void init() { QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount()); }
    void cleanup() { QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount()); }
    void sameBytesAsOneThread_data();
    void sameBytesAsOneThread();
    void heavyRowsMakeSmallPieces_data();
    void heavyRowsMakeSmallPieces();
    void refusedWriteStopsTheRows();
    void busyPoolMakesNoWait();
};

void TestOrderedBatches::sameBytesAsOneThread_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<int>("threads");
    QTest::newRow("nothing at all") << 0 << QByteArray() << QByteArray() << 4;
    QTest::newRow("no rows, head and tail") << 0 << QByteArray("[") << QByteArray("\n]\n") << 4;
    QTest::newRow("one row") << 1 << QByteArray("[") << QByteArray("]") << 4;
    QTest::newRow("one batch") << 256 << QByteArray("h") << QByteArray("t") << 4;
    QTest::newRow("a row past a batch") << 257 << QByteArray("h") << QByteArray("t") << 4;
    QTest::newRow("many batches") << 20000 << QByteArray("h") << QByteArray("t") << 4;
    QTest::newRow("more batches than threads ahead") << 20000 << QByteArray() << QByteArray() << 64;
    QTest::newRow("a pool of one thread") << 5000 << QByteArray("h") << QByteArray("t") << 1;
}

void TestOrderedBatches::sameBytesAsOneThread()
{
    QFETCH(int, rows);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, tail);
    QFETCH(int, threads);
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    QByteArray written;
    int pieces = 0;
    QVERIFY(writeInOrderedBatches(head, light(rows), tail, [&](const QByteArray &bytes) {
        written += bytes;
        ++pieces;
        return true;
    }));
    QCOMPARE(written, oneAfterTheOther(head, rows, tail));
    // Nothing to write is no write; a big output is not held whole.
    if (written.isEmpty())
        QCOMPARE(pieces, 0);
    if (rows > 1000)
        QVERIFY(pieces > 1);
}

// A batch ends at the row that takes it to its weight: heavy rows go out a few at a time,
// however many are held, on the pool and off it.
void TestOrderedBatches::heavyRowsMakeSmallPieces_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("on the pool") << 4;
    QTest::newRow("on this thread") << 1;
}

void TestOrderedBatches::heavyRowsMakeSmallPieces()
{
    QFETCH(int, threads);
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    const OrderedRows heavy{300, [](int row) { return qint64(row % 2 ? 50 * 1024 : 10); }, appendRows};
    QByteArray written;
    int mostRows = 0;
    QVERIFY(writeInOrderedBatches(QByteArray(), heavy, QByteArray(), [&](const QByteArray &bytes) {
        written += bytes;
        mostRows = qMax(mostRows, int(bytes.count('\n')));
        return true;
    }));
    QCOMPARE(written, oneAfterTheOther(QByteArray(), 300, QByteArray()));
    // Three heavy rows (and the light ones between them) reach the weight.
    QCOMPARE(mostRows, 6);
}

// A refused piece is the last: no later rows are written, and no row is still being made,
// or made at all, once the call has returned.
void TestOrderedBatches::refusedWriteStopsTheRows()
{
    std::atomic<int> madeAfterReturn{0};
    std::atomic<bool> returned{false};
    OrderedRows counted = light(20000);
    counted.append = [&](QByteArray &out, int from, int to) {
        appendRows(out, from, to);
        if (returned)
            ++madeAfterReturn;
    };
    QByteArray written;
    int pieces = 0;
    const bool ok = writeInOrderedBatches(QByteArray(), counted, QByteArray("tail"), [&](const QByteArray &bytes) {
        written += bytes;
        return ++pieces < 2;
    });
    returned = true;
    QVERIFY(!ok);
    QCOMPARE(pieces, 2);
    QVERIFY(oneAfterTheOther(QByteArray(), 20000, QByteArray()).startsWith(written));
    QVERIFY(!written.endsWith("tail"));
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QCOMPARE(madeAfterReturn.load(), 0);
}

// Threads of the pool held by others do not hold up the output: the batches they have
// not taken are made by the writing thread.
void TestOrderedBatches::busyPoolMakesNoWait()
{
    QThreadPool &pool = *QThreadPool::globalInstance();
    pool.setMaxThreadCount(2);
    QSemaphore release;
    Blocker first(release);
    Blocker second(release);
    pool.start(&first);
    pool.start(&second);
    QVERIFY(first.started.tryAcquire(1, 30000));
    QVERIFY(second.started.tryAcquire(1, 30000));
    // Written on a thread of its own, so that a wait for the held threads fails the test
    // instead of hanging it.
    QByteArray written;
    bool ok = false;
    const std::unique_ptr<QThread> writer(QThread::create([&] {
        ok = writeInOrderedBatches(QByteArray("h"), light(5000), QByteArray("t"), [&](const QByteArray &bytes) {
            written += bytes;
            return true;
        });
    }));
    writer->start();
    const bool finished = writer->wait(30000);
    release.release(2);
    QVERIFY(writer->wait(30000));
    QVERIFY(pool.waitForDone(30000));
    QVERIFY2(finished, "the output waited for the pool's held threads");
    QVERIFY(ok);
    QCOMPARE(written, oneAfterTheOther(QByteArray("h"), 5000, QByteArray("t")));
}

QTEST_GUILESS_MAIN(TestOrderedBatches)
#include "tst_orderedbatches.moc"
