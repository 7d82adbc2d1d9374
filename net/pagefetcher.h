// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef PAGEFETCHER_H
#define PAGEFETCHER_H

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;

// One downloaded page. After a failure text is null and error says what went wrong and
// where, in at most BoundedText::MaxFailureChars characters; a successful empty body gives
// an empty, non-null text and a null error. Only a 200 or 203 answer is a page.
struct FetchedPage
{
    QString text;
    QUrl url;      // where the page came from after any redirects: its links are relative to it
    QString error;
    // The failure may pass if the page is asked for again a little later: the connection
    // failed or was cut, a limit of time ran out, or the server answered 429, 502, 503 or
    // 504. A certificate, a 404, a page too large or an interruption is none.
    bool transient = false;
    // How long the server asked to be left alone (its Retry-After, in seconds); -1 when it
    // did not say.
    qint64 retryAfterSeconds = -1;
    // The HTTP status of an answer that was no page (403, 503 ...); 0 for a failure that
    // had none (a connection error, a time limit).
    int status = 0;
    // The site's certificate comes from a CA that is not trusted here: trusting the CA (the
    // host's own, say) would cure it, unlike a wrong host name or an expired certificate.
    bool unknownIssuer = false;
};

// When a download is given up. The agent always uses the defaults; tests shorten them.
struct FetchLimits
{
    // No data for this long.
    std::chrono::milliseconds idleTimeout{30000};
    // Not finished this long after the request was sent, however steadily data comes.
    std::chrono::milliseconds totalTimeout{180000};
    // A larger page would exhaust the host's memory (and Qt 5's texts end at 2 GB).
    qint64 maxPageBytes = 256 * 1024 * 1024;
};

// What the pages of one search share, as a browser's tab does: the network manager, and
// with it the open connections and TLS sessions, reused from page to page. It makes the
// manager with the first page fetched through it, on the thread that fetches (a session
// belongs to that thread), and everything network-related of the search is gone when the
// session is destroyed. A search keeps its session on its own stack, so that nothing
// outlives the search: the host may delete or unload the agent right after it returns.
// A page as the site sent it, kept for a capture of the search: the request that asked
// for it and the answer, its body in its content coding still.
struct KeptExchange
{
    QUrl url;            // after any redirects, without user and password
    QDateTime date;      // when the answer came (UTC)
    QByteArray request;  // its line and headers, ending in an empty line (and a form sent)
    QByteArray response; // the status line and headers, ending in an empty line
    QByteArray body;     // as many bytes as the page's bound lets a page have
};

class FetchSession
{
public:
    FetchSession();
    ~FetchSession();
    FetchSession(const FetchSession &) = delete;
    FetchSession &operator=(const FetchSession &) = delete;

    QNetworkAccessManager &manager();

    // Whether each page fetched whole is kept as it came, as long as all kept stay within
    // MaxKeptBytes (the pages after are not kept). Never kept: the address's user and
    // password, and the Cookie, Set-Cookie, Authorization and Proxy-Authorization headers.
    static constexpr qint64 MaxKeptBytes = qint64(512) * 1024 * 1024;
    void setKeepingPages(bool keep) { keeping = keep; }
    bool keepsPages() const { return keeping && keptBytes < MaxKeptBytes; }
    // False, and nothing kept, when the page would take the kept pages past the bound.
    bool keep(const KeptExchange &page);
    const QList<KeptExchange> &keptPages() const { return kept; }

private:
    std::unique_ptr<QNetworkAccessManager> network;
    bool keeping = false;
    qint64 keptBytes = 0;
    QList<KeptExchange> kept;
};

// Downloads one page synchronously through session: a GET when form is empty, otherwise a
// POST of the encoded form. Redirects are followed, at most 10 in a row and never from
// https to http. While it waits, the calling thread's other events go on being delivered
// (the caller may be re-entered); when that wait is ended from outside (the application
// quits, say), the download is given up as interrupted. Without a QCoreApplication, which
// no wait can do without, it fails at once. Nothing of the download but the session's open
// connection outlives the call.
FetchedPage fetchPage(FetchSession &session, const QString &address, const QUrlQuery &form,
                      const QString &userAgent, const FetchLimits &limits = FetchLimits());
// The same through a session of its own: everything network-related is created for this
// call and gone when it returns.
FetchedPage fetchPage(const QString &address, const QUrlQuery &form, const QString &userAgent,
                      const FetchLimits &limits = FetchLimits());

// Takes a piece of a page's text as it is decoded. Returns null to go on, or why the page
// is refused: it has seen enough of the page to know that it is unusable.
using FetchedText = std::function<QString(const QString &piece)>;

// The same, handing the page's text to onText piece by piece while it arrives instead of
// returning it: a page that came whole then has an empty text, a failed one a null text
// as before. The pieces of a failed download are part of no page; the caller drops them.
// A page that onText refuses is a failed download at once, its error "Unusable page:
// ADDRESS " followed by onText's reason.
FetchedPage fetchPage(FetchSession &session, const QString &address, const QUrlQuery &form,
                      const QString &userAgent, const FetchLimits &limits, const FetchedText &onText);
FetchedPage fetchPage(const QString &address, const QUrlQuery &form, const QString &userAgent,
                      const FetchLimits &limits, const FetchedText &onText);

#endif // PAGEFETCHER_H
