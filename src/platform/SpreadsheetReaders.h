#pragma once

// Inside the spreadsheet layer: the two format readers and the grid they share.

#include "platform/Spreadsheet.h"

#include <QHash>

#include <optional>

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

// Number formats as both readers meet them: which parts of a date and time a
// format shows, and the text of a number in a format.
namespace NumberFormat {
// Built-in format ids 14-22 and 45-47; other ids show no date.
std::optional<Spreadsheet::DateTimeParts> builtInParts(int id);
// A format code such as "dd/mm/yyyy hh:mm".
std::optional<Spreadsheet::DateTimeParts> codeParts(const QString& code);
// A date (1900 or 1904 date system) where the format has date parts and the
// serial lies within the calendar, otherwise the number.
QString valueText(double value, std::optional<Spreadsheet::DateTimeParts> parts, bool date1904);
} // namespace NumberFormat

namespace XlsxReader {
bool read(QIODevice* device, SpreadsheetBook* book, QString* error);
}

namespace XlsReader {
bool read(const QByteArray& contents, SpreadsheetBook* book, QString* error);
}
