/*
 * Lays out a workbook's sheets as pages of framed grids and paints them. The constructor measures
 * each column over the shown rows. It then splits the shown columns into bands that fit the body
 * width and each band's rows into runs one page high, recording one Page per piece in sheet order.
 * paintPage draws the sheet name, then merged blocks clipped to the page, then the remaining
 * single cells. The book is held by reference, so it must outlive this object.
 */
#include "printing/SpreadsheetPages.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {
// The indexes 0 .. count - 1 but those hidden (ascending).
QList<int> shown(int count, const QList<int>& hidden)
{
    // hidden must be ascending for binary_search; count 5 with hidden {1, 3} gives {0, 2, 4}.
    QList<int> indexes;
    for (int i = 0; i < count; ++i)
        if (!std::binary_search(hidden.begin(), hidden.end(), i))
            indexes.append(i);
    return indexes;
}

bool inSpan(const SpreadsheetSpan& span, int row, int column)
{
    // Half-open ranges: a span at row 2 with 3 rows covers rows 2, 3 and 4.
    return row >= span.row && row < span.row + span.rows && column >= span.column && column < span.column + span.columns;
}

// The positions first .. last of indexes (ascending) that lie within [from, from + count).
std::pair<int, int> within(const QList<int>& indexes, int first, int last, int from, int count)
{
    // With indexes {0, 2, 5, 7}, first 0, last 3, from 2 and count 4, this gives low 1 and high 2;
    // when nothing lies inside, low exceeds high.
    const auto begin = indexes.begin() + first;
    const auto end = indexes.begin() + last + 1;
    const int low = int(std::lower_bound(begin, end, from) - indexes.begin());
    const int high = int(std::lower_bound(begin, end, from + count) - indexes.begin()) - 1;
    return {low, high};
}
} // namespace

SpreadsheetPages::SpreadsheetPages(const SpreadsheetBook& book, QPaintDevice* device, const QSizeF& bodySize)
    : m_book(book)
    , m_font(QStringLiteral("Arial"), 9)
{
    const QFontMetricsF metrics(m_font, device);
    m_padding = metrics.averageCharWidth() / 2;
    m_rowHeight = metrics.height() + m_padding;
    // Widths are capped at half the body, so two capped columns still fit one band.
    const qreal maxColumnWidth = bodySize.width() / 2;
    // A body 500 high with rows 20 high gives (500 - 20) / 20 = 24 rows; qMax keeps at least one.
    const int rowsPerPage = qMax(1, int((bodySize.height() - m_rowHeight) / m_rowHeight)); // one line for the name

    for (int s = 0; s < book.sheets.size(); ++s) {
        const SpreadsheetSheet& sheet = book.sheets.at(s);
        SheetLayout layout;
        layout.rows = shown(sheet.rows, sheet.hiddenRows);
        layout.columns = shown(sheet.columns, sheet.hiddenColumns);
        // A column is as wide as its widest text; the text of a block merged
        // over several columns has the block's width and widens none.
        for (int c = 0; c < sheet.columns; ++c) {
            QList<SpreadsheetSpan> across;
            for (const SpreadsheetSpan& span : sheet.spans)
                if (span.columns > 1 && c >= span.column && c < span.column + span.columns)
                    across.append(span);
            // The minimum is four average characters; every sheet column gets a width, hidden ones
            // included, so widths stay indexed by sheet column.
            qreal width = metrics.averageCharWidth() * 4;
            for (const int r : layout.rows) {
                const QString text = sheet.cell(r, c);
                if (text.isEmpty()
                    || std::any_of(across.begin(), across.end(), [&](const SpreadsheetSpan& s) { return inSpan(s, r, c); }))
                    continue;
                width = qMax(width, metrics.horizontalAdvance(text) + 2 * m_padding);
            }
            layout.columnWidths.append(qMin(width, maxColumnWidth));
        }

        const int rows = int(layout.rows.size());
        const int columns = int(layout.columns.size());
        if (rows == 0 || columns == 0) {
            // The range 0 to -1 is empty, so only the name is painted.
            m_pages.append({s, 0, -1, 0, -1}); // the sheet's name alone
        } else {
            for (int firstColumn = 0; firstColumn < columns;) {
                int lastColumn = firstColumn;
                // Each band starts with one column and grows while the sum fits; a body 300 wide
                // with widths 120, 150 and 80 gives bands {120, 150} and {80}.
                qreal used = layout.columnWidths.at(layout.columns.at(firstColumn));
                while (lastColumn + 1 < columns
                       && used + layout.columnWidths.at(layout.columns.at(lastColumn + 1)) <= bodySize.width())
                    used += layout.columnWidths.at(layout.columns.at(++lastColumn));
                // Each band gets all its row runs before the next band starts; 50 rows at 24 per
                // page give runs 0-23, 24-47 and 48-49.
                for (int firstRow = 0; firstRow < rows; firstRow += rowsPerPage)
                    m_pages.append({s, firstRow, qMin(rows, firstRow + rowsPerPage) - 1, firstColumn, lastColumn});
                firstColumn = lastColumn + 1;
            }
        }
        m_layouts.append(layout);
    }
}

