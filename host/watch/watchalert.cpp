// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/watchalert.h"

#include "text/language.h"
#include "text/safetext.h"

#include <QCoreApplication>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(watchalert)
};

// The local time, as a person reads it off a clock and a calendar: in the locale's form,
// with the whole year (25.12.2026 07:30 in German).
QString when(const QDateTime &time)
{
    return time.toLocalTime().toString(Language::dateForm() + QStringLiteral(" HH:mm"));
}

} // namespace

QString WatchAlert::event() const
{
    return kind == Kind::Failing ? QStringLiteral("failing") : QStringLiteral("healed");
}

QString WatchAlert::title() const
{
    return QStringLiteral("%1 · %2: %3")
        .arg(market, SafeText::visible(search), kind == Kind::Failing ? Text::tr("failing") : Text::tr("works again"));
}

QString WatchAlert::text() const
{
    if (kind == Kind::Healed)
        return Text::tr("\"%1\" works again, after failing since %2; %3 ads now")
            .arg(SafeText::visible(search), when(since), QString::number(ads));
    const QString failed = noAdYet ? Text::tr("\"%1\" has met no ad in %2 runs, since %3")
                                         .arg(SafeText::visible(search), QString::number(runs), when(since))
                           : runs == 1 ? Text::tr("\"%1\" failed on its last run, at %2")
                                             .arg(SafeText::visible(search), when(since))
                                       : Text::tr("\"%1\" has failed on %2 runs in a row, since %3")
                                             .arg(SafeText::visible(search), QString::number(runs), when(since));
    return Text::tr("%1: %2; %3. Said once; said again when it works.").arg(failed, SafeText::visible(reason), advice);
}
