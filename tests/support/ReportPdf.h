#pragma once

#include <QString>
#include <QStringList>

#include "printing/Reports.h"

namespace ReportPdf {

// The words of a report printed to PDF, page by page, top to bottom and left
// to right, but for the page footer's; a word of the report that lies on the
// footer goes to overFooter. Empty when the PDF cannot be written.
QStringList printedWords(const Reports::Job& job, const QString& pdf, QStringList* overFooter);

} // namespace ReportPdf
