#pragma once

// Inside the spreadsheet layer: the two format readers and the grid they share.

#include "platform/Spreadsheet.h"

#include <QHash>

class QIODevice;

// Collects the non-empty cells of one sheet in any order and turns them into
// the grid, within the book's remaining cell budget.
class SheetBuilder
{
public:
    explicit SheetBuilder(const QString& name) : m_name(name) {}

    bool put(int row, int column, const QString& text, QString* error);
    bool finish(qint64* cellBudget, SpreadsheetSheet* sheet, QString* error);

private:
    QString m_name;
    QHash<qint64, QString> m_cells; // row * MaxColumns + column
};

namespace XlsxReader {
bool read(QIODevice* device, SpreadsheetBook* book, QString* error);
}

namespace XlsReader {
bool read(const QString& fileName, SpreadsheetBook* book, QString* error);
}
