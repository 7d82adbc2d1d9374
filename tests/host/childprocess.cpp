// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "childprocess.h"

#include <QList>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Child
{
    QString command;
    QString ending;
    QString out;
    QString err;
};

QList<Child> &childrenOfThisTest()
{
    static QList<Child> children;
    return children;
}

QString commandLine(const QProcess &process)
{
    QStringList words{shellQuoted(process.program())};
    for (const QString &argument : process.arguments())
        words << shellQuoted(argument);
    return words.join(QLatin1Char(' '));
}

QString ending(const QProcess &process)
{
    if (process.exitStatus() == QProcess::CrashExit)
        return QStringLiteral("ended by signal %1").arg(process.exitCode());
    return QStringLiteral("exit status %1").arg(process.exitCode());
}

// What a child wrote, fit for the test log: a sanitizer's report is at the end, the
// program's own first words at the start, so a long text loses its middle.
QString forTheLog(const QString &text)
{
    constexpr int Head = 4000;
    constexpr int Tail = 16000;
    QString shown = text.size() <= Head + Tail
                        ? text
                        : text.left(Head) + QStringLiteral("\n[… %1 characters …]\n").arg(text.size() - Head - Tail)
                              + text.right(Tail);
    QString escaped;
    escaped.reserve(shown.size());
    for (const QChar c : qAsConst(shown)) {
        const ushort u = c.unicode();
        if ((u < 0x20 && u != '\n' && u != '\t') || (u >= 0x7f && u <= 0x9f))
            escaped += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

QString shellQuoted(const QString &word)
{
    static const QRegularExpression special(QStringLiteral("[^A-Za-z0-9_./:@%+,-]"));
    if (!word.isEmpty() && !word.contains(special))
        return word;
    return QLatin1Char('\'') + QString(word).replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
}

Run finish(QProcess &process, QSignalSpy &finished, Run run)
{
    QString how;
    if (finished.isEmpty() && !finished.wait(60000)) {
        process.kill();
        process.waitForFinished();
        run.err += QStringLiteral("%1 did not finish").arg(process.program());
        how = QStringLiteral("did not finish within 60 s and was killed");
    } else {
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        how = ending(process);
    }
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err += QString::fromUtf8(process.readAllStandardError());
    childrenOfThisTest() << Child{commandLine(process), how, run.out, run.err};
    return run;
}

Run runProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    QSignalSpy finished(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    process.start(program, arguments);
    return finish(process, finished, Run());
}

void reportChildrenOfFailedTest()
{
    QList<Child> children;
    children.swap(childrenOfThisTest());
    if (!QTest::currentTestFailed())
        return;
    for (int i = 0; i < children.size(); ++i) {
        const Child &child = children.at(i);
        qInfo().noquote() << QStringLiteral("child %1 of %2: %3\n  %4\n  stderr:\n%5\n  stdout:\n%6")
                                 .arg(i + 1)
                                 .arg(children.size())
                                 .arg(child.command, child.ending, forTheLog(child.err), forTheLog(child.out));
    }
}
