// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "commands/watchhistorycommand.h"

#include "cli/commandline.h"
#include "cli/sharedoptions.h"
#include "commands/statereading.h"
#include "output/exitstatus.h"
#include "output/output.h"
#include "text/language.h"
#include "text/safetext.h"
#include "text/terminaltext.h"
#include "watch/searchreports.h"
#include "watch/watchstate.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(watchhistorycommand)
};

// The key an ad is known by: its id as given, or the digits at the end of its address,
// as the agent takes the id from it.
QString keyOf(const QString &given)
{
    // Strict parsing rejects a malformed address instead of mending it, so such a text is taken as
    // the key unchanged. A bare id such as "123" parses as a relative address without a scheme and
    // is returned as given too.
    const QUrl url(given, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return given;
    // Matched against the path alone, so digits in a query or fragment don't count: a path
    // "/rad/123.html" gives "123", as does "/rad/123/". An address whose path doesn't end this way
    // is looked up whole.
    static const QRegularExpression digits(QStringLiteral("(\\d+)(?:\\.html?)?/?$"));
    const QRegularExpressionMatch match = digits.match(url.path());
    return match.hasMatch() ? match.captured(1) : given;
}

} // namespace

QString sparkline(const QList<int> &prices, bool blocks)
{
    // The minimum and maximum below are dereferenced, which needs at least one price.
    if (prices.isEmpty())
        return QString();
    const auto [lowest, highest] = std::minmax_element(prices.cbegin(), prices.cend());
    static const QString Blocks = QStringLiteral("\u2581\u2582\u2583\u2584\u2585\u2586\u2587\u2588");
    QString line;
    // For 100, 150 and 200 the steps are 0, 50 * 7 / 100 = 3 and 7. The division rounds down, so
    // only the highest price reaches 7, the last index of Blocks. The product is taken in 64 bits
    // because seven times a large difference may not fit an int, and the test for equal prices
    // also keeps the divisor from being zero.
    for (const int price : prices) {
        // Eight steps from the lowest to the highest; all in the middle when they are one.
        const int step = *highest == *lowest ? 3 : int(qint64(price - *lowest) * 7 / (*highest - *lowest));
        line += blocks ? Blocks.at(step) : QChar(QLatin1Char('1' + step));
    }
    return line;
}

int watchHistoryCommand(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("watch history"), QStringLiteral("ID|ADDRESS [options]"),
                     Text::tr("Shows an ad's prices as the watch runs met them: a line a change, with the day it\n"
                              "was first met at that price, and a sparkline of them (as JSON, an array of\n"
                              "{\"price\", \"seen\"}). The state keeps the last %1 changes of each ad it\n"
                              "remembers.")
                         .arg(WatchState::MaxPriceChanges));
    line.addOptions({StateReading::option(), SharedOptions::format(SharedOptions::reportFormats()), SharedOptions::quiet()});
    // A value here is the exit status to end with; without one the command goes on.
    if (const auto done = line.parse(arguments))
        return *done;
    if (line.positionalArguments().size() != 1)
        return fail(line.usageError());
    QString format;
    QString error;
    if (!SharedOptions::readFormat(line, SharedOptions::reportFormats(), QStringLiteral("watch history"), &format,
                                   &error))
        return fail(error);
    const QString file = StateReading::file(line, &error);
    if (file.isNull())
        return fail(error);
    const QString given = line.positionalArguments().constFirst();
    const QString key = keyOf(given);
    WatchState watchState;
    bool missing = false;
    QList<WatchState::PriceSeen> prices;
    QStringList searches;
    // With no state yet, the history isn't asked for and prices stays empty; that case is told
    // apart further down by missing.
    if (!watchState.openToRead(file, &missing, &error)
        || (!missing && !watchState.priceHistory(key, &prices, &searches, &error)))
        return fail(error);
    // This comes before the test for no prices, so a script gets an empty array and Success where
    // the text form fails with a message.
    if (format == QLatin1String("json")) {
        QJsonArray array;
        for (const WatchState::PriceSeen &price : qAsConst(prices))
            array.append(QJsonObject{{QStringLiteral("price"), price.price},
                                     {QStringLiteral("seen"), price.seen.toString(Qt::ISODate)}});
        return print(QJsonDocument(array).toJson(QJsonDocument::Indented), Success);
    }
    if (prices.isEmpty()) {
        return fail(missing ? StateReading::notYet(file)
                            : Text::tr("%1: no price of the ad \"%2\" is remembered; '%3 watch news' shows the ads "
                                       "reported, with their ids")
                                  .arg(file, SafeText::visible(SafeText::bounded(key)), programName()));
    }
    // The lines below give each day in local time, while the JSON above writes the stored time
    // unconverted.
    const QString dateForm = Language::dateForm();
    QString text = Text::tr("%1, as the watch runs met it:\n").arg(SafeText::visible(SafeText::bounded(key)));
    QList<int> values;
    for (const WatchState::PriceSeen &price : qAsConst(prices)) {
        text += QStringLiteral("  %1  %2\n").arg(price.seen.toLocalTime().toString(dateForm), priceText(price.price));
        values << price.price;
    }
    // Blocks where the terminal's charset has them, digits where it does not.
    const QString blocks = sparkline(values, true);
    // The block characters hold no question mark themselves, so one in the encoded bytes means the
    // charset lacks a block. The arrow follows the same test.
    const bool shown = !TerminalText::encoded(blocks).contains('?');
    // The first and last values exist because an empty history has returned above. All four texts
    // go into one arg call, so a percent sign in one is not taken for a placeholder.
    text += QStringLiteral("  %1  %2 %3 %4\n")
                .arg(shown ? blocks : sparkline(values, false), priceText(values.constFirst()),
                     shown ? QStringLiteral("\u2192") : QStringLiteral("->"), priceText(values.constLast()));
    return print(TerminalText::encoded(text), Success);
}
