#include "core/GridScheme.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include "core/data/CParm.h"
#include "platform/WindowsColor.h"

namespace JCommon {

GridColours GridSchemeColours(int scheme)
{
    struct Stored
    {
        qint32 odd, even, selection;
    };
    Stored s {16773089, 15387318, 16717591}; // blue
    switch (scheme) {
    case 2: s = {12910532, 4128574, 51813}; break;        // green
    case 3: s = {13828095, 10223615, 56797}; break;       // yellow
    case 4: s = {13290239, 5329407, 225}; break;          // red
    case 5: s = {16765695, 13474815, 8388863}; break;     // pink
    case 6: s = {12180735, 6205183, 21245}; break;        // orange
    case 7: s = {30960, 26316, 16775}; break;             // brown
    case 8: s = {13685202, 9935259, 7500918}; break;      // grey
    default: break;
    }
    return {WindowsColor::toQColor(s.odd), WindowsColor::toQColor(s.even), WindowsColor::toQColor(s.selection)};
}

void ApplyGridScheme(QTableView* grid, bool fullOptions, int scheme)
{
    const GridColours colours = GridSchemeColours(scheme);
    QPalette palette = grid->palette();
    // The view paints its first data row with Base and the next with
    // AlternateBase: the first data row is row 1, an odd row.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, colours.oddRows);
        palette.setColor(group, QPalette::AlternateBase, colours.evenRows);
        palette.setColor(group, QPalette::Highlight, colours.selection);
    }
    grid->setAlternatingRowColors(true);
    grid->setShowGrid(false);

    if (fullOptions) {
        const QColor highlightedText = QApplication::palette().color(QPalette::HighlightedText);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::HighlightedText, highlightedText);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        grid->setWordWrap(true);
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        grid->horizontalHeader()->setSortIndicatorShown(true);
        grid->setSortingEnabled(true);
    }
    grid->setPalette(palette);
}

void ApplyGridColours(QTableView* grid, bool fullOptions)
{
    ApplyGridScheme(grid, fullOptions, GlobalParms ? GlobalParms->GRIDCOLORSCHEME : 1);
}

void WidenColumnToText(QTableView* grid, int column)
{
    const int width = grid->columnWidth(column);
    if (width <= StripWidth)
        return;
    // The view asks for the width that shows each cell on one line (the
    // virtual is public on the item view), the heading for the width of its
    // text, margins and sort indicator.
    const int cells = static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(column);
    const int heading = grid->horizontalHeader()->sectionSizeHint(column);
    grid->setColumnWidth(column, std::max({width, cells, heading}));
}

void WidenColumnsToText(QTableView* grid)
{
    for (int column = 0; column < grid->horizontalHeader()->count(); ++column)
        WidenColumnToText(grid, column);
}

void WidenPopupToEntries(QComboBox* box)
{
    QAbstractItemView* list = box->view();
    for (int row = 0; row < box->count(); ++row)
        box->setItemData(row, box->itemText(row), Qt::ToolTipRole);
    // The list's own measure of its entries (a menu-like list keeps room for a
    // check mark), its frame and a scroll bar that a long list shows.
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth()
                          + list->verticalScrollBar()->sizeHint().width());
}

} // namespace JCommon
