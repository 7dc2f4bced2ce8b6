#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <functional>
#include <optional>

#include "platform/MessageBox.h"
#include "platform/RichText.h"
#include "platform/Spreadsheet.h"
#include "printing/CommonPrint.h"
#include "printing/PrintCoverPage.h"
#include "printing/SpreadsheetPages.h"
#include "printing/TextDocumentPages.h"

namespace Common {

namespace {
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
    QTextDocument document;
    SpreadsheetBook book;
    QString error;
    const bool richText = RichText::isRtf(data) || RichText::isHtml(data);
    if (richText) {
        if (!RichText::read(data, &document, &error)) {
            MessageBox::error(nullptr, error);
            return false;
        }
    } else if (Spreadsheet::detect(data) == Spreadsheet::Format::Unknown) {
        MessageBox::error(nullptr, QStringLiteral("Documents of this kind cannot be printed with a cover page."));
        return false;
    } else if (!Spreadsheet::read(data, &book, &error)) {
        MessageBox::error(nullptr, error);
        return false;
    }

    QPainter painter;
    if (!painter.begin(&printer)) {
        MessageBox::error(nullptr, QStringLiteral("The printer could not be started."));
        return false;
    }
    const QRectF page(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
    std::function<void(int)> paintPage;
    int pageCount = 0;
    std::optional<TextDocumentPages> textPages;
    std::optional<SpreadsheetPages> sheetPages;
    if (richText) {
        textPages.emplace(document, &printer, page.size());
        pageCount = textPages->pageCount();
        paintPage = [&](int i) { textPages->paintPage(painter, i, page); };
    } else {
        sheetPages.emplace(book, &printer, page.size());
        pageCount = sheetPages->pageCount();
        paintPage = [&](int i) { sheetPages->paintPage(painter, i, page); };
    }
    CoverPage::build(title, fullKey, hdr1, hdr2, revNo, revDate, prepBy, appBy, pageCount).paint(painter, page);
    for (int i = 0; i < pageCount; ++i) {
        printer.newPage();
        paintPage(i);
    }
    return painter.end();
}

} // namespace Common
