#pragma once

#include "platform/Spreadsheet.h"

#include <QAbstractTableModel>

class QTableView;

// One sheet of a workbook for a QTableView: the cells' display texts, read
// only, with column letters (A, B, ...) and row numbers (1, 2, ...) as headers.
class SpreadsheetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit SpreadsheetModel(QObject* parent = nullptr);

    void setSheet(const SpreadsheetSheet& sheet);
    // Shows the sheet in a view whose model is a SpreadsheetModel: its
    // texts, merged blocks, hidden rows and hidden columns.
    static void show(QTableView* view, const SpreadsheetSheet& sheet);
    const SpreadsheetSheet& sheet() const { return m_sheet; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    SpreadsheetSheet m_sheet;
};
