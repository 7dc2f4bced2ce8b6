#pragma once

#include <QString>

class QPrinter;
class QTextDocument;

// The common routines that print or export a document: behind a cover page, and
// as rich text under the company header.
namespace Common {

// Prints the cover page of the document and then the document fileName itself
// on printer, which the caller has set up for this print (the system's default
// printer is left as it is). Rich-text documents are printed as flowed text and
// spreadsheets (XLSX, XLS) as grids, sheet by sheet; any other kind is refused
// with a message, and nothing is printed. Answers whether the print was made.
bool PrintWithCoverPage(QPrinter& printer, const QString& fileName, const QString& title, const QString& fullKey,
                        const QString& hdr1, const QString& hdr2, int revNo, const QString& revDate,
                        const QString& prepBy, const QString& appBy);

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
