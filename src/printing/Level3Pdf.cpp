/*
 * Saves the Level-3 document as a PDF through the same print form used for printing, and converts
 * the revision date text for the header. The form for the orientation is reset, prepared with the
 * header texts, loaded with the document and laid out. It is then painted into Printer::SavePdf as
 * an output print. The audit row is written only after a saved file.
 */
#include "printing/Level3Pdf.h"

#include <QPrinter>

#include <stdexcept>

#include "core/AuditTrail.h"
#include "core/JCommon.h"
#include "core/data/DataMod.h"
#include "platform/FileGate.h"
#include "platform/MessageBox.h"
#include "printing/Level3PrintForm.h"
#include "printing/Printer.h"

namespace JCommon {

QString RewriteDateText(const QString& date)
{
    try {
        // Text that YMDToDate rejects with std::invalid_argument is caught below and gives "".
        const QDate d = YMDToDate(date);
        // The round trip through a date at midnight rewrites the text in the form DateToYMD gives.
        return DateToYMD(QDateTime(d, QTime(0, 0)));
    } catch (const std::invalid_argument&) {
        return QString();
    }
}

bool SaveLevel3AsPDF(const QString& title, const QString& revNo, const QString& hdr1, const QString& hdr2,
                     const QString& fullKey, const QString& revDate, const QString& prepBy,
                     const QString& appBy, const QString& orientation, const QString& documentFile,
                     const QString& pdfFileName)
{
    // An empty name, or a name FileGate refuses, ends the save here without a message from this
    // function.
    if (pdfFileName.isEmpty() || !FileGate::allows(nullptr, pdfFileName))
        return false;
    // Through the print form of the orientation, as a print: a controlled
    // document takes its copy number.
    Level3PrintForm& form = Level3PrintForm::ForOrientation(orientation);
    // Clears the page count and printed flag the form shares with its caller, so this save does
    // not add to an earlier print.
    form.ResetCounters();
    try {
        // The effective date is passed empty; PrepareReport does not use it. A database error
        // while reading the copy counter is shown to the user here.
        form.PrepareReport(title, revNo, hdr1, hdr2, fullKey, QString(), RewriteDateText(revDate), prepBy, appBy,
                           orientation);
    } catch (const DatabaseError& e) {
        MessageBox::error(nullptr, e.message());
        return false;
    }
    if (!form.LoadDocument(documentFile)) {
        MessageBox::error(nullptr, QStringLiteral("Error Loading document"));
        return false;
    }
    // Lays the document out once, which sets the form's " of n" page label before painting.
    form.PrepareWithoutOutput();

    if (!Printer::SavePdf(pdfFileName, form.PageSetup(),
                          [&form](QPrinter& printer) { return form.Paint(printer, Printer::Target::Output); }))
        return false;

    // These are the same two portrait codes the form uses, "P" and "3".
    const bool portrait = orientation == QLatin1String("P") || orientation == QLatin1String("3");
    WriteSystemAudit(QStringLiteral("JReadV4"), QStringLiteral("Lvl3"),
                     portrait ? QStringLiteral("Save Document as PDF (Portrait)")
                              : QStringLiteral("Save Document as PDF (Landscape)"),
                     QStringLiteral("FullKey: ") + fullKey);
    return true;
}

} // namespace JCommon
