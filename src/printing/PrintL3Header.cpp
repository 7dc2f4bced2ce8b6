/*
 * Builds the framed page header from the document's labels and the global parameters, turns it
 * into a page model of frames and texts placed in design pixels for its form, and paints that
 * model scaled to the page. build picks the form from the orientation code, fills the labels with
 * a title limit that depends on the form, and sets the print date and the wide-logo flag. items
 * picks the table of places for the form and moves the logo, key and title columns right when the
 * wide logo is on. paint scales every design rectangle by the area's width over designWidth.
 */
#include "printing/PrintL3Header.h"

#include <QPainter>

#include "core/data/CIni.h"
#include "core/data/CParm.h"

PrintL3Header::Form PrintL3Header::formFor(const QString& orientation)
{
    // Only "P" gives Portrait and only "3" gives A3; any other code, including an empty or
    // lower-case one, gives Landscape.
    if (orientation == QLatin1String("P"))
        return Form::Portrait;
    if (orientation == QLatin1String("3"))
        return Form::A3;
    return Form::Landscape;
}

PrintL3Header PrintL3Header::build(const QString& title, const QString& revNo, const QString& hdr1,
                                   const QString& hdr2, const QString& fullKey, const QString& revDate,
                                   const QString& prepBy, const QString& appBy, const QString& orientation)
{
    // GlobalParms is dereferenced without a check, so it must be set before a header is built.
    const CParm& p = *GlobalParms;
    PrintL3Header h;
    h.form = formFor(orientation);
    // The header lines fall back to the global ones before fill runs, so fill's PRINT_HDR1 and
    // PRINT_HDR2 switches still decide whether a line is printed; a 45-character title stays on
    // one line on Landscape but goes on two on Portrait and A3.
    h.fill({.title = title,
            .fullKey = fullKey,
            .hdr1 = hdr1.isEmpty() ? p.Hdr1 : hdr1,
            .hdr2 = hdr2.isEmpty() ? p.Hdr2 : hdr2,
            .revNo = revNo,
            .revDate = revDate,
            .prepBy = prepBy,
            .appBy = appBy},
           h.form == Form::Landscape ? 50 : 40, &CIni::Badgepath);
    // fill leaves the print date alone, so it is set here, after fill.
    if (p.PRINT_DATEPRINTED)
        h.printed = printedToday();
    // The wide layout follows the setting whether or not the logo file exists.
    h.wideLogo = h.form != Form::A3 && p.PRINT_LOGO && !p.CompanyLogo.isEmpty()
        && p.LOGOSIZE == QLatin1String("160x80");
    return h;
}

qreal PrintL3Header::designWidth() const
{
    // A3 and Landscape share the 1027 width.
    return form == Form::Portrait ? 698 : 1027;
}

