// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef REPLAY_H
#define REPLAY_H

#include "warcreader.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

class LocalHttpsServer;

// The answers of a capture (a WARC file's response records), served again offline on a
// server's own origin at their paths and queries, strictly: what was never captured is a
// 404. Absolute addresses of the captured origins in a body or a Location header become
// the server's own, so that a next-page link leads on through the replay; such a body is
// served without its content coding, every other as it was captured.
class Replay
{
public:
    // False with error set when the file holds no response record.
    bool load(const QByteArray &warc, QString *error);
    // Serves the capture on server (its fallback for every path).
    void serveOn(LocalHttpsServer &server) const;
    // The first captured answer's address on server.
    QUrl firstAddress(const LocalHttpsServer &server) const;
    int answers() const { return int(byTarget.size()); }
    // "https://host:port" of the first captured answer.
    QByteArray capturedOrigin() const { return origins.value(0); }

private:
    // path and query, as requested
    static QByteArray targetOf(const QUrl &url);
    QHash<QByteArray, HttpAnswer> byTarget;
    QList<QByteArray> origins; // "https://host:port", of the captured answers
    QByteArray first;
};

#endif // REPLAY_H
