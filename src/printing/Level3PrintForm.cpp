/*
 * Keeps one print form per paper and orientation, created on first use and kept. Each form
 * prepares a Level-3 document's page header and rich text and paints them onto a printer. A caller
 * resets the counters, calls PrepareReport with the header texts and loads the document. It may
 * lay the document out with PrepareWithoutOutput, and then paints through Paint or the routine
 * PaintRoutine returns. A controlled document shows its next copy number in the header while
 * prepared. An output paint takes the real number from the database, and the header then moves on
 * to the number after it. The page count and printed flag are references to the caller's
 * variables.
 */
#include "printing/Level3PrintForm.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

#include "core/CurrentUser.h"
#include "core/data/DataMod.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/RichText.h"
#include "printing/ControlledCopies.h"
#include "printing/PrintJob.h"
#include "printing/TextDocumentPages.h"
#include "printing/TfrmPrintL3.h"
#include "printing/TfrmPrintL3A3.h"
#include "printing/TfrmPrintL3Landscape.h"

namespace {
// The query the forms read and number on.
TJUVAQuery& formQuery()
{
    return DataWrapper->Query(2);
}

template <class T>
T& printForm(T*& global)
{
    // The form is created only on the first call. The global pointer then holds it, and every
    // later call returns that same form.
    if (!global)
        global = new T; // lives until the program ends, as the start-up windows do
    return *global;
}
} // namespace

// pageCount and printed are held by reference, so the variables they name must outlive the form.
Level3PrintForm::Level3PrintForm(Form form, int& pageCount, bool& printed, const QString& name)
    : m_form(form)
    , m_pageCount(pageCount)
    , m_printed(printed)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Juva Procedure Print"));
    // Arial 10 applies to any text the loaded document does not style itself.
    m_document.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
}

Level3PrintForm& Level3PrintForm::ForOrientation(const QString& orientation)
{
    // Landscape is also the answer after the switch, for any value formFor returns outside the
    // cases.
    switch (PrintL3Header::formFor(orientation)) {
    case Form::Portrait:
        return printForm(frmPrintL3);
    case Form::A3:
        return printForm(frmPrintL3A3);
    case Form::Landscape:
        break;
    }
    return printForm(frmPrintL3Landscape);
}

void Level3PrintForm::ResetAll()
{
    // Reaches each of the three forms, creating any not yet made, and resets it.
    for (const char* code : {"P", "3", "L"})
        ForOrientation(QLatin1String(code)).ResetCounters();
}

void Level3PrintForm::ResetCounters()
{
    m_pageCount = 0;
    m_printed = false;
}

QString Level3PrintForm::formOrientation(const QString& orientation) const
{
    // The portrait and landscape forms print portrait only for "P", the A3 form
    // only for "3"; anything else prints landscape.
    if (m_form == Form::A3)
        return orientation == QLatin1String("3") ? orientation : QStringLiteral("L");
    // For example, the portrait form given "3" prints landscape, since any code but "P" becomes
    // "L".
    return orientation == QLatin1String("P") ? orientation : QStringLiteral("L");
}

void Level3PrintForm::PrepareReport(const QString& title, const QString& revNo, const QString& hdr1,
                                    const QString& hdr2, const QString& fullKey, const QString& effDate,
                                    const QString& revDate, const QString& prepBy, const QString& appBy,
                                    const QString& orientation)
{
    Q_UNUSED(effDate)
    m_fullKey = fullKey;
    // No copy number is pending until the counter shows a controlled document.
    m_pending = -1;
    m_orientation = formOrientation(orientation);
    // The counter is read before the header is built. A DatabaseError here passes to the caller.
    const int last = ControlledCopies::LastNumber(formQuery(), fullKey);
    m_header = PrintL3Header::build(title, revNo, hdr1, hdr2, fullKey, revDate, prepBy, appBy,
                                    m_form == Form::A3 ? QStringLiteral("3") : m_orientation);
    m_header.form = m_form;
    if (m_form == Form::A3)
        m_header.wideLogo = false;
    if (last >= 0) {
        // The header shows the number the next copy would carry, without taking it. For example, a
        // last number of 4 shows 5.
        m_pending = last + 1;
        m_header.copyMark = ControlledCopies::CopyMark(Clock::today(), m_pending);
    }
}

bool Level3PrintForm::LoadDocument(const QString& fileName)
{
    QFile file(fileName);
    // A file that will not open gives false, and nothing is read.
    return file.open(QIODevice::ReadOnly) && LoadData(file.readAll());
}

bool Level3PrintForm::LoadData(const QByteArray& data)
{
    // Cleared first, so the form does not keep the text of an earlier load.
    m_document.clear();
    // No error text is collected; the caller only learns false.
    return RichText::read(data, &m_document, nullptr);
}

