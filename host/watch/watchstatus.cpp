// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/watchstatus.h"

#include "output/exitstatus.h"
#include "output/output.h"
#include "text/language.h"
#include "text/safetext.h"
#include "text/terminaltext.h"
#include "watch/watchstate.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// This file's texts, in the user's language.
struct Text
{
    // Gives Text::tr() the translation context "watchstatus"; catalogue entries are looked up
    // under that name, so renaming it loses them.
    Q_DECLARE_TR_FUNCTIONS(watchstatus)
};

// What kind of failure a search has, as a person reads it.
QString kindText(const QString &kind)
{
    if (kind == QLatin1String("refused"))
        return Text::tr("the site refuses this program");
    if (kind == QLatin1String("down"))
        return Text::tr("the site is down or busy");
    if (kind == QLatin1String("changed"))
        return Text::tr("the page shows no ads");
    // Null, not merely empty, for an unlisted kind: showWatchStatus tests isNull() to leave the
    // "failing" line out.
    return QString();
}

QString adsText(int count)
{
    // 0 takes the plural form too: "0 ads".
    return count == 1 ? Text::tr("1 ad") : Text::tr("%1 ads").arg(count);
}

} // namespace

// Reads all searches first, then renders them either as JSON or as text. Messages about the state
// go through say() or fail(), apart from the output that print() writes.
int showWatchStatus(const QString &stateFile, const QString &format)
{
    WatchState state;
    QString error;
    bool missing = false;
    if (!state.openToRead(stateFile, &missing, &error))
        return fail(error);
    QList<WatchState::SearchStatus> searches;
    // A missing state is no failure: the list stays empty, so JSON still prints an empty array,
    // while the text form stops after this message.
    if (missing) {
        say(Text::tr("%1: no such state; no watch has run with it").arg(stateFile));
    } else {
        // An empty list is a valid answer, so only the error text tells a failed read from a state
        // without searches.
        searches = state.searches(&error);
        if (!error.isEmpty())
            return fail(error);
    }
    // For scripts in UTC; for a person in local time with its zone.
    const auto utc = [](const QDateTime &when) {
        // A default QJsonValue is JSON null, so an unset time keeps its key in the object. 07:30
        // CET comes out as 06:30 with a trailing Z.
        return when.isValid() ? QJsonValue(when.toUTC().toString(Qt::ISODate)) : QJsonValue();
    };
    // In the locale's form where there is one, with the whole year: 25.12.2026 07:30:00 CET
    // in German.
    const QString dateForm = Language::dateForm();
    const auto local = [&dateForm](const QDateTime &when) {
        return when.isValid() ? when.toLocalTime().toString(dateForm + QStringLiteral(" HH:mm:ss t")) : Text::tr("none");
    };
    if (format == QLatin1String("json")) {
        QJsonArray array;
        for (const WatchState::SearchStatus &search : qAsConst(searches)) {
            // Each object has the same keys, with null for what is unknown. A count of 0 in
            // metInLastWholeRun is a real result; only a negative one means that no run came
            // whole. failureKind needs a last failure as well, so a kind without one is not shown.
            array.append(QJsonObject{
                {QStringLiteral("address"), search.address},
                {QStringLiteral("name"), search.name.isEmpty() ? QJsonValue() : QJsonValue(search.name)},
                {QStringLiteral("failingSince"), utc(search.failingSince)},
                {QStringLiteral("failureKind"),
                 search.failureKind.isEmpty() || search.lastFailure.isNone() ? QJsonValue() : QJsonValue(search.failureKind)},
                {QStringLiteral("failureStatus"),
                 search.lastFailure.status > 0 ? QJsonValue(search.lastFailure.status) : QJsonValue()},
                {QStringLiteral("lastRun"), utc(search.lastRun)},
                {QStringLiteral("lastWholeRun"), utc(search.lastWholeRun)},
                {QStringLiteral("metInLastWholeRun"),
                 search.metInLastWholeRun < 0 ? QJsonValue() : QJsonValue(search.metInLastWholeRun)},
                {QStringLiteral("ads"), search.ads},
                {QStringLiteral("lastFailure"),
                 search.lastFailure.isNone() ? QJsonValue() : QJsonValue(SafeText::wellFormed(SafeText::bounded(search.lastFailure.said())))},
            });
        }
        // toJson() yields UTF-8 already, so unlike the text below it is not passed through
        // TerminalText.
        return print(QJsonDocument(array).toJson(QJsonDocument::Indented), Success);
    }
    if (missing)
        return Success;
    QString text;
    for (const WatchState::SearchStatus &search : qAsConst(searches)) {
        // Both values go into one arg() call, which replaces in a single pass: a "%2" inside a
        // name or a percent-encoded address is not taken for a placeholder.
        text += search.name.isEmpty() ? SafeText::visible(search.address) + QLatin1Char('\n')
                                      : QStringLiteral("%1 (%2)\n").arg(SafeText::visible(search.name),
                                                                        SafeText::visible(search.address));
        text += Text::tr("  last run:       %1\n").arg(local(search.lastRun));
        // Left without a line end on purpose; the next statement adds either the count or just the
        // newline.
        text += Text::tr("  last whole run: %1").arg(local(search.lastWholeRun));
        text += search.metInLastWholeRun < 0 ? QStringLiteral("\n")
                                             : Text::tr(", which met %1\n").arg(adsText(search.metInLastWholeRun));
        text += Text::tr("  remembered:     %1\n").arg(adsText(search.ads));
        if (search.lastFailure.isNone())
            continue;
        // In the reader's language, whichever the run that met it spoke.
        const QString failure = SafeText::visible(SafeText::bounded(search.lastFailure.said()));
        if (!kindText(search.failureKind).isNull())
            text += Text::tr("  failing:        %1\n").arg(kindText(search.failureKind));
        // With a start time, the time and the failure share one line; without one, the failure
        // stands alone.
        if (search.failingSince.isValid())
            text += Text::tr("  failing since %1: %2\n").arg(local(search.failingSince), failure);
        else
            text += Text::tr("  last failure:   %1\n").arg(failure);
    }
    // Only an existing state without searches gets here, as a missing one has returned above.
    if (searches.isEmpty())
        text = Text::tr("no searches watched yet\n");
    // Failing searches do not alter the status handed to print(): showing them is a success.
    return print(TerminalText::encoded(text), Success);
}
