#pragma once

#include <QRectF>
#include <QSizeF>

class QPainter;
class QPaintDevice;
class QTextDocument;

// A rich-text document flowed over pages of a given body size on a paint device
// (a printer or a PDF writer), and painted page by page into a body rectangle.
class TextDocumentPages
{
public:
    // Lays the document out for device at the body size (device pixels).
    TextDocumentPages(QTextDocument& document, QPaintDevice* device, const QSizeF& bodySize);

    int pageCount() const;
    // Paints page (0-based) with its top-left corner at body.topLeft().
    void paintPage(QPainter& painter, int page, const QRectF& body) const;

private:
    QTextDocument& m_document;
    QSizeF m_bodySize;
};
