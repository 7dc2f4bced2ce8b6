#include "platform/Spreadsheet.h"

#include "platform/ShellOpener.h"
#include "platform/SpreadsheetReaders.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>

#include <cmath>

namespace {
const QByteArray ZipMagic("PK\x03\x04", 4);
const QByteArray CompoundFileMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString notASpreadsheet()
{
    return QStringLiteral("The file is not a spreadsheet (neither an XLSX nor an XLS workbook).");
}

// The readers fill a book of their own; the caller's book changes only when
// the whole file was read.
template<typename ReadFn>
bool readInto(SpreadsheetBook* book, QString* error, ReadFn readFn)
{
    SpreadsheetBook result;
    QString reason;
    if (!readFn(&result, &reason)) {
        setError(error, reason);
        return false;
    }
    *book = std::move(result);
    return true;
}
} // namespace

QString SpreadsheetSheet::cell(int row, int column) const
{
    if (row < 0 || row >= cells.size() || column < 0 || column >= cells.at(row).size())
        return QString();
    return cells.at(row).at(column);
}

bool SheetBuilder::put(int row, int column, const QString& text, QString* error)
{
    if (row < 0 || row >= Spreadsheet::MaxRows || column < 0 || column >= Spreadsheet::MaxColumns) {
        *error = QStringLiteral("The sheet \"%1\" has a cell outside the sheet's bounds.").arg(m_name);
        return false;
    }
    const qint64 key = qint64(row) * Spreadsheet::MaxColumns + column;
    if (text.isEmpty()) {
        m_cells.remove(key);
        return true;
    }
    if (m_cells.size() >= Spreadsheet::MaxCells && !m_cells.contains(key)) {
        *error = QStringLiteral("The sheet \"%1\" has more than %2 cells.").arg(m_name).arg(Spreadsheet::MaxCells);
        return false;
    }
    m_cells.insert(key, text);
    return true;
}

bool SheetBuilder::finish(qint64* cellBudget, SpreadsheetSheet* sheet, QString* error)
{
    // The grid reaches to the last row and column that hold something.
    int rows = 0;
    int columns = 0;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        rows = std::max(rows, int(it.key() / Spreadsheet::MaxColumns) + 1);
        columns = std::max(columns, int(it.key() % Spreadsheet::MaxColumns) + 1);
    }
    const qint64 area = qint64(rows) * columns;
    if (area > *cellBudget) {
        *error = QStringLiteral("The workbook is too large to show: more than %1 cells.").arg(Spreadsheet::MaxCells);
        return false;
    }
    *cellBudget -= area;
    sheet->name = m_name;
    sheet->rows = rows;
    sheet->columns = columns;
    sheet->cells = QVector<QVector<QString>>(rows, QVector<QString>(columns));
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        sheet->cells[int(it.key() / Spreadsheet::MaxColumns)][int(it.key() % Spreadsheet::MaxColumns)] = it.value();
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
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("The file %1 cannot be opened: %2").arg(fileName, file.errorString()));
        return false;
    }
    if (file.size() > MaxFileSize) {
        setError(error, QStringLiteral("The file %1 is too large to show.").arg(fileName));
        return false;
    }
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
    setError(error, notASpreadsheet());
    return false;
}

bool Spreadsheet::read(const QByteArray& contents, SpreadsheetBook* book, QString* error)
{
    if (contents.size() > MaxFileSize) {
        setError(error, QStringLiteral("The spreadsheet is too large to show."));
        return false;
    }
    switch (detect(contents)) {
    case Format::Xlsx: {
        QBuffer buffer;
        buffer.setData(contents);
        return readInto(book, error, [&](SpreadsheetBook* b, QString* e) { return XlsxReader::read(&buffer, b, e); });
    }
    case Format::Xls:
        return readInto(book, error, [&](SpreadsheetBook* b, QString* e) { return XlsReader::read(contents, b, e); });
    case Format::Unknown:
        break;
    }
    setError(error, notASpreadsheet());
    return false;
}

bool Spreadsheet::openExternally(const QString& fileName, QString* error)
{
    return ShellOpener::open(fileName, error);
}

QString Spreadsheet::columnName(int column)
{
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

bool Spreadsheet::parseCellReference(QStringView reference, int* row, int* column)
{
    qsizetype i = 0;
    qint64 col = 0;
    while (i < reference.size() && i < 4) {
        const char16_t c = reference.at(i).toUpper().unicode();
        if (c < u'A' || c > u'Z')
            break;
        col = col * 26 + (c - u'A' + 1);
        ++i;
    }
    if (i == 0 || col > MaxColumns || i == reference.size())
        return false;
    qint64 r = 0;
    for (qsizetype j = i; j < reference.size(); ++j) {
        const char16_t c = reference.at(j).unicode();
        if (c < u'0' || c > u'9' || (j == i && c == u'0') || j - i >= 8)
            return false;
        r = r * 10 + (c - u'0');
    }
    if (r > MaxRows)
        return false;
    *row = int(r - 1);
    *column = int(col - 1);
    return true;
}

QString Spreadsheet::numberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    // Fifteen significant digits, as spreadsheet programs keep them.
    return QString::number(value, 'g', 15);
}

QString Spreadsheet::dateTimeText(const QDateTime& moment, DateTimeParts parts)
{
    switch (parts) {
    case DateTimeParts::Date:
        return moment.toString(QStringLiteral("yyyy/MM/dd"));
    case DateTimeParts::Time:
        return moment.toString(QStringLiteral("HH:mm"));
    case DateTimeParts::TimeWithSeconds:
        return moment.toString(QStringLiteral("HH:mm:ss"));
    case DateTimeParts::DateTime:
        return moment.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    case DateTimeParts::DateTimeWithSeconds:
        return moment.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    }
    return QString();
}
