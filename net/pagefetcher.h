// SPDX-License-Identifier: MIT

#ifndef PAGEFETCHER_H
#define PAGEFETCHER_H

#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>

// One downloaded page. After a failure text is null and error says what went wrong and
// where; a successful empty body gives an empty, non-null text and a null error.
struct FetchedPage
{
    QString text;
    QUrl url;      // where the page came from after any redirects: its links are relative to it
    QString error;
};

// A download during which no data arrives for this long is given up.
constexpr std::chrono::milliseconds IdleTimeout{30000};

// Downloads one page synchronously: a GET when form is empty, otherwise a POST of the
// encoded form. Redirects are followed, at most 10 in a row and never from https to http.
// While it waits, the calling thread's other events go on being delivered (the caller may
// be re-entered). Everything network-related is created for this call and gone when it
// returns. idleTimeout exists for tests; the agent always uses IdleTimeout.
FetchedPage fetchPage(const QString &address, const QUrlQuery &form, const QString &userAgent,
                      std::chrono::milliseconds idleTimeout = IdleTimeout);

#endif // PAGEFETCHER_H
