/*
 * Measures whether a grid shows a heading or a cell text whole, using the same metrics the style
 * paints with. HeadingCut builds a header style option like the one the header paints, and asks
 * the style for the label's rectangle. CellCut subtracts the item margins and grid line from the
 * column width and row height. Both answer an empty string when the text fits, else the message
 * that cut builds.
 */
#include "support/GridTexts.h"

#include <algorithm>

#include <QHeaderView>
#include <QStyleOptionHeader>
#include <QTableView>

namespace GridTexts {

namespace {

// The heading's message passes -1 as its row.
QString cut(const QTableView* grid, int row, int column, const QString& text, int needs, int has)
{
    return QStringLiteral("%1, row %2, column %3: \"%4\" needs %5 pixels, has %6")
        .arg(grid->objectName())
        .arg(row)
        .arg(column)
        .arg(text)
        .arg(needs)
        .arg(has);
}

} // namespace

QString HeadingCut(const QTableView* grid, int column)
{
    const QHeaderView* header = grid->horizontalHeader();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.state |= QStyle::State_Horizontal;
    option.orientation = Qt::Horizontal;
    option.section = column;
    option.rect = QRect(0, 0, header->sectionSize(column), header->height());
    // Set only so that the label's rectangle leaves room for an indicator when the header can show
    // one.
    if (header->isSortIndicatorShown())
        option.sortIndicator = QStyleOptionHeader::SortDown;
    const int room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
    const QString heading = grid->model()->headerData(column, Qt::Horizontal).toString();
    const int needs = header->fontMetrics().horizontalAdvance(heading);
    return needs <= room ? QString() : cut(grid, -1, column, heading, needs, room);
}

QString CellCut(const QTableView* grid, int row, int column)
{
    const QString text = grid->model()->index(row, column).data().toString();
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QFontMetrics font = grid->fontMetrics();
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, font.horizontalAdvance(line));
    // The item view paints a cell's text inside this margin on either side,
    // and a grid line takes a pixel of the cell each way.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const int line = grid->showGrid() ? 1 : 0;
    const int room = grid->columnWidth(column) - line - 2 * margin;
    // The first line takes the font's full height and each further line adds the line spacing.
    int high = font.height() + int(lines.size() - 1) * font.lineSpacing();
    if (widest > room && grid->wordWrap()) {
        // A grid that wraps shows a long text on as many lines as its words need.
        const QRect wrapped = font.boundingRect(QRect(0, 0, room, 1 << 20), Qt::AlignLeft | Qt::TextWordWrap, text);
        widest = wrapped.width();
        high = wrapped.height();
    }
    if (widest > room)
        return cut(grid, row, column, text, widest, room);
    const int rowHeight = grid->rowHeight(row) - line;
    // The " high" suffix tells a height cut from a width cut.
    return high <= rowHeight ? QString() : cut(grid, row, column, text, high, rowHeight) + QStringLiteral(" high");
}

} // namespace GridTexts
