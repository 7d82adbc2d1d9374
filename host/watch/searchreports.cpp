// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/searchreports.h"

#include "text/language.h"
#include "text/safetext.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(searchreports)
};

constexpr int NameCells = 60;

// The page author's text as a person reads it: controls visible, cut to cells.
QString shown(const QString &text, int cells)
{
    // fitted() comes last so that the cut measures the text as it will be shown, after its
    // controls were made visible.
    return SafeText::fitted(SafeText::visible(SafeText::bounded(text)), cells);
}

} // namespace

QString SearchReports::title() const
{
    const QString counts = newsSummary(reports);
    // For searches taken together the saved name is left out, since the counts belong to several
    // of them.
    if (searches > 1)
        return Text::tr("%1 · %2 more searches: %3").arg(market, QString::number(searches), counts);
    return QStringLiteral("%1 · %2: %3").arg(market, search, counts);
}

// A price of 0 or less reads "VB", so callers need not test for a missing one.
QString priceText(int euros)
{
    // A no-break space keeps the sign with its number where a notice wraps.
    return euros > 0 ? Language::number(euros) + QStringLiteral("\u00a0€") : QStringLiteral("VB");
}

QStringList reportParts(const ReportedRecord &report, int titleCells, int placeCells)
{
    const SearchItem &item = report.item;
    // The price grows with what is known of a cheaper ad. Without a first price or its date, 240
    // after 250 reads "240 € (was 250 €)"; without a previous price it stays "240 €".
    QString price = priceText(item.price);
    if (report.change.change == QLatin1String("cheaper") && report.change.previousPrice > 0
        && report.change.firstPrice > 0 && report.change.firstPriceSeen.isValid())
        // "240 € (was 250 €; 300 € on 12.12.)"
        price = Text::tr("%1 (was %2; %3 on %4)")
                    .arg(price, priceText(report.change.previousPrice), priceText(report.change.firstPrice),
                         QLocale().toString(report.change.firstPriceSeen.toLocalTime().date(), Text::tr("d MMM")));
    else if (report.change.change == QLatin1String("cheaper") && report.change.previousPrice > 0)
        price = Text::tr("%1 (was %2)").arg(price, priceText(report.change.previousPrice));
    // The title and the price are always the first two parts; a third is there only when the place
    // is not blank.
    QStringList parts{shown(item.title, titleCells), price};
    if (!item.location.trimmed().isEmpty())
        parts << shown(item.location, placeCells);
    return parts;
}

QString reportLine(const ReportedRecord &report, int titleCells, int placeCells)
{
    return reportParts(report, titleCells, placeCells).join(QStringLiteral(" — "));
}

QString plainMessage(const SearchReports &news)
{
    QString text = news.title() + QLatin1Char('\n');
    for (const ReportedRecord &report : news.reports) {
        // A change that is neither "cheaper" nor "reposted" is announced as new.
        const QString change = report.change.change == QLatin1String("cheaper")    ? Text::tr("cheaper")
                               : report.change.change == QLatin1String("reposted") ? Text::tr("re-posted")
                                                                                   : Text::tr("new");
        QString line = change + QStringLiteral(": ") + reportLine(report);
        const QString address = addressOf(report.item, report.page);
        // Without an address the line ends after the ad's parts, with no dangling dash.
        if (!address.isEmpty())
            line += QStringLiteral(" — ") + address;
        text += line + QLatin1Char('\n');
    }
    return text;
}

QString noticeName(const QString &name, const QUrl &address)
{
    // A saved name is returned whole; only the address form below is made visible and cut.
    if (!name.isEmpty())
        return name;
    // Built from host and path rather than the full URL, which leaves out a user name or password
    // in it. The query is added because searches of one site may differ only there.
    QString shownAddress = address.host() + address.path();
    if (address.hasQuery())
        shownAddress += QLatin1Char('?') + address.query();
    return SafeText::fitted(SafeText::visible(shownAddress), NameCells);
}
