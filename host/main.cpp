// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
//
// searchagent: a command-line host that loads a search-agent plugin exactly as the
// Inseratix host does, through QPluginLoader and the shared interface header only. This
// file sets the application up; the command table picks the command (cli/commandtable.h).

#include "cli/commandtable.h"
#include "output/output.h"
#include "text/language.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkProxyFactory>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // "searchagent", with "-qt6" when built against Qt 6: it loads only plugins of its Qt.
    QCoreApplication::setApplicationName(QStringLiteral(SEARCHAGENT_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(SEARCHAGENT_VERSION));
    // German for LANG=de_DE.UTF-8, English for C; the agent takes it from the default locale.
    Language::use(Language::fromEnvironment(), app);
    // The loader's complaints about a library reach the user as one line of ours
    // (AgentLoader); QT_LOGGING_RULES still overrides this.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.plugin.loader.warning=false"));
    // A proxy from the environment, as curl and browsers take it: https_proxy and no_proxy
    // in either case; http_proxy only in lower case, since a CGI program gets a client's
    // "Proxy:" header as HTTP_PROXY.
    for (const char *name : {"https_proxy", "no_proxy"}) {
        const QByteArray upper = QByteArray(name).toUpper();
        if (!qEnvironmentVariableIsSet(name) && qEnvironmentVariableIsSet(upper.constData()))
            qputenv(name, qgetenv(upper.constData()));
    }
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    // The agent's info lines and Qt's own warnings stay off stderr unless a command's -v
    // asks for them (output.h).
    keepQuiet(true);
    return runCommandLine(QCoreApplication::arguments());
}