Printer::PageSetup Level3PrintForm::PageSetup() const
{
    Printer::PageSetup setup;
    setup.documentName = QStringLiteral("Juva Procedure Print");
    // The margins keep PageSetup's default.
    setup.paper = m_form == Form::A3 ? QPageSize::A3 : QPageSize::A4;
    const bool portrait = m_orientation == QLatin1String("P") || m_orientation == QLatin1String("3");
    setup.orientation = portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    return setup;
}

namespace {
// The page of a printer split into the header band and the body below it.
struct PageAreas
{
    QRectF page;
    QRectF body;
};

PageAreas areasOf(QPrinter& printer, const PrintL3Header& header)
{
    const QSizeF size = printer.pageRect(QPrinter::DevicePixel).size();
    // Design units are scaled to device pixels by the page width, and the header's design height
    // plus 8 units is kept above the body. For example, a design width of 800 on a page 4000
    // pixels wide gives 5 pixels per unit.
    const qreal unit = size.width() / header.designWidth();
    const qreal top = (PrintL3Header::DesignHeight + 8) * unit;
    return {QRectF(QPointF(0, 0), size), QRectF(0, top, size.width(), size.height() - top)};
}
} // namespace

void Level3PrintForm::PrepareWithoutOutput()
{
    // A PDF printer that is never painted on, used only for the page measures of a print in this
    // set-up.
    QPrinter layout(QPrinter::HighResolution);
    layout.setOutputFormat(QPrinter::PdfFormat);
    const Printer::PageSetup setup = PageSetup();
    layout.setPageSize(QPageSize(setup.paper));
    layout.setPageOrientation(setup.orientation);
    layout.setPageMargins(setup.marginsMm, QPageLayout::Millimeter);
    const int count = TextDocumentPages(m_document, &layout, areasOf(layout, m_header).body.size()).pageCount();
    // Adds to the caller's count, so without ResetCounters first the count keeps growing across
    // prints.
    m_pageCount += count;
    // The label gives this document's own page count, not the running total.
    QRLabelPages = QStringLiteral(" of ") + QString::number(count);
}

bool Level3PrintForm::Paint(QPrinter& printer, Printer::Target target)
{
    PrintJob job(printer);
    int number = -1;
    const QString refusal = PaintCopy(job, target, &number);
    if (!refusal.isEmpty()) {
        // On a refusal, a job that has already started is aborted, so no part of the copy goes
        // out.
        if (job.Started())
            printer.abort();
        MessageBox::error(nullptr, refusal);
        return false;
    }
    const bool done = job.Finish();
    // A copy number taken for a print that then fails is reported, because it stays recorded and
    // is not given back.
    if (!done && target == Printer::Target::Output && number >= 0)
        MessageBox::error(nullptr, QStringLiteral("Controlled copy number %1 was recorded, but the copy could not "
                                                  "be printed. The number is not used again.")
                                       .arg(number));
    // Only a finished output print sets the printed flag; other targets leave it as it was.
    if (done && target == Printer::Target::Output)
        m_printed = true;
    return done;
}

QString Level3PrintForm::PaintCopy(PrintJob& job, Printer::Target target, int* number)
{
    *number = -1;
    // The printer is started before any number is taken, so a printer that will not start uses up
    // no number.
    if (!job.StartPage(PageSetup()))
        return PrintJob::PrinterNotStarted;
    PrintL3Header header = m_header;
    if (target == Printer::Target::Output && m_pending >= 0) {
        try {
            *number = ControlledCopies::TakeNumber(formQuery(), m_fullKey, CurrentUserID);
        } catch (const DatabaseError& e) {
            return QStringLiteral("The controlled copy could not be numbered, nothing was printed:\n") + e.message();
        }
        // -1 means the document stopped being controlled; this copy then prints without a mark,
        // and no number stays pending.
        header.copyMark = *number >= 0 ? ControlledCopies::CopyMark(Clock::today(), *number) : QString();
        // The next copy carries the number after this one.
        m_pending = *number >= 0 ? *number + 1 : -1;
        // The form's own header now shows the number the following copy would carry.
        m_header.copyMark = m_pending >= 0 ? ControlledCopies::CopyMark(Clock::today(), m_pending) : QString();
    }

    QPrinter& printer = job.Device();
    // The areas are measured on this printer, so the body is laid out for the actual device, not
    // the layout printer.
    const PageAreas areas = areasOf(printer, header);
    const TextDocumentPages pages(m_document, &printer, areas.body.size());
    for (int i = 0; i < pages.pageCount(); ++i) {
        // The first page was started above; each later page is started here.
        if (i > 0 && !job.StartPage(PageSetup()))
            break; // the printer has failed: the caller learns it when the print ends
        // Page numbers start at 1 and are painted out of this print's own page count.
        header.paint(job.Painter(), areas.page, i + 1, pages.pageCount());
        // Every page painted is added to the caller's count, previews included.
        ++m_pageCount;
        pages.paintPage(job.Painter(), i, areas.body);
    }
    return QString();
}

Printer::PaintRoutine Level3PrintForm::PaintRoutine()
{
    return [this](QPrinter& printer, Printer::Target target) { return Paint(printer, target); };
}
