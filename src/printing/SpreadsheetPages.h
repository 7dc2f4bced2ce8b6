#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include "platform/Spreadsheet.h"

class QPainter;
class QPaintDevice;

// The sheets of a workbook painted as framed grids over pages of a given body
// size: each sheet in turn, its columns in bands as wide as a page and each
// band's rows down the pages, with the sheet's name over every page.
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
        int firstRow, lastRow;       // inclusive
        int firstColumn, lastColumn; // inclusive
    };
    struct SheetLayout
    {
        QList<qreal> columnWidths;
    };

    const SpreadsheetBook& m_book;
    QFont m_font;
    qreal m_rowHeight = 0;
    qreal m_padding = 0;
    QList<SheetLayout> m_layouts;
    QList<Page> m_pages;
};
