/*
 * Exercises the kind-22 frame, which shows a feed's title and rotates through its item titles,
 * built through the creator that MediaFrames::Register installs. make places each frame in a fresh
 * panel held by m_panel, so each call destroys the previous panel and its frame. feedUrl writes
 * feed documents into the temporary directory as file URLs. Tests call the timer slots directly:
 * TimerInitializeTimer starts the first fetch and timerFeed, timerItemTimer moves to the next
 * item, and timerFeedTimer fetches again. Parameter errors arrive as FrameParamError thrown from
 * the creator.
 */
#include <QtTest>

#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include "gaf/FrameParams.h"
#include "gaf/MediaFrames.h"
#include "gaf/TFrameRSS.h"
#include "support/JuvaTestMain.h"
#include "support/LoopbackHttpServer.h"

class tst_FrameRSS : public QObject
{
    Q_OBJECT
private slots:
    // Registration must come before any make call, because make looks up the creator by kind.
    void initTestCase();
    void setupReadsItsTexts();
    void cyclesItemsAndStartsAgainOnReload();
    void errorKeepsTitleAndStopsRotation_data();
    void errorKeepsTitleAndStopsRotation();
    void feedWithoutItemsOrChange();
    void badNumberIsAConversionError();
    void intervalsWithinADay_data();
    void intervalsWithinADay();
    void freedMidFetch();

private:
    // A frame of kind 22 in its own panel, set up by the registered creator.
    TFrameRSS* make(const QString& paramText, const QString& paramText2);
    // Returns an empty string when the file cannot be opened or fully written.
    QString feedUrl(const QByteArray& document);

    // Holds the feed files for the whole run and removes them when the test object is destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<QWidget> m_panel;
    // Counter that gives each feed file its own name.
    int m_files = 0;
};

void tst_FrameRSS::initTestCase()
{
    MediaFrames::Register();
    QVERIFY(GafFrames::Find(22));
}

TFrameRSS* tst_FrameRSS::make(const QString& paramText, const QString& paramText2)
{
    m_panel = std::make_unique<QWidget>();
    m_panel->resize(400, 60);
    GafFrameInputs in;
    in.Kind = 22;
    in.FrameTitle = QStringLiteral("Company news");
    in.GafFlwKey = QStringLiteral("MNUMNUMNU");
    in.ParamText = paramText;
    in.ParamText2 = paramText2;
    // A false return from the creator means there is no frame. Otherwise the frame is found among
    // the panel's children.
    if (!GafFrames::Find(22)(m_panel.get(), in))
        return nullptr;
    return m_panel->findChild<TFrameRSS*>();
}

QString tst_FrameRSS::feedUrl(const QByteArray& document)
{
    QFile file(m_dir.filePath(QStringLiteral("feed%1.xml").arg(++m_files)));
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size())
        return {};
    return QUrl::fromLocalFile(file.fileName()).toString();
}

void tst_FrameRSS::setupReadsItsTexts()
{
    // The port-1 URL is only checked as stored, since no timer slot is called in this test.
    TFrameRSS* f = make("FETCH=60;CHANGE=5;", "RSS=http://127.0.0.1:1/news.xml");
    QVERIFY(f);
    QCOMPARE(f->toolTip(), QStringLiteral("Company news"));
    QCOMPARE(f->lblTitle->text(), QStringLiteral("Title:"));
    QCOMPARE(f->lTitle->text(), QStringLiteral("Company news"));
    QCOMPARE(f->lItem->text(), QStringLiteral("Fetching information from feed..."));
    // A feed's titles are shown as they are, never read as markup.
    QCOMPARE(f->lTitle->textFormat(), Qt::PlainText);
    QCOMPARE(f->lItem->textFormat(), Qt::PlainText);
    QCOMPARE(f->FeedURL, QStringLiteral("http://127.0.0.1:1/news.xml"));
    QVERIFY(f->TimerInitialize->isActive() && f->TimerInitialize->isSingleShot());
    // CHANGE=5 and FETCH=60 are seconds, stored as 5000 and 60000 milliseconds.
    QCOMPARE(f->TimerInitialize->interval(), 5000);
    QCOMPARE(f->timerFeed->interval(), 60000);
    QCOMPARE(f->timerItem->interval(), 5000);
    QVERIFY(!f->timerFeed->isActive() && !f->timerItem->isActive());
    QCOMPARE(f->ItemIndex, -1);
}

void tst_FrameRSS::cyclesItemsAndStartsAgainOnReload()
{
    TFrameRSS* f = make("FETCH=60;CHANGE=5;",
                        "RSS=" + feedUrl("<rss><channel><title>Team news</title><item><title>One</title></item>"
                                         "<item><title>Two</title></item><item><title>Three</title></item>"
                                         "</channel></rss>"));
    QVERIFY(f);
    // Calling the slot directly skips the initial wait. The fetch then completes asynchronously,
    // hence QTRY_COMPARE.
    f->TimerInitializeTimer();
    QVERIFY(!f->TimerInitialize->isActive());
    QVERIFY(f->timerFeed->isActive());
    QTRY_COMPARE(f->lItem->text(), QStringLiteral("One"));
    QCOMPARE(f->lTitle->text(), QStringLiteral("Team news"));
    QVERIFY(f->timerItem->isActive());
    QStringList shown;
    // Four steps from One wrap after Three back to One and then Two.
    for (int i = 0; i < 4; ++i) {
        f->timerItemTimer();
        shown << f->lItem->text();
    }
    QCOMPARE(shown, QStringList({"Two", "Three", "One", "Two"}));
    // A reload restarts the rotation at index 0 instead of continuing from Two.
    f->timerFeedTimer();
    QVERIFY(f->timerFeed->isActive());
    QTRY_COMPARE(f->ItemIndex, 0);
    QCOMPARE(f->lItem->text(), QStringLiteral("One"));
}

