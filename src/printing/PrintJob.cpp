#include "printing/PrintJob.h"

#include <QPaintEngine>
#include <QPrinter>

PrintJob::PrintJob(QPrinter& printer)
    : m_printer(printer)
{
}

PrintJob::~PrintJob()
{
    if (m_painter.isActive())
        m_painter.end();
}

void PrintJob::apply(const Printer::PageSetup& setup)
{
    const QPageLayout layout(QPageSize(setup.paper), setup.orientation, setup.marginsMm, QPageLayout::Millimeter);
    if (m_printer.pageLayout().isEquivalentTo(layout))
        return;
    // Once a print has started, only the PDF engine (which also drives the
    // system's printers) takes a page of another layout; the preview's keeps
    // the layout it started with.
    if (m_painter.isActive() && m_printer.paintEngine()->type() != QPaintEngine::Pdf)
        return;
    m_printer.setPageLayout(layout);
}

bool PrintJob::StartPage(const Printer::PageSetup& setup)
{
    if (!m_painter.isActive()) {
        if (m_pages > 0) // the print has ended
            return false;
        if (!setup.documentName.isEmpty() && m_printer.docName().isEmpty())
            m_printer.setDocName(setup.documentName);
        apply(setup);
        if (!m_painter.begin(&m_printer))
            return false;
    } else {
        // The PDF engine sizes a page as it opens it: the layout is set first.
        apply(setup);
        if (!m_printer.newPage())
            return false;
    }
    // The painter keeps the first page's viewport; each page draws in its own.
    const QRect device(QPoint(0, 0), m_printer.pageRect(QPrinter::DevicePixel).size().toSize());
    m_painter.setViewport(device);
    m_painter.setWindow(device);
    ++m_pages;
    return true;
}

QRectF PrintJob::PageArea() const
{
    return QRectF(QPointF(0, 0), m_printer.pageRect(QPrinter::DevicePixel).size());
}

bool PrintJob::Finish()
{
    return !m_painter.isActive() || Printer::End(m_painter, m_printer);
}
