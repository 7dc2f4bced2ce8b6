#pragma once

#include <QList>
#include <QRectF>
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

// One word of a page and its box in points from the page's top-left corner.
struct Word
{
    int page; // 0-based
    QString text;
    QRectF box;
};
// Every word of every page in reading order (pdftotext -bbox).
QList<Word> words(const QString& pdf);
// The first word whose text is text, or an empty box on page -1.
Word firstWord(const QList<Word>& words, const QString& text);

} // namespace PdfFile
