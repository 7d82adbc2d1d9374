// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "agent/extratrust.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QFileInfo>
#endif

namespace {

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
// Where distributions keep all their CAs in one file: Debian and its kin, Arch and
// Gentoo; Fedora and RHEL; openSUSE; Alpine and the BSDs.
constexpr const char *SystemBundles[] = {
    "/etc/ssl/certs/ca-certificates.crt",
    "/etc/pki/tls/certs/ca-bundle.crt",
    "/etc/ssl/ca-bundle.pem",
    "/etc/ssl/cert.pem",
};

QList<QSslCertificate> systemCertificates()
{
    for (const char *bundle : SystemBundles) {
        const QString file = QString::fromLatin1(bundle);
        if (!QFileInfo(file).isFile())
            continue;
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(file, QSsl::Pem);
        if (!certificates.isEmpty())
            return certificates;
    }
    return QSslConfiguration::systemCaCertificates();
}
#endif

} // namespace

void trustAlso(const QList<QSslCertificate> &certificates)
{
    if (certificates.isEmpty())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // A list of its own ends the loading on demand; the default configuration's list is
    // empty on Linux while it lasts.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(configuration.caCertificates() + systemCertificates() + certificates);
    QSslConfiguration::setDefaultConfiguration(configuration);
#else
    // The only call that adds to the trust and leaves the system's CAs loaded on demand
    // (a configuration's list of its own ends that); deprecated in 5.15 for that very list.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QSslSocket::addDefaultCaCertificates(certificates);
    QT_WARNING_POP
#endif
}
