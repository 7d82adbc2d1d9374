// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "desktopnotice.h"

#include "language.h"
#include "output.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QStringList>
#include <QVariantMap>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(desktopnotice)
};

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
// A service that does not answer within this is as good as none.
constexpr int CallMilliseconds = 10000;
// The body shows this many ads; the rest are counted.
constexpr int AdsShown = 5;
// A title longer than this is cut in the body: a notice is a glance.
constexpr int TitleChars = 80;

QDBusMessage call(QDBusConnection &bus, const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, Path, Service, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, CallMilliseconds);
}

QString body(const QList<ReportedRecord> &reports, bool markup, bool links)
{
    QStringList lines;
    for (const ReportedRecord &report : reports.mid(0, AdsShown)) {
        const SearchItem &item = report.item;
        QString title = item.title.left(TitleChars);
        // A no-break space keeps the sign with its number where the notice wraps.
        const QString price = item.price > 0 ? Language::number(item.price) + QStringLiteral("\u00a0€") : QStringLiteral("VB");
        QString place = item.location;
        // A service that reads the body as markup (one that shows links does) gets the ad's
        // texts escaped: they are the page author's, not markup of ours.
        const QString address = addressOf(item, report.page);
        if (markup) {
            title = title.toHtmlEscaped();
            place = place.toHtmlEscaped();
        }
        if (links && !address.isEmpty())
            title = QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), title);
        lines << QStringLiteral("%1, %2, %3").arg(title, price, place);
    }
    if (reports.size() > AdsShown)
        lines << Text::tr("and %1 more").arg(reports.size() - AdsShown);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString DesktopNotice::show(const QList<ReportedRecord> &reports)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Text::tr("no session bus to show a notice on (%1); a desktop session has one, and so has the "
                        "systemd user service, but cron has none")
            .arg(bus.lastError().message());
    const QDBusReply<QStringList> capabilities = call(bus, QStringLiteral("GetCapabilities"));
    if (!capabilities.isValid())
        return Text::tr("no notification service on the session bus (%1: %2); start the desktop's, or one such "
                        "as dunst")
            .arg(Service, capabilities.error().message());
    const QString summary = newsSummary(reports);
    const bool links = capabilities.value().contains(QStringLiteral("body-hyperlinks"));
    const bool markup = links || capabilities.value().contains(QStringLiteral("body-markup"));
    const QDBusReply<uint> id =
        call(bus, QStringLiteral("Notify"),
             {programName(), uint(0), QString(), summary, body(reports, markup, links), QStringList(), QVariantMap(), int(-1)});
    if (!id.isValid())
        return Text::tr("the notification service did not take the notice (%1: %2)")
            .arg(id.error().name(), id.error().message());
    return QString();
}
