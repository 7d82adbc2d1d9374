// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/atomfeed.h"

#include "text/safetext.h"
#include "watch/atomicfile.h"
#include "watch/userfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(atomfeed)
};

const QString AtomNamespace = QStringLiteral("http://www.w3.org/2005/Atom");
// Marks a feed of ours, so that a file of someone else's is never written over.
const QString Generator = QStringLiteral("searchagent watch");
// The category that names an entry's site, beside the one that names its search.
const QString SiteScheme = QStringLiteral("urn:searchagent:site");
// The searches a feed's title names; the rest are "…".
constexpr int TitleSearches = 5;
// What the feed's own elements take, besides its entries; and an entry's besides its texts.
constexpr qint64 FeedFrameBytes = 1024;
constexpr qint64 EntryFrameBytes = 256;

QString timeText(const QDateTime &time)
{
    // Turned to UTC first, so that the text ends in Z, as in 2026-01-02T03:04:05Z; Atom wants a
    // time zone in its times.
    return time.toUTC().toString(Qt::ISODate);
}

// A text of the page's as a feed may hold it: XML 1.0 takes no control characters.
QString safe(const QString &text)
{
    // Cut first, then escaped: the other way round, the cut could split an escape such as \x1b.
    // The result can therefore be longer than MaxTextChars.
    return SafeText::visible(SafeText::bounded(text));
}

} // namespace

bool AtomFeed::check(const QString &file, QString *error)
{
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    if (info.isDir()) {
        *error = Text::tr("--feed: %1: a folder; give the feed's file, such as %1/zettelbord.xml").arg(file);
        return false;
    }
    if (!UserFile::usable(file, QStringLiteral("--feed"), error))
        return false;
    if (!QFileInfo(folder).isDir()) {
        *error = Text::tr("--feed: %1: its folder %2 does not exist").arg(file, folder);
        return false;
    }
    if (!QFileInfo(folder).isWritable()) {
        *error = Text::tr("--feed: %1: its folder %2 cannot be written to, and the feed is replaced there whole")
                     .arg(file, folder);
        return false;
    }
    if (!info.exists())
        return true;
    QList<Entry> ignored;
    return read(file, &ignored, error);
}

bool AtomFeed::read(const QString &file, QList<Entry> *entries, QString *error)
{
    QFile input(file);
    if (!input.exists())
        return true;
    const auto refuse = [&](const QString &why) {
        *error = Text::tr("--feed: %1: %2; it is left as it is: give another FILE").arg(file, why);
        return false;
    };
    if (!input.open(QIODevice::ReadOnly))
        return refuse(input.errorString());
    if (input.size() == 0)
        return true;
    if (input.size() > MaxFeedBytes + FeedFrameBytes)
        return refuse(Text::tr("larger than any feed of %1").arg(Generator));
    QXmlStreamReader xml(&input);
    bool ours = false;
    Entry entry;
    QString field;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            if (xml.namespaceUri().toString() != AtomNamespace)
                continue;
            if (name == QLatin1String("generator"))
                ours = xml.readElementText() == Generator;
            else if (name == QLatin1String("entry"))
                entry = Entry();
            else if (name == QLatin1String("link"))
                entry.link = xml.attributes().value(QStringLiteral("href")).toString();
            else if (name == QLatin1String("category") && xml.attributes().value(QStringLiteral("scheme")) == SiteScheme)
                entry.market = xml.attributes().value(QStringLiteral("term")).toString();
            else if (name == QLatin1String("category"))
                entry.search = xml.attributes().value(QStringLiteral("term")).toString();
            else if (name == QLatin1String("id") || name == QLatin1String("title") || name == QLatin1String("summary")
                     || name == QLatin1String("updated"))
                field = name;
        } else if (xml.isCharacters() && !field.isEmpty()) {
            const QString text = xml.text().toString();
            if (field == QLatin1String("id"))
                entry.id += text;
            else if (field == QLatin1String("title"))
                entry.title += text;
            else if (field == QLatin1String("summary"))
                entry.summary += text;
            else
                entry.updated = QDateTime::fromString(text, Qt::ISODate);
        } else if (xml.isEndElement()) {
            field.clear();
            if (xml.name() == QLatin1String("entry"))
                *entries << entry;
        }
    }
    if (xml.hasError())
        return refuse(Text::tr("not a feed (%1, line %2)").arg(xml.errorString()).arg(xml.lineNumber()));
    if (!ours)
        return refuse(Text::tr("a feed, but not one of %1").arg(Generator));
    return true;
}

