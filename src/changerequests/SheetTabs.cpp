/*
 * Shows a spreadsheet file as one read-only table view per sheet in a tab widget. ShowSpreadsheet
 * reads the whole book through Spreadsheet::read and gives each grid its own SpreadsheetModel and
 * a Copy action. copySelectedCells is reached only through that action, and it puts the grid's
 * selection on the clipboard as tab-separated lines.
 */
#include "changerequests/SheetTabs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTableView>

#include "platform/Spreadsheet.h"
#include "platform/SpreadsheetModel.h"

namespace Das {

namespace {

// The selected cells as tab-separated lines, to the clipboard.
void copySelectedCells(QTableView* grid)
{
    QModelIndexList cells = grid->selectionModel()->selectedIndexes();
    // QModelIndex sorts by row and then by column, so cells come out row by row from left to
    // right, and each change of row starts a new line. For example, a selection (1,2), (0,0),
    // (0,1) sorts to (0,0), (0,1), (1,2) and gives "A\tB\nC". Gaps inside a row are not padded.
    std::sort(cells.begin(), cells.end());
    QString text;
    int row = cells.isEmpty() ? 0 : cells.first().row();
    for (const QModelIndex& cell : std::as_const(cells)) {
        if (cell != cells.first())
            text += cell.row() != row ? QStringLiteral("\n") : QStringLiteral("\t");
        row = cell.row();
        text += cell.data().toString();
    }
    QApplication::clipboard()->setText(text);
}

} // namespace

bool ShowSpreadsheet(QTabWidget* tabs, const QString& fileName, QString* error)
{
    // Deleting a page also removes its tab, so index 0 always names the next page left. The loop
    // ends when the widget is empty.
    while (tabs->count() > 0)
        delete tabs->widget(0);
    // A missing file is not an error: the tabs stay empty and true is returned.
    if (!QFileInfo(fileName).isFile())
        return true;
    SpreadsheetBook book;
    if (!Spreadsheet::read(fileName, &book, error))
        return false;
    for (const SpreadsheetSheet& sheet : book.sheets) {
        auto* grid = new QTableView;
        grid->setObjectName(QStringLiteral("ProfGrid1"));
        // The model's parent is the grid, so the model is deleted along with its tab.
        auto* model = new SpreadsheetModel(grid);
        model->setSheet(sheet);
        grid->setModel(model);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        auto* copy = new QAction(QStringLiteral("&Copy"), grid);
        copy->setShortcut(QKeySequence::Copy);
        // WidgetShortcut makes Ctrl+C act only in the grid that has focus, so the grids on
        // different tabs do not compete for the same shortcut.
        copy->setShortcutContext(Qt::WidgetShortcut);
        QObject::connect(copy, &QAction::triggered, grid, [grid] { copySelectedCells(grid); });
        grid->addAction(copy);
        // A right-click shows the grid's actions, which here is just Copy.
        grid->setContextMenuPolicy(Qt::ActionsContextMenu);
        tabs->addTab(grid, sheet.name);
    }
    return true;
}

} // namespace Das
