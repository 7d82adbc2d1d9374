// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// A desktop host: loads the installed agent and opens a search window over it.
//
//   zettelbord-desktop [URL] [CA-FILE]
//
// CA-FILE: the PEM certificate of a CA of your own that signed the site's certificate.

#include "desktoplanguage.h"
#include "searchwindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QPluginLoader>
#include <QSslCertificate>
#include <QSslConfiguration>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();

    // The window, its message boxes and the agent speak the desktop's language.
    useLanguage(app);

    if (args.size() > 2) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(tls.caCertificates() + QSslCertificate::fromPath(args.at(2)));
        QSslConfiguration::setDefaultConfiguration(tls);
    }

    // The loader keeps the library, and with it the agent, until the application ends.
    QPluginLoader loader(QStringLiteral(AGENT_PLUGIN));
    auto *agent = qobject_cast<SearchAgentInterface *>(loader.instance());
    if (!agent) {
        QMessageBox::critical(nullptr, QCoreApplication::translate("main", "Zettelbord search"),
                              QCoreApplication::translate("main", "%1 is no search agent: %2")
                                  .arg(QStringLiteral(AGENT_PLUGIN), loader.errorString()));
        return 1;
    }

    SearchWindow window(agent);
    if (args.size() > 1)
        window.setAddress(args.at(1));
    window.resize(900, 600);
    window.show();
    return app.exec();
}
