// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef EXTRATRUST_H
#define EXTRATRUST_H

#include <QList>
#include <QSslCertificate>

// Trusts the certificates besides the system's CAs for every connection made after it,
// at next to no cost: the system's trust is not read certificate by certificate, 300
// files a run. Qt 5 keeps loading the system's CAs on demand, only the one a peer's chain
// needs; Qt 6, which has no way to add to its trust without ending that, reads the
// system's bundle file once (the whole folder only where there is none).
void trustAlso(const QList<QSslCertificate> &certificates);

#endif // EXTRATRUST_H
