/*
 * Builds and paints the cover page that goes ahead of a printed document. build fills the texts,
 * revision and people through fill, then adds the page count and the text of printedToday(). paint
 * draws a framed band 560 units tall holding the heading, logo, title lines and captioned values
 * at fixed offsets. Units are pixels at 96 per inch, scaled to the device. An empty text draws
 * nothing and leaves its row blank.
 */
#include "printing/PrintCoverPage.h"

#include <QPainter>

#include "core/data/CIni.h"

CoverPage CoverPage::build(const QString& title, const QString& fullKey, const QString& hdr1, const QString& hdr2,
                           int revNo, const QString& revDate, const QString& prepBy, const QString& appBy,
                           int pageCount)
{
    CoverPage c;
    c.fill({.title = title,
            .fullKey = fullKey,
            .hdr1 = hdr1,
            .hdr2 = hdr2,
            .revNo = QString::number(revNo),
            .revDate = revDate,
            .prepBy = prepBy,
            .appBy = appBy},
           50, &CIni::BitmapPath);
    c.pageCount = pageCount;
    c.printed = printedToday();
    return c;
}

void CoverPage::paint(QPainter& painter, const QRectF& area) const
{
    // Designed at 96 pixels per inch on the width of an A4 page.
    const qreal unit = painter.device()->logicalDpiX() / 96.0;
    const auto u = [unit](qreal v) { return v * unit; };
    // The band spans the area's full width and is 560 units tall; at 300 dpi the unit is 3.125,
    // making it 1750 px.
    const QRectF band(area.left(), area.top(), area.width(), u(560));
    painter.save();
    painter.setPen(QPen(Qt::black, u(1)));
    painter.drawRect(band);

    QFont font(QStringLiteral("Arial"), 10);
    QFont bold = font;
    bold.setBold(true);
    // Each row is a box 30 units tall, starting at the given left and ending 16 units short of the
    // band's right edge, with its text vertically centred.
    const auto line = [&](qreal top, const QString& text, const QFont& f, Qt::Alignment align = Qt::AlignLeft,
                          qreal left = 16) {
        if (text.isEmpty())
            return;
        painter.setFont(f);
        painter.drawText(QRectF(band.left() + u(left), band.top() + u(top), band.width() - u(left + 16), u(30)),
                         align | Qt::AlignVCenter, text);
    };
    // The caption is bold at 16 units from the left and the value is at 200 on the same row, so
    // values line up in one column.
    const auto pair = [&](qreal top, const QString& caption, const QString& value) {
        line(top, caption, bold);
        line(top, value, font, Qt::AlignLeft, 200);
    };

    QFont heading = bold;
    heading.setPointSize(14);
    line(12, company, heading, Qt::AlignHCenter);
    if (!logo.isNull())
        painter.drawImage(QRectF(band.left() + u(16), band.top() + u(50), u(80), u(80)), logo);
    QFont coverHeading = bold;
    coverHeading.setPointSize(16);
    line(140, QStringLiteral("COVER PAGE"), coverHeading, Qt::AlignHCenter);
    QFont titleFont = bold;
    titleFont.setPointSize(12);
    line(190, titleLine1, titleFont);
    line(216, titleLine2, titleFont);
    pair(260, QStringLiteral("Full Key"), fullKey);
    line(290, hdr1, font);
    line(316, hdr2, font);
    pair(350, revNoCaption, revNo);
    pair(378, revDateCaption, revDate);
    pair(406, prepByCaption, prepBy);
    pair(434, appByCaption, appBy);
    // A page count of 12 prints "12  (Excluding Cover Page)".
    pair(470, QStringLiteral("Number of Pages"), QString::number(pageCount) + QStringLiteral("  (Excluding Cover Page)"));
    line(510, printed, font);
    painter.restore();
}
