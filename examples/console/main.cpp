// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// The shortest complete host: load the installed agent, search, print each ad.
//
//   zettelbord-console URL [PAGES] [CA-FILE]
//
// CA-FILE: the PEM certificate of a CA of your own that signed the site's certificate.

#include <searchagentinterface.h>

#include <QCoreApplication>
#include <QPluginLoader>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // First: the agent waits for the network in Qt's event loop, which needs it.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        err << "usage: zettelbord-console URL [PAGES] [CA-FILE]\n";
        return 2;
    }

    // Trust a CA of your own in the application's TLS configuration; every download of
    // the agent uses it. Certificates are still checked.
    if (args.size() > 3) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(tls.caCertificates() + QSslCertificate::fromPath(args.at(3)));
        QSslConfiguration::setDefaultConfiguration(tls);
    }

    QPluginLoader loader(QStringLiteral(AGENT_PLUGIN));
    auto *agent = qobject_cast<SearchAgentInterface *>(loader.instance());
    if (!agent) {
        err << "zettelbord-console: " << AGENT_PLUGIN << " is no search agent: " << loader.errorString() << '\n';
        return 2;
    }

    const int pages = args.size() > 2 ? args.at(2).toInt() : 1;
    const QList<SearchItem> ads = agent->search(QUrl(args.at(1)), pages);
    for (const SearchItem &ad : ads)
        out << ad.id << '\t' << ad.price << '\t' << ad.location << '\t' << ad.title << '\t' << ad.url << '\n';
    out.flush();

    // Why the search came back short, if it did; the ads before the failure are kept.
    if (!agent->lastError().isEmpty()) {
        err << "zettelbord-console: " << agent->lastError() << '\n';
        return 1;
    }
    return 0;
}
