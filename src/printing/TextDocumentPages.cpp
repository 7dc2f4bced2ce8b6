/*
 * Flows a rich-text document onto pages and paints them one at a time. The constructor points the
 * document's layout at a 1x1 image set to 96 dpi and gives it a page size divided by the device
 * scale, so the document is laid out in 96 dpi units. paintPage moves the painter to one page's
 * slice of that single tall layout and scales it up to the device. The destructor detaches the
 * image from the layout.
 */
#include "printing/TextDocumentPages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

namespace {
constexpr qreal LayoutDpi = 96;

QImage layoutDevice()
{
    QImage image(1, 1, QImage::Format_RGB32);
    // There are 0.0254 metres in an inch, so 96 dpi gives qRound(3779.53) = 3780 dots per metre.
    const int dotsPerMeter = qRound(LayoutDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}
} // namespace

TextDocumentPages::TextDocumentPages(QTextDocument& document, const QPaintDevice* device, const QSizeF& bodySize)
    : m_document(document)
    , m_layoutDevice(layoutDevice())
    , m_scale(device->logicalDpiX() / LayoutDpi)
    , m_pageSize(bodySize / m_scale)
{
    m_document.documentLayout()->setPaintDevice(&m_layoutDevice);
    m_document.setPageSize(m_pageSize); // lays the document out again
}

TextDocumentPages::~TextDocumentPages()
{
    // The document is only referenced and may outlive this object, whose image the layout would
    // otherwise keep as its paint device.
    m_document.documentLayout()->setPaintDevice(nullptr);
}

int TextDocumentPages::pageCount() const
{
    return qMax(1, m_document.pageCount());
}

void TextDocumentPages::paintPage(QPainter& painter, int page, const QRectF& body) const
{
    // Pages sit one under another in layout pixels, so with 1000-high pages, page 2 starts at y
    // 2000.
    const qreal top = page * m_pageSize.height();
    painter.save();
    painter.translate(body.topLeft());
    painter.scale(m_scale, m_scale);
    painter.translate(0, -top);
    const QRectF clip(QPointF(0, top), m_pageSize);
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette.setColor(QPalette::Text, Qt::black);
    m_document.documentLayout()->draw(&painter, context);
    painter.restore();
}
