#include "printing/Level3Pdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTextDocument>

#include <stdexcept>

#include "core/AuditTrail.h"
#include "core/JCommon.h"
#include "platform/MessageBox.h"
#include "platform/RichText.h"
#include "printing/PrintL3Header.h"
#include "printing/Printer.h"
#include "printing/TextDocumentPages.h"

namespace JCommon {

QString RewriteDateText(const QString& date)
{
    try {
        const QDate d = YMDToDate(date);
        return DateToYMD(QDateTime(d, QTime(0, 0)));
    } catch (const std::invalid_argument&) {
        return QString();
    }
}

namespace {
bool loadDocument(const QString& fileName, QTextDocument* doc)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && RichText::read(file.readAll(), doc, nullptr);
}

// Prints the document under its header into the PDF file fileName.
bool writePdf(const QString& fileName, QTextDocument& document, const PrintL3Header& header,
              const QString& orientation)
{
    const std::unique_ptr<QPrinter> output = Printer::Pdf(
        fileName, Level3PageSetup(orientation, header.fullKey.isEmpty() ? header.titleLine1 : header.fullKey));
    return PaintLevel3Pages(*output, document, header);
}
} // namespace

Printer::PageSetup Level3PageSetup(const QString& orientation, const QString& documentName)
{
    Printer::PageSetup setup;
    setup.documentName = documentName;
    setup.paper = orientation == QLatin1String("3") ? QPageSize::A3 : QPageSize::A4;
    setup.orientation = orientation == QLatin1String("P") || orientation == QLatin1String("3")
                            ? QPageLayout::Portrait
                            : QPageLayout::Landscape;
    return setup;
}

bool PaintLevel3Pages(QPrinter& printer, QTextDocument& document, const PrintL3Header& header)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QSizeF pageSize = printer.pageRect(QPrinter::DevicePixel).size();
    const qreal unit = printer.logicalDpiX() / 96.0;
    const qreal headerHeight = (PrintL3Header::DesignHeight + 8) * unit;
    const QRectF body(0, headerHeight, pageSize.width(), pageSize.height() - headerHeight);
    const TextDocumentPages pages(document, &printer, body.size());
    for (int i = 0; i < pages.pageCount(); ++i) {
        if (i > 0)
            printer.newPage();
        header.paint(painter, QRectF(QPointF(0, 0), pageSize), i + 1, pages.pageCount());
        pages.paintPage(painter, i, body);
    }
    return painter.end();
}

bool SaveLevel3AsPDF(const QString& title, const QString& revNo, const QString& hdr1, const QString& hdr2,
                     const QString& fullKey, const QString& revDate, const QString& prepBy,
                     const QString& appBy, const QString& orientation, const QString& documentFile,
                     const QString& pdfFileName)
{
    if (pdfFileName.isEmpty())
        return false;
    QTextDocument document;
    if (!loadDocument(documentFile, &document)) {
        MessageBox::error(nullptr, QStringLiteral("Error Loading document"));
        return false;
    }
    const PrintL3Header header = PrintL3Header::build(title, revNo, hdr1, hdr2, fullKey, RewriteDateText(revDate),
                                                      prepBy, appBy, orientation);

    // Written beside the target first, so that a failure leaves an existing
    // file of that name as it was.
    const QFileInfo target(pdfFileName);
    QTemporaryFile partial(target.absoluteDir().filePath(QStringLiteral(".pdf-XXXXXX")));
    const bool written = partial.open() && (partial.close(), writePdf(partial.fileName(), document, header, orientation))
        && QFileInfo(partial.fileName()).size() > 0
        && (!QFile::exists(pdfFileName) || QFile::remove(pdfFileName)) && partial.rename(pdfFileName);
    if (!written) {
        MessageBox::error(nullptr, QStringLiteral("The PDF file %1 could not be written.").arg(pdfFileName));
        return false;
    }
    partial.setAutoRemove(false);
    QFile::setPermissions(pdfFileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    const bool portrait = orientation == QLatin1String("P") || orientation == QLatin1String("3");
    WriteSystemAudit(QStringLiteral("JReadV4"), QStringLiteral("Lvl3"),
                     portrait ? QStringLiteral("Save Document as PDF (Portrait)")
                              : QStringLiteral("Save Document as PDF (Landscape)"),
                     QStringLiteral("FullKey: ") + fullKey);
    return true;
}

} // namespace JCommon
