// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "agent/agentsearch.h"

#include "agent/agentloader.h"
#include "agent/extratrust.h"
#include "agent/interruption.h"
#include "agent/pagecapture.h"
#include "agent/progressline.h"
#include "agent/retries.h"
#include "output/exitstatus.h"
#include "output/output.h"
#include "text/safetext.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVariantMap>

#include <csignal>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(agentsearch)
};

} // namespace

bool trustCertificates(const QStringList &files, QString *error)
{
    for (const QString &file : files) {
        const QFileInfo info(file);
        if (!info.exists()) {
            *error = Text::tr("--ca-cert: \"%1\": no such file").arg(file);
            return false;
        }
        if (!info.isFile() || !info.isReadable()) {
            *error = Text::tr("--ca-cert: \"%1\": %2").arg(file, info.isFile() ? Text::tr("cannot be read")
                                                                                   : Text::tr("not a file"));
            return false;
        }
        if (!trustAlso(file)) {
            *error = Text::tr("--ca-cert: \"%1\": no PEM certificate in it (one begins with "
                              "\"-----BEGIN CERTIFICATE-----\")")
                         .arg(file);
            return false;
        }
    }
    return true;
}

bool pluginExists(const AgentOptions &options)
{
    // A missing plugin that the user named passes here; AgentLoader::readMetaData() reports it
    // later, as "no such file".
    if (!options.defaultPlugin || QFileInfo::exists(options.pluginFile))
        return true;
    fail(Text::tr("%1: no agent there, where the one built with %2 belongs; name one with --plugin FILE")
             .arg(options.pluginFile, programName()));
    return false;
}

SearchAgentInterface *prepareAgent(const AgentOptions &options, AgentLoader &loader, Interruption &interruption)
{
    QString error;
    if (!trustCertificates(options.caCertificates, &error)) {
        fail(error);
        return nullptr;
    }
    if (!pluginExists(options))
        return nullptr;
    SearchAgentInterface *agent = loader.agent();
    if (!agent) {
        fail(loader.error());
        return nullptr;
    }
    if (!interruption.isValid()) {
        fail(interruption.error());
        return nullptr;
    }
    if (options.maxTime.count() > 0)
        interruption.limitTime(options.maxTime);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 5's first network manager loads every bearer plugin (NetworkManager's, connman's,
    // the generic one: 3 ms of each run) to learn whether the network is up, which a
    // request finds out anyway. Nothing a search needs is a plugin (Qt 5's TLS is built in;
    // the state's SQLite driver is loaded by then), so none is looked for from here on.
    QCoreApplication::setLibraryPaths(QStringList());
#endif
    return agent;
}

SearchResult searchWith(SearchAgentInterface &agent, const QUrl &url, int pages, bool quiet)
{
    SearchResult result;
    {
        const ProgressLine progress(Text::tr("searching %1").arg(SafeText::withoutPassword(url)),
                                    !quiet);
        result.items = agent.search(url, pages);
    }
    result.failure = agent.lastError();
    // Not part of the interface: an agent without the property is never retried.
    if (const QObject *object = dynamic_cast<const QObject *>(&agent); object && !result.failure.isEmpty()) {
        const QVariantMap details = object->property("lastFailure").toMap();
        result.transient = details.value(QStringLiteral("transient")).toBool();
        if (details.contains(QStringLiteral("retryAfter")))
            result.retryAfterSeconds = details.value(QStringLiteral("retryAfter")).toLongLong();
        result.status = details.value(QStringLiteral("status")).toInt();
    }
    return result;
}

bool searchOnce(const AgentOptions &options, const QUrl &url, int pages, Interruption &interruption,
                SearchResult *result)
{
    // Qt's plugin loader keeps the library loaded when the loader goes.
    AgentLoader loader(options.pluginFile);
    SearchAgentInterface *agent = prepareAgent(options, loader, interruption);
    if (!agent)
        return false;
    const bool saving = !options.savePagesFile.isEmpty();
    QString error;
    if (saving && !PageCapture::prepare(*agent, options.savePagesFile, &error)) {
        fail(error);
        return false;
    }
    *result = Retries::search(*agent, url, pages, options.quiet, options.retries, interruption,
                              SafeText::withoutPassword(url));
    // The pages of the last try, which the records are of.
    if (saving && !PageCapture::write(*agent, options.savePagesFile, &result->pagesSaved, &error))
        result->captureFailure = error;
    return true;
}

