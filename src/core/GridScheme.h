#pragma once

#include <QColor>

class QComboBox;
class QTableView;

namespace JCommon {

// The colours of one grid scheme: rows 1, 3, 5 ... of the data (the first data
// row is row 1; the heading is not coloured), rows 2, 4, 6 ... and the selection.
struct GridColours
{
    QColor oddRows;
    QColor evenRows;
    QColor selection;
};

// Schemes 2 green, 3 yellow, 4 red, 5 pink, 6 orange, 7 brown, 8 grey; any other
// number is blue.
GridColours GridSchemeColours(int scheme);

// Colours the grid's rows and selection by the scheme and hides the grid lines.
// With fullOptions the grid also selects whole rows, several at a time, lets the
// user size rows and columns, wraps cell texts with row heights following them,
// sorts on a click on a heading (with the sort indicator shown) and shows
// selected text in the system's highlighted-text colour.
void ApplyGridScheme(QTableView* grid, bool fullOptions, int scheme);
// ApplyGridScheme with the scheme of the global parameters.
void ApplyGridColours(QTableView* grid, bool fullOptions);

// A column at most this wide is a strip kept out of sight on purpose (a key
// the rows carry but do not show): widening leaves it as it is.
constexpr int StripWidth = 3;

// Widens the column, never narrowing it, so that its heading (with the room
// of the sort indicator) and each of its cells show their whole text on one
// line. A strip stays as it is.
void WidenColumnToText(QTableView* grid, int column);
// WidenColumnToText for every column of the grid.
void WidenColumnsToText(QTableView* grid);

// Makes the drop-down list of the box as wide as its longest entry, so that
// each entry shows whole when the list is open, and gives each entry its whole
// text as a tip.
void WidenPopupToEntries(QComboBox* box);

} // namespace JCommon
