// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "replay.h"

#include "httpsserver.h"

namespace {

// Headers of the captured connection, not of the answer: the server writes its own.
bool isHopByHop(const QByteArray &name)
{
    // A captured Content-Length would no longer fit once serveOn() has rewritten the body.
    static const char *const Names[] = {"content-length", "transfer-encoding", "connection", "keep-alive"};
    for (const char *hop : Names) {
        if (qstricmp(name.constData(), hop) == 0)
            return true;
    }
    return false;
}

// Keeps scheme, host and port without a trailing slash, so a target can be appended directly.
QByteArray originOf(const QUrl &url)
{
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toEncoded();
}

} // namespace

// Builds the key shared by load() and the lookup in serveOn(), such as "/s/a?q=1". The host is not
// part of it, so equal targets on two captured sites share one key.
QByteArray Replay::targetOf(const QUrl &url)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toUtf8();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toUtf8();
    return target;
}

bool Replay::load(const QByteArray &warc, QString *error)
{
    QList<WarcRecord> records;
    if (!readWarc(warc, &records, error))
        return false;
    for (const WarcRecord &record : qAsConst(records)) {
        HttpAnswer answer;
        const QUrl target = record.target();
        // Other records and unreadable answers are skipped, not treated as errors; only a capture
        // that yields no answer fails below.
        if (record.type() != "response" || !target.isValid() || !readAnswer(record.block, &answer))
            continue;
        const QByteArray key = targetOf(target);
        // The first answer to an address is the one a search met first.
        if (byTarget.contains(key))
            continue;
        byTarget.insert(key, answer);
        // A key is at least "/", so first is null only until the first answer is kept.
        if (first.isNull())
            first = key;
        const QByteArray origin = originOf(target);
        if (!origins.contains(origin))
            origins << origin;
    }
    if (byTarget.isEmpty()) {
        *error = QStringLiteral("no HTTP response in it");
        return false;
    }
    return true;
}

// Call after load() and after the server has started, since the server's own address is fixed
// here.
void Replay::serveOn(LocalHttpsServer &server) const
{
    const QByteArray own = originOf(server.url());
    // The handler holds copies, so it does not depend on this Replay staying alive.
    const QHash<QByteArray, HttpAnswer> answers = byTarget;
    const QList<QByteArray> captured = origins;
    server.setFallback([answers, captured, own](const HttpRequest &request) {
        const auto found = answers.constFind(targetOf(QUrl::fromEncoded(request.target)));
        if (found == answers.constEnd()) {
            HttpResponse none = HttpResponse::page("not in the capture: " + request.target + '\n', "text/plain");
            none.status = 404;
            return none;
        }
        const auto rewritten = [&captured, &own](QByteArray text, bool *changed) {
            for (const QByteArray &origin : captured) {
                // Skipping the server's own origin keeps changed false when nothing would differ.
                if (origin != own && text.contains(origin)) {
                    text.replace(origin, own);
                    *changed = true;
                }
            }
            return text;
        };
        HttpResponse response;
        response.status = found->status;
        bool changed = false;
        // Links can only be found in decoded text. A null result leaves the stored body as it is.
        QByteArray body = decodedBody(*found);
        if (!body.isNull())
            body = rewritten(body, &changed);
        // A changed body goes out decoded, so its Content-Encoding is dropped below; an unchanged
        // one keeps its stored bytes and that header.
        response.body = changed ? body : found->body;
        for (const auto &[name, value] : found->headers) {
            if (isHopByHop(name) || (changed && qstricmp(name.constData(), "Content-Encoding") == 0))
                continue;
            // A rewritten Location must not count as a changed body.
            bool ignored = false;
            response.headers << qMakePair(name, qstricmp(name.constData(), "Location") == 0
                                                    ? rewritten(value, &ignored)
                                                    : value);
        }
        return response;
    });
}

// Needs a successful load(), which sets first.
QUrl Replay::firstAddress(const LocalHttpsServer &server) const
{
    return QUrl::fromEncoded(originOf(server.url()) + first);
}