void tst_FrameRSS::errorKeepsTitleAndStopsRotation_data()
{
    QTest::addColumn<QString>("paramText2");
    // Each row must end in the error text: the lower-case prefix leaves no URL, HTML is not a
    // feed, port 1 refuses the connection, and the ftp URL also fails.
    QTest::newRow("prefix in lower case") << "rss=" + feedUrl("<rss><channel><title>T</title></channel></rss>");
    QTest::newRow("not a feed") << "RSS=" + feedUrl("<html/>");
    QTest::newRow("refused connection") << "RSS=http://127.0.0.1:1/news.xml";
    QTest::newRow("ftp") << "RSS=ftp://127.0.0.1/news.xml";
}

void tst_FrameRSS::errorKeepsTitleAndStopsRotation()
{
    QFETCH(QString, paramText2);
    TFrameRSS* f = make("CHANGE=5;", paramText2);
    QVERIFY(f);
    // The item timer is started by hand, so the test can check that the error stops it.
    f->timerItem->start();
    f->TimerInitializeTimer();
    QTRY_COMPARE(f->lItem->text(), QStringLiteral("Error loading RSS feed."));
    QVERIFY(!f->lItem->toolTip().isEmpty()); // the cause
    QCOMPARE(f->lTitle->text(), QStringLiteral("Company news"));
    QVERIFY(!f->timerItem->isActive());
}

void tst_FrameRSS::feedWithoutItemsOrChange()
{
    // An empty first text sets neither FETCH nor CHANGE, so both intervals are 0.
    TFrameRSS* f = make("", "RSS=" + feedUrl("<rss><channel><title>Quiet</title></channel></rss>"));
    QVERIFY(f);
    QCOMPARE(f->timerFeed->interval(), 0);
    f->TimerInitializeTimer();
    QTRY_COMPARE(f->lTitle->text(), QStringLiteral("Quiet"));
    QCOMPARE(f->lItem->text(), QString());
    // Timers without their seconds stay off: the feed is read once, the item never changes.
    QVERIFY(!f->timerFeed->isActive() && !f->timerItem->isActive());
}

void tst_FrameRSS::badNumberIsAConversionError()
{
    try {
        // The creator throws before any frame exists, so make never returns.
        make("FETCH=often;", "RSS=file:///x.xml");
        QFAIL("the frame was set up");
    } catch (const FrameParams::FrameParamError& e) {
        QCOMPARE(e.Key, QStringLiteral("FETCH="));
        QCOMPARE(e.Value, QStringLiteral("often"));
    }
}

// Seconds become milliseconds in 64 bits; a value beyond a day, or below 0,
// is refused rather than wrapped around into a timer that never or always fires.
void tst_FrameRSS::intervalsWithinADay_data()
{
    QTest::addColumn<QString>("paramText");
    QTest::addColumn<qint64>("fetchMs"); // -1: refused
    QTest::newRow("a day") << "FETCH=86400;" << Q_INT64_C(86400000);
    QTest::newRow("a day and a second") << "FETCH=86401;" << Q_INT64_C(-1);
    // 2147484 seconds is the first count whose milliseconds, 2147484000, exceed the largest 32-bit
    // value.
    QTest::newRow("beyond 32-bit milliseconds") << "FETCH=2147484;" << Q_INT64_C(-1);
    QTest::newRow("largest 32-bit number") << "FETCH=2147483647;" << Q_INT64_C(-1);
    QTest::newRow("negative") << "FETCH=-5;" << Q_INT64_C(-1);
    // In 32 bits, 4294968000 milliseconds would wrap past 4294967296 to just 704.
    QTest::newRow("change beyond a day") << "FETCH=60;CHANGE=4294968;" << Q_INT64_C(-1);
}

void tst_FrameRSS::intervalsWithinADay()
{
    QFETCH(QString, paramText);
    QFETCH(qint64, fetchMs);
    try {
        TFrameRSS* f = make(paramText, "RSS=file:///x.xml");
        // A row that expects refusal but reaches this line fails on fetchMs >= 0.
        QVERIFY(f && fetchMs >= 0);
        QCOMPARE(qint64(f->timerFeed->interval()), fetchMs);
    } catch (const FrameParams::FrameParamError& e) {
        QCOMPARE(fetchMs, Q_INT64_C(-1));
        QVERIFY2(e.message().endsWith(QStringLiteral("is not a whole number from 0 to 86400.")), qPrintable(e.message()));
    }
}

// The server never answers, so the fetch is still running when the panel and its frame are
// destroyed. The zero wait lets queued events run afterwards, and no assertion follows that point.
void tst_FrameRSS::freedMidFetch()
{
    LoopbackHttpServer server;
    server.Route("/news.xml", LoopbackHttpServer::Answer::Silence());
    TFrameRSS* f = make("FETCH=60;", "RSS=" + server.Url("/news.xml").toString());
    QVERIFY(f);
    f->TimerInitializeTimer();
    QVERIFY(f->Fetcher->Busy());
    QTRY_COMPARE(server.Requests("/news.xml"), 1);
    m_panel.reset();
    QTest::qWait(0);
}

JUVA_TEST_MAIN(tst_FrameRSS)
#include "tst_FrameRSS.moc"
