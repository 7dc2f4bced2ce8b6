#pragma once

#include <QString>

class QTabWidget;

namespace Das {

// Shows the spreadsheet file read-only, one grid per sheet in tabs (Ctrl+C
// copies the selected cells); the tabs shown before are removed first. A
// missing file shows nothing; false, with error, when the file cannot be read.
bool ShowSpreadsheet(QTabWidget* tabs, const QString& fileName, QString* error);

} // namespace Das
