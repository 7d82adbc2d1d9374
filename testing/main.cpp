// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
//
// local-marketplace: serves generated Zettelbord results pages over HTTPS on 127.0.0.1,
// for the demo and for trying the agent by hand. Prints the first page's address on its
// first line of output, then serves until it is stopped.

#include "changingmarket.h"
#include "faultroutes.h"
#include "httpsserver.h"
#include "marketpages.h"
#include "replay.h"
#include "testcertificates.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

// Writes the message to stderr and hands back 2, so that main() can end with "return fail(...)"
// and leave with exit status 2. Stdout stays free for the addresses that callers read from it.
int fail(const QString &message)
{
    QTextStream(stderr) << "local-marketplace: " << message << Qt::endl;
    return 2;
}

// Reads the option through toInt(), which clears ok for text that is no int, then also clears ok
// for 0 and below: "25" gives 25 with ok true, "0" gives 0 with ok false. Check ok before using
// the value, since a number comes back either way.
int positiveOption(const QCommandLineParser &parser, const QString &name, bool *ok)
{
    const int value = parser.value(name).toInt(ok);
    *ok = *ok && value > 0;
    return value;
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to exist before QCoreApplication::arguments() is read below, and its event loop is what
    // later drives the server's sockets.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("local-marketplace"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LOCAL_MARKETPLACE_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves generated Zettelbord results pages (UTF-8, German ads, a next-page arrow on\n"
        "every page but the last) over HTTPS on 127.0.0.1. Prints the first page's address,\n"
        "then serves until stopped. Trust its certificates with the test CA:\n"
        "searchagent search --ca-cert CA URL.\n"
        "\n"
        "Routes:\n"
        "  /s/fahrrad/k0, /s/seite:N/fahrrad/k0   the results pages 1 and N (query ignored)\n"
        "  /drift/NAME          a drifted first page, for each --drift NAME below\n"
        "  /page                a small page            /empty          200 with no body\n"
        "  /404, /500           errors with a body      /zero-byte      a body with a zero byte\n"
        "  /redirect?n=N        N redirects, then /page /loop           redirects to itself\n"
        "  /redirect-with-body  a redirect with a body of its own, then /page\n"
        "  /downgrade           redirects to http       /to-file        redirects to a file\n"
        "  /never               accepts and never answers\n"
        "  /large               a page of 4 MB          /large-chunked  4 MB, chunked\n"
        "  /trickle             40 bytes, one every 30 ms\n"
        "  /trickle-endless     1 MB, a byte every 10 ms\n"
        "  /endless-headers     header lines, 4 KB every 10 ms, for 4 MB: never a whole head\n"
        "  /silent-body         the status and headers, then a byte a minute\n"
        "  /hold                announces 4000 bytes, sends half, never the rest\n"
        "  /close-mid-body      announces a body, sends half of it and closes\n"
        "  /utf8-declared, /utf8-undeclared, /utf8-meta   UTF-8 text, charset in the header,\n"
        "                       nowhere, or in <meta>\n"
        "  /echo                the request as received\n"
        "  /ads/ID/1.jpg        the picture of ad ID, a small PNG (none with --no-pictures)\n"
        "\n"
        "With --replay FILE, the answers of a WARC file instead (a capture of searchagent\n"
        "search --save-pages, or one wget --warc-file wrote), strictly offline: each at its\n"
        "path and query, absolute links to the captured site made this server's; prints the\n"
        "first captured page's address; anything never captured is a 404.\n"
        "\n"
        "With --changing, two searches that change between runs instead, for trying\n"
        "searchagent watch: /s/fahrrad/k0 and /s/sofa/k0 (their addresses are printed, a\n"
        "line each). Each request of a first page is a new day: ads are sold, new ones\n"
        "come, one gets cheaper. /control/fail?search=sofa makes that search answer 503\n"
        "until /control/heal?search=sofa; /control/day tells each search's day."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free one)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed the ads are made from."),
                                        QStringLiteral("S"), QStringLiteral("1"));
    const QCommandLineOption pagesOption(QStringLiteral("pages"), QStringLiteral("Number of result pages."),
                                         QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption adsOption(QStringLiteral("ads"), QStringLiteral("Ads on each page."),
                                       QStringLiteral("N"), QStringLiteral("25"));
    // This option and --key have defaults of their own, so giving just one of them pairs that file
    // with the test certificate or key of the other.
    const QCommandLineOption certOption(QStringLiteral("cert"), QStringLiteral("Server certificate (PEM)."),
                                        QStringLiteral("FILE"), TestCertificates::serverCertificateFile());
    const QCommandLineOption keyOption(QStringLiteral("key"), QStringLiteral("Server private key (PEM, RSA)."),
                                       QStringLiteral("FILE"), TestCertificates::serverKeyFile());
    const QCommandLineOption rateOption(QStringLiteral("rate"),
                                        QStringLiteral("Send each body at N megabytes (10^6 bytes) a second at most "
                                                       "(0: as fast as possible)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    // The names in the help text come from driftNames(), the same list the error message for a
    // wrong name prints below.
    const QCommandLineOption driftOption(
        QStringLiteral("drift"),
        QStringLiteral("Serve markup that has drifted: %1 (default none). /drift/NAME serves a "
                       "drifted first page whatever this says.")
            .arg(driftNames().join(QStringLiteral(", "))),
        QStringLiteral("NAME"), QStringLiteral("none"));
    const QCommandLineOption stallOption(QStringLiteral("stall-page"),
                                         QStringLiteral("Send half of page N, then nothing more (0: none stalls)."),
                                         QStringLiteral("N"), QStringLiteral("0"));
    // Nothing below reads this option, as it names the default; only --no-pictures is tested, so
    // that one wins when both are given.
    const QCommandLineOption picturesOption(QStringLiteral("pictures"),
                                            QStringLiteral("Serve the ads' pictures too (the default): their addresses name "
                                                           "this server, which answers each with a small PNG."));
    const QCommandLineOption noPicturesOption(QStringLiteral("no-pictures"),
                                              QStringLiteral("Leave the ads' pictures on the site's picture host, which "
                                                             "is not served: the ads show none."));
    const QCommandLineOption pictureSizeOption(QStringLiteral("picture-size"),
                                               QStringLiteral("Every picture WIDTHxHEIGHT pixels, one "
                                                              "PNG for all (default: 48x36, a colour each)."),
                                               QStringLiteral("WIDTHxHEIGHT"), QStringLiteral("48x36"));
    const QCommandLineOption changingOption(QStringLiteral("changing"),
                                            QStringLiteral("Serve two searches that change between runs (see above)."));
    const QCommandLineOption descriptionOption(
        QStringLiteral("description-chars"),
        QStringLiteral("Make every description N characters long, its text again and again (0: as made)."),
        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption closeOption(QStringLiteral("close-connections"),
                                         QStringLiteral("Close each connection after one answer, where by default it "
                                                        "stays open for the next request as web servers keep it."));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"), QStringLiteral("Log each request on stderr."));
    const QCommandLineOption replayOption(QStringLiteral("replay"),
                                          QStringLiteral("Serve the answers of this WARC file (see above)."),
                                          QStringLiteral("FILE"));
    // An option must be in this list to be recognised: parse() refuses one it was not given as
    // unknown.
    parser.addOptions({portOption, seedOption, pagesOption, adsOption, rateOption, driftOption, stallOption,
                       picturesOption, noPicturesOption, pictureSizeOption, certOption, keyOption, changingOption,
                       descriptionOption, closeOption, verboseOption, replayOption});

    // parse() rather than process(), which would print the error and exit by itself with status 1;
    // this way a bad option leaves through fail() like the other errors. In return, --help and
    // --version have to be handled by hand.
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText());
    // showHelp() and showVersion() end the process, so nothing after them runs. They come before
    // the checks of the values, so that --help still works next to a wrong value such as --port x.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument \"%1\"; try --help").arg(parser.positionalArguments().first()));

    // Shared by the conversions that follow; each one overwrites it, so it must be tested before
    // the next is made.
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    // The range is checked on the wide type, because the cast to quint16 at start() would wrap:
    // 70000 would become 4464.
    if (!ok || port > 65535)
        return fail(QStringLiteral("--port: not a port number: %1").arg(parser.value(portOption)));
    const uint seed = parser.value(seedOption).toUInt(&ok);
    if (!ok)
        return fail(QStringLiteral("--seed: not a whole number: %1").arg(parser.value(seedOption)));
    // The number of pages is settled here because the check of --stall-page needs it as its upper
    // limit.
    const int pages = positiveOption(parser, pagesOption.names().first(), &ok);
    if (!ok)
        return fail(QStringLiteral("--pages: not a positive number: %1").arg(parser.value(pagesOption)));
    const int ads = positiveOption(parser, adsOption.names().first(), &ok);
    if (!ok)
        return fail(QStringLiteral("--ads: not a positive number: %1").arg(parser.value(adsOption)));

    // 0 passes and means that no page stalls. With the default of 5 pages, 0 to 5 are accepted and
    // 6 is refused; pages is known to be positive here, so its cast to uint keeps the value.
    const uint stalled = parser.value(stallOption).toUInt(&ok);
    if (!ok || stalled > uint(pages))
        return fail(QStringLiteral("--stall-page: not a page from 0 to %1: %2").arg(pages).arg(parser.value(stallOption)));

    // 0 leaves the descriptions alone; the upper limit applies to each single description, so the
    // size of a page still grows with --ads.
    const int descriptionChars = parser.value(descriptionOption).toInt(&ok);
    if (!ok || descriptionChars < 0 || descriptionChars > 1000000)
        return fail(QStringLiteral("--description-chars: not a number from 0 to 1000000: %1")
                        .arg(parser.value(descriptionOption)));

    // Read as a double so that fractions work: 0.5 becomes 500000 bytes a second when it is handed
    // to the server below.
    const double rate = parser.value(rateOption).toDouble(&ok);
    if (!ok || rate < 0)
        return fail(QStringLiteral("--rate: not a number of megabytes a second: %1").arg(parser.value(rateOption)));

    // "48x36" splits into "48" and "36". value() gives an empty string for a piece that is not
    // there, so "48" alone is no index error but fails as a height, and "48x36x2" is caught by the
    // test for exactly two pieces.
    const QStringList pictureSize = parser.value(pictureSizeOption).split(QLatin1Char('x'));
    const int pictureWidth = pictureSize.value(0).toInt(&ok);
    bool heightOk = false;
    const int pictureHeight = pictureSize.value(1).toInt(&heightOk);
    // Up to 8192 x 8192: what a photo made to take a viewer's time has, and the server
    // builds its pixels once.
    if (!ok || !heightOk || pictureSize.size() != 2 || pictureWidth < 1 || pictureHeight < 1 || pictureWidth > 8192
        || pictureHeight > 8192)
        return fail(QStringLiteral("--picture-size: not WIDTHxHEIGHT from 1x1 to 8192x8192: %1")
                        .arg(parser.value(pictureSizeOption)));

    // The drift read here goes to both addMarketRoutes() and stallPage(); the /drift/NAME routes
    // take no notice of it.
    MarkupDrift drift = MarkupDrift::None;
    if (!driftByName(parser.value(driftOption), &drift))
        return fail(QStringLiteral("--drift: one of none, %1, not %2")
                        .arg(driftNames().join(QStringLiteral(", ")), parser.value(driftOption)));

    // The options read above are all checked before the server is set up, so a wrong value among
    // them never opens a port.
    LocalHttpsServer server;
    server.setBytesPerSecond(qint64(rate * 1e6));
    // Only the switch is passed, so the idle time is the default of setKeepAlive(), 5 seconds.
    server.setKeepAlive(!parser.isSet(closeOption));
    QString error;
    // The identity is loaded before listening, and a failure ends the program: without a
    // certificate the server would speak plain HTTP, while clients expect HTTPS.
    if (!server.loadIdentity(parser.value(certOption), parser.value(keyOption), &error))
        return fail(error);
    // Listening comes before the pages are set up because they need the server's real address.
    // With --port 0 the port number is known only once the socket is bound, and server.url() is
    // used below for picture addresses, rewritten links and the printed lines.
    if (!server.start(quint16(port)))
        return fail(QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(server.errorString()));
    // Routes may come after the start: nothing is served before the event loop runs.
    if (parser.isSet(verboseOption)) {
        // The log goes to stderr, so a program that reads the address from stdout does not get
        // request lines mixed into it. The server is also the context object, which ends the
        // connection along with it.
        QObject::connect(&server, &LocalHttpsServer::requestReceived, &server, [](const HttpRequest &request) {
            QTextStream(stderr) << "local-marketplace: " << request.method << ' ' << request.target << Qt::endl;
        });
    }
    // Replay is tested first, so it wins over --changing. It returns from within this block: no
    // market, drift or fault routes are added, and options such as --seed are checked above but
    // have no effect.
    if (parser.isSet(replayOption)) {
        QFile file(parser.value(replayOption));
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("--replay: %1: %2").arg(file.fileName(), file.errorString()));
        // Static, so it outlives the server, which is a local of main() and destroyed when main()
        // returns.
        static Replay replay;
        if (!replay.load(file.readAll(), &error))
            return fail(QStringLiteral("--replay: %1: %2").arg(file.fileName(), error));
        replay.serveOn(server);
        // Qt::endl flushes, so a program reading through a pipe gets the address before exec()
        // blocks.
        QTextStream(stdout) << replay.firstAddress(server).toString() << Qt::endl;
        return app.exec();
    }
    // This mode uses only the seed, the pages and the ads, and keeps the fault routes. It returns
    // before --drift, --stall-page, --description-chars and the picture options are applied.
    if (parser.isSet(changingOption)) {
        static ChangingMarket market(seed, pages, ads);
        addChangingMarketRoutes(server, market);
        addFaultRoutes(server);
        for (const QString &name : ChangingMarket::searchNames())
            QTextStream(stdout) << server.url(ChangingMarket::pagePath(name, 1)).toString() << Qt::endl;
        return app.exec();
    }
    // The longer descriptions and the picture addresses change the ads in place, so both are done
    // before the routes that serve the pages are added.
    MarketSearch search(seed, pages, ads);
    if (descriptionChars > 0)
        search.lengthenDescriptions(descriptionChars);
    if (!parser.isSet(noPicturesOption)) {
        search.placePicturesOn(server.url().authority());
        addPictureRoutes(server, search, pictureWidth, pictureHeight);
    }
    addMarketRoutes(server, search, drift);
    // Has to follow addMarketRoutes(), and gets the same drift so that the stalled page has the
    // markup of its neighbours.
    if (stalled > 0)
        stallPage(server, search, int(stalled), drift);
    addDriftRoutes(server, search);
    addFaultRoutes(server);

    // Printed last, when the routes are in place. A client may connect at once, since the socket
    // already listens; its request is answered when exec() runs.
    QTextStream(stdout) << server.url(MarketSearch::pagePath(1)).toString() << Qt::endl;
    return app.exec();
}
