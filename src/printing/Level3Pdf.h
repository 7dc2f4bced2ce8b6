#pragma once

#include <QString>

#include "printing/Printer.h"

class QPrinter;
class QTextDocument;
struct PrintL3Header;

namespace JCommon {

// The paper of a document's print by its orientation code: A4 portrait for
// "P", A3 portrait for "3", A4 landscape for any other.
Printer::PageSetup Level3PageSetup(const QString& orientation, const QString& documentName);
// Paints the rich-text document on the printer's pages, each under the page
// header; false when the printer could not be painted on.
bool PaintLevel3Pages(QPrinter& printer, QTextDocument& document, const PrintL3Header& header);

// Saves the rich-text working file documentFile of the Level-3 viewer as the
// PDF file pdfFileName, each page under the document's page header: A4 portrait
// for orientation "P", A3 portrait for "3", A4 landscape for any other. The
// revision date is printed as "yyyy/MM/dd" (empty when it does not convert).
// The printers of the system are not involved.
// The "Save Document as PDF" audit row is written only when the file was
// written. Answers whether it was; every failure is told to the user and an
// existing file of that name is then left as it was.
bool SaveLevel3AsPDF(const QString& title, const QString& revNo, const QString& hdr1, const QString& hdr2,
                     const QString& fullKey, const QString& revDate, const QString& prepBy,
                     const QString& appBy, const QString& orientation, const QString& documentFile,
                     const QString& pdfFileName);

// A date text as "yyyy/MM/dd" from its characters 1-4, 6-7 and 9-10; "" when
// they do not make a date.
QString RewriteDateText(const QString& date);

} // namespace JCommon
