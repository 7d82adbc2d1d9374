// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef EXTRATRUST_H
#define EXTRATRUST_H

#include <QString>

// Trusts the PEM certificates in file besides the system's CAs, for every connection made
// after it; false when the file holds none. It costs next to nothing: the system's trust
// is not read certificate by certificate (300 files, or 144 certificates of the bundle,
// 29 ms a run), but stays loaded on demand, only the CA that a peer's chain needs. Qt 5
// adds to the default CAs so; Qt 6 only through QSslConfiguration::addCaCertificates()
// given a path, where a list of certificates given to it ends the loading on demand.
bool trustAlso(const QString &file);

#endif // EXTRATRUST_H
