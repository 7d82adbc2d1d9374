// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "agent/extratrust.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QtGlobal>

bool trustAlso(const QString &file)
{
    // The name is a file's, not a pattern of names.
    constexpr auto AsNamed = QSslCertificate::PatternSyntax::FixedString;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    if (!configuration.addCaCertificates(file, QSsl::Pem, AsNamed))
        return false;
    QSslConfiguration::setDefaultConfiguration(configuration);
#else
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(file, QSsl::Pem, AsNamed);
    if (certificates.isEmpty())
        return false;
    // The only call that adds to the trust and leaves the system's CAs loaded on demand
    // (a configuration's list of its own ends that); deprecated in 5.15 for that very list.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QSslSocket::addDefaultCaCertificates(certificates);
    QT_WARNING_POP
#endif
    return true;
}
