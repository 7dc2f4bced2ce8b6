#pragma once

// The check both spreadsheet fuzz targets make: a book that was read is a
// whole grid, and a refusal always says why.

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
            if (sheet.cells.size() != sheet.rows)
                __builtin_trap();
            for (const QVector<QString>& row : sheet.cells) {
                if (row.size() != sheet.columns)
                    __builtin_trap();
            }
        }
    } else if (error.isEmpty()) {
        __builtin_trap();
    }
}
