// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// A host that loads the plugin and searches before it has made its application object:
// the search must come back at once, empty, with a failure that says what is missing, and
// without Qt's warnings about event loops and timers. Exits 0 when it does.

#include "searchagentinterface.h"

#include <QPluginLoader>
#include <QStringList>

#include <cstdio>

namespace {

QStringList warnings;

void recordMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtInfoMsg && type != QtDebugMsg)
        warnings << message;
}

int fail(const QString &what)
{
    std::fprintf(stderr, "noapplication: %s\n", qPrintable(what));
    return 1;
}

} // namespace

int main()
{
    qInstallMessageHandler(recordMessage);
    QPluginLoader loader(QStringLiteral(ZETTELBORD_PLUGIN));
    auto *agent = qobject_cast<SearchAgentInterface *>(loader.instance());
    if (!agent)
        return fail(QStringLiteral("cannot load the agent: %1").arg(loader.errorString()));
    const QList<SearchItem> items = agent->search(QUrl(QStringLiteral("https://127.0.0.1:1/s/fahrrad/k0")), 3);
    const QString error = agent->lastError();
    delete agent;
    if (!items.isEmpty())
        return fail(QStringLiteral("%1 records without an application object").arg(items.size()));
    if (!error.startsWith(QLatin1String("No Qt application object: ")))
        return fail(QStringLiteral("the failure does not say what the host lacks: %1").arg(error));
    if (!warnings.isEmpty())
        return fail(QStringLiteral("Qt warned: %1").arg(warnings.join(QStringLiteral("; "))));
    std::printf("%s\n", qPrintable(error));
    return 0;
}
