#pragma once

// The check both spreadsheet fuzz targets make: a book that was read is a
// whole grid, every cell of which answers its text, whose merged blocks and hidden rows and columns lie within it,
// and a refusal always says why.

#include "platform/Spreadsheet.h"

#include <QtGlobal>

inline void readSpreadsheetAndCheck(const QByteArray& contents)
{
    // The zip layer warns about every bad offset; the run stays readable without.
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    Q_UNUSED(quiet);
    SpreadsheetBook book;
    QString error;
    if (Spreadsheet::read(contents, &book, &error)) {
        for (const SpreadsheetSheet& sheet : std::as_const(book.sheets)) {
            if (sheet.rows < 0 || sheet.columns < 0 || (sheet.rows == 0) != (sheet.columns == 0))
                __builtin_trap();
            // Every cell answers its text (numbers are formatted only now).
            for (int row = 0; row < sheet.rows; ++row) {
                for (int column = 0; column < sheet.columns; ++column)
                    (void)sheet.cell(row, column);
            }
            for (const SpreadsheetSpan& span : sheet.spans) {
                if (span.row < 0 || span.column < 0 || span.rows < 1 || span.columns < 1
                    || span.row + span.rows > sheet.rows || span.column + span.columns > sheet.columns)
                    __builtin_trap();
            }
            for (int row : sheet.hiddenRows) {
                if (row < 0 || row >= sheet.rows)
                    __builtin_trap();
            }
            for (int column : sheet.hiddenColumns) {
                if (column < 0 || column >= sheet.columns)
                    __builtin_trap();
            }
        }
    } else if (error.isEmpty()) {
        __builtin_trap();
    }
}
