/*
 * Lays out a GridPrint table and paints it on a QPrinter. Pages splits the rows into one range per
 * page from a line count. print measures that count from the font and the page height, and places
 * the columns by their relative widths. It then paints each page: the header lines and a blank
 * line on the first page only, then bold headings, the page's rows and a "Page n of m" footer.
 * Printer::End gives the answer.
 */
#include "printing/GridPrint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

Printer::PageSetup GridPrint::Setup(const QString& documentName)
{
    // Only the name is set; paper, orientation and margins keep PageSetup's defaults.
    Printer::PageSetup setup;
    setup.documentName = documentName;
    return setup;
}

QList<std::pair<int, int>> GridPrint::Pages(int linesPerPage) const
{
    QList<std::pair<int, int>> pages;
    // Each page holds the headings; the first page the header lines too.
    int first = 0;
    // The first page loses a line to the headings, one to each header line and one to the blank
    // line after them, but always keeps room for at least one row. For example, 40 lines with 2
    // header lines gives 36 rows on the first page and 39 on each later page.
    int room = qMax(1, linesPerPage - 1 - int(HeaderLines.size()) - 1);
    // Running the body before the test gives at least one page even for no rows: the range (0, 0),
    // so the headings and the footer still print.
    do {
        const int last = qMin(int(Rows.size()), first + room);
        pages.append({first, last});
        first = last;
        room = qMax(1, linesPerPage - 1);
    } while (first < Rows.size());
    return pages;
}

bool GridPrint::print(QPrinter& printer) const
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    QFont font(QStringLiteral("Arial"), 10);
    painter.setFont(font);
    // The page rectangle is moved to start at 0,0, so everything is drawn relative to the top-left
    // of the printable area.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel).translated(
        -printer.pageRect(QPrinter::DevicePixel).topLeft());
    const qreal line = QFontMetricsF(font, &printer).height() * 1.3;
    // One line at the foot for the page number.
    const int linesPerPage = qMax(3, int(page.height() / line) - 1);

    int totalWidth = 0;
    for (int w : Widths)
        totalWidth += w;
    QList<qreal> columnLeft;
    qreal x = 0;
    for (int c = 0; c < Headings.size(); ++c) {
        columnLeft.append(x);
        // A column without a width counts as 1, and a total of 0 is taken as 1. For example,
        // widths 1 and 3 on a page 800 pixels wide give columns of 200 and 600.
        x += page.width() * Widths.value(c, 1) / qMax(1, totalWidth);
    }
    const auto drawRow = [&](const QStringList& cells, qreal y, bool bold) {
        QFont f = font;
        f.setBold(bold);
        painter.setFont(f);
        for (int c = 0; c < Headings.size(); ++c) {
            // The last column runs to the page's right edge. Each cell keeps a 4-pixel gap and is
            // cut with an ellipsis when it does not fit.
            const qreal right = c + 1 < columnLeft.size() ? columnLeft[c + 1] : page.width();
            painter.drawText(QRectF(columnLeft[c], y, right - columnLeft[c] - 4, line), Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetricsF(f, &printer).elidedText(cells.value(c), Qt::ElideRight, right - columnLeft[c] - 4));
        }
    };

    const QList<std::pair<int, int>> pages = Pages(linesPerPage);
    for (int p = 0; p < pages.size(); ++p) {
        if (p > 0)
            printer.newPage();
        qreal y = 0;
        if (p == 0) {
            for (const QString& text : HeaderLines) {
                painter.setFont(font);
                painter.drawText(QRectF(0, y, page.width(), line), Qt::AlignHCenter | Qt::AlignVCenter, text);
                y += line;
            }
            y += line;
        }
        drawRow(Headings, y, true);
        y += line;
        for (int r = pages[p].first; r < pages[p].second; ++r) {
            drawRow(Rows[r], y, false);
            y += line;
        }
        painter.setFont(font);
        painter.drawText(QRectF(0, page.height() - line, page.width(), line), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size()));
    }
    return Printer::End(painter, printer);
}
