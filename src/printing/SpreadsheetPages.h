#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include "platform/Spreadsheet.h"

class QPainter;
class QPaintDevice;

// The sheets of a workbook painted as framed grids over pages of a given body
// size, as the grid shows them: each sheet in turn, its shown columns in bands
// as wide as a page and each band's shown rows down the pages, merged blocks as
// one cell, with the sheet's name over every page. Hidden rows and columns are
// left out.
class SpreadsheetPages
{
public:
    SpreadsheetPages(const SpreadsheetBook& book, QPaintDevice* device, const QSizeF& bodySize);

    int pageCount() const { return int(m_pages.size()); }
    void paintPage(QPainter& painter, int page, const QRectF& body) const;

private:
    struct Page
    {
        int sheet;
        // Inclusive ranges into the sheet's shown rows and columns; none when empty.
        int firstRow, lastRow;
        int firstColumn, lastColumn;
    };
    struct SheetLayout
    {
        QList<int> rows;    // the rows shown, ascending
        QList<int> columns; // the columns shown, ascending
        QList<qreal> columnWidths; // by sheet column
    };

    const SpreadsheetBook& m_book;
    QFont m_font;
    qreal m_rowHeight = 0;
    qreal m_padding = 0;
    QList<SheetLayout> m_layouts;
    QList<Page> m_pages;
};
