#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include "printing/Printer.h"

class QPainter;

// A picture printed on one A4 portrait page below a framed title band: three
// heading lines and the note that the print is not controlled. The picture
// lies in an area 772 by 973 pixels (96 per inch) at its own size, or is
// stretched to fit 772 by 550 with its proportions kept, centred.
struct PicturePrintPage
{
    QString Heading1;
    QString Heading2;
    QString Heading3;
    QImage Picture;
    bool StretchToFit = false;

    static constexpr qreal PictureWidth = 772;
    static constexpr qreal PictureHeight = 973;
    static constexpr qreal StretchedHeight = 550;
    static constexpr qreal TitleBandHeight = 100;
    static inline const QString NotControlledText = QStringLiteral("Printed Document is not Controlled");

    static Printer::PageSetup Setup();
    // The picture's rectangle, in pixels at 96 per inch from the top-left of the page area.
    QRectF PictureRect() const;
    // Paints the page into area (device pixels of the painter's device).
    void paint(QPainter& painter, const QRectF& area) const;
    // The whole print on the printer; false when the printer cannot be started.
    bool print(QPrinter& printer) const;
};
