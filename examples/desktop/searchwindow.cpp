// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "searchwindow.h"

#include <QCloseEvent>
#include <QFutureWatcher>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QNetworkReply>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <QVBoxLayout>

#include <limits>

namespace {

enum Column { Picture, Title, Price, Location, ColumnCount };
constexpr int AddressRole = Qt::UserRole;      // the ad's address, resolved as a browser would
constexpr int PictureRole = Qt::UserRole + 1;  // its picture's address
constexpr int SortRole = Qt::UserRole + 2;     // the price, as a number to sort by
const QSize Thumbnail(64, 48);
// The place keeps no more of the window's width than this; the title takes the rest.
constexpr int MaxLocationShare = 4;
// A picture larger than this is no thumbnail; its download is given up.
constexpr qint64 MaxPictureBytes = 4 * 1024 * 1024;
// ... and so is one that takes longer than this.
constexpr int PictureMilliseconds = 20000;
// An ad's photo has a few thousand pixels a side at most, a few million in all; a picture
// that claims more would take hundreds of megabytes and seconds to decode, and is not
// shown.
constexpr int MaxPictureSide = 8192;
constexpr qint64 MaxPicturePixels = 3000 * 3000;

// A price sorts by its value, not by its text; one the agent could not read (0, mostly
// "VB") sorts after every other.
class PriceItem : public QTableWidgetItem
{
public:
    explicit PriceItem(int price)
        : QTableWidgetItem(price > 0 ? QLocale(QLocale::German, QLocale::Germany).toString(price) + QStringLiteral(" €")
                                     : QStringLiteral("VB"))
    {
        setData(SortRole, price > 0 ? qlonglong(price) : std::numeric_limits<qlonglong>::max());
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    bool operator<(const QTableWidgetItem &other) const override
    {
        return data(SortRole).toLongLong() < other.data(SortRole).toLongLong();
    }
};

// The page's text as a reader sees it: its character references ("&amp;", "&#228;")
// decoded, and nothing of it taken for markup.
QString decodedText(QString text)
{
    text.replace(QLatin1Char('<'), QLatin1String("&lt;")).replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return QTextDocumentFragment::fromHtml(text).toPlainText();
}

// Whether the search failed for a certificate whose CA is not trusted here, which trusting
// that CA cures: the agent says so beside lastError(), in its "lastFailure" property, in
// whatever language its text is.
bool unknownIssuer(SearchAgentInterface *agent)
{
    const auto *object = dynamic_cast<const QObject *>(agent);
    return object && object->property("lastFailure").toMap().value(QStringLiteral("unknownIssuer")).toBool();
}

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
    pages->setSuffix(tr(" page"));
    connect(pages, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int count) { pages->setSuffix(count == 1 ? tr(" page") : tr(" pages")); });
    searchButton->setObjectName(QStringLiteral("search"));
    searchButton->setDefault(true);
    results->setObjectName(QStringLiteral("results"));
    results->setHorizontalHeaderLabels({tr("Picture"), tr("Title"), tr("Price"), tr("Location")});
    results->setIconSize(Thumbnail);
    results->verticalHeader()->setDefaultSectionSize(Thumbnail.height() + 4);
    results->verticalHeader()->hide();
    results->horizontalHeader()->setSectionResizeMode(Title, QHeaderView::Stretch);
    results->setColumnWidth(Picture, Thumbnail.width() + 8);
    results->horizontalHeader()->setSectionResizeMode(Location, QHeaderView::Interactive);
    // Clicking a heading sorts by its column: by price, by place, by title. Until then the
    // ads stand in the order the site lists them.
    results->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    results->setSortingEnabled(true);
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
    // xdg-open, where there is one, says whether a browser took the address; Qt's own way
    // only whether xdg-open started.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(ad))
            status->setText(tr("No browser could open %1").arg(ad.toDisplayString()));
        return;
    }
    auto *open = new QProcess(this);
    connect(open, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this, open, ad](int code, QProcess::ExitStatus exit) {
        open->deleteLater();
        if (exit != QProcess::NormalExit || code != 0)
            status->setText(tr("No browser could open %1 (xdg-open exited with %2)").arg(ad.toDisplayString(), QString::number(code)));
        else
            status->setText(tr("Opened %1 in the browser").arg(ad.toDisplayString()));
    });
    connect(open, &QProcess::errorOccurred, this, [this, open, ad](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        open->deleteLater();
        status->setText(tr("No browser could open %1").arg(ad.toDisplayString()));
    });
    open->start(opener, {ad.toString(QUrl::FullyEncoded)});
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
        if (failure.isEmpty()) {
            status->setText(ads.isEmpty() ? count : tr("%1; double-click an ad to open it in the browser").arg(count));
        } else {
            // "Failed" only when nothing came; else how far it came.
            QString text = ads.isEmpty() ? tr("the search failed: %1").arg(failure)
                                         : tr("%1; then the search broke off: %2").arg(count, failure);
            if (unknownIssuer(agent))
                text += tr(" (if the site's certificate comes from a CA of your own, start the program with its "
                           "file: zettelbord-desktop URL CA-FILE)");
            status->setText(text);
        }
    }
    emit searchFinished(int(ads.size()));
}

