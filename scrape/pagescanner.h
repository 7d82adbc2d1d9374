// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef PAGESCANNER_H
#define PAGESCANNER_H

#include "recordlimits.h"
#include "searchagentinterface.h"
#include "textview.h"

#include <QList>
#include <QString>

class AdClock;

// Reads a results page while its text arrives, piece by piece, to exactly what the scan of
// the whole page gives (itemsOfPage and nextPageLink), however the text is cut. Each ad is
// read as soon as its end (the '>' closing its price tag) has arrived; only the text that a
// later ad or the next-page link may still need is held: the open ad from its marker on,
// the last characters where a marker may have begun, and, until the next-page arrow is
// found, the window before it where its link can be. Every character is searched once for
// each marker, so the cost stays linear in the page however small the pieces are.
//
// The records are the page's only once it has come whole: the caller calls finish() then,
// and drops the scanner, records and all, when the download fails. They are kept in a list
// of the scanner's own (takeItems), or appended straight to the search's list, where they
// stay only when the caller says so (keepRecords): a search's records are then never
// copied from one list to another.
//
// A page past one of limits is refused: from then on refusal() says which limit, the
// scanner holds no text and no record, and it reads nothing more.
class PageScanner
{
public:
    // The records' time stamps come from clock, which must outlive the scanner. The
    // search's records before this page count towards its limits: adsBefore records with
    // charsBefore characters of text.
    explicit PageScanner(AdClock &clock, const RecordLimits &limits = RecordLimits(), int adsBefore = 0,
                         qint64 charsBefore = 0);
    // The page's records appended to records (which must outlive the scanner): those
    // already there count towards the limits, as adsBefore does above. Unless keepRecords()
    // is called, the page's records are taken off records again when the page is refused
    // and when the scanner goes.
    PageScanner(AdClock &clock, const RecordLimits &limits, QList<SearchItem> &records, qint64 charsBefore);
    ~PageScanner();
    PageScanner(const PageScanner &) = delete;
    PageScanner &operator=(const PageScanner &) = delete;

    void feed(TextView piece);
    // Null while the page is within the limits; else the limit it went past, as a text
    // that follows the page's address ("holds more than 1000 ads, ...").
    QString refusal() const { return refusalText; }
    // The page's end: the ad still open, if any, runs to it, and counts only when it has
    // an address. Nothing may be fed afterwards.
    void finish();

    // After finish(): every ad of the page, in the order of the markup. Taken once, and only
    // from a scanner with a list of its own.
    QList<SearchItem> takeItems();
    // After finish(), for a scanner that appends to a list: the page's records stay there.
    void keepRecords() { kept = true; }
    // The characters of the texts of the page's records (recordChars), as the limits count them.
    qint64 textChars() const { return pageChars; }
    // After finish(): the raw next-page link, null when there is none (see nextPageLink).
    QString nextPageLink() const { return link; }

private:
    // Where marker first starts at or after searchFrom, as a position in the page; -1 when
    // the text held has none, and searchFrom then moves on to where one may still start.
    int find(const QString &marker, int &searchFrom);
    void readAds();
    void findPager();
    void dropUnneeded();
    // Keeps the record just read, of an ad of blockChars characters, unless it takes the
    // page past a limit; then refuses the page. False when refused.
    bool keep(int blockChars);
    QString pastLimit(const SearchItem &item, int blockChars) const;
    void refuse(const QString &why);
    int local(int position) const { return position - heldFrom; }

    // The page's records in a list and from which position on: own and 0, or the
    // search's list and the records it held before.
    int pageAds() const { return int(items.size()) - first; }
    void dropRecords();

    AdClock &clock;
    QList<SearchItem> own;
    QList<SearchItem> &items;
    const int first;
    bool kept = false;
    RecordLimits limits;
    int adsBefore;
    qint64 charsBefore;
    qint64 pageChars = 0;
    QString refusalText;

    // The text from heldFrom on; positions below are the page's own.
    QString held;
    int heldFrom = 0;
    int received = 0;

    // The next "srl-item-cont" is looked for from here while no ad is open.
    int itemSearchFrom = 0;
    // The open ad: its marker, and how far the search for its end has come.
    int adStart = -1;
    int priceAt = -1;
    int endSearchFrom = 0;

    // The first next-page arrow is looked for from here until it is found.
    bool pagerFound = false;
    int pagerSearchFrom = 0;
    QString link;
};

#endif // PAGESCANNER_H
