// The windows that filter events of their own widgets: a click and typing in
// a text box land there; only a click on the status bar opens System
// Information.
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextEdit>
#include <QtTest>

#include "../library/Level3Fixture.h"
#include "changerequests/TfrmDASapp.h"
#include "changerequests/TfrmDASedit.h"
#include "changerequests/TfrmDASpmt.h"
#include "changerequests/TfrmDrafts.h"
#include "changerequests/TfrmL3FormsOnline.h"
#include "changerequests/TfrmUnreadFormsOnline.h"
#include "core/ModalWindow.h"
#include "core/TfrmSystemInfo.h"
#include "library/TfrmFrequencyDisplay.h"
#include "library/TfrmSrch.h"
#include "library/TfrmUnrd.h"
#include "library/TfrmUnread.h"
#include "library/TfrmUnreadExpiry.h"
#include "platform/MessageBox.h"
#include "support/JuvaTestMain.h"

using WindowFactory = std::function<TfrmJBase*()>;
// Lets a factory be a column of the data-driven test.
Q_DECLARE_METATYPE(WindowFactory)

namespace {

template <typename Window>
WindowFactory make()
{
    // Each row builds its window only when its test runs; the caller owns the window that the
    // factory returns.
    return [] { return new Window; };
}

// The text boxes of a window that the user can reach, with the widget that
// takes their mouse events.
QList<QPair<QWidget*, QWidget*>> textBoxes(QWidget& window)
{
    QList<QPair<QWidget*, QWidget*>> boxes;
    // Only visible boxes count, so the expected counts in the data table are the boxes a user can
    // reach.
    for (QLineEdit* e : window.findChildren<QLineEdit*>()) {
        // The editor of a combo box or spin box belongs to it.
        if (e->isVisible() && !qobject_cast<QAbstractSpinBox*>(e->parentWidget())
            && !qobject_cast<QComboBox*>(e->parentWidget()))
            boxes.append(qMakePair<QWidget*, QWidget*>(e, e));
    }
    // Mouse events of a text edit go to its viewport, so the viewport is the click target, while
    // keys go to the box itself.
    for (QTextEdit* e : window.findChildren<QTextEdit*>())
        if (e->isVisible())
            boxes.append(qMakePair<QWidget*, QWidget*>(e, e->viewport()));
    for (QPlainTextEdit* e : window.findChildren<QPlainTextEdit*>())
        if (e->isVisible())
            boxes.append(qMakePair<QWidget*, QWidget*>(e, e->viewport()));
    return boxes;
}

// The box must be one of the three kinds that textBoxes collects; any other kind reaches the last
// cast, where the result is null.
QString textOf(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(box))
        return e->text();
    if (auto* e = qobject_cast<QTextEdit*>(box))
        return e->toPlainText();
    return qobject_cast<QPlainTextEdit*>(box)->toPlainText();
}

// Enables the box and clears read-only, so typing can land in it whatever data the window shows.
void makeEditable(QWidget* box)
{
    box->setEnabled(true);
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->setReadOnly(false);
    else if (auto* e = qobject_cast<QTextEdit*>(box))
        e->setReadOnly(false);
    else
        qobject_cast<QPlainTextEdit*>(box)->setReadOnly(false);
}

} // namespace

// For each window, clicks and keys in every text box must change its text and must not raise
// System Information; one click on the status bar must raise it exactly once, naming the window.
class TestStatusBarClicks : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;
    QTimer m_watch;
    // Counted by the m_watch timer, which polls every 5 ms, so a showing is only seen after the
    // event loop has run.
    int m_systemInfoShown = 0;

private slots:
    void initTestCase()
    {
        MessageBox::setTestMode(true);
        m_db = std::make_unique<TestDatabase>();
        Level3Fixture::setUp(*m_db);
        frmSystemInfo = new TfrmSystemInfo;
        // System Information, when it comes, is counted and closed.
        connect(&m_watch, &QTimer::timeout, this, [this] {
            if (ModalWindow::Active() == frmSystemInfo && frmSystemInfo->isVisible()) {
                ++m_systemInfoShown;
                // Rejecting hides the window, so the next poll does not count the same showing
                // again.
                frmSystemInfo->reject();
            }
        });
        m_watch.start(5);
    }

    void cleanupTestCase()
    {
        delete frmSystemInfo;
        frmSystemInfo = nullptr;
    }

    void textBoxesTakeClicksAndKeys_data()
    {
        QTest::addColumn<WindowFactory>("create");
        QTest::addColumn<int>("boxes");
        QTest::newRow("Forms Online") << make<TfrmL3FormsOnline>() << 3;
        QTest::newRow("committee evaluation") << make<TfrmDASapp>() << 6;
        QTest::newRow("draft editor") << make<TfrmDASedit>() << 1;
        QTest::newRow("search") << make<TfrmSrch>() << 1;
        QTest::newRow("unread list") << make<TfrmUnread>() << 0;
        QTest::newRow("dashboard") << make<TfrmUnrd>() << 0;
        QTest::newRow("expiry list") << make<TfrmUnreadExpiry>() << 0;
        QTest::newRow("frequency week") << make<TfrmFrequencyDisplay>() << 0;
        QTest::newRow("unread Forms Online") << make<TfrmUnreadFormsOnline>() << 0;
        QTest::newRow("draft list") << make<TfrmDrafts>() << 0;
        QTest::newRow("pending approvals") << make<TfrmDASpmt>() << 0;
    }

    void textBoxesTakeClicksAndKeys()
    {
        QFETCH(WindowFactory, create);
        QFETCH(int, boxes);
        std::unique_ptr<TfrmJBase> window(create());
        window->resize(1000, 750);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Reset for each row, since the watcher runs through the whole test case.
        m_systemInfoShown = 0;

        QCOMPARE(textBoxes(*window).size(), boxes);
        for (const auto& [box, target] : textBoxes(*window)) {
            // Whether a box is read-only depends on the data shown; the filter must not.
            makeEditable(box);
            const QString before = textOf(box);
            // Clicks near the top-left corner of the box, away from the status bar.
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::keyClicks(box, QStringLiteral("typed words"));
            QTest::qWait(20);
            QVERIFY2(textOf(box).contains(QStringLiteral("typed words")),
                     qPrintable(box->objectName() + QStringLiteral(": ") + textOf(box)));
            // Also fails when the box already held the typed words, which the contains check alone
            // would miss.
            QVERIFY2(textOf(box) != before, qPrintable(box->objectName()));
        }
        QCOMPARE(m_systemInfoShown, 0);

        QTest::mouseClick(window->BaseStatusBar(), Qt::LeftButton);
        // QTRY waits because the count only rises on a later poll of the timer.
        QTRY_COMPARE(m_systemInfoShown, 1);
        QCOMPARE(frmSystemInfo->CallerName, window->objectName());
    }
};

JUVA_TEST_MAIN(TestStatusBarClicks)
#include "tst_StatusBarClicks.moc"
