/*
 * Prints a document behind a cover page. One overload takes bytes and paints them into an open
 * PrintJob; the other takes a file and prints it on a QPrinter the caller has set up. The data is
 * read first, as rich text or as a workbook, so an unreadable document is refused before any page
 * is started. The document is then laid out for its own body size to learn its page count. The
 * cover is painted with that count, and each document page follows in the document's set-up. The
 * file overload takes the set-up from the printer, shows refusals in a message box and answers
 * what the job's Finish answers.
 */
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <functional>
#include <optional>

#include "platform/MessageBox.h"
#include "platform/RichText.h"
#include "platform/RichTextDocument.h"
#include "platform/Spreadsheet.h"
#include "platform/WaitCursor.h"
#include "printing/CommonPrint.h"
#include "printing/PrintCoverPage.h"
#include "printing/PrintJob.h"
#include "printing/SpreadsheetPages.h"
#include "printing/TextDocumentPages.h"

namespace Common {

namespace {
// The set-up a printer was given for its whole print.
Printer::PageSetup setupOf(const QPrinter& printer)
{
    // Margins are read in millimetres, the unit that PageSetup's marginsMm holds.
    const QPageLayout layout = printer.pageLayout();
    Printer::PageSetup setup;
    setup.paper = layout.pageSize().id();
    setup.orientation = layout.orientation();
    setup.marginsMm = layout.margins(QPageLayout::Millimeter);
    setup.documentName = printer.docName();
    return setup;
}
} // namespace

Printer::PageSetup CoverPageSetup(const Printer::PageSetup& documentSetup)
{
    // Only the orientation changes; paper, margins and document name carry over from the document.
    Printer::PageSetup setup = documentSetup;
    setup.orientation = QPageLayout::Portrait;
    return setup;
}

QString PrintWithCoverPage(PrintJob& job, const QByteArray& data, const CoverTexts& texts,
                           const Printer::PageSetup& documentSetup)
{
    RichTextDocument document;
    SpreadsheetBook book;
    QString error;
    const bool empty = data.isEmpty();
    // Empty data skips detection and reading, so it goes into neither branch and leaves pageCount
    // at 0: the cover prints alone.
    const bool richText = !empty && (RichText::isRtf(data) || RichText::isHtml(data));
    if (richText) {
        if (!RichText::read(data, &document, &error))
            return error;
    } else if (!empty) {
        // Anything that is neither RTF, HTML nor a workbook format that Spreadsheet recognises is
        // refused before the printer is started.
        if (Spreadsheet::detect(data) == Spreadsheet::Format::Unknown)
            return QStringLiteral("Documents of this kind cannot be printed with a cover page.");
        if (!Spreadsheet::read(data, &book, &error))
            return error;
    }

    // The document is laid out for its own page before the cover counts its pages.
    if (!job.StartPage(CoverPageSetup(documentSetup)))
        return PrintJob::PrinterNotStarted;
    const QRectF coverArea = job.PageArea();
    QPrinter& printer = job.Device();
    // The body size comes from documentSetup, not from the page just started, because that page is
    // the portrait cover. For example, an A4 landscape document is laid out on the landscape paint
    // area at the printer's resolution.
    const QSizeF body = QPageLayout(QPageSize(documentSetup.paper), documentSetup.orientation,
                                    documentSetup.marginsMm, QPageLayout::Millimeter)
                            .paintRectPixels(printer.resolution())
                            .size();
    // paintPage is set only for data that is not empty. With pageCount at 0 the page loop never
    // calls it.
    std::function<void(int, const QRectF&)> paintPage;
    int pageCount = 0;
    // The laid-out pages live here for the whole function, because the paint lambdas capture them
    // by reference.
    std::optional<TextDocumentPages> textPages;
    std::optional<SpreadsheetPages> sheetPages;
    if (richText) {
        textPages.emplace(document, &printer, body);
        pageCount = textPages->pageCount();
        paintPage = [&](int i, const QRectF& area) { textPages->paintPage(job.Painter(), i, area); };
    } else if (!empty) {
        sheetPages.emplace(book, &printer, body);
        pageCount = sheetPages->pageCount();
        paintPage = [&](int i, const QRectF& area) { sheetPages->paintPage(job.Painter(), i, area); };
    }
    // The cover is given pageCount, so it can show the document's length before any of those pages
    // is painted.
    CoverPage::build(texts.title, texts.fullKey, texts.hdr1, texts.hdr2, texts.revNo, texts.revDate, texts.prepBy,
                     texts.appBy, pageCount)
        .paint(job.Painter(), coverArea);
    for (int i = 0; i < pageCount; ++i) {
        // Each document page is started in documentSetup. The loop stops at the first page that
        // will not start.
        if (!job.StartPage(documentSetup))
            return PrintJob::PrinterNotStarted;
        paintPage(i, job.PageArea());
    }
    return QString();
}

bool PrintWithCoverPage(QPrinter& printer, const QString& fileName, const QString& title, const QString& fullKey,
                        const QString& hdr1, const QString& hdr2, int revNo, const QString& revDate,
                        const QString& prepBy, const QString& appBy)
{
    // The wait cursor stays for the whole read and print, until the function returns.
    WaitCursor wait;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageBox::error(nullptr, QStringLiteral("The document %1 cannot be read.").arg(fileName));
        return false;
    }
    // The set-up is read from the printer as the caller left it, before the PrintJob takes the
    // printer.
    const Printer::PageSetup setup = setupOf(printer);
    PrintJob job(printer);
    const QString refusal =
        PrintWithCoverPage(job, file.readAll(), {title, fullKey, hdr1, hdr2, revNo, revDate, prepBy, appBy}, setup);
    if (!refusal.isEmpty()) {
        MessageBox::error(nullptr, refusal);
        return false;
    }
    // A print that painted every page can still fail here, and that failure is the answer.
    return job.Finish();
}

} // namespace Common
