/*
 * Prints a rich-text document page by page: a copy is laid out for the printer's page area, and
 * each page is painted on its own started page.
 */
#include <QPrinter>

#include <memory>

#include "platform/RichTextDocument.h"
#include "printing/CommonPrint.h"
#include "printing/PrintJob.h"
#include "printing/TextDocumentPages.h"

namespace Common {

QString PrintRichText(QPrinter& printer, const RichTextDocument& document, const Printer::PageSetup& setup)
{
    const std::unique_ptr<RichTextDocument> copy = document.copy();
    PrintJob job(printer);
    if (!job.StartPage(setup))
        return PrintJob::PrinterNotStarted;
    const TextDocumentPages pages(*copy, &printer, job.PageArea().size());
    for (int i = 0; i < pages.pageCount(); ++i) {
        // The first page is started before the layout because its page area sizes the pages; later
        // pages start here.
        if (i > 0 && !job.StartPage(setup))
            return PrintJob::PrinterNotStarted;
        pages.paintPage(job.Painter(), i, job.PageArea());
    }
    return job.Finish() ? QString() : PrintJob::PrinterNotStarted;
}

} // namespace Common