void SpreadsheetPages::paintPage(QPainter& painter, int page, const QRectF& body) const
{
    // page must be below pageCount(); the painter is saved and restored so the font and pen do not
    // leak to the caller.
    const Page& p = m_pages.at(page);
    const SpreadsheetSheet& sheet = m_book.sheets.at(p.sheet);
    const SheetLayout& layout = m_layouts.at(p.sheet);
    painter.save();
    QFont nameFont = m_font;
    nameFont.setBold(true);
    painter.setFont(nameFont);
    // The name fills the first row height, which is the row the constructor reserved on every
    // page.
    painter.drawText(QRectF(body.left(), body.top(), body.width(), m_rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     sheet.name);
    painter.setFont(m_font);
    painter.setPen(QPen(Qt::black, 0));

    // The left edge of each column of the page, and the right edge of the last.
    QList<qreal> lefts{body.left()};
    for (int c = p.firstColumn; c <= p.lastColumn; ++c)
        lefts.append(lefts.last() + layout.columnWidths.at(layout.columns.at(c)));
    const qreal top = body.top() + m_rowHeight;
    // Ranges are inclusive shown positions; lefts counts from the page's first column, so callers
    // pass only ranges already clipped to the page.
    const auto cellRect = [&](int firstRow, int lastRow, int firstColumn, int lastColumn) {
        return QRectF(QPointF(lefts.at(firstColumn - p.firstColumn), top + (firstRow - p.firstRow) * m_rowHeight),
                      QPointF(lefts.at(lastColumn - p.firstColumn + 1), top + (lastRow - p.firstRow + 1) * m_rowHeight));
    };
    const auto paintCell = [&](const QRectF& rect, const QString& text) {
        painter.drawRect(rect);
        painter.drawText(rect.adjusted(m_padding, 0, -m_padding, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    };

    // Merged blocks as one cell over their shown part on this page.
    QList<SpreadsheetSpan> spans;
    for (const SpreadsheetSpan& span : sheet.spans) {
        // A block partly on this page is framed over its shown part, and the text of its top-left
        // cell is repeated on each page it touches.
        const auto [firstRow, lastRow] = within(layout.rows, p.firstRow, p.lastRow, span.row, span.rows);
        const auto [firstColumn, lastColumn] =
            within(layout.columns, p.firstColumn, p.lastColumn, span.column, span.columns);
        if (firstRow > lastRow || firstColumn > lastColumn)
            continue;
        spans.append(span);
        paintCell(cellRect(firstRow, lastRow, firstColumn, lastColumn), sheet.cell(span.row, span.column));
    }
    for (int r = p.firstRow; r <= p.lastRow; ++r) {
        const int row = layout.rows.at(r);
        for (int c = p.firstColumn; c <= p.lastColumn; ++c) {
            const int column = layout.columns.at(c);
            // Cells inside a kept block are skipped because the block's frame already covers them.
            const bool merged = std::any_of(spans.begin(), spans.end(),
                                            [&](const SpreadsheetSpan& span) { return inSpan(span, row, column); });
            if (!merged)
                paintCell(cellRect(r, r, c, c), sheet.cell(row, column));
        }
    }
    painter.restore();
}
