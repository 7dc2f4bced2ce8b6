// Feeds arbitrary bytes to the XLSX reader. Inputs that look like legacy
// workbooks are skipped: those go to the external library, not to our code.

#include "platform/Spreadsheet.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The zip layer warns about every bad offset; the run stays readable without.
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    Q_UNUSED(quiet);
    const QByteArray contents = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (Spreadsheet::detect(contents) == Spreadsheet::Format::Xls)
        return 0;
    SpreadsheetBook book;
    QString error;
    if (Spreadsheet::read(contents, &book, &error)) {
        for (const SpreadsheetSheet& sheet : std::as_const(book.sheets)) {
            if (sheet.cells.size() != sheet.rows)
                __builtin_trap();
            for (const QVector<QString>& row : sheet.cells) {
                if (row.size() != sheet.columns)
                    __builtin_trap();
            }
        }
    } else if (error.isEmpty()) {
        __builtin_trap(); // a refusal always says why
    }
    return 0;
}
