// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// Any ads as a desktop notice's body: within its bound, no control and no half
// character, no markup from the page, each link exactly an ad's address, and the ads not
// shown counted.

#include "watch/desktopnotice.h"
#include "fuzzrecords.h"

#include <QRegularExpression>

#include <cstdlib>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

// The text of markup that toHtmlEscaped() made.
QString unescaped(QString text)
{
    return text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool markup = data[0] & 1;
    const bool links = markup && (data[0] & 2);
    const QUrl page(QStringLiteral("https://www.zettelbord.de/s/fahrrad/k0"));
    QList<ReportedRecord> reports;
    for (const SearchItem &item : fuzzRecords(data + 1, size - 1))
        reports << ReportedRecord{item, page, RecordChange{QStringLiteral("new"), 0, page.toString(), {}}};
    const QString body = DesktopNotice::body(reports, markup, links);

    check(body.size() <= DesktopNotice::MaxBodyChars);
    for (int i = 0; i < body.size(); ++i) {
        const ushort c = body.at(i).unicode();
        check(c == '\n' || (c >= 0x20 && (c < 0x7f || c > 0x9f)));
        check(!body.at(i).isHighSurrogate() || (i + 1 < body.size() && body.at(i + 1).isLowSurrogate()));
        check(!body.at(i).isLowSurrogate() || (i > 0 && body.at(i - 1).isHighSurrogate()));
    }

    const QStringList lines = body.split(QLatin1Char('\n'));
    static const QRegularExpression more(QStringLiteral("^and (\\d+) more: '[^']* watch news' lists them$"));
    const QRegularExpressionMatch counted = more.match(lines.last());
    const int shown = int(lines.size()) - (counted.hasMatch() ? 1 : 0) - (body.isEmpty() ? 1 : 0);
    check(shown <= 5);
    check(shown + (counted.hasMatch() ? counted.captured(1).toInt() : 0) == reports.size());
    check(counted.hasMatch() == (shown < reports.size()));

    if (markup) {
        // Only the body's own links are markup; each leads to its line's ad.
        static const QRegularExpression link(QStringLiteral("<a href=\"([^\"<>]*)\">"));
        for (int i = 0; i < shown; ++i) {
            QString line = lines.at(i);
            const QRegularExpressionMatch opened = link.match(line);
            if (opened.hasMatch()) {
                check(links && opened.capturedStart() == 0);
                check(unescaped(opened.captured(1)) == addressOf(reports.at(i).item, page));
                line.remove(0, opened.capturedLength());
                const int closing = int(line.indexOf(QLatin1String("</a>")));
                check(closing >= 0);
                line.remove(closing, 4);
            }
            check(!line.contains(QLatin1Char('<')) && !line.contains(QLatin1Char('>')));
        }
    } else {
        check(links == false);
    }
    return 0;
}
