// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/desktopnotice.h"

#include "output/output.h"
#include "text/safetext.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QStringList>
#include <QVariantMap>

#include <functional>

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
// A title or a place wider than this (in cells) is cut in the body.
constexpr int TitleCells = 80;
constexpr int PlaceCells = 60;
// An address longer than this is no link: far longer than the site's.
constexpr int MaxLinkChars = 1000;

// Whether the service is there but did not answer in time: busy, not absent.
bool unanswered(const QDBusError &error)
{
    return error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout
           || error.type() == QDBusError::TimedOut;
}

QString notAnswered()
{
    return Text::tr("the notification service did not answer within %1 seconds").arg(CallMilliseconds / 1000);
}

QDBusMessage call(QDBusConnection &bus, const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, Path, Service, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, CallMilliseconds);
}

} // namespace

QString DesktopNotice::body(const QList<ReportedRecord> &reports, bool markup, bool links)
{
    // Where the rest can be read: the notice is a glance, the list is whole.
    const auto more = [](int count) {
        return Text::tr("and %1 more: '%2 watch news' lists them").arg(count).arg(programName());
    };
    QString text;
    int shownAds = 0;
    for (const ReportedRecord &report : reports.mid(0, AdsShown)) {
        QStringList parts = reportParts(report, TitleCells, PlaceCells);
        // A notice's line has no word for the change; a re-post's price says it.
        if (report.change.change == QLatin1String("reposted"))
            parts[1] = Text::tr("%1 (re-posted)").arg(parts.at(1));
        // A service that reads the body as markup (one that shows links does) gets the ad's
        // texts escaped: they are the page author's, not markup of ours.
        if (markup) {
            for (QString &part : parts)
                part = part.toHtmlEscaped();
        }
        const QString plain = parts.join(QStringLiteral(" — "));
        const QString address = addressOf(report.item, report.page);
        if (links && !address.isEmpty() && address.size() <= MaxLinkChars)
            parts.first() = QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), parts.first());
        QString line = parts.join(QStringLiteral(" — "));
        // Room is kept for the line that counts the rest.
        const int room = MaxBodyChars - int(more(reports.size()).size()) - 1;
        if (text.size() + 1 + line.size() > room)
            line = plain;
        if (text.size() + 1 + line.size() > room)
            break;
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += line;
        ++shownAds;
    }
    if (reports.size() > shownAds) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += more(int(reports.size()) - shownAds);
    }
    return text;
}

namespace {

// Shows a notice of its own: summary, and the body that bodyFor makes for the service's
// abilities (markup, links).
QString notify(const QString &summary, const std::function<QString(bool markup, bool links)> &bodyFor)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Text::tr("no session bus to show a notice on (%1); a desktop session has one, and so has the "
                        "systemd user service, but cron has none")
            .arg(bus.lastError().message());
    const QDBusReply<QStringList> capabilities = call(bus, QStringLiteral("GetCapabilities"));
    if (!capabilities.isValid() && unanswered(capabilities.error()))
        return notAnswered();
    if (!capabilities.isValid())
        return Text::tr("no notification service on the session bus (%1: %2); start the desktop's, or one such "
                        "as dunst")
            .arg(Service, capabilities.error().message());
    const bool links = capabilities.value().contains(QStringLiteral("body-hyperlinks"));
    const bool markup = links || capabilities.value().contains(QStringLiteral("body-markup"));
    const QDBusReply<uint> id = call(bus, QStringLiteral("Notify"),
                                     {programName(), uint(0), QString(), summary, bodyFor(markup, links),
                                      QStringList(), QVariantMap(), int(-1)});
    if (!id.isValid() && unanswered(id.error()))
        return notAnswered();
    if (!id.isValid())
        return Text::tr("the notification service did not take the notice (%1: %2)")
            .arg(id.error().name(), id.error().message());
    return QString();
}

} // namespace

QString DesktopNotice::show(const SearchReports &news)
{
    return notify(news.title(), [&news](bool markup, bool links) { return body(news.reports, markup, links); });
}

QString DesktopNotice::showAlert(const WatchAlert &alert)
{
    return notify(
        alert.title(),
        [&alert](bool markup, bool) {
            const QString text = SafeText::fitted(alert.text(), MaxBodyChars);
            return markup ? text.toHtmlEscaped() : text;
        });
}

QString DesktopNotifier::option() const
{
    return QStringLiteral("--notify");
}

QString DesktopNotifier::deliver(const SearchReports &news, const Interruption &)
{
    return DesktopNotice::show(news);
}

QString DesktopNotifier::alert(const WatchAlert &alert, const Interruption &)
{
    return DesktopNotice::showAlert(alert);
}
