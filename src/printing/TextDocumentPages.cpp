#include "printing/TextDocumentPages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

TextDocumentPages::TextDocumentPages(QTextDocument& document, QPaintDevice* device, const QSizeF& bodySize)
    : m_document(document)
    , m_bodySize(bodySize)
{
    m_document.documentLayout()->setPaintDevice(device);
    m_document.setPageSize(bodySize);
}

int TextDocumentPages::pageCount() const
{
    return qMax(1, m_document.pageCount());
}

void TextDocumentPages::paintPage(QPainter& painter, int page, const QRectF& body) const
{
    const qreal top = page * m_bodySize.height();
    painter.save();
    painter.translate(body.left(), body.top() - top);
    const QRectF clip(0, top, m_bodySize.width(), m_bodySize.height());
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette.setColor(QPalette::Text, Qt::black);
    m_document.documentLayout()->draw(&painter, context);
    painter.restore();
}
