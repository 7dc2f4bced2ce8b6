#pragma once

#include <QString>

class QTableView;

// Whether a grid shows a text whole, measured as the style paints it: the
// text's width against the room the style leaves it, and the row's height
// against the text's lines. Each answers "" when the text is whole, else
// names the grid, row, column and text, for the failure message.
namespace GridTexts {

// The heading of the column, with the sort indicator's room taken off where
// the grid shows one (a click on any heading puts it there).
QString HeadingCut(const QTableView* grid, int column);
// The cell's text, line by line (wrapped at words where the grid wraps), and
// the height of its row.
QString CellCut(const QTableView* grid, int row, int column);

} // namespace GridTexts
