#pragma once

#include <QPainter>
#include <QRectF>

#include "printing/Printer.h"

class QPrinter;

// One print made of pages of different layouts (a landscape GAF page, a
// portrait cover, a document in its own paper and orientation) on one printer
// with one painter. The printer starts with the first page; each page is set
// up before it is painted.
class PrintJob
{
public:
    explicit PrintJob(QPrinter& printer);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    inline static const QString PrinterNotStarted = QStringLiteral("The printer could not be started.");

    // Starts the next page in setup's paper, orientation and margins (a
    // preview's pages all keep the first page's); false when the printer
    // cannot be started (the first page) or take the page.
    bool StartPage(const Printer::PageSetup& setup);
    QPainter& Painter() { return m_painter; }
    QPrinter& Device() { return m_printer; }
    // The page's printable area in device pixels, from the painter's origin.
    QRectF PageArea() const;
    bool Started() const { return m_painter.isActive(); }
    int Pages() const { return m_pages; }
    // Ends the print (Printer::End): true when every page reached the printer,
    // or its file was put in place.
    bool Finish();

private:
    void apply(const Printer::PageSetup& setup);

    QPrinter& m_printer;
    QPainter m_painter;
    int m_pages = 0;
};
