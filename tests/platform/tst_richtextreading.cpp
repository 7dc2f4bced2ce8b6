/*
 * Checks RichTextReading, which reads RTF in the background. startReading wires three handlers
 * into a Deliveries record, and the test spins the event loop until finished is set. It then
 * compares what arrived with a direct RichText::read of the same bytes. The prepare handler
 * records whether it ran on the test's own thread, and stamps a title so the test can see it
 * reached each delivered document. A freed reading is checked by resetting the pointer, draining
 * the pool and posted events, and confirming the order list did not grow.
 */
#include "platform/RichText.h"
#include "platform/RichTextDocument.h"
#include "platform/RichTextReading.h"

#include <QTest>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>

#include "support/LongRtf.h"

namespace {

// What a reading delivered, in order.
struct Deliveries
{
    // Set only by firstPartRead, so it stays null when the text is shorter than the first part and
    // only the whole arrives.
    std::unique_ptr<QTextDocument> firstPart;
    std::unique_ptr<QTextDocument> whole;
    QString error;
    // One entry per handler call, in arrival order, so a test can check that the first part
    // precedes the whole and that nothing arrives after the reading is freed.
    QStringList order;
    bool finished = false;
    // Starts true, and only prepare clears it, whenever it runs on the thread that called
    // startReading; one such call is enough to fail the check.
    bool prepareRanOnAWorker = true;
};

// The handlers keep out as a raw pointer, so the Deliveries must outlive the returned reading.
std::unique_ptr<RichTextReading> startReading(const QByteArray& data, qsizetype firstPartCharacters, Deliveries* out)
{
    // Captured here, on the caller's thread, so prepare can compare its own thread against it
    // later.
    QThread* const home = QThread::currentThread();
    RichTextReading::Handlers handlers;
    handlers.prepare = [out, home](QTextDocument* doc) {
        if (QThread::currentThread() == home)
            out->prepareRanOnAWorker = false;
        doc->setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("prepared"));
    };
    handlers.firstPartRead = [out](std::unique_ptr<QTextDocument> part) {
        out->order << QStringLiteral("first part");
        out->firstPart = std::move(part);
    };
    handlers.finished = [out](std::unique_ptr<QTextDocument> doc, const QString& error) {
        out->order << QStringLiteral("whole");
        out->whole = std::move(doc);
        out->error = error;
        out->finished = true;
    };
    return std::make_unique<RichTextReading>(data, firstPartCharacters, std::move(handlers));
}

// Lets every worker end and every call it posted arrive.
void settle()
{
    // Draining the pool first means anything a pool thread posted is already queued when
    // processEvents runs.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

} // namespace

class TestRichTextReading : public QObject
{
    Q_OBJECT

private slots:
    void deliversTheFirstPartThenTheWhole_data();
    void deliversTheFirstPartThenTheWhole();
    void aDamagedTextGivesTheReadersError();
    void aFreedReadingDeliversNothing_data();
    void aFreedReadingDeliversNothing();
    void aStopRequestEndsTheRead();
};

void TestRichTextReading::deliversTheFirstPartThenTheWhole_data()
{
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<bool>("firstPart");
    // 2000 paragraphs exceed the 5000-character first part; 20 do not, so then only the whole is
    // delivered.
    QTest::newRow("long: a first part") << 2000 << true;
    QTest::newRow("shorter than a first part") << 20 << false;
}

void TestRichTextReading::deliversTheFirstPartThenTheWhole()
{
    QFETCH(int, paragraphs);
    QFETCH(bool, firstPart);
    const QByteArray rtf = longRtf(paragraphs);
    RichTextDocument expected;
    QVERIFY(RichText::read(rtf, &expected, nullptr));

    Deliveries got;
    const auto reading = startReading(rtf, 5000, &got);
    QTRY_VERIFY_WITH_TIMEOUT(got.finished, 60000);
    QVERIFY(got.error.isEmpty());
    QVERIFY(got.prepareRanOnAWorker);
    QCOMPARE(got.order, firstPart ? QStringList({"first part", "whole"}) : QStringList({"whole"}));
    QVERIFY(got.whole);
    QCOMPARE(got.whole->toPlainText(), expected.toPlainText());
    // Both documents must end up belonging to the test's thread, even though prepare ran on a
    // worker.
    QCOMPARE(got.whole->thread(), QThread::currentThread());
    QCOMPARE(got.whole->metaInformation(QTextDocument::DocumentTitle), QStringLiteral("prepared"));
    if (!firstPart)
        return;
    // The beginning of the text, whole paragraphs, a little more than asked for.
    const QString part = got.firstPart->toPlainText();
    QVERIFY(got.firstPart->characterCount() >= 5000);
    // The part rounds up to a paragraph end, so it may run past 5000 characters but stays under
    // 5200.
    QVERIFY(got.firstPart->characterCount() < 5200);
    QVERIFY(expected.toPlainText().startsWith(part));
    QVERIFY(part.endsWith(QStringLiteral("records it leaves.")) || part.endsWith(QStringLiteral("the target")));
    QCOMPARE(got.firstPart->thread(), QThread::currentThread());
    QCOMPARE(got.firstPart->metaInformation(QTextDocument::DocumentTitle), QStringLiteral("prepared"));
}

void TestRichTextReading::aDamagedTextGivesTheReadersError()
{
    Deliveries got;
    // Dropping the last byte leaves the RTF unterminated; the reader's own message must come
    // through finished, with no document.
    const auto reading = startReading(longRtf(5).chopped(1), 5000, &got);
    QTRY_VERIFY_WITH_TIMEOUT(got.finished, 60000);
    QVERIFY(!got.whole);
    QCOMPARE(got.error, QStringLiteral("The document is damaged or truncated."));
}

void TestRichTextReading::aFreedReadingDeliversNothing_data()
{
    QTest::addColumn<bool>("afterFirstPart");
    QTest::newRow("freed at once") << false;
    QTest::newRow("freed after its first part") << true;
}

void TestRichTextReading::aFreedReadingDeliversNothing()
{
    QFETCH(bool, afterFirstPart);
    Deliveries got;
    auto reading = startReading(longRtf(20000), 5000, &got);
    if (afterFirstPart)
        QTRY_VERIFY_WITH_TIMEOUT(!got.order.isEmpty(), 60000);
    const QStringList before = got.order;
    // Freeing the reading must stop every later delivery, including any call already on its way to
    // this thread.
    reading.reset();
    settle();
    QCOMPARE(got.order, before);
    QVERIFY(!got.finished);
}

void TestRichTextReading::aStopRequestEndsTheRead()
{
    RichTextDocument doc;
    QString error;
    int asked = 0;
    RichText::ReadProgress progress;
    // Says stop on the third ask; asked staying at 3 shows the reader asks no more once told to
    // stop.
    progress.stopRequested = [&asked] { return ++asked == 3; };
    QVERIFY(!RichText::read(longRtf(2000), &doc, &error, progress));
    QCOMPARE(asked, 3);
    // A stopped read leaves the document empty rather than half filled, and still reports an
    // error.
    QVERIFY(doc.isEmpty());
    QVERIFY(!error.isEmpty());
}

QTEST_MAIN(TestRichTextReading)
#include "tst_richtextreading.moc"
