/*
 * Presents one SpreadsheetSheet as a flat, read-only table. setSheet swaps the whole sheet inside
 * a model reset, and show then reapplies the view-side state that a reset leaves alone: spans and
 * hidden rows and columns, after first unhiding those of the previous sheet.
 */
#include "platform/SpreadsheetModel.h"

#include <QTableView>


SpreadsheetModel::SpreadsheetModel(QObject* parent) : QAbstractTableModel(parent) {}

void SpreadsheetModel::setSheet(const SpreadsheetSheet& sheet)
{
    beginResetModel();
    m_sheet = sheet;
    endResetModel();
}

void SpreadsheetModel::show(QTableView* view, const SpreadsheetSheet& sheet)
{
    // The view's model must be a SpreadsheetModel; nothing checks this.
    auto* model = static_cast<SpreadsheetModel*>(view->model());
    // A reset model leaves the view's hidden rows and columns as they were.
    for (int row : model->sheet().hiddenRows)
        view->setRowHidden(row, false);
    for (int column : model->sheet().hiddenColumns)
        view->setColumnHidden(column, false);
    model->setSheet(sheet);
    view->clearSpans();
    for (const SpreadsheetSpan& span : sheet.spans)
        view->setSpan(span.row, span.column, span.rows, span.columns);
    for (int row : sheet.hiddenRows)
        view->setRowHidden(row, true);
    for (int column : sheet.hiddenColumns)
        view->setColumnHidden(column, true);
}

int SpreadsheetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_sheet.rows;
}

int SpreadsheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_sheet.columns;
}

QVariant SpreadsheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    const QString text = m_sheet.cell(index.row(), index.column());
    // Empty text gives no value, so an empty cell shows no tooltip either.
    if (text.isEmpty())
        return QVariant();
    return text;
}

QVariant SpreadsheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return Spreadsheet::columnName(section);
    // Rows are numbered from one: section 0 shows "1".
    return QString::number(section + 1);
}
