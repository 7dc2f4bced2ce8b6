#pragma once

#include <QString>
#include <QTextDocument>

#include "core/TfrmJBase.h"
#include "platform/RichTextDocument.h"
#include "printing/PrintL3Header.h"
#include "printing/Printer.h"

class PrintJob;

// A print form of the Level-3 viewer: a rich-text document flowed over pages
// under the framed page header, with the controlled-copy number of each copy
// that reaches a printer. The three forms (TfrmPrintL3, TfrmPrintL3A3,
// TfrmPrintL3Landscape) are made at start-up and never shown; every caller
// follows the same order:
//   1. ResetCounters (the page counter and the printed flag of the form);
//   2. PrepareReport;
//   3. LoadDocument, "Error Loading document" when it fails;
//   4. PrepareWithoutOutput (the page count and QRLabelPages);
//   5. print or preview through Printer with PageSetup() and Paint;
//   6. further copies of a controlled document only when Printed() is set.
// A preview shows the next copy number and writes nothing; each output takes
// its number in one transaction as it starts, so two clients never print the
// same number and a copy always carries the number recorded for it.
class Level3PrintForm : public TfrmJBase
{
    Q_OBJECT
public:
    using Form = PrintL3Header::Form;

    // The form for a document's orientation code: "P" the portrait form, "3"
    // the A3 form, any other the landscape form. The instance made at start-up,
    // or made here when start-up has not made it.
    static Level3PrintForm& ForOrientation(const QString& orientation);
    // Step 1 for all three forms.
    static void ResetAll();

    Form form() const { return m_form; }
    void ResetCounters();
    int PageCount() const { return m_pageCount; }
    bool Printed() const { return m_printed; }

    // Fills the header for one document and sets the pending copy number
    // (the last number printed + 1, or -1 for a document that is not printed as
    // controlled copies). effDate is accepted and not printed. Database errors
    // reach the caller.
    void PrepareReport(const QString& title, const QString& revNo, const QString& hdr1, const QString& hdr2,
                       const QString& fullKey, const QString& effDate, const QString& revDate, const QString& prepBy,
                       const QString& appBy, const QString& orientation);
    bool LoadDocument(const QString& fileName);
    // The same from the document's content.
    bool LoadData(const QByteArray& data);
    // Lays the document out without output; counts the pages.
    void PrepareWithoutOutput();
    QString QRLabelPages; // " of " + the page count of the preparation

    Printer::PageSetup PageSetup() const;
    // The paint routine: with Target::Output a controlled copy first takes its
    // number. False when the print failed (the user has been told).
    bool Paint(QPrinter& printer, Printer::Target target);
    Printer::PaintRoutine PaintRoutine();
    // Paints one copy as the next pages of job, in PageSetup(). With
    // Target::Output a controlled copy first takes its number (*number, else
    // -1); once taken, the copy is painted whole. Shows nothing: answers "" when
    // the copy was painted, else why not.
    QString PaintCopy(PrintJob& job, Printer::Target target, int* number);

    int PendingNumber() const { return m_pending; }
    const PrintL3Header& Header() const { return m_header; }
    QTextDocument& Document() { return m_document; }

protected:
    Level3PrintForm(Form form, int& pageCount, bool& printed, const QString& name);

private:
    QString formOrientation(const QString& orientation) const;

    const Form m_form;
    int& m_pageCount;
    bool& m_printed;
    QString m_fullKey;
    QString m_orientation;
    int m_pending = -1;
    PrintL3Header m_header;
    RichTextDocument m_document;
};
