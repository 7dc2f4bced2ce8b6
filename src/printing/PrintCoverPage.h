#pragma once

#include "printing/PrintLabels.h"

class QPainter;
class QRectF;

// The cover page printed in front of a document: the document's labels, the
// page count and the print date (always printed).
struct CoverPage : PrintLabels
{
    int pageCount = 0;

    static CoverPage build(const QString& title, const QString& fullKey, const QString& hdr1, const QString& hdr2,
                           int revNo, const QString& revDate, const QString& prepBy, const QString& appBy,
                           int pageCount);
    // Paints the page into area (device pixels of the painter's device).
    void paint(QPainter& painter, const QRectF& area) const;
};
