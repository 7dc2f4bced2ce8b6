/*
 * Reads XLSX and XLS workbooks into display grids, and converts between cell references and
 * zero-based positions. SheetBuilder collects a sheet's cells, which may come in any order and
 * repeat, under the key row * MaxColumns + column. compact sorts them and keeps one per key, and
 * finish sizes the grid, charges its area to a budget shared by the whole book, checks merged
 * blocks and hands the cells over as a shared SheetCells. Lookups then binary-search the sorted
 * keys, and a number is turned into text by its format only when the cell is asked for.
 */
#include "platform/Spreadsheet.h"

#include "platform/NamedFile.h"
#include "platform/ShellOpener.h"
#include "platform/SpreadsheetReaders.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace {
// detect compares the start of the data with these two signatures. The longer one sets how many
// bytes read peeks at.
const QByteArray ZipMagic("PK\x03\x04", 4);
const QByteArray CompoundFileMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

QString notASpreadsheet()
{
    return QStringLiteral("The file is not a spreadsheet (neither an XLSX nor an XLS workbook).");
}

// The readers fill a book of their own; the caller's book changes only when
// the whole file was read.
template<typename ReadFn>
bool readInto(SpreadsheetBook* book, QString* error, ReadFn readFn)
{
    // The reader gets a fresh book, so a read that fails halfway leaves nothing in the caller's
    // book.
    SpreadsheetBook result;
    QString reason;
    if (!readFn(&result, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    *book = std::move(result);
    return true;
}
} // namespace

QString spreadsheetDamaged(const QString& where, const QString& reason)
{
    return QStringLiteral("The spreadsheet is damaged (%1): %2").arg(where, reason);
}

QString SpreadsheetSheet::cell(int row, int column) const
{
    if (!m_cells || row < 0 || row >= rows || column < 0 || column >= columns)
        return QString();
    return m_cells->text(row, column);
}

QString SheetCells::text(int row, int column) const
{
    // For example, row 2, column 3 has key 2 * 16384 + 3 = 32771. Keys sort row by row, which is
    // the order compact leaves the cells in.
    const qint64 key = qint64(row) * Spreadsheet::MaxColumns + column;
    const auto found = std::lower_bound(cells.begin(), cells.end(), key,
                                        [](const SheetCell& c, qint64 k) { return c.key < k; });
    if (found == cells.end() || found->key != key)
        return QString();
    // A negative format marks a text cell; otherwise the number is formatted now, with the sheet's
    // 1904 date setting.
    return found->format < 0 ? found->text : formats.at(found->format).text(found->number, date1904);
}

void SheetBuilder::reserve(qsizetype cells)
{
    // The hint is clamped to 0..MaxCells, so a size given by the file cannot make this allocate
    // more.
    m_cells.reserve(size_t(std::clamp<qsizetype>(cells, 0, Spreadsheet::MaxCells)));
}

void SheetBuilder::setNumberFormats(const QVector<NumberFormat::Format>& formats, bool date1904)
{
    m_formats = formats;
    m_date1904 = date1904;
}

bool SheetBuilder::put(int row, int column, const QString& text, QString* error)
{
    return add(row, column, SheetCell{0, text}, error);
}

bool SheetBuilder::putNumber(int row, int column, double number, int format, QString* error)
{
    Q_ASSERT(format >= 0 && format < m_formats.size());
    return add(row, column, SheetCell{0, QString(), number, format}, error);
}

bool SheetBuilder::add(int row, int column, SheetCell cell, QString* error)
{
    if (row < 0 || row >= Spreadsheet::MaxRows || column < 0 || column >= Spreadsheet::MaxColumns) {
        *error = QStringLiteral("The sheet \"%1\" has a cell outside the sheet's bounds.").arg(m_name);
        return false;
    }
    cell.key = qint64(row) * Spreadsheet::MaxColumns + column;
    // Cells that come in order need no sorting at the end.
    const bool inOrder = qsizetype(m_cells.size()) == m_compacted && !cell.isEmpty()
                         && (m_cells.empty() || m_cells.back().key < cell.key);
    m_cells.push_back(std::move(cell));
    if (inOrder)
        m_compacted = qsizetype(m_cells.size());
    // Going over MaxCells first tries compact, because repeated and empty cells may bring the
    // count back under the limit; only a real excess fails.
    return qint64(m_cells.size()) <= Spreadsheet::MaxCells || compact(error);
}

// Sorts the cells, keeps the last text of each and drops the empty ones.
bool SheetBuilder::compact(QString* error)
{
    if (qsizetype(m_cells.size()) != m_compacted) {
        // The sort is stable, so cells with the same key stay in the order they were added, and
        // the loop below keeps the one added last. If that last one is empty, the cell disappears
        // even if an earlier write gave it text.
        std::stable_sort(m_cells.begin(), m_cells.end(),
                         [](const SheetCell& a, const SheetCell& b) { return a.key < b.key; });
        std::vector<SheetCell> unique;
        unique.reserve(m_cells.size());
        for (size_t i = 0; i < m_cells.size(); ++i) {
            if (i + 1 < m_cells.size() && m_cells[i + 1].key == m_cells[i].key)
                continue;
            if (!m_cells[i].isEmpty())
                unique.push_back(std::move(m_cells[i]));
        }
        m_cells = std::move(unique);
        m_compacted = qsizetype(m_cells.size());
    }
    if (qint64(m_cells.size()) > Spreadsheet::MaxCells) {
        *error = QStringLiteral("The sheet \"%1\" has more than %2 cells.").arg(m_name).arg(Spreadsheet::MaxCells);
        return false;
    }
    return true;
}

bool SheetBuilder::merge(int firstRow, int firstColumn, int lastRow, int lastColumn, QString* error)
{
    if (firstRow < 0 || firstColumn < 0 || lastRow < firstRow || lastColumn < firstColumn
        || lastRow >= Spreadsheet::MaxRows || lastColumn >= Spreadsheet::MaxColumns) {
        *error = QStringLiteral("The sheet \"%1\" has a merged block outside the sheet's bounds.").arg(m_name);
        return false;
    }
    // Merged blocks are capped at MaxCells in number, so a file cannot grow this list without
    // limit.
    if (m_spans.size() >= Spreadsheet::MaxCells) {
        *error = QStringLiteral("The sheet \"%1\" has too many merged blocks.").arg(m_name);
        return false;
    }
    m_spans.append({firstRow, firstColumn, lastRow - firstRow + 1, lastColumn - firstColumn + 1});
    return true;
}

void SheetBuilder::hideRows(int first, int last)
{
    if (first >= 0 && first <= last)
        m_hiddenRows.append({first, last});
}

void SheetBuilder::hideColumns(int first, int last)
{
    if (first >= 0 && first <= last)
        m_hiddenColumns.append({first, last});
}

namespace {
// The indexes below `count` that the ranges cover, ascending.
QList<int> coveredIndexes(QList<std::pair<int, int>> ranges, int count)
{
    std::sort(ranges.begin(), ranges.end());
    QList<int> result;
    // Ranges are sorted by their first index, and next skips indexes already taken. For example,
    // ranges (3,5) and (4,7) with count 6 give 3, 4, 5 once each.
    int next = 0; // the first index not yet taken
    for (const auto& [first, last] : std::as_const(ranges)) {
        for (int i = std::max(first, next); i <= last && i < count; ++i)
            result.append(i);
        next = std::max(next, last + 1);
    }
    return result;
}
} // namespace

bool SheetBuilder::finish(qint64* cellBudget, SpreadsheetSheet* sheet, QString* error)
{
    if (!compact(error))
        return false;
    // The grid reaches to the last row and column that hold something.
    int rows = 0;
    int columns = 0;
    for (const SheetCell& e : m_cells) {
        // For example, key 32771 gives row 2 and column 3, so the grid is at least 3 rows by 4
        // columns.
        rows = std::max(rows, int(e.key / Spreadsheet::MaxColumns) + 1);
        columns = std::max(columns, int(e.key % Spreadsheet::MaxColumns) + 1);
    }
    const qint64 area = qint64(rows) * columns;
    // cellBudget is shared by all the sheets of a book and is reduced only when a sheet succeeds.
    // It counts the whole grid, empty cells included.
    if (area > *cellBudget) {
        *error = QStringLiteral("The workbook is too large to show: more than %1 cells.").arg(Spreadsheet::MaxCells);
        return false;
    }
    // Merged blocks within the grid; blocks that overlap mean a damaged file.
    QList<SpreadsheetSpan> spans;
    std::vector<bool> covered;
    for (SpreadsheetSpan span : std::as_const(m_spans)) {
        // Blocks are clipped to the grid. A block that starts outside it gets a size of zero or
        // less and is dropped, and so is one that clips to a single cell.
        span.rows = std::min(span.rows, rows - span.row);
        span.columns = std::min(span.columns, columns - span.column);
        if (span.rows <= 0 || span.columns <= 0 || (span.rows == 1 && span.columns == 1))
            continue;
        // The coverage map is allocated only when a real block exists, so sheets without merges do
        // not pay for one bit per grid cell.
        if (covered.empty())
            covered.resize(size_t(area));
        for (int r = span.row; r < span.row + span.rows; ++r) {
            for (int c = span.column; c < span.column + span.columns; ++c) {
                if (covered[size_t(qint64(r) * columns + c)]) {
                    *error = QStringLiteral("The spreadsheet is damaged (sheet \"%1\"): merged blocks overlap.").arg(m_name);
                    return false;
                }
                covered[size_t(qint64(r) * columns + c)] = true;
            }
        }
        spans.append(span);
    }
    *cellBudget -= area;
    sheet->name = m_name;
    sheet->rows = rows;
    sheet->columns = columns;
    auto cells = std::make_shared<SheetCells>();
    cells->cells = std::move(m_cells);
    cells->formats = m_formats;
    cells->date1904 = m_date1904;
    sheet->m_cells = std::move(cells);
    // Clearing the cells and resetting m_compacted leaves the builder empty, with its invariant
    // holding.
    m_cells.clear();
    m_compacted = 0;
    sheet->spans = spans;
    sheet->hiddenRows = coveredIndexes(m_hiddenRows, rows);
    sheet->hiddenColumns = coveredIndexes(m_hiddenColumns, columns);
    return true;
}

Spreadsheet::Format Spreadsheet::detect(const QByteArray& head)
{
    if (head.startsWith(ZipMagic))
        return Format::Xlsx;
    if (head.startsWith(CompoundFileMagic))
        return Format::Xls;
    return Format::Unknown;
}

bool Spreadsheet::read(const QString& fileName, SpreadsheetBook* book, QString* error)
{
    QFile file;
    if (NamedFile::open(file, fileName, error) != NamedFile::Outcome::Done)
        return false;
    if (file.size() > MaxFileSize) {
        if (error)
            *error = QStringLiteral("The file %1 is too large to show.").arg(fileName);
        return false;
    }
    // peek does not consume the bytes, so each reader starts at the beginning of the file. The XLS
    // reader gets the whole file in memory, which the size check above bounds.
    switch (detect(file.peek(CompoundFileMagic.size()))) {
    case Format::Xlsx:
        return readInto(book, error, [&](SpreadsheetBook* b, QString* e) { return XlsxReader::read(&file, b, e); });
    case Format::Xls: {
        const QByteArray contents = file.readAll();
        return readInto(book, error, [&](SpreadsheetBook* b, QString* e) { return XlsReader::read(contents, b, e); });
    }
    case Format::Unknown:
        break;
    }
    if (error)
        *error = notASpreadsheet();
    return false;
}

bool Spreadsheet::read(const QByteArray& contents, SpreadsheetBook* book, QString* error)
{
    if (contents.size() > MaxFileSize) {
        if (error)
            *error = QStringLiteral("The spreadsheet is too large to show.");
        return false;
    }
    switch (detect(contents)) {
    case Format::Xlsx: {
        QBuffer buffer;
        buffer.setData(contents);
        // The XLSX reader reads from a device, so the bytes are wrapped in a buffer.
        return readInto(book, error, [&](SpreadsheetBook* b, QString* e) { return XlsxReader::read(&buffer, b, e); });
    }
    case Format::Xls:
        return readInto(book, error, [&](SpreadsheetBook* b, QString* e) { return XlsReader::read(contents, b, e); });
    case Format::Unknown:
        break;
    }
    if (error)
        *error = notASpreadsheet();
    return false;
}

bool Spreadsheet::openExternally(const QString& fileName, QString* error)
{
    return ShellOpener::open(fileName, error);
}

namespace {
// "AB12" in any text view -> row 11, column 27.
template<typename View>
bool parseReference(View reference, int* row, int* column)
{
    qsizetype i = 0;
    qint64 col = 0;
    // At most four letters are read. A reference with letters only (i equal to the size) is
    // refused.
    while (i < reference.size() && i < 4) {
        const char16_t c = QChar(reference.at(i)).toUpper().unicode();
        if (c < u'A' || c > u'Z')
            break;
        col = col * 26 + (c - u'A' + 1);
        ++i;
    }
    if (i == 0 || col > Spreadsheet::MaxColumns || i == reference.size())
        return false;
    qint64 r = 0;
    for (qsizetype j = i; j < reference.size(); ++j) {
        const char16_t c = QChar(reference.at(j)).unicode();
        // Rows may not start with 0 and may have at most eight digits, so row 0 and overflow
        // cannot occur and the result is at least 1.
        if (c < u'0' || c > u'9' || (j == i && c == u'0') || j - i >= 8)
            return false;
        r = r * 10 + (c - u'0');
    }
    if (r > Spreadsheet::MaxRows)
        return false;
    *row = int(r - 1);
    *column = int(col - 1);
    return true;
}
} // namespace

QString Spreadsheet::columnName(int column)
{
    QString name;
    // Bijective base 26: column 27 gives n = 28, which yields 'B', then n = 1 yields 'A', so the
    // result is "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

bool Spreadsheet::parseCellReference(QStringView reference, int* row, int* column)
{
    return parseReference(reference, row, column);
}

bool Spreadsheet::parseCellReference(QLatin1StringView reference, int* row, int* column)
{
    return parseReference(reference, row, column);
}

QString Spreadsheet::numberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    // Fifteen significant digits, as spreadsheet programs keep them.
    return QString::number(value, 'G', 15);
}
