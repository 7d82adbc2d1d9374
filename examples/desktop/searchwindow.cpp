// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "searchwindow.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Column { Picture, Title, Price, Location, ColumnCount };
constexpr int AddressRole = Qt::UserRole;      // the ad's address, resolved as a browser would
constexpr int PictureRole = Qt::UserRole + 1;  // its picture's address
const QSize Thumbnail(64, 48);
// A picture larger than this is no thumbnail; its download is given up.
constexpr qint64 MaxPictureBytes = 4 * 1024 * 1024;

} // namespace

SearchWindow::SearchWindow(SearchAgentInterface *agent, QWidget *parent)
    : QWidget(parent)
    , agent(agent)
    , address(new QLineEdit(this))
    , pages(new QSpinBox(this))
    , searchButton(new QPushButton(tr("Search"), this))
    , results(new QTableWidget(0, ColumnCount, this))
    , status(new QLabel(tr("Type the address of a results page and press Search."), this))
{
    setWindowTitle(tr("Zettelbord search"));
    address->setObjectName(QStringLiteral("address"));
    address->setPlaceholderText(QStringLiteral("https://www.zettelbord.de/s/fahrrad/k0"));
    pages->setObjectName(QStringLiteral("pages"));
    pages->setRange(1, 50);
    pages->setSuffix(tr(" pages"));
    searchButton->setObjectName(QStringLiteral("search"));
    searchButton->setDefault(true);
    results->setObjectName(QStringLiteral("results"));
    results->setHorizontalHeaderLabels({tr("Picture"), tr("Title"), tr("Price"), tr("Location")});
    results->setIconSize(Thumbnail);
    results->verticalHeader()->setDefaultSectionSize(Thumbnail.height() + 4);
    results->verticalHeader()->hide();
    results->horizontalHeader()->setSectionResizeMode(Title, QHeaderView::Stretch);
    results->setColumnWidth(Picture, Thumbnail.width() + 8);
    results->horizontalHeader()->setSectionResizeMode(Location, QHeaderView::ResizeToContents);
    results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results->setSelectionBehavior(QAbstractItemView::SelectRows);
    status->setObjectName(QStringLiteral("status"));
    status->setWordWrap(true);
    // It shows the agent's failure texts, which quote servers: never as markup.
    status->setTextFormat(Qt::PlainText);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Address:"), this));
    top->addWidget(address, 1);
    top->addWidget(pages);
    top->addWidget(searchButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(results, 1);
    layout->addWidget(status);

    connect(searchButton, &QPushButton::clicked, this, &SearchWindow::search);
    connect(address, &QLineEdit::returnPressed, this, &SearchWindow::search);
    // Double-clicking an ad opens it in the browser.
    connect(results, &QTableWidget::cellDoubleClicked, this, &SearchWindow::openAd);
}

void SearchWindow::openAd(int row)
{
    // The address is the page's: a javascript: or file: link would run or open something
    // on this machine, not show an ad.
    const QUrl ad = results->item(row, Title)->data(AddressRole).toUrl();
    if (ad.scheme() != QLatin1String("https") && ad.scheme() != QLatin1String("http")) {
        status->setText(tr("Not opened: the ad's address is not an http or https address (%1)")
                            .arg(ad.toDisplayString().left(200)));
        return;
    }
    if (!QDesktopServices::openUrl(ad))
        status->setText(tr("No browser could open %1").arg(ad.toDisplayString()));
}

void SearchWindow::setAddress(const QString &text)
{
    address->setText(text);
}

void SearchWindow::search()
{
    // The agent's search is running further up this very call stack.
    if (searching) {
        status->setText(tr("A search is running: wait for it to end."));
        return;
    }
    const QUrl page = QUrl::fromUserInput(address->text().trimmed());
    if (!page.isValid() || page.host().isEmpty()
        || (page.scheme() != QLatin1String("https") && page.scheme() != QLatin1String("http"))) {
        status->setText(tr("Not an http or https address: %1").arg(address->text()));
        return;
    }
    searching = true;
    closed = false;
    ++generation;
    searchButton->setEnabled(false);
    results->setRowCount(0);
    status->setText(tr("Searching %1 …").arg(page.adjusted(QUrl::RemoveUserInfo).toDisplayString()));

    // Returns when the whole search is done. Whatever happens to the window meanwhile
    // happens in the nested loop: it may even be deleted.
    const QPointer<SearchWindow> alive(this);
    const QList<SearchItem> ads = agent->search(page, pages->value());
    if (!alive)
        return;
    searching = false;
    searchButton->setEnabled(true);
    if (!closed) {
        showAds(ads, page);
        const QString failure = agent->lastError();
        const QString count = ads.size() == 1 ? tr("1 ad") : tr("%1 ads").arg(ads.size());
        status->setText(failure.isEmpty() ? count : tr("%1; the search came back short: %2").arg(count, failure));
    }
    emit searchFinished(int(ads.size()));
}

void SearchWindow::showAds(const QList<SearchItem> &ads, const QUrl &page)
{
    results->setRowCount(int(ads.size()));
    for (int row = 0; row < ads.size(); ++row) {
        const SearchItem &ad = ads.at(row);
        auto *picture = new QTableWidgetItem;
        const QUrl pictureAddress(ad.imageUrl);
        picture->setData(PictureRole, pictureAddress);
        results->setItem(row, Picture, picture);
        auto *title = new QTableWidgetItem(ad.title);
        title->setToolTip(ad.description);
        // The search's address may hold a password: the ad's address does not need it.
        title->setData(AddressRole, page.resolved(QUrl(ad.url)).adjusted(QUrl::RemoveUserInfo));
        results->setItem(row, Title, title);
        auto *price = new QTableWidgetItem(ad.price > 0 ? tr("%1 €").arg(ad.price) : tr("—"));
        price->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        results->setItem(row, Price, price);
        results->setItem(row, Location, new QTableWidgetItem(ad.location));
        if (!pictureAddress.host().isEmpty()
            && (pictureAddress.scheme() == QLatin1String("https") || pictureAddress.scheme() == QLatin1String("http")))
            loadPicture(row, pictureAddress);
    }
}

void SearchWindow::loadPicture(int row, const QUrl &address)
{
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = pictures.get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > MaxPictureBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, row, forSearch = generation] {
        reply->deleteLater();
        if (forSearch != generation || reply->error() != QNetworkReply::NoError || row >= results->rowCount())
            return;
        QImage image;
        if (!image.loadFromData(reply->readAll()))
            return;
        results->item(row, Picture)->setData(Qt::DecorationRole,
                                              QPixmap::fromImage(image.scaled(Thumbnail, Qt::KeepAspectRatio,
                                                                              Qt::SmoothTransformation)));
        emit pictureShown(row);
    });
}

void SearchWindow::closeEvent(QCloseEvent *event)
{
    // A search that is running goes on in the nested loop until it returns (at once when
    // the application quits, as it does when its last window closes); its ads are then
    // not shown.
    if (searching)
        closed = true;
    event->accept();
}