void SearchWindow::showAds(const QList<SearchItem> &ads, const QUrl &page)
{
    // Rows are filled in the order found, then sorted as the user chose.
    results->setSortingEnabled(false);
    results->setRowCount(int(ads.size()));
    for (int row = 0; row < ads.size(); ++row) {
        const SearchItem &ad = ads.at(row);
        auto *picture = new QTableWidgetItem;
        const QUrl pictureAddress(ad.imageUrl);
        picture->setData(PictureRole, pictureAddress);
        results->setItem(row, Picture, picture);
        auto *title = new QTableWidgetItem(decodedText(ad.title));
        // A tooltip would take text that looks like markup for markup: it gets markup that
        // holds nothing but the escaped text.
        title->setToolTip(QStringLiteral("<p>%1</p>").arg(decodedText(ad.description).toHtmlEscaped()));
        // The search's address may hold a password: the ad's address does not need it.
        title->setData(AddressRole, page.resolved(QUrl(ad.url)).adjusted(QUrl::RemoveUserInfo));
        results->setItem(row, Title, title);
        results->setItem(row, Price, new PriceItem(ad.price));
        results->setItem(row, Location, new QTableWidgetItem(ad.location));
        if (loadsPictureFrom(pictureAddress))
            loadPicture(row, pictureAddress);
    }
    results->resizeColumnToContents(Location);
    results->setColumnWidth(Location, qMin(results->columnWidth(Location), results->viewport()->width() / MaxLocationShare));
    results->setSortingEnabled(true);
}

void SearchWindow::loadPicture(int row, const QUrl &address)
{
    // The rows may be sorted by the time the picture comes: it follows its ad.
    const QPersistentModelIndex cell(results->model()->index(row, Picture));
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = pictures.get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > MaxPictureBytes)
            reply->abort();
    });
    QTimer::singleShot(PictureMilliseconds, reply, [reply] { reply->abort(); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, cell, forSearch = generation] {
        reply->deleteLater();
        if (forSearch != generation || reply->error() != QNetworkReply::NoError || !cell.isValid())
            return;
        // Decoded on Qt's thread pool: a large picture would hold the window's thread for
        // a second. The watcher goes with the window; a picture that comes after is dropped.
        auto *decoding = new QFutureWatcher<QImage>(this);
        connect(decoding, &QFutureWatcher<QImage>::finished, this, [this, decoding, cell, forSearch] {
            decoding->deleteLater();
            const QImage thumbnail = decoding->result();
            if (forSearch != generation || thumbnail.isNull() || !cell.isValid())
                return;
            results->item(cell.row(), Picture)->setData(Qt::DecorationRole, QPixmap::fromImage(thumbnail));
            emit pictureShown(cell.row());
        });
        decoding->setFuture(QtConcurrent::run(&SearchWindow::thumbnailOf, reply->readAll()));
    });
}

bool SearchWindow::loadsPictureFrom(const QUrl &address)
{
    // Over https only: a picture fetched over plain http tells the network what the user
    // looks at, and may be swapped on the way.
    return !address.host().isEmpty() && address.scheme() == QLatin1String("https");
}

QImage SearchWindow::thumbnailOf(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxPictureSide || size.height() > MaxPictureSide
        || qint64(size.width()) * size.height() > MaxPicturePixels)
        return QImage();
    // At the size it is shown: a reader that can decode it smaller (JPEG's) does.
    reader.setScaledSize(size.scaled(Thumbnail, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    const QImage image = reader.read();
    return image.isNull() ? QImage() : image.scaled(Thumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation);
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
