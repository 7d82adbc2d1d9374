// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "testcertificates.h"

#include "httpsserver.h"

#include <QDir>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace TestCertificates {

// Names the PEM files in the directory fixed at build time by LOCAL_MARKETPLACE_CERT_DIR, and puts
// such files to use on both ends of a connection. trustCertificateFile() widens what this process
// accepts as a client, while setIdentity() chooses the certificate and key a server presents.
QString directory()
{
    return QStringLiteral(LOCAL_MARKETPLACE_CERT_DIR);
}

QString caFile() { return QDir(directory()).filePath(QStringLiteral("ca.pem")); }
QString serverCertificateFile() { return QDir(directory()).filePath(QStringLiteral("server.pem")); }
QString serverKeyFile() { return QDir(directory()).filePath(QStringLiteral("server.key")); }
QString strangerCertificateFile() { return QDir(directory()).filePath(QStringLiteral("stranger.pem")); }
QString strangerKeyFile() { return QDir(directory()).filePath(QStringLiteral("stranger.key")); }

bool trustCertificateFile(const QString &file, QString *error)
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(file, QSsl::Pem);
    // A missing file and a file without a PEM certificate both give an empty list, so they share
    // one message.
    if (certificates.isEmpty()) {
        *error = QStringLiteral("%1: no PEM certificate found").arg(file);
        return false;
    }
    // This is a copy: the addition counts once it is set back, and for new connections only.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(configuration.caCertificates() + certificates);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}

bool setIdentity(LocalHttpsServer &server, Identity identity, QString *error)
{
    return identity == Identity::Trusted
               ? server.loadIdentity(serverCertificateFile(), serverKeyFile(), error)
               : server.loadIdentity(strangerCertificateFile(), strangerKeyFile(), error);
}

} // namespace TestCertificates
