/*
 * Checks the grid colour helpers. WindowsColor converts between stored integers and QColor,
 * GridSchemeColours maps a scheme number to odd, even and selection colours, and ApplyGridScheme
 * sets up a QTableView. The scheme table is compared in stored-integer form through fromQColor, so
 * it relies on the conversion tested first. The painting test grabs a real view's viewport, so
 * this file uses QTEST_MAIN with a GUI application.
 */
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include "core/GridScheme.h"
#include "platform/WindowsColor.h"

class TestGridScheme : public QObject
{
    Q_OBJECT

private slots:
    void windowsColours_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QColor>("color");
        // Stored integers keep red in the low byte and blue in the third byte, so 0x0000FF is pure
        // red.
        QTest::newRow("red") << 0x0000FF << QColor(255, 0, 0);
        QTest::newRow("green") << 0x00FF00 << QColor(0, 255, 0);
        QTest::newRow("blue") << 0xFF0000 << QColor(0, 0, 255);
        // 51813 is 0x00CA65: the low byte 0x65 is red, 0xCA is green and blue is zero.
        QTest::newRow("51813") << 51813 << QColor(0x65, 0xCA, 0x00);
        QTest::newRow("high byte ignored") << 0x01102030 << QColor(0x30, 0x20, 0x10);
    }

    void windowsColours()
    {
        QFETCH(int, stored);
        QFETCH(QColor, color);
        QCOMPARE(WindowsColor::toQColor(stored), color);
        // The round trip is compared against stored & 0xFFFFFF because the high byte is lost on
        // the way to QColor.
        QCOMPARE(WindowsColor::fromQColor(color), stored & 0xFFFFFF);
    }

    void schemes_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<int>("odd");
        QTest::addColumn<int>("even");
        QTest::addColumn<int>("selection");
        // Scheme numbers outside 1-8 (0, 9, -1) give the same colours as scheme 1.
        QTest::newRow("0 is blue") << 0 << 16773089 << 15387318 << 16717591;
        QTest::newRow("1 blue") << 1 << 16773089 << 15387318 << 16717591;
        QTest::newRow("2 green") << 2 << 12910532 << 4128574 << 51813;
        QTest::newRow("3 yellow") << 3 << 13828095 << 10223615 << 56797;
        QTest::newRow("4 red") << 4 << 13290239 << 5329407 << 225;
        QTest::newRow("5 pink") << 5 << 16765695 << 13474815 << 8388863;
        QTest::newRow("6 orange") << 6 << 12180735 << 6205183 << 21245;
        QTest::newRow("7 brown") << 7 << 30960 << 26316 << 16775;
        QTest::newRow("8 grey") << 8 << 13685202 << 9935259 << 7500918;
        QTest::newRow("9 is blue") << 9 << 16773089 << 15387318 << 16717591;
        QTest::newRow("-1 is blue") << -1 << 16773089 << 15387318 << 16717591;
    }

    void schemes()
    {
        QFETCH(int, scheme);
        QFETCH(int, odd);
        QFETCH(int, even);
        QFETCH(int, selection);
        const JCommon::GridColours c = JCommon::GridSchemeColours(scheme);
        QCOMPARE(WindowsColor::fromQColor(c.oddRows), odd);
        QCOMPARE(WindowsColor::fromQColor(c.evenRows), even);
        QCOMPARE(WindowsColor::fromQColor(c.selection), selection);
    }

    // The first data row is painted in the odd colour, the second in the even one.
    void rowsArePaintedInTheirColours()
    {
        QStandardItemModel model(4, 2);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 2; ++c)
                model.setItem(r, c, new QStandardItem);
        QTableView view;
        view.setModel(&model);
        // The size keeps several rows inside the viewport that grab() renders.
        view.resize(300, 200);
        // false selects the reduced options checked at the end: no grid, per-item selection and no
        // sorting.
        JCommon::ApplyGridScheme(&view, false, 4);
        const QImage image = view.viewport()->grab().toImage();
        const JCommon::GridColours c = JCommon::GridSchemeColours(4);
        // Sampling 10 px into column 1 and 5 px below each row top keeps the point inside a cell.
        const int x = view.columnViewportPosition(1) + 10;
        // Row 0 is the first data row and shows the odd colour; comparing rgb() leaves alpha out.
        QCOMPARE(image.pixelColor(x, view.rowViewportPosition(0) + 5).rgb(), c.oddRows.rgb());
        QCOMPARE(image.pixelColor(x, view.rowViewportPosition(1) + 5).rgb(), c.evenRows.rgb());
        QCOMPARE(image.pixelColor(x, view.rowViewportPosition(2) + 5).rgb(), c.oddRows.rgb());
        QVERIFY(!view.showGrid());
        QCOMPARE(view.selectionBehavior(), QAbstractItemView::SelectItems);
        QVERIFY(!view.isSortingEnabled());
    }

    void fullOptions()
    {
        QStandardItemModel model(3, 2);
        QTableView view;
        view.setModel(&model);
        // true turns on row and extended selection, sorting with an indicator, word wrap,
        // interactive column sizing and the scheme's selection colour as the active highlight.
        JCommon::ApplyGridScheme(&view, true, 2);
        QCOMPARE(view.palette().color(QPalette::Active, QPalette::Highlight), JCommon::GridSchemeColours(2).selection);
        QCOMPARE(view.selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(view.selectionMode(), QAbstractItemView::ExtendedSelection);
        QVERIFY(view.isSortingEnabled());
        QVERIFY(view.horizontalHeader()->isSortIndicatorShown());
        QVERIFY(view.wordWrap());
        QCOMPARE(view.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    }
};

QTEST_MAIN(TestGridScheme)
#include "tst_GridScheme.moc"
