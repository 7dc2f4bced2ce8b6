#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

// What a PDF file that the program wrote shows, read back with poppler's tools.
namespace PdfFile {

// The text of every page (pdftotext -layout), pages separated by form feeds.
QString text(const QString& pdf);
// The number of pages in text().
int pageCount(const QString& text);
// The size of the first page in points (pdfinfo), landscape when wider.
QSizeF pageSize(const QString& pdf);
// The size of every page in points, in order.
QList<QSizeF> pageSizes(const QString& pdf);

} // namespace PdfFile
