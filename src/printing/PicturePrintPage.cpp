/*
 * Lays out a single picture print on an A4 portrait page. All geometry is in pixels at 96 per inch
 * and is multiplied at paint time by the painter device's logical DPI over 96. PictureRect places
 * the picture below the title band, paint draws the band, headings, note and picture, and print
 * begins a painter on the printer, paints into the page rectangle and hands the painter to
 * Printer::End.
 */
#include "printing/PicturePrintPage.h"

#include <QPainter>
#include <QPrinter>

Printer::PageSetup PicturePrintPage::Setup()
{
    Printer::PageSetup setup;
    setup.paper = QPageSize::A4;
    setup.orientation = QPageLayout::Portrait;
    // The band and the picture area are 772 pixels wide: narrow margins.
    setup.marginsMm = QMarginsF(2.5, 2.5, 2.5, 2.5);
    setup.documentName = QStringLiteral("Print Screen");
    return setup;
}

QRectF PicturePrintPage::PictureRect() const
{
    const qreal top = TitleBandHeight + 4;
    if (StretchToFit) {
        if (Picture.isNull())
            return {0, top, 0, 0};
        // A 1000 by 500 picture scales to 772 by 386, so its left is 0 and its top is 104 + (550 −
        // 386)/2 = 186.
        const QSizeF fitted = QSizeF(Picture.size()).scaled(PictureWidth, StretchedHeight, Qt::KeepAspectRatio);
        return {(PictureWidth - fitted.width()) / 2, top + (StretchedHeight - fitted.height()) / 2, fitted.width(),
                fitted.height()};
    }
    // At its own size the picture is clipped to 772 by 973 from its top-left, and a null picture
    // gives a zero-sized rectangle.
    return {0, top, qMin<qreal>(Picture.width(), PictureWidth), qMin<qreal>(Picture.height(), PictureHeight)};
}

void PicturePrintPage::paint(QPainter& painter, const QRectF& area) const
{
    // At 600 dpi, unit is 6.25 device pixels per layout pixel.
    const qreal unit = painter.device()->logicalDpiX() / 96.0;
    const auto u = [unit](qreal v) { return v * unit; };
    painter.save();
    painter.translate(area.topLeft());
    painter.setPen(QPen(Qt::black, u(1)));
    painter.drawRect(QRectF(0, 0, u(PictureWidth), u(TitleBandHeight)));

    QFont font(QStringLiteral("Arial"), 12);
    painter.setFont(font);
    const QString headings[] = {Heading1, Heading2, Heading3};
    for (int i = 0; i < 3; ++i)
        painter.drawText(QRectF(u(8), u(4 + 22 * i), u(PictureWidth - 16), u(22)), Qt::AlignLeft | Qt::AlignVCenter,
                         headings[i]);
    QFont note = font;
    note.setPointSize(10);
    note.setBold(true);
    painter.setFont(note);
    painter.drawText(QRectF(u(8), u(72), u(PictureWidth - 16), u(22)), Qt::AlignRight | Qt::AlignVCenter,
                     NotControlledText);

    const QRectF r = PictureRect();
    const QRectF target(u(r.left()), u(r.top()), u(r.width()), u(r.height()));
    if (StretchToFit)
        painter.drawImage(target, Picture);
    else
        painter.drawImage(target, Picture, QRectF(0, 0, r.width(), r.height()));
    painter.restore();
}

bool PicturePrintPage::print(QPrinter& printer) const
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The area starts at the device origin and has the size of the printable page.
    paint(painter, QRectF(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size()));
    return Printer::End(painter, printer);
}
