/*
 * Prints an RTF or HTML document file behind a generated cover page. PrintWithCoverPage reads the
 * file, lays it out in pages at the printer's page size, paints the cover page with the number of
 * those pages, and then paints each document page on a new sheet. Every failure before printing
 * starts is shown in a message box and answered with false.
 */
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include "core/Common.h"
#include "core/PrintCoverPage.h"
#include "core/TextDocumentPages.h"
#include "platform/MessageBox.h"
#include "platform/RichText.h"

namespace Common {

namespace {
// Shows the wait cursor for as long as the object lives, so every return path of
// PrintWithCoverPage restores the cursor.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

bool PrintWithCoverPage(QPrinter& printer, const QString& fileName, const QString& title, const QString& fullKey,
                        const QString& hdr1, const QString& hdr2, int revNo, const QString& revDate,
                        const QString& prepBy, const QString& appBy)
{
    WaitCursor wait;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageBox::error(nullptr, QStringLiteral("The document %1 cannot be read.").arg(fileName));
        return false;
    }
    const QByteArray data = file.readAll();
    if (!RichText::isRtf(data) && !RichText::isHtml(data)) {
        MessageBox::error(nullptr, QStringLiteral("Documents of this kind cannot be printed with a cover page."));
        return false;
    }
    QTextDocument document;
    QString error;
    if (!RichText::read(data, &document, &error)) {
        MessageBox::error(nullptr, error);
        return false;
    }

    QPainter painter;
    if (!painter.begin(&printer)) {
        MessageBox::error(nullptr, QStringLiteral("The printer could not be started."));
        return false;
    }
    // The rectangle starts at 0,0 in device pixels, the units the painter draws in on the printer;
    // the same size drives both the pagination and the cover page.
    const QRectF page(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
    const TextDocumentPages pages(document, &printer, page.size());
    // The cover goes on the first sheet, before any newPage call, and carries the count of content
    // pages, e.g. 3 for a three-page document.
    CoverPage::build(title, fullKey, hdr1, hdr2, revNo, revDate, prepBy, appBy, pages.pageCount())
        .paint(painter, page);
    // newPage comes before each document page, so the cover keeps the first sheet to itself.
    for (int i = 0; i < pages.pageCount(); ++i) {
        printer.newPage();
        pages.paintPage(painter, i, page);
    }
    // Ending the painter answers whether the print job was finished.
    return painter.end();
}

} // namespace Common
