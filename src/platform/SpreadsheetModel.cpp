#include "platform/SpreadsheetModel.h"

SpreadsheetModel::SpreadsheetModel(QObject* parent) : QAbstractTableModel(parent) {}

void SpreadsheetModel::setSheet(const SpreadsheetSheet& sheet)
{
    beginResetModel();
    m_sheet = sheet;
    endResetModel();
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
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant SpreadsheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return Spreadsheet::columnName(section);
    return QString::number(section + 1);
}
