#pragma once

#include "printing/PrintLabels.h"

class QPainter;
class QRectF;

// The framed page header of a printed document: the document's labels (the
// print date only when switched on) and the page line.
struct PrintL3Header : PrintLabels
{
    static constexpr qreal DesignHeight = 137; // pixels at 96 per inch

    // Orientation "P" (A4 portrait) and "3" (A3) split the title after 40
    // characters, any other (landscape) after 50. An empty header line takes
    // the one of the global parameters.
    static PrintL3Header build(const QString& title, const QString& revNo, const QString& hdr1, const QString& hdr2,
                               const QString& fullKey, const QString& revDate, const QString& prepBy,
                               const QString& appBy, const QString& orientation);
    void paint(QPainter& painter, const QRectF& area, int page, int pageCount) const;
};
