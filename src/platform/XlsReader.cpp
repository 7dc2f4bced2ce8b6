// Legacy binary workbooks through libfreexl. The file is first opened for its
// outline only, so that a sheet that claims an enormous size is refused before
// the library sets aside room for its cells.

#include "platform/SpreadsheetReaders.h"

#include <QDateTime>
#include <QFile>

#include <freexl.h>

#include <memory>

namespace {

using Parts = Spreadsheet::DateTimeParts;

struct Closer
{
    void operator()(const void* handle) const { freexl_close(handle); }
};
using Handle = std::unique_ptr<const void, Closer>;

QString reasonFor(int code)
{
    switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("The spreadsheet is too large to be read.");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("The file holds no workbook; it may be protected by a password or not a spreadsheet.");
    case FREEXL_UNSUPPORTED_CHARSET:
        return QStringLiteral("The spreadsheet is written in a character set that cannot be read.");
    default:
        return QStringLiteral("The spreadsheet is damaged (legacy workbook error %1).").arg(code);
    }
}

bool open(const QString& fileName, bool outlineOnly, Handle* handle, QString* error)
{
    const QByteArray path = QFile::encodeName(fileName);
    const void* raw = nullptr;
    const int rc = outlineOnly ? freexl_open_info(path.constData(), &raw) : freexl_open(path.constData(), &raw);
    handle->reset(raw);
    if (rc != FREEXL_OK) {
        *error = reasonFor(rc);
        return false;
    }
    unsigned int password = 0;
    if (freexl_get_info(raw, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED) {
        *error = QStringLiteral("The spreadsheet is protected by a password and cannot be shown.");
        return false;
    }
    return true;
}

bool sheetCount(const void* handle, unsigned int* count, QString* error)
{
    const int rc = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, count);
    if (rc != FREEXL_OK) {
        *error = reasonFor(rc);
        return false;
    }
    if (*count > unsigned(Spreadsheet::MaxSheets)) {
        *error = QStringLiteral("The workbook has more than %1 sheets.").arg(Spreadsheet::MaxSheets);
        return false;
    }
    return true;
}

bool dimensions(const void* handle, unsigned short sheet, unsigned int* rows, unsigned short* columns, QString* error)
{
    int rc = freexl_select_active_worksheet(handle, sheet);
    if (rc == FREEXL_OK)
        rc = freexl_worksheet_dimensions(handle, rows, columns);
    if (rc != FREEXL_OK)
        *error = reasonFor(rc);
    return rc == FREEXL_OK;
}

QString dateText(const char* text, const QString& format, Parts parts)
{
    const QString raw = QString::fromUtf8(text);
    const QDateTime moment = QDateTime::fromString(raw, format);
    return moment.isValid() ? Spreadsheet::dateTimeText(moment, parts) : raw;
}

QString cellText(const FreeXL_CellValue& value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return QString::number(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return Spreadsheet::numberText(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(value.value.text_value);
    case FREEXL_CELL_DATE:
        return dateText(value.value.text_value, QStringLiteral("yyyy-MM-dd"), Parts::Date);
    case FREEXL_CELL_DATETIME:
        return dateText(value.value.text_value, QStringLiteral("yyyy-MM-dd HH:mm:ss"), Parts::DateTimeWithSeconds);
    case FREEXL_CELL_TIME:
        return dateText(value.value.text_value, QStringLiteral("HH:mm:ss"), Parts::TimeWithSeconds);
    default:
        return QString();
    }
}

} // namespace

bool XlsReader::read(const QString& fileName, SpreadsheetBook* book, QString* error)
{
    unsigned int count = 0;
    {
        Handle outline;
        if (!open(fileName, true, &outline, error) || !sheetCount(outline.get(), &count, error))
            return false;
        qint64 area = 0;
        for (unsigned short s = 0; s < count; ++s) {
            unsigned int rows = 0;
            unsigned short columns = 0;
            if (!dimensions(outline.get(), s, &rows, &columns, error))
                return false;
            area += qint64(rows) * columns;
            if (area > Spreadsheet::MaxCells) {
                *error = QStringLiteral("The workbook is too large to show: more than %1 cells.")
                             .arg(Spreadsheet::MaxCells);
                return false;
            }
        }
    }

    Handle handle;
    if (!open(fileName, false, &handle, error) || !sheetCount(handle.get(), &count, error))
        return false;
    qint64 cellBudget = Spreadsheet::MaxCells;
    for (unsigned short s = 0; s < count; ++s) {
        const char* name = nullptr;
        const int rc = freexl_get_worksheet_name(handle.get(), s, &name);
        if (rc != FREEXL_OK) {
            *error = reasonFor(rc);
            return false;
        }
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (!dimensions(handle.get(), s, &rows, &columns, error))
            return false;
        SheetBuilder builder(QString::fromUtf8(name));
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                const int cellRc = freexl_get_cell_value(handle.get(), r, c, &value);
                if (cellRc != FREEXL_OK) {
                    *error = reasonFor(cellRc);
                    return false;
                }
                if (!builder.put(int(r), c, cellText(value), error))
                    return false;
            }
        }
        SpreadsheetSheet sheet;
        if (!builder.finish(&cellBudget, &sheet, error))
            return false;
        book->sheets.append(std::move(sheet));
    }
    return true;
}
