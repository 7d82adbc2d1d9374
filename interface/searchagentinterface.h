// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
//
// The contract between the Inseratix host and its search agents.
//
// The host and every agent compile this header separately and meet across a library
// boundary, so the order of the virtual operations (the destructor first) and the order,
// types and defaults of SearchItem's fields are binary: nothing here may be added,
// reordered or retyped.

#ifndef INSERATIX_SEARCHAGENTINTERFACE_H
#define INSERATIX_SEARCHAGENTINTERFACE_H

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <QtPlugin>

// One ad found by a search. A fresh record holds null texts, invalid date-times,
// price 0 and kind 1.
struct SearchItem
{
    QString id;          // the ad's identifier, taken from the last part of its address
    QString title;
    QString description; // the ad's short description
    QString url;         // the ad's address as the results page gives it
    QDateTime startTime; // local time when the record was filled, minus one day
    QDateTime endTime;   // local time when the record was filled, plus 30 days
    QString imageUrl;    // address of the ad's picture, empty when it has none
    QString location;    // postal code and place
    int price = 0;       // whole-number price, 0 when none could be read
    int kind = 1;
};

// What a host asks of a search agent. Implementations derive from QObject first and from
// this class second, so that the plugin's root object reaches it by qobject_cast.
class SearchAgentInterface
{
public:
    virtual ~SearchAgentInterface() {}

    // Reads up to maxPages result pages (at least one) starting at startUrl and returns
    // every ad found, page after page, in the order of the markup. Blocks the calling
    // thread; that thread's other events are delivered while it waits for the network.
    virtual QList<SearchItem> search(const QUrl &startUrl, int maxPages) = 0;

    virtual QString name() const = 0;
    virtual QColor color() const = 0;
    virtual QString identifier() const = 0;
    // Why the most recent search came back short; empty when nothing failed.
    virtual QString lastError() const = 0;
    virtual QString auxiliaryText() const = 0;
    virtual QString shortName() const = 0;
    virtual bool auxiliaryFlag() const = 0;
};

#define SearchAgentInterface_iid "ZP.Inseratix.SearchAgentInterface"

Q_DECLARE_INTERFACE(SearchAgentInterface, SearchAgentInterface_iid)

#endif // INSERATIX_SEARCHAGENTINTERFACE_H