bool unknownIssuer(const QString &failure)
{
    // Each text is both what is looked for and the key to its translation, so it must match Qt's
    // source text to the letter.
    static const char *const Texts[] = {
        "The certificate is self-signed, and untrusted",
        "The root certificate of the certificate chain is self-signed, and untrusted",
        "The issuer certificate of a locally looked up certificate could not be found",
        "The issuer certificate could not be found",
        "No certificates could be verified",
        "The root CA certificate is not trusted for this purpose",
    };
    // Qt's texts, in English or in the language of Qt's catalogue.
    for (const char *text : Texts) {
        // The failure may hold more than Qt's text, hence contains(). Without a catalogue
        // translate() hands the key back, and the second test repeats the first.
        if (failure.contains(QLatin1String(text)) || failure.contains(QCoreApplication::translate("QSslSocket", text)))
            return true;
    }
    return false;
}

int sayHowItEnded(const SearchResult &result, const Interruption &interruption, const AgentOptions &options,
                  RecordsWere were, int status)
{
    // search prints the records; check reports on them.
    const int count = int(result.items.size());
    const bool check = were == RecordsWere::Checked;
    QString done;
    if (count == 0)
        done = check ? Text::tr("no page came whole, so no record was checked")
                     : Text::tr("no page came whole, so no record was printed");
    else if (count == 1)
        done = check ? Text::tr("checked the 1 record of the pages that came whole")
                     : Text::tr("printed the 1 record of the pages that came whole");
    else
        done = check ? Text::tr("checked the %1 records of the pages that came whole").arg(count)
                     : Text::tr("printed the %1 records of the pages that came whole").arg(count);
    // The capture first: whatever else went wrong, it is what a bug report needs.
    if (!result.captureFailure.isEmpty()) {
        say(result.captureFailure);
        status = qMax(status, int(SearchFailed));
    } else if (!options.savePagesFile.isEmpty() && !options.quiet) {
        say(result.pagesSaved == 1 ? Text::tr("saved the 1 page read to %1").arg(options.savePagesFile)
                                   : Text::tr("saved the %1 pages read to %2").arg(result.pagesSaved).arg(options.savePagesFile));
    }
    // A signal that came while the records were written counts too: they were all written.
    const int signal = Interruption::signalReceived();
    if (signal != 0) {
        say(Text::tr("interrupted by %1; %2")
                .arg(signal == SIGTERM ? QStringLiteral("SIGTERM") : QStringLiteral("SIGINT"), done));
        return 128 + signal;
    }
    if (interruption.timeLimitReached()) {
        say(Text::tr("stopped by --max-time %1 (seconds); %2").arg(options.maxTimeText, done));
        return SearchFailed;
    }
    if (!result.failure.isEmpty()) {
        say(cameBackShort(result.failure, int(result.items.size())));
        return SearchFailed;
    }
    return status;
}

QString cameBackShort(const QString &failure, int ads)
{
    // Qt's text, in English or in the language of Qt's catalogue (not searchagent's).
    static const char ConnectionClosedContext[] = "QHttp";
    static const char ConnectionClosed[] = "Connection closed";
    // Said whole for each count, so that a language can make the words agree with it.
    QString message = ads == 0   ? Text::tr("the search failed: %1").arg(failure)
                      : ads == 1 ? Text::tr("the search broke off after 1 ad: %1").arg(failure)
                                 : Text::tr("the search broke off after %1 ads: %2").arg(ads).arg(failure);
    if (unknownIssuer(failure))
        message += Text::tr("; if the site's certificate comes from a CA of your own, trust it with --ca-cert FILE");
    // A server that speaks only TLS closes the connection on a plain request.
    else if ((failure.startsWith(QLatin1String(ConnectionClosed))
              || failure.startsWith(QCoreApplication::translate(ConnectionClosedContext, ConnectionClosed)))
             && failure.contains(QLatin1String("(http://")))
        message += Text::tr("; if the server speaks only https, give the https:// address");
    return message;
}
