// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// What a server that means harm can make searchagent take: pages small on the wire that
// turn into millions of ads or a title of hundreds of megabytes. The peak memory of each
// run stays under the goal whatever the format and however many pages are asked for.

#include "childprocess.h"
#include "hostileroutes.h"
#include "httpsserver.h"
#include "processmemory.h"
#include "testcertificates.h"

#include <QTemporaryDir>
#include <QtTest>


namespace {

constexpr qint64 GoalMegabytes = 400;

// The peak resident memory of the program as GNU time measured it, in megabytes; -1 when
// it cannot be read. (The kernel's figure for this process's children would not do: a
// child forked from this process counts this process's memory until it runs the program.)
qint64 peakMegabytes(const QString &timeOutput)
{
    QFile file(timeOutput);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const qint64 kilobytes = file.readAll().trimmed().split('\n').last().toLongLong(&ok);
    return ok ? kilobytes / 1024 : -1;
}

} // namespace

class TestHostileMemory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { reportChildrenOfFailedTest(); }
    void peak_data();
    void peak();

private:
    LocalHttpsServer server;
};

void TestHostileMemory::initTestCase()
{
    if (ProcessMemory::underAddressSanitizer())
        QSKIP("AddressSanitizer's own memory is not the program's");
    qRegisterMetaType<QProcess::ExitStatus>("QProcess::ExitStatus");
    QString error;
    QVERIFY2(TestCertificates::setIdentity(server, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    addHostileRoutes(server);
    QVERIFY(server.start());
}

void TestHostileMemory::peak_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("failure");
    const QString manyAds = QStringLiteral("/hostile/tiny-ads?n=1000000");
    const QString tooMany = QStringLiteral("holds more than 1000 ads");
    QTest::newRow("a million tiny ads, csv") << manyAds << "csv" << 1 << tooMany;
    QTest::newRow("a million tiny ads, json") << manyAds << "json" << 1 << tooMany;
    QTest::newRow("four million tiny ads, json") << "/hostile/tiny-ads?n=4000000" << "json" << 1 << tooMany;
    QTest::newRow("a million tiny ads, 4 pages asked for") << manyAds << "json" << 4 << tooMany;
    const QString longAd = QStringLiteral("holds an ad of more than 1048576 characters of markup");
    QTest::newRow("a title of 200 MB, 1 page") << "/hostile/long-title?mb=200" << "json" << 1 << longAd;
    QTest::newRow("a title of 200 MB, 6 pages asked for") << "/hostile/long-title?mb=200" << "json" << 6 << longAd;
    QTest::newRow("a reason phrase of 64 MB") << "/hostile/long-reason?mb=64" << "json" << 1 << "server replied: 500 RRR";
}

void TestHostileMemory::peak()
{
    QFETCH(QString, path);
    QFETCH(QString, format);
    QFETCH(int, pages);
    QFETCH(QString, failure);
    QTemporaryDir dir;
    const QString measured = dir.filePath(QStringLiteral("peak"));
    const Run run = runProgram(QStringLiteral("/usr/bin/time"),
                               {"-f", "%M", "-o", measured, SEARCHAGENT_EXE, "search", ZETTELBORD_PLUGIN,
                                server.url(path).toString(), "--ca-cert", TestCertificates::caFile(), "--format", format,
                                "--pages", QString::number(pages), "-q"});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(failure), qPrintable(run.err.left(500)));
    QVERIFY2(run.err.size() < 2000, qPrintable(QString::number(run.err.size())));
    const qint64 peak = peakMegabytes(measured);
    qInfo("peak memory of searchagent: %lld MB", peak);
    QVERIFY2(peak > 0 && peak < GoalMegabytes, qPrintable(QString::number(peak)));
}

QTEST_GUILESS_MAIN(TestHostileMemory)
#include "tst_hostilememory.moc"