PrintL3Header::Items PrintL3Header::items(int page, int pageCount) const
{
    // Per form: the revision block's left edge and width, the date block's left
    // edge and width, the key frame's width and the places of the texts.
    struct Places
    {
        qreal revLeft, revWidth, dateLeft, dateWidth, keyWidth, wideKeyWidth;
        QPointF revNoCaption, revNo, copyMark, prepByCaption, prepBy;
        QPointF revDateCaption, revDate, appByCaption, appBy, printed, page;
        QRectF logo;
        qreal title2Left;
        int revPointSize;
    };
    static const Places portrait{456, 121, 576, 121, 369, 289, {464, 3}, {464, 15}, {464, 30}, {464, 51}, {464, 68},
                                 {584, 3}, {584, 20}, {584, 51}, {584, 68}, {584, 92}, {584, 115},
                                 {4, 6, 80, 80}, 90, 8};
    static const Places a3{783, 121, 904, 121, 696, 696, {790, 3}, {790, 15}, {790, 30}, {790, 51}, {790, 68},
                           {910, 3}, {910, 26}, {910, 49}, {910, 68}, {910, 92}, {910, 115},
                           {4, 6, 80, 80}, 90, 8};
    static const Places landscape{640, 193, 832, 193, 553, 473, {646, 6}, {760, 6}, {659, 25}, {648, 59}, {736, 60},
                                  {840, 19}, {928, 19}, {840, 60}, {928, 60}, {840, 92}, {840, 115},
                                  {2, 2, 80, 85}, 93, 10};
    const Places& at = form == Form::Portrait ? portrait : form == Form::A3 ? a3 : landscape;

    Items out;
    // With the wide logo the logo frame grows from 89 to 169 and the key frame and texts move 80
    // to the right (88 to 168, 90 to 170, 93 to 173).
    const qreal logoFrame = wideLogo ? 169 : 89;
    const qreal keyLeft = wideLogo ? 168 : 88;
    const qreal textLeft = wideLogo ? 170 : 90;
    // The outer band comes first, then the logo, key, two revision and two header-line frames; the
    // header-line rows on non-A3 forms reach one pixel past dateLeft.
    out.frames = {QRectF(0, 0, designWidth(), DesignHeight),
                  QRectF(0, 0, logoFrame, 89),
                  QRectF(keyLeft, 64, wideLogo ? at.wideKeyWidth : at.keyWidth, 25),
                  QRectF(at.revLeft, 0, at.revWidth, 49),
                  QRectF(at.revLeft, 48, at.revWidth, 41),
                  QRectF(0, 88, form == Form::A3 ? at.dateLeft : at.dateLeft + 1, 25),
                  QRectF(0, 112, form == Form::A3 ? at.dateLeft : at.dateLeft + 1, 25)};
    // The A3 date column starts 7 down and its last row at 111, against 0 and 112 on the other
    // forms.
    if (form == Form::A3) {
        out.frames << QRectF(at.dateLeft, 7, at.dateWidth, 129) << QRectF(at.dateLeft, 0, at.dateWidth, 49)
                   << QRectF(at.dateLeft, 88, at.dateWidth, 25) << QRectF(at.dateLeft, 111, at.dateWidth, 25);
    } else {
        out.frames << QRectF(at.dateLeft, 0, at.dateWidth, 129) << QRectF(at.dateLeft, 0, at.dateWidth, 49)
                   << QRectF(at.dateLeft, 88, at.dateWidth, 25) << QRectF(at.dateLeft, 112, at.dateWidth, 25);
    }
    out.logo = at.logo;
    if (wideLogo)
        out.logo.setWidth(160);

    // An empty text adds no item, so a label switched off in fill leaves nothing to draw; a
    // caption and its value are checked separately.
    const auto add = [&](QPointF p, const QString& text, int size, bool bold) {
        if (!text.isEmpty())
            out.texts.append({p, text, size, bold});
    };
    const int rev = at.revPointSize;
    add({textLeft, 3}, company, 12, true);
    add({textLeft, 24}, titleLine1, 10, true);
    add({wideLogo ? textLeft : at.title2Left, form == Form::Landscape ? 45.0 : 46.0}, titleLine2, 10, true);
    add({wideLogo ? 173.0 : 93.0, 68}, fullKey, 10, false);
    add(at.revNoCaption, revNoCaption, rev, true);
    add(at.revNo, revNo, rev, false);
    add(at.copyMark, copyMark, rev, false);
    add(at.prepByCaption, prepByCaption, rev, true);
    add(at.prepBy, prepBy, rev, false);
    add(at.revDateCaption, revDateCaption, rev, true);
    add(at.revDate, revDate, rev, false);
    add(at.appByCaption, appByCaption, rev, true);
    add(at.appBy, appBy, rev, false);
    add(at.printed, printed, 8, false);
    // The page line is never empty, so it is always drawn: page 2 of 5 gives "Page 2 of 5".
    add(at.page, QStringLiteral("Page %1 of %2").arg(page).arg(pageCount), 8, false);
    add({6, 92}, hdr1, 10, false);
    add({6, 116}, hdr2, 10, false);
    if (form == Form::A3)
        add({760, 3}, QStringLiteral("A3"), 10, true);
    return out;
}

const PrintL3Header::Text* PrintL3Header::find(const Items& items, const QString& text)
{
    // This returns the first match in the list's order; the pointer points into items.texts and is
    // only valid while that Items lives unchanged.
    for (const Text& t : items.texts) {
        if (t.text == text)
            return &t;
    }
    return nullptr;
}

void PrintL3Header::paint(QPainter& painter, const QRectF& area, int page, int pageCount) const
{
    // Designed at 96 pixels per inch; the band fills the width of the area.
    const qreal unit = area.width() / designWidth();
    const auto r = [&](const QRectF& d) {
        return QRectF(area.left() + d.left() * unit, area.top() + d.top() * unit, d.width() * unit, d.height() * unit);
    };
    const Items model = items(page, pageCount);
    painter.save();
    // The pen is one unit wide, so frame lines stay one design pixel thick at any scale.
    painter.setPen(QPen(Qt::black, unit));
    for (const QRectF& frame : model.frames)
        painter.drawRect(r(frame));
    if (!logo.isNull())
        painter.drawImage(r(model.logo), logo);
    for (const Text& t : model.texts) {
        QFont font(QStringLiteral("Arial"));
        // Point sizes are turned into pixels at 96 per inch and then scaled: 10 points is 10*96/72
        // = 13.33 design pixels, times unit 3 gives qRound(40.0) = 40.
        font.setPixelSize(qRound(t.pointSize * 96.0 / 72.0 * unit));
        font.setBold(t.bold);
        painter.setFont(font);
        // Each text gets a box from its place to the band's right edge, 20 design pixels high;
        // TextDontClip lets longer text run past that box instead of being cut.
        const QRectF box = r(QRectF(t.at, QSizeF(designWidth() - t.at.x(), 20)));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, t.text);
    }
    painter.restore();
}
