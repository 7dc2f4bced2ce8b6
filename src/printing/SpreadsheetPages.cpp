#include "printing/SpreadsheetPages.h"

#include <QFontMetricsF>
#include <QPainter>

SpreadsheetPages::SpreadsheetPages(const SpreadsheetBook& book, QPaintDevice* device, const QSizeF& bodySize)
    : m_book(book)
    , m_font(QStringLiteral("Arial"), 9)
{
    const QFontMetricsF metrics(m_font, device);
    m_padding = metrics.averageCharWidth() / 2;
    m_rowHeight = metrics.height() + m_padding;
    const qreal maxColumnWidth = bodySize.width() / 2;
    const int rowsPerPage = qMax(1, int((bodySize.height() - m_rowHeight) / m_rowHeight)); // one line for the name

    for (int s = 0; s < book.sheets.size(); ++s) {
        const SpreadsheetSheet& sheet = book.sheets.at(s);
        SheetLayout layout;
        for (int c = 0; c < sheet.columns; ++c) {
            qreal width = metrics.averageCharWidth() * 4;
            for (int r = 0; r < sheet.rows; ++r)
                width = qMax(width, metrics.horizontalAdvance(sheet.cell(r, c)) + 2 * m_padding);
            layout.columnWidths.append(qMin(width, maxColumnWidth));
        }
        m_layouts.append(layout);

        const int rows = qMax(1, sheet.rows);
        int firstColumn = 0;
        do {
            int lastColumn = firstColumn;
            qreal used = sheet.columns > 0 ? layout.columnWidths.at(firstColumn) : 0;
            while (lastColumn + 1 < sheet.columns && used + layout.columnWidths.at(lastColumn + 1) <= bodySize.width())
                used += layout.columnWidths.at(++lastColumn);
            for (int firstRow = 0; firstRow < rows; firstRow += rowsPerPage)
                m_pages.append({s, firstRow, qMin(rows, firstRow + rowsPerPage) - 1, firstColumn,
                                qMax(firstColumn, lastColumn)});
            firstColumn = lastColumn + 1;
        } while (firstColumn < sheet.columns);
    }
}

void SpreadsheetPages::paintPage(QPainter& painter, int page, const QRectF& body) const
{
    const Page& p = m_pages.at(page);
    const SpreadsheetSheet& sheet = m_book.sheets.at(p.sheet);
    const SheetLayout& layout = m_layouts.at(p.sheet);
    painter.save();
    QFont nameFont = m_font;
    nameFont.setBold(true);
    painter.setFont(nameFont);
    painter.drawText(QRectF(body.left(), body.top(), body.width(), m_rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     sheet.name);
    painter.setFont(m_font);
    painter.setPen(QPen(Qt::black, 0));
    if (sheet.columns > 0) {
        qreal y = body.top() + m_rowHeight;
        for (int r = p.firstRow; r <= p.lastRow; ++r, y += m_rowHeight) {
            qreal x = body.left();
            for (int c = p.firstColumn; c <= p.lastColumn; ++c) {
                const QRectF cell(x, y, layout.columnWidths.at(c), m_rowHeight);
                painter.drawRect(cell);
                painter.drawText(cell.adjusted(m_padding, 0, -m_padding, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                 sheet.cell(r, c));
                x += cell.width();
            }
        }
    }
    painter.restore();
}
