#include <QDialog>
#include <QScreen>
#include <QtTest>

#include <memory>

#include "platform/MaximisedWindow.h"

// A window the program opens maximised keeps, for the user's restore, a
// normal geometry smaller than the screen's area for windows and centred on
// it; the program shows it maximised each time it opens it.
class TestMaximisedWindow : public QObject
{
    Q_OBJECT

private slots:
    void restoredGeometry_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("preferred");
        QTest::addColumn<QSize>("restored");
        const QRect screen(0, 0, 1600, 976);
        QTest::newRow("no size of its own: three quarters") << screen << QSize() << QSize(1200, 732);
        QTest::newRow("its own size") << screen << QSize(979, 745) << QSize(979, 745);
        QTest::newRow("the size of the screen: nine tenths") << screen << QSize(1600, 976) << QSize(1440, 878);
        QTest::newRow("wider than the screen, its height kept") << screen << QSize(2000, 500) << QSize(1440, 500);
        QTest::newRow("below a panel") << QRect(0, 30, 1600, 970) << QSize() << QSize(1200, 728);
        QTest::newRow("a small screen right of another") << QRect(1600, 0, 800, 600) << QSize(1000, 720)
                                                       << QSize(720, 540);
    }

    void restoredGeometry()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, preferred);
        QFETCH(QSize, restored);
        const QRect geometry = MaximisedWindow::RestoredGeometry(available, preferred);
        QCOMPARE(geometry.size(), restored);
        QVERIFY(available.contains(geometry));
        // Centred: the margins either side differ by the odd pixel at most.
        QVERIFY(qAbs((geometry.left() - available.left()) - (available.right() - geometry.right())) <= 1);
        QVERIFY(qAbs((geometry.top() - available.top()) - (available.bottom() - geometry.bottom())) <= 1);
    }

    // Each time the program shows it, the window comes up maximised; the
    // user's restore makes it its normal geometry, maximise fills the screen
    // again. A dialog is not centred over its parent instead.
    void opensMaximised_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QSize>("preferred");
        QTest::newRow("window") << false << QSize();
        QTest::newRow("window of its own size") << false << QSize(1000, 720);
        QTest::newRow("dialog over another window") << true << QSize();
    }

    void opensMaximised()
    {
        QFETCH(bool, dialog);
        QFETCH(QSize, preferred);
        QWidget opener;
        opener.setGeometry(20, 20, 300, 200);
        opener.show();
        const std::unique_ptr<QWidget> window = dialog ? std::make_unique<QDialog>(&opener)
                                                       : std::make_unique<QWidget>();
        window->setWindowFlag(Qt::WindowMinMaxButtonsHint);
        MaximisedWindow::OpensMaximised(*window, preferred);
        const QRect available = window->screen()->availableGeometry();
        const QRect restored = MaximisedWindow::RestoredGeometry(available, preferred);
        for (int shown = 1; shown <= 2; ++shown) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            QTRY_VERIFY(window->isMaximized());
            QTRY_VERIFY(window->width() > restored.width() && window->height() > restored.height());
            QCOMPARE(window->normalGeometry(), restored);

            window->showNormal();
            QTRY_COMPARE(window->size(), restored.size());
            QVERIFY(qAbs(window->geometry().center().x() - restored.center().x()) <= 4);
            QVERIFY(qAbs(window->geometry().center().y() - restored.center().y()) <= 4);

            window->showMaximized();
            QTRY_VERIFY(window->width() > restored.width() && window->height() > restored.height());
            // Closed restored, it opens maximised again.
            window->showNormal();
            QTRY_COMPARE(window->size(), restored.size());
            window->hide();
        }
    }
};

QTEST_MAIN(TestMaximisedWindow)
#include "tst_maximisedwindow.moc"
