#include <QtTest>

#include <QHeaderView>
#include <QStandardItemModel>

#include "core/GridScheme.h"
#include "core/TAdvGridExt.h"

// The grid of the template picker and the report filters.
class TestTAdvGridExt : public QObject
{
    Q_OBJECT
private slots:
    void columnsRowsAndScheme()
    {
        QWidget panel;
        TAdvGridExt grid(&panel);
        QCOMPARE(grid.parentWidget(), &panel);
        QCOMPARE(grid.scheme(), 0);
        // The longer list sets the column count.
        grid.SetColumns({QStringLiteral("Full Key"), QStringLiteral("Title")}, {144, 398, 50});
        QCOMPARE(grid.model()->columnCount(), 3);
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Title"));
        QCOMPARE(grid.columnWidth(0), 144);
        QCOMPARE(grid.columnWidth(1), 398);
        grid.SetPosition(5, 7, Qt::AlignLeft, 100, 300);
        QCOMPARE(grid.geometry(), QRect(7, 5, 300, 100));

        grid.AddRow({QStringLiteral("B"), QStringLiteral("second")});
        grid.AddRow({QStringLiteral("A"), QStringLiteral("first")});
        grid.EndUpdateAndColour(4, false);
        QCOMPARE(grid.scheme(), 4);
        const JCommon::GridColours red = JCommon::GridSchemeColours(4);
        QCOMPARE(grid.palette().color(QPalette::Base), red.oddRows);
        QCOMPARE(grid.palette().color(QPalette::Highlight), red.selection);

        // A click on a header sorts; the scheme stays.
        grid.horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
        QCOMPARE(grid.Cell(0, 0), QStringLiteral("A"));
        QCOMPARE(grid.scheme(), 4);
        QCOMPARE(grid.palette().color(QPalette::AlternateBase), red.evenRows);

        grid.ClearRows();
        QCOMPARE(grid.model()->rowCount(), 0);
        QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Full Key"));
        QCOMPARE(grid.Cell(0, 0), QString());
    }
};

QTEST_MAIN(TestTAdvGridExt)
#include "tst_TAdvGridExt.moc"
