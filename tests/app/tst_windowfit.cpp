/*
 * Checks that two dialogs lay out fully under a small and a large application font. Each test sets
 * the font's pixel size from its data row, shows the dialog and waits for it to be exposed before
 * it measures any geometry. cleanup restores the default font so the next row starts from it. The
 * status-bar test measures the bar, its label panels and a note above the bar. The
 * system-information test visits each tab that is a scroll area and checks its scroll bars only
 * while the window still has room on screen.
 */
#include <QtTest>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>

#include "core/TfrmSystemInfo.h"
#include "library/TfrmPrintNoCopies.h"

// Windows built on the base form keep their contents whole, whatever the size
// of the desktop's font.
class TestWindowFit : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function and data row, so a font set by one row does not carry into
    // the next row or test.
    void cleanup() { QApplication::setFont(QFont()); }

    void statusBarShowsItsTextWhole_data()
    {
        QTest::addColumn<int>("pixels");
        QTest::newRow("small font") << 11;
        QTest::newRow("large font") << 22;
    }

    // The status bar is 25 pixels high, higher when its text needs it, and the
    // window's contents above it are not pushed off the bottom.
    void statusBarShowsItsTextWhole()
    {
        QFETCH(int, pixels);
        QFont font = QApplication::font();
        font.setPixelSize(pixels);
        QApplication::setFont(font);
        TfrmPrintNoCopies dialog;
        dialog.setStatusPanelText(1, QStringLiteral("JSMITH"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QStatusBar* bar = dialog.BaseStatusBar();
        QVERIFY(bar->height() >= 25);
        // The bar's bottom edge must coincide with the dialog's bottom edge, so the bar sits flush
        // at the bottom and nothing is cut off below it.
        QCOMPARE(bar->geometry().bottom(), dialog.rect().bottom());
        for (const QLabel* panel : bar->findChildren<QLabel*>())
            QVERIFY2(panel->height() >= panel->fontMetrics().height(), qPrintable(panel->objectName()));
        const QLabel* note = dialog.findChild<QLabel*>(QStringLiteral("Label2"));
        // Mapped into dialog coordinates so the note's bottom-left corner and the bar's top are
        // compared in the same frame.
        QVERIFY(note->mapTo(&dialog, note->rect().bottomLeft()).y() < bar->y());
        QVERIFY(note->height() >= note->sizeHint().height());
    }

    // Reuses the same two font rows, 11 and 22 pixels.
    void systemInformationShowsItsPagesWhole_data() { statusBarShowsItsTextWhole_data(); }

    // The dialog opens large enough for its largest page, so far as the
    // screen allows.
    void systemInformationShowsItsPagesWhole()
    {
        QFETCH(int, pixels);
        QFont font = QApplication::font();
        font.setPixelSize(pixels);
        QApplication::setFont(font);
        TfrmSystemInfo dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QSize room = dialog.screen()->availableGeometry().size();
        auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("PageControl2"));
        int checks = 0;
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            // Lets the tab switch and its layout settle before the scroll bars are inspected.
            QCoreApplication::processEvents();
            const auto* page = qobject_cast<QScrollArea*>(pages->currentWidget());
            if (!page)
                continue;
            // A visible scroll bar only fails the test while the window is smaller than the
            // available screen area; a window already as large as the screen may legitimately need
            // one.
            if (dialog.frameGeometry().height() < room.height()) {
                QVERIFY2(!page->verticalScrollBar()->isVisible(), qPrintable(pages->tabText(i)));
                ++checks;
            }
            if (dialog.frameGeometry().width() < room.width()) {
                QVERIFY2(!page->horizontalScrollBar()->isVisible(), qPrintable(pages->tabText(i)));
                ++checks;
            }
        }
        // If the window filled the screen in both directions on every page, nothing was verified,
        // so the test reports a skip instead of a pass.
        if (checks == 0)
            QSKIP("the screen is too small to show a page whole");
    }
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
