#pragma once

#include "gaf/TGafFrame.h"
#include "platform/Feed.h"

class QLabel;
class QTimer;

// The news ticker (GAF object kind 22): the title of a feed and, one after
// another, the titles of its items. The first fetch runs five seconds after
// set-up, then every FetchSeconds ("FETCH="); the item changes every
// ChangeSeconds ("CHANGE="). A timer without its seconds never fires. Fetches
// run in the background, one at a time, and end with the frame.
class TFrameRSS : public TGafFrame
{
    Q_OBJECT
public:
    explicit TFrameRSS(QWidget* panel);

    // Reads "FETCH=", "CHANGE=" and the "RSS=" address; throws FrameParamError.
    bool Setup() override;
    // Starts a fetch of FeedURL unless one is running.
    void LoadFeed();
    // The next item's title, after the last one the first again.
    void ShowNextItem();

    void TimerInitializeTimer();
    void timerFeedTimer();
    void timerItemTimer();

    QString FeedURL;
    int FetchSeconds = 0;
    int ChangeSeconds = 0;
    TRSS Feed;
    int ItemIndex = -1;

    QTimer* TimerInitialize;
    QTimer* timerFeed;
    QTimer* timerItem;
    QLabel* lblTitle;
    QLabel* lTitle;
    QLabel* lItem;
    FeedFetcher* Fetcher;

private:
    void feedLoaded(const TRSS& feed);
    // The item label says that loading failed; its tip says why.
    void feedFailed(const QString& cause);
    static void startIfSet(QTimer* timer);
};
