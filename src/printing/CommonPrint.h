#pragma once

#include <QByteArray>
#include <QString>

#include "printing/Printer.h"

class PrintJob;
class QPrinter;
class QTextDocument;
class RichTextDocument;

// The common routines that print or export a document: behind a cover page, and
// as rich text under the company header.
namespace Common {

// What the cover page of a document shows.
struct CoverTexts
{
    QString title;
    QString fullKey;
    QString hdr1;
    QString hdr2;
    int revNo = 0;
    QString revDate;
    QString prepBy;
    QString appBy;
};

// The cover page's set-up: portrait, on the paper and with the margins of the
// document behind it.
Printer::PageSetup CoverPageSetup(const Printer::PageSetup& documentSetup);

// Prints the cover page of a document and then the document data itself as
// the next pages of job: the cover in portrait, the document in documentSetup.
// Rich text (RTF or HTML) is printed as flowed text and a workbook (XLSX, XLS)
// as grids, sheet by sheet; empty data prints the cover alone. Shows nothing:
// answers "" when the document was printed, else why not. Nothing of a
// document that cannot be read is printed.
QString PrintWithCoverPage(PrintJob& job, const QByteArray& data, const CoverTexts& texts,
                           const Printer::PageSetup& documentSetup);

// Prints the cover page of the document and then the document fileName itself
// on printer, which the caller has set up for this print (the system's default
// printer is left as it is), as one print of its own. A document that cannot
// be printed is refused with a message, and nothing is printed. Answers
// whether the print was made.
bool PrintWithCoverPage(QPrinter& printer, const QString& fileName, const QString& title, const QString& fullKey,
                        const QString& hdr1, const QString& hdr2, int revNo, const QString& revDate,
                        const QString& prepBy, const QString& appBy);

// Prints a rich-text document as flowed pages in setup's paper, orientation
// and margins, its indents and spacing in their lengths on paper. The document
// on the screen keeps its own layout: a copy is laid out. Shows nothing:
// answers "" when every page was printed, else why not.
QString PrintRichText(QPrinter& printer, const RichTextDocument& document, const Printer::PageSetup& setup);

// Writes targetFile as RTF: the rich-text document sourceFile with the company's
// header template (<BlankTemplate>Header.rtf) in front of it, the template's
// placeholders <CurrentDate>, <CompanyName>, <Description1>, <Description2>,
// <RevDate>, <RevNo> and <DocName> filled in (the first occurrence of each).
// A missing template is reported and the document is written without it.
// Answers false, after telling the user, when the document cannot be read or
// the target not written.
bool ExportRTFWithHeader(const QString& sourceFile, const QString& targetFile, const QString& docName,
                         const QString& description1, const QString& description2, const QString& revDate,
                         const QString& revNo);

// The same for a document in memory (which gets the header in front of it),
// without any message box, for work that must not stop for the user (inside a
// transaction): answers "" when the file was written, otherwise the error.
// warning gets what the user is to be told afterwards about the header
// template ("" when nothing).
QString WriteRTFWithHeader(QTextDocument& document, const QString& targetFile, const QString& docName,
                           const QString& description1, const QString& description2, const QString& revDate,
                           const QString& revNo, QString* warning);

} // namespace Common
