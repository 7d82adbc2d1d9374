// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef SEARCHWINDOW_H
#define SEARCHWINDOW_H

#include <searchagentinterface.h>

#include <QImage>
#include <QNetworkAccessManager>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// A window over a search agent: an address, a page count, a Search button, the ads found
// in a table with their pictures, and a status line with the count or the failure.
//
// agent->search() blocks, but it waits for the network in a nested event loop, so the
// window keeps painting and taking input meanwhile: a second Search is refused, and the
// window may be closed, while the first one runs.
class SearchWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SearchWindow(SearchAgentInterface *agent, QWidget *parent = nullptr);

    void setAddress(const QString &address);

    // Whether the window loads a picture from this address: https, with a host.
    static bool loadsPictureFrom(const QUrl &address);
    // The picture in data as the table shows it; null when data is no picture or claims
    // more pixels than an ad's photo has (its size is read first: such data is never
    // decoded, which could take gigabytes and seconds). Safe on any thread: the window
    // calls it on Qt's thread pool.
    static QImage thumbnailOf(const QByteArray &data);

signals:
    // A search has returned, with this many ads (shown unless the window was closed).
    void searchFinished(int ads);
    // The picture of the ad in this row has arrived, been decoded off the window's thread,
    // and is shown.
    void pictureShown(int row);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void search();
    // Opens the ad in the browser, if its address is one a browser should be given.
    void openAd(int row);
    void showAds(const QList<SearchItem> &ads, const QUrl &page);
    void loadPicture(int row, const QUrl &address);

    SearchAgentInterface *const agent;
    QLineEdit *address;
    QSpinBox *pages;
    QPushButton *searchButton;
    QTableWidget *results;
    QLabel *status;
    QNetworkAccessManager pictures;
    bool searching = false;
    bool closed = false;
    int generation = 0; // pictures that arrive for an earlier search are dropped
};

#endif // SEARCHWINDOW_H
