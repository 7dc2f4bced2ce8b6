#include "printing/PrintL3Header.h"

#include <QPainter>

#include "core/data/CIni.h"
#include "core/data/CParm.h"

PrintL3Header PrintL3Header::build(const QString& title, const QString& revNo, const QString& hdr1,
                                   const QString& hdr2, const QString& fullKey, const QString& revDate,
                                   const QString& prepBy, const QString& appBy, const QString& orientation)
{
    const CParm& p = *GlobalParms;
    PrintL3Header h;
    h.fill({.title = title,
            .fullKey = fullKey,
            .hdr1 = hdr1.isEmpty() ? p.Hdr1 : hdr1,
            .hdr2 = hdr2.isEmpty() ? p.Hdr2 : hdr2,
            .revNo = revNo,
            .revDate = revDate,
            .prepBy = prepBy,
            .appBy = appBy},
           orientation == QLatin1String("P") || orientation == QLatin1String("3") ? 40 : 50, &CIni::Badgepath);
    if (p.PRINT_DATEPRINTED)
        h.printed = printedToday();
    return h;
}

void PrintL3Header::paint(QPainter& painter, const QRectF& area, int page, int pageCount) const
{
    // Designed at 96 pixels per inch: the logo at the left, company, title and
    // key in the middle, the revision block and the date and page block at the
    // right, the two header lines below.
    const qreal unit = painter.device()->logicalDpiX() / 96.0;
    const qreal right = area.width() / unit; // design width of this page
    const qreal revLeft = right - 242;
    const qreal dateLeft = right - 121;
    const auto r = [&](qreal x, qreal y, qreal w, qreal h) {
        return QRectF(area.left() + x * unit, area.top() + y * unit, w * unit, h * unit);
    };
    painter.save();
    painter.setPen(QPen(Qt::black, unit));
    painter.drawRect(r(0, 0, right, DesignHeight));
    painter.drawRect(r(0, 0, 89, 89));
    painter.drawRect(r(88, 64, revLeft - 88, 25));
    painter.drawRect(r(revLeft, 0, 121, 48));
    painter.drawRect(r(revLeft, 48, 121, 41));
    painter.drawRect(r(dateLeft, 0, 121, 89));
    painter.drawRect(r(0, 88, dateLeft, 25));
    painter.drawRect(r(0, 112, dateLeft, 25));
    painter.drawRect(r(dateLeft, 88, 121, 25));
    painter.drawRect(r(dateLeft, 112, 121, 25));
    if (!logo.isNull())
        painter.drawImage(r(4, 6, 80, 80), logo);

    QFont font(QStringLiteral("Arial"), 8);
    QFont bold = font;
    bold.setBold(true);
    const auto text = [&](qreal x, qreal y, qreal w, const QString& s, const QFont& f) {
        if (s.isEmpty())
            return;
        painter.setFont(f);
        painter.drawText(r(x, y, w, 18), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, s);
    };
    QFont companyFont(QStringLiteral("Arial"), 12);
    companyFont.setBold(true);
    QFont titleFont(QStringLiteral("Arial"), 10);
    titleFont.setBold(true);
    QFont body(QStringLiteral("Arial"), 10);
    text(90, 3, revLeft - 92, company, companyFont);
    text(90, 24, revLeft - 92, titleLine1, titleFont);
    text(90, 44, revLeft - 92, titleLine2, titleFont);
    text(93, 68, revLeft - 98, fullKey, body);
    text(revLeft + 8, 3, 110, revNoCaption, bold);
    text(revLeft + 8, 17, 110, revNo, font);
    text(revLeft + 8, 51, 110, prepByCaption, bold);
    text(revLeft + 8, 68, 110, prepBy, font);
    text(dateLeft + 8, 3, 110, revDateCaption, bold);
    text(dateLeft + 8, 20, 110, revDate, font);
    text(dateLeft + 8, 51, 110, appByCaption, bold);
    text(dateLeft + 8, 68, 110, appBy, font);
    text(dateLeft + 8, 92, 110, printed, font);
    text(dateLeft + 8, 115, 110,
         QStringLiteral("Page %1 of %2").arg(page).arg(pageCount), font);
    text(6, 92, dateLeft - 10, hdr1, body);
    text(6, 116, dateLeft - 10, hdr2, body);
    painter.restore();
}
