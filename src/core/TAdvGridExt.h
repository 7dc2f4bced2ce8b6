#pragma once

#include <QStringList>
#include <QTableView>

class QStandardItemModel;

// A grid placed on a panel with a colour scheme (core/GridScheme): one header
// row, sorting by a click on a column header with the indicator shown. The
// scheme, however applied, stays after a sort: rows are coloured by their
// place on the screen. Cells are not edited in place. Headings and cells show
// their whole text: the given widths are widened where the text needs it
// (JCommon::WidenColumnsToText), the headings at once, the cells once the
// rows of a filling are in (on the next turn of the event loop).
class TAdvGridExt : public QTableView
{
    Q_OBJECT
public:
    // Made on panel, visible, one row and one column.
    explicit TAdvGridExt(QWidget* panel);

    QStandardItemModel* model() const { return m_model; }
    int scheme() const { return m_scheme; }

    // Column count: the longer of the two lists; headers and widths in order.
    void SetColumns(const QStringList& headers, const QList<int>& widths);
    void SetPosition(int top, int left, Qt::Alignment align, int height, int width);
    // Applies the scheme; with fullOptions whole rows are selected and rows
    // and columns may be sized.
    void EndUpdateAndColour(int scheme, bool fullOptions);
    void SetColourScheme(int scheme);

    // Removes every data row (the header stays).
    void ClearRows();
    // Forgets the sort column, so that the rows keep the order they were added
    // in (until the user sorts by a click on a heading).
    void KeepAddedOrder();
    void AddRow(const QStringList& cells);
    // The text of a cell of the data row (0-based), "" outside the grid.
    QString Cell(int row, int column) const;

private:
    void widenLater();

    QStandardItemModel* m_model;
    bool m_widenPending = false;
    int m_scheme = 0;
    bool m_fullOptions = false;
};
