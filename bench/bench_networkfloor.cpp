// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// What Qt's network module alone costs for the pages of a search: the same addresses
// downloaded one after the other through one QNetworkAccessManager, as the agent's
// fetcher holds one for a search, with the same read buffer, every byte read and thrown
// away. No decoding, no scan, no records: the time a search through Qt cannot go below.
// The best of several runs, each with a manager (and so a connection) of its own. Prints
// key=value lines for scripts/bench.sh.
//
//   bench_networkfloor --ca-cert FILE [--runs N] URL...

#include "testcertificates.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTextStream>

#include <algorithm>
#include <memory>

namespace {

// As the fetcher bounds the body that Qt's thread holds for it.
constexpr qint64 ReadBufferBytes = 64 * 1024;

int fail(const QString &message)
{
    QTextStream(stderr) << "bench_networkfloor: " << message << Qt::endl;
    return 2;
}

// The bytes of the page's body, or -1 when the download failed.
qint64 download(QNetworkAccessManager &manager, const QUrl &url)
{
    QEventLoop loop;
    const std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
    reply->setReadBufferSize(ReadBufferBytes);
    qint64 bytes = 0;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] { bytes += reply->readAll().size(); });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    bytes += reply->readAll().size();
    return reply->error() == QNetworkReply::NoError ? bytes : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times Qt's network module alone downloading pages."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("url"), QStringLiteral("The pages, in the order of the search."),
                                 QStringLiteral("URL..."));
    const QCommandLineOption caOption(QStringLiteral("ca-cert"), QStringLiteral("Trust the certificates in FILE."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Download them N times (default 3)."),
                                        QStringLiteral("N"), QStringLiteral("3"));
    parser.addOptions({caOption, runsOption});
    parser.process(app);
    if (parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("usage: bench_networkfloor --ca-cert FILE [--runs N] URL..."));
    bool ok = false;
    const int runs = parser.value(runsOption).toInt(&ok);
    if (!ok || runs < 1)
        return fail(QStringLiteral("--runs: not a positive number: %1").arg(parser.value(runsOption)));
    QString error;
    if (parser.isSet(caOption) && !TestCertificates::trustCertificateFile(parser.value(caOption), &error))
        return fail(QStringLiteral("--ca-cert: %1").arg(error));

    double best = -1;
    qint64 bytes = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        bytes = 0;
        {
            // Gone before the time is taken, as the agent's manager is gone when its search returns.
            QNetworkAccessManager manager;
            for (const QString &address : parser.positionalArguments()) {
                const qint64 page = download(manager, QUrl(address));
                if (page < 0)
                    return fail(QStringLiteral("the download of %1 failed").arg(address));
                bytes += page;
            }
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        best = best < 0 ? seconds : std::min(best, seconds);
    }
    QTextStream(stdout) << "bytes=" << bytes << "\nseconds_best=" << best << Qt::endl;
    return 0;
}
