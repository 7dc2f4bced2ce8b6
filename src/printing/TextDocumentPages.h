#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

class QPainter;
class QPaintDevice;
class QTextDocument;

// A rich-text document flowed over pages of a given body size on a paint device
// (a printer or a PDF writer), and painted page by page into a body rectangle.
// The document is laid out at 96 dpi, the resolution its lengths (indents,
// spacing, tab stops, table widths) are given in, and painted scaled to the
// device, so that a printed page keeps them in physical units.
class TextDocumentPages
{
public:
    // Lays the document out for device at the body size (device pixels).
    TextDocumentPages(QTextDocument& document, const QPaintDevice* device, const QSizeF& bodySize);
    ~TextDocumentPages();
    TextDocumentPages(const TextDocumentPages&) = delete;
    TextDocumentPages& operator=(const TextDocumentPages&) = delete;

    int pageCount() const;
    // Paints page (0-based) with its top-left corner at body.topLeft().
    void paintPage(QPainter& painter, int page, const QRectF& body) const;

private:
    QTextDocument& m_document;
    QImage m_layoutDevice; // 96 dpi: the document's own unit
    qreal m_scale;         // device pixels per layout pixel
    QSizeF m_pageSize;     // in layout pixels
};
