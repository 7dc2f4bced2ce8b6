#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "printing/Printer.h"

class QPainter;
class QPrinter;

// A list printed as a table: header lines centred at the top of the first
// page, then the column headings and the rows, as many pages as they need
// (the headings repeat on every page), page numbers at the foot.
struct GridPrint
{
    QStringList HeaderLines;
    QStringList Headings;
    QList<int> Widths; // relative widths of the columns
    QList<QStringList> Rows;

    static Printer::PageSetup Setup(const QString& documentName);
    // The rows (0-based, first and past-the-last) of each page, for pages of
    // the given height in lines; the first page also holds the header lines.
    QList<std::pair<int, int>> Pages(int linesPerPage) const;
    // Paints the whole print; false when the printer cannot be started.
    bool print(QPrinter& printer) const;
};