QByteArray AtomFeed::feed(const QString &file, const QList<Entry> &entries, const QDateTime &updated)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(AtomNamespace);
    xml.writeStartElement(AtomNamespace, QStringLiteral("feed"));
    // The feed is known by its file, wherever the program runs from.
    const QByteArray where = QFile::encodeName(QFileInfo(file).absoluteFilePath());
    xml.writeTextElement(QStringLiteral("id"),
                         QStringLiteral("urn:sha256:")
                             + QString::fromLatin1(QCryptographicHash::hash(where, QCryptographicHash::Sha256).toHex()));
    // The site and the searches the feed holds, newest first.
    QString market;
    QStringList searches;
    for (const Entry &entry : entries) {
        if (market.isEmpty())
            market = entry.market;
        if (!entry.search.isEmpty() && !searches.contains(entry.search))
            searches << entry.search;
    }
    QString title = searches.isEmpty() ? Text::tr("New and cheaper ads") : searches.mid(0, TitleSearches).join(QStringLiteral(", "));
    if (searches.size() > TitleSearches)
        title += QStringLiteral(", …");
    if (!market.isEmpty())
        title = market + QStringLiteral(" · ") + title;
    xml.writeTextElement(QStringLiteral("title"), title);
    xml.writeTextElement(QStringLiteral("generator"), Generator);
    xml.writeTextElement(QStringLiteral("updated"), timeText(updated));
    xml.writeStartElement(QStringLiteral("author"));
    xml.writeTextElement(QStringLiteral("name"), Generator);
    xml.writeEndElement();
    for (const Entry &entry : entries) {
        xml.writeStartElement(QStringLiteral("entry"));
        xml.writeTextElement(QStringLiteral("id"), entry.id);
        xml.writeTextElement(QStringLiteral("title"), entry.title);
        if (!entry.link.isEmpty()) {
            xml.writeEmptyElement(QStringLiteral("link"));
            xml.writeAttribute(QStringLiteral("href"), entry.link);
        }
        if (!entry.search.isEmpty()) {
            xml.writeEmptyElement(QStringLiteral("category"));
            xml.writeAttribute(QStringLiteral("term"), entry.search);
        }
        if (!entry.market.isEmpty()) {
            xml.writeEmptyElement(QStringLiteral("category"));
            xml.writeAttribute(QStringLiteral("scheme"), SiteScheme);
            xml.writeAttribute(QStringLiteral("term"), entry.market);
        }
        xml.writeTextElement(QStringLiteral("updated"), timeText(entry.updated.isValid() ? entry.updated : updated));
        xml.writeTextElement(QStringLiteral("summary"), entry.summary);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

QList<AtomFeed::Entry> AtomFeed::entriesOf(const SearchReports &news, const QDateTime &updated)
{
    QList<Entry> entries;
    for (const ReportedRecord &report : news.reports) {
        const SearchItem &item = report.item;
        const QString address = addressOf(item, report.page);
        // The ad and its price: a report of the same ad at the same price is the same entry.
        const QString key = item.id.isEmpty() ? address : item.id;
        Entry entry;
        entry.id = QStringLiteral("urn:searchagent:ad:%1:%2")
                       .arg(QString::fromLatin1(QUrl::toPercentEncoding(SafeText::bounded(key))))
                       .arg(item.price);
        const QStringList parts = reportParts(report);
        entry.title = (report.change.change == QLatin1String("cheaper")    ? Text::tr("Cheaper: %1")
                       : report.change.change == QLatin1String("reposted") ? Text::tr("Re-posted: %1")
                                                                           : Text::tr("New: %1"))
                          .arg(parts.first());
        entry.link = address;
        QStringList summary = parts.mid(1);
        summary << news.search;
        entry.summary = safe(summary.join(QStringLiteral(" — ")));
        entry.updated = updated;
        entry.market = news.market;
        entry.search = safe(news.search);
        entries << entry;
    }
    return entries;
}

// The time is taken once, so all searches delivered through this object carry the same one,
// however long they run.
FeedNotifier::FeedNotifier(const QString &file)
    : file(file), runTime(QDateTime::currentDateTimeUtc())
{
}

QString FeedNotifier::option() const
{
    return QStringLiteral("--feed");
}

QString FeedNotifier::channel() const
{
    return option() + QLatin1Char(' ') + QFileInfo(file).absoluteFilePath();
}

QString FeedNotifier::deliver(const SearchReports &news, const Interruption &)
{
    QString error;
    if (!read) {
        if (!AtomFeed::read(file, &entries, &error))
            return error;
        read = true;
    }
    QList<AtomFeed::Entry> updated = AtomFeed::entriesOf(news, runTime);
    // The same report again (a run that was not remembered) keeps its one entry.
    QSet<QString> ids;
    for (const AtomFeed::Entry &entry : qAsConst(updated))
        ids.insert(entry.id);
    for (const AtomFeed::Entry &entry : qAsConst(entries)) {
        if (!ids.contains(entry.id))
            updated << entry;
    }
    // Newest first: the last KeptEntries, and those of the last KeptDays days, while they fit.
    const QDateTime since = runTime.addDays(-AtomFeed::KeptDays);
    qint64 bytes = FeedFrameBytes;
    int kept = 0;
    for (const AtomFeed::Entry &entry : qAsConst(updated)) {
        bytes += EntryFrameBytes
                 + (entry.id.size() + entry.title.size() + entry.link.size() + entry.summary.size()) * 3;
        if ((kept >= AtomFeed::KeptEntries && entry.updated.isValid() && entry.updated < since)
            || (bytes > AtomFeed::MaxFeedBytes && kept > 0))
            break;
        ++kept;
    }
    updated = updated.mid(0, kept);
    if (!writeAtomically(file, AtomFeed::feed(file, updated, runTime), 0644, true, &error))
        return error;
    entries = updated;
    return QString();
}

QString FeedNotifier::alert(const WatchAlert &, const Interruption &)
{
    return QString();
}
