// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "zettelbordde.h"

#include "agenttext.h"
#include "markers.h"
#include "pagefetcher.h"
#include "searchrun.h"

#include <QDebug>
#include <QLocale>
#include <QMessageLogger>
#include <QPointer>

namespace {

// The marketplace answers this browser's markup; the text is sent with every request.
constexpr auto UserAgent =
    "Mozilla/5.0 (Windows; U; Windows NT 6.1; en-US) AppleWebKit/534.20 "
    "(KHTML, like Gecko) Chrome/11.0.672.2 Safari/534.20";

// The display name and the head of the identifier are spelt differently; the host knows
// the agent by both exactly as they stand.
constexpr auto DisplayName = "Zettlbord.de";
constexpr auto Identifier = "Zettelbord.de#1#1";
constexpr auto ShortName = "Z";

} // namespace

ZettelbordDe::ZettelbordDe()
    : QObject(nullptr)
    , userAgent(QString::fromLatin1(UserAgent))
{
    // A logger without file, line or function: the host's log shows the bare message.
    QMessageLogger().info() << QString::fromLatin1(DisplayName) << "loaded";
}

QList<SearchItem> ZettelbordDe::search(const QUrl &startUrl, int maxPages)
{
    // lastError() tells about this search only.
    lastErrorText = QString();
    lastFailureDetails.clear();
    kept.clear();
    // While a page loads, the host's events are delivered, and one of them may delete this
    // object (directly, or by unloading the plugin). The search then touches nothing of it,
    // keeps the page that has just arrived and asks for no further one.
    const QPointer<ZettelbordDe> alive(this);
    const QString agentText = userAgent;
    // The failure texts in the host's language (its default locale) of this moment.
    const AgentText::Catalogue catalogue{QLocale()};
    // The search's pages share its connections and TLS sessions; on this stack, all of it
    // is gone when the search returns, whatever becomes of this object meanwhile.
    FetchSession session;
    session.setKeepingPages(keeping);
    QList<SearchItem> items = runSearch(startUrl, maxPages, [this, &alive, &agentText, &session](const QUrl &address, const PageText &onText) {
        const FetchedPage page = fetchPage(session, address.toString(), QUrlQuery(), agentText, FetchLimits(), onText);
        if (!alive)
            return LoadedPage{page.text, page.url, true};
        if (!page.error.isNull()) {
            lastErrorText = page.error;
            lastFailureDetails = {{QStringLiteral("transient"), page.transient}};
            if (page.retryAfterSeconds >= 0)
                lastFailureDetails.insert(QStringLiteral("retryAfter"), page.retryAfterSeconds);
            if (page.status > 0)
                lastFailureDetails.insert(QStringLiteral("status"), page.status);
            if (page.unknownIssuer)
                lastFailureDetails.insert(QStringLiteral("unknownIssuer"), true);
        }
        return LoadedPage{page.text, page.url, false};
    });
    if (alive) {
        for (const KeptExchange &page : qAsConst(session.keptPages()))
            kept << QVariantMap{{QStringLiteral("url"), page.url},
                                {QStringLiteral("date"), page.date},
                                {QStringLiteral("request"), page.request},
                                {QStringLiteral("response"), page.response},
                                {QStringLiteral("body"), page.body}};
    }
    return items;
}

QString ZettelbordDe::name() const
{
    return QString::fromLatin1(DisplayName);
}

QColor ZettelbordDe::color() const
{
    return QColor(255, 204, 0, 255);
}

QString ZettelbordDe::identifier() const
{
    return QString::fromLatin1(Identifier);
}

QString ZettelbordDe::lastError() const
{
    return lastErrorText;
}

QString ZettelbordDe::auxiliaryText() const
{
    return emptyText();
}

QString ZettelbordDe::shortName() const
{
    return QString::fromLatin1(ShortName);
}

bool ZettelbordDe::auxiliaryFlag() const
{
    return false;
}
