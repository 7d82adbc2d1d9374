// SPDX-License-Identifier: MIT
// The command-line host: what it prints for an agent and how it turns away what is not one.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the searchagent program as a child process and checks its exit status and both output
// streams. Each test hands its arguments to runHost(), which waits for the end and returns a Run
// with everything the checks read. rejected_data() also writes the text file that one of its rows
// passes off as a plugin, so the temporary directory is a member and outlives that slot.
struct Run
{
    // -1 stands for a run that gave no exit code, and so matches neither the 0 nor the 2 that the
    // tests expect.
    int status = -1;
    QString out;
    QString err;
};

Run runHost(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(SEARCHAGENT_EXE), arguments);
    Run run;
    // Also false when the program could not be started. After kill() a second wait lets the
    // process end before QProcess is destroyed.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("searchagent did not finish");
        return run;
    }
    // After a crash exitCode() means nothing, so it is not passed on.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class TestHost : public QObject
{
    Q_OBJECT

private slots:
    void info();
    void rejected_data();
    void rejected();
    void helpAndVersion();

private:
    QTemporaryDir dir;
};

void TestHost::info()
{
    const Run run = runHost({"info", ZETTELBORD_PLUGIN});
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.contains("IID:            ZP.Inseratix.SearchAgentInterface\n"));
    QVERIFY(run.out.contains("Class name:     ZettelbordDe\n"));
    QVERIFY(run.out.contains("Keys:           (none)\n"));
    QVERIFY(run.out.contains("Name:           \"Zettlbord.de\"\n"));
    QVERIFY(run.out.contains("Identifier:     \"Zettelbord.de#1#1\"\n"));
    QVERIFY(run.out.contains("Short name:     \"Z\"\n"));
    QVERIFY(run.out.contains("(red 255, green 204, blue 0, alpha 255)"));
    QVERIFY(run.out.contains("Auxiliary text: \"\"\n"));
    QVERIFY(run.out.contains("Auxiliary flag: false\n"));
    // The loading message goes to standard error, which leaves standard output to the report
    // alone.
    QVERIFY(run.err.contains("\"Zettlbord.de\" loaded"));
}

void TestHost::rejected_data()
{
    QVERIFY(dir.isValid());
    const QString textFile = dir.filePath("agent.so");
    QFile file(textFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a library\n");
    // Closing flushes the text to disk before the child process opens the file.
    file.close();

    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << QStringList{"info", dir.filePath("none.so")} << dir.filePath("none.so")
                                  << "no such file";
    QTest::newRow("not a plugin") << QStringList{"info", textFile} << textFile << "not a Qt plugin";
    QTest::newRow("other interface") << QStringList{"info", OTHER_IID_PLUGIN} << OTHER_IID_PLUGIN
                                     << "a plugin for \"org.example.SomethingElse\", not a search agent";
    QTest::newRow("object does not cast") << QStringList{"info", NOT_AN_AGENT_PLUGIN} << NOT_AN_AGENT_PLUGIN
                                          << "is not a SearchAgentInterface";
    // The rows without a file leave that column empty; every string contains the empty one, so
    // only the reason is tested for them.
    QTest::newRow("no command") << QStringList{} << QString() << "no command given";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << QString() << "unknown command";
    QTest::newRow("info without plugin") << QStringList{"info"} << QString() << "usage: searchagent info PLUGIN";
}

void TestHost::rejected()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const Run run = runHost(arguments);
    QCOMPARE(run.status, 2);
    const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
    // One line exactly: a second message, even a helpful one, would fail the row.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(file), qPrintable(run.err));
    QVERIFY2(lines.first().contains(reason), qPrintable(run.err));
}

void TestHost::helpAndVersion()
{
    const Run help = runHost({"--help"});
    QCOMPARE(help.status, 0);
    QVERIFY(help.out.contains("info PLUGIN"));
    const Run version = runHost({"--version"});
    QCOMPARE(version.status, 0);
    QVERIFY(version.out.startsWith("searchagent "));
}

QTEST_GUILESS_MAIN(TestHost)
#include "tst_host.moc"
