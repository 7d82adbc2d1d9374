// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef TESTCERTIFICATES_H
#define TESTCERTIFICATES_H

#include <QString>

class LocalHttpsServer;

// The certificates the build makes for the local marketplace (see make-certificates.sh).
namespace TestCertificates {

QString directory();
QString caFile();           // the test CA that signed the server's certificate
QString serverCertificateFile();
QString serverKeyFile();
QString strangerCertificateFile(); // self-signed, trusted by nobody
QString strangerKeyFile();

// Adds the test CA to the certificates this process trusts by default, as a test or a
// user's --ca-cert does; certificate checks themselves stay on. False with error set
// when the file holds no certificate.
bool trustCertificateFile(const QString &file, QString *error);

enum class Identity {
    Trusted,  // the server certificate the test CA signed
    Stranger, // the self-signed one
};
// Gives the server one of the two identities; false with error set when it cannot be read.
bool setIdentity(LocalHttpsServer &server, Identity identity, QString *error);

} // namespace TestCertificates

#endif // TESTCERTIFICATES_H
