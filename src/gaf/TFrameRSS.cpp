/*
 * Runs a news ticker on three timers: a single-shot start timer, a fetch timer and an item timer.
 * Setup stores the seconds and the address, stops the fetch and item timers, and arms only the
 * start timer. The start timer's timeout starts the fetch timer and the first fetch. FeedFetcher
 * answers through Loaded or Failed: a loaded feed replaces Feed, resets ItemIndex and starts
 * cycling the item titles, while a failure shows an error and stops the cycling.
 */
#include "gaf/TFrameRSS.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimer>


#include "gaf/FrameParams.h"

TFrameRSS::TFrameRSS(QWidget* panel)
    : TGafFrame(panel)
    , TimerInitialize(new QTimer(this))
    , timerFeed(new QTimer(this))
    , timerItem(new QTimer(this))
    , lblTitle(new QLabel(QStringLiteral("Title:"), this))
    , lTitle(new QLabel(this))
    , lItem(new QLabel(this))
    , Fetcher(new FeedFetcher(this))
{
    setObjectName(QStringLiteral("FrameRSS"));
    lblTitle->setObjectName(QStringLiteral("Label1"));
    lTitle->setObjectName(QStringLiteral("lTitle"));
    lItem->setObjectName(QStringLiteral("lItem"));
    QFont bold = lTitle->font();
    bold.setBold(true);
    lTitle->setFont(bold);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(lblTitle, 0, 0);
    layout->addWidget(lTitle, 0, 1);
    layout->addWidget(lItem, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    // Five seconds from Setup to the first fetch, firing once for each start.
    TimerInitialize->setInterval(5000);
    TimerInitialize->setSingleShot(true);
    connect(TimerInitialize, &QTimer::timeout, this, &TFrameRSS::TimerInitializeTimer);
    connect(timerFeed, &QTimer::timeout, this, &TFrameRSS::timerFeedTimer);
    connect(timerItem, &QTimer::timeout, this, &TFrameRSS::timerItemTimer);
    connect(Fetcher, &FeedFetcher::Loaded, this, &TFrameRSS::feedLoaded);
    connect(Fetcher, &FeedFetcher::Failed, this, &TFrameRSS::feedFailed);
}

bool TFrameRSS::Setup()
{
    const FrameParams::FrameSettings settings = FrameParams::parse(Inputs);
    setToolTip(Inputs.FrameTitle);
    lItem->clear();
    FillPanel();
    FetchSeconds = settings.FetchSeconds;
    ChangeSeconds = settings.ChangeSeconds;
    FeedURL = settings.FeedURL;
    lTitle->setText(Inputs.FrameTitle);
    lItem->setText(QStringLiteral("Fetching information from feed..."));
    // Both timers stop before their intervals change. Only TimerInitialize starts here.
    timerFeed->stop();
    timerItem->stop();
    // MaxFeedSeconds keeps both within a timer's range.
    timerItem->setInterval(ChangeSeconds * 1000);
    timerFeed->setInterval(FetchSeconds * 1000);
    TimerInitialize->start();
    return true;
}

void TFrameRSS::LoadFeed()
{
    Fetcher->Fetch(QUrl(FeedURL));
}

void TFrameRSS::feedLoaded(const TRSS& feed)
{
    Feed = feed;
    lItem->setToolTip(QString());
    lTitle->setText(Feed.Title);
    // The index is set to -1 so that the ShowNextItem call below shows item 0.
    ItemIndex = -1;
    // The item timer starts anew with each loaded feed, so its period counts from the feed's
    // arrival.
    startIfSet(timerItem);
    ShowNextItem();
}

void TFrameRSS::feedFailed(const QString& cause)
{
    lItem->setText(QStringLiteral("Error loading RSS feed."));
    lItem->setToolTip(cause);
    timerItem->stop();
}

void TFrameRSS::ShowNextItem()
{
    lItem->clear();
    // An empty feed leaves the item label blank.
    if (Feed.Items.isEmpty())
        return;
    // Example: with 3 items, index 2 becomes (2 + 1) % 3 = 0, which is the first item again.
    ItemIndex = (ItemIndex + 1) % Feed.Items.size();
    lItem->setText(Feed.Items.at(ItemIndex).Title);
}

void TFrameRSS::TimerInitializeTimer()
{
    TimerInitialize->stop();
    startIfSet(timerFeed);
    LoadFeed();
}

void TFrameRSS::timerFeedTimer()
{
    // The item timer stops for the fetch and restarts in feedLoaded. After a failed fetch it stays
    // stopped.
    timerFeed->stop();
    timerItem->stop();
    LoadFeed();
    startIfSet(timerFeed);
}

void TFrameRSS::timerItemTimer()
{
    // The timer is stopped and restarted so each item's time runs from when that item was shown.
    timerItem->stop();
    ShowNextItem();
    startIfSet(timerItem);
}

// A timer whose interval is 0 stays off (it would fire on every pass of the event loop).
void TFrameRSS::startIfSet(QTimer* timer)
{
    if (timer->interval() > 0)
        timer->start();
}
