#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

#include <memory>

// A block of cells merged into one: its text is that of the top left cell.
struct SpreadsheetSpan
{
    int row = 0;
    int column = 0;
    int rows = 1;
    int columns = 1;
    bool operator==(const SpreadsheetSpan&) const = default;
};

struct SheetCells;

// One worksheet as a rectangular grid of display texts, anchored at A1:
// rows x columns, empty texts where the sheet has nothing. Merged blocks,
// hidden rows and hidden columns lie within the grid. Only the cells that
// hold something are kept, and a number that its format turns into text gets
// that text when the cell is asked for, so that a large sheet can be shown
// before its texts are made. Copies share the cells.
struct SpreadsheetSheet
{
    QString name;
    int rows = 0;
    int columns = 0;
    QList<SpreadsheetSpan> spans;
    QList<int> hiddenRows;    // ascending
    QList<int> hiddenColumns; // ascending

    QString cell(int row, int column) const;

private:
    friend class SheetBuilder;
    std::shared_ptr<const SheetCells> m_cells;
};

// The sheets of a workbook in their tab order.
struct SpreadsheetBook
{
    QList<SpreadsheetSheet> sheets;
};

// Reads spreadsheets into display grids: Office Open XML workbooks (.xlsx)
// and legacy binary workbooks (.xls), told apart by their content rather than
// their name. Cells show the value a spreadsheet program would have cached:
// texts, numbers, dates and times (by the cell's number format), TRUE/FALSE,
// error codes such as #DIV/0!, and the last result of a formula.
//
// Hostile files are bounded: too many sheets, cells or bytes, or XML nested too
// deeply, are refused. A read either fills the whole book or leaves it as it
// was and gives the reason.
class Spreadsheet
{
public:
    static constexpr int MaxSheets = 1000;
    static constexpr qint64 MaxCells = 2'000'000;          // grid cells over the whole book
    static constexpr qint64 MaxFileSize = 256LL << 20;     // the file as stored
    static constexpr qint64 MaxPartSize = 128LL << 20;     // one unpacked part of a workbook
    static constexpr qint64 MaxUnpackedSize = 512LL << 20; // all unpacked parts together
    static constexpr int MaxXmlDepth = 64;
    static constexpr int MaxRows = 1'048'576;
    static constexpr int MaxColumns = 16'384;

    enum class Format { Unknown, Xlsx, Xls };

    static Format detect(const QByteArray& head);
    static bool read(const QString& fileName, SpreadsheetBook* book, QString* error = nullptr);
    static bool read(const QByteArray& contents, SpreadsheetBook* book, QString* error = nullptr);

    // Opens the file in the desktop's spreadsheet program.
    static bool openExternally(const QString& fileName, QString* error = nullptr);

    // "A", "B", ..., "Z", "AA", ... for the zero-based column.
    static QString columnName(int column);
    // "AB12" -> row 11, column 27 (zero-based); false for anything else.
    static bool parseCellReference(QStringView reference, int* row, int* column);
    static bool parseCellReference(QLatin1StringView reference, int* row, int* column);

    // A number in the General format, as both readers show it.
    static QString numberText(double value);
};
