#pragma once

// Inside the spreadsheet layer: the two format readers and the grid they share.

#include "platform/Spreadsheet.h"

#include <QHash>

#include <memory>
#include <vector>
#include <optional>

class QIODevice;

// Number formats as both readers meet them: a built-in format id or a format
// code, read once, gives the text that a spreadsheet program shows for a
// number in that format.
namespace NumberFormat {
struct Section;
class Format
{
public:
    Format() = default; // General
    explicit Format(const QString& code);
    // Built-in ids; the locale's short date (14, 22) is this system's
    // "yyyy/mm/dd". Fractions (12, 13), text (49) and unknown ids are General.
    static Format builtIn(int id);

    bool isGeneral() const { return !m_sections; }
    // The first section shows a date or a time.
    bool isDate() const;
    // The value as the format shows it; a date whose serial lies outside the
    // calendar (1900 or 1904 date system) shows as a General number.
    QString text(double value, bool date1904) const;

private:
    std::shared_ptr<const QList<Section>> m_sections; // none: General
};
} // namespace NumberFormat

// One cell that holds something: its text, or a number (format >= 0) that
// the sheet's format of that index turns into text when the cell is shown.
struct SheetCell
{
    qint64 key; // row * MaxColumns + column
    QString text;
    double number = 0;
    int format = -1;

    bool isEmpty() const { return format < 0 && text.isEmpty(); }
};

// The cells of one sheet in row and column order, with the formats their
// numbers are shown in.
struct SheetCells
{
    std::vector<SheetCell> cells;
    QVector<NumberFormat::Format> formats;
    bool date1904 = false;

    QString text(int row, int column) const;
};

// Collects the non-empty cells of one sheet in any order (a later text for a
// cell replaces an earlier one), its merged blocks and hidden rows and
// columns, and turns them into the grid within the book's remaining cell
// budget.
class SheetBuilder
{
public:
    explicit SheetBuilder(const QString& name) : m_name(name) {}

    // Room for about this many cells, so that a large sheet is not moved as it grows.
    void reserve(qsizetype cells);
    // The formats that numbers put with a format index are shown in.
    void setNumberFormats(const QVector<NumberFormat::Format>& formats, bool date1904);
    bool put(int row, int column, const QString& text, QString* error);
    // A number shown in the format of that index when the cell is shown.
    bool putNumber(int row, int column, double number, int format, QString* error);
    // Zero-based, inclusive; parts beyond the grid are dropped at the end.
    bool merge(int firstRow, int firstColumn, int lastRow, int lastColumn, QString* error);
    void hideRows(int first, int last);
    void hideColumns(int first, int last);
    bool finish(qint64* cellBudget, SpreadsheetSheet* sheet, QString* error);

private:
    bool add(int row, int column, SheetCell cell, QString* error);
    bool compact(QString* error);

    QString m_name;
    std::vector<SheetCell> m_cells;
    qsizetype m_compacted = 0; // m_cells[0, m_compacted) are sorted and unique
    QVector<NumberFormat::Format> m_formats;
    bool m_date1904 = false;
    QList<SpreadsheetSpan> m_spans;
    QList<std::pair<int, int>> m_hiddenRows, m_hiddenColumns;
};

// What a reader reports of a file it finds damaged: where, and why.
QString spreadsheetDamaged(const QString& where, const QString& reason);

namespace XlsxReader {
bool read(QIODevice* device, SpreadsheetBook* book, QString* error);
}

namespace XlsReader {
bool read(const QByteArray& contents, SpreadsheetBook* book, QString* error);
}
