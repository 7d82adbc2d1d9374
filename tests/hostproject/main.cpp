// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// Loads the installed agent as a host does and calls it once through the contract.

#include <searchagentinterface.h>

#include <QCoreApplication>
#include <QJsonObject>
#include <QPluginLoader>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(AGENT_PLUGIN);
    QPluginLoader loader(file);
    if (loader.metaData().value(QStringLiteral("IID")).toString() != QLatin1String(SearchAgentInterface_iid)) {
        out << "tinyhost: " << file << " is no search agent: " << loader.errorString() << '\n';
        return 1;
    }
    auto *agent = qobject_cast<SearchAgentInterface *>(loader.instance());
    if (!agent) {
        out << "tinyhost: " << file << " does not load: " << loader.errorString() << '\n';
        return 1;
    }
    // Nothing listens on port 1: the search fails at once, and says so.
    const QList<SearchItem> items = agent->search(QUrl(QStringLiteral("https://127.0.0.1:1/s/k0")), 1);
    out << "tinyhost: loaded " << agent->name() << " (" << agent->identifier() << "), Qt " << qVersion()
        << "; a search of nothing: " << items.size() << " ads, \"" << agent->lastError() << "\"\n";
    return agent->name().isEmpty() || !items.isEmpty() || agent->lastError().isEmpty() ? 1 : 0;
}
