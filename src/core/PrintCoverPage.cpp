/*
 * Builds and paints the cover page printed ahead of a document. build copies the caller's values
 * into a CoverPage only where the matching print switch of GlobalParms is on, adding the caption
 * with them, and loads the company logo from the INI bitmap folder. paint then lays each field out
 * at a fixed offset inside one framed band, so a field that is switched off leaves a blank row.
 * RevisionDateText trims the midnight time from the revision date for build.
 */
#include "core/PrintCoverPage.h"

#include <QFileInfo>
#include <QPainter>

#include "core/CIni.h"
#include "core/CParm.h"
#include "core/JCommon.h"
#include "platform/Clock.h"
#include "platform/PathResolver.h"

QString RevisionDateText(const QString& revDate)
{
    // A text such as "X 00:00:00" gives "X ", keeping the space before the time. A text with
    // another time, or with no time, is printed whole.
    const qsizetype midnight = revDate.indexOf(QStringLiteral("00:00:00"));
    return midnight < 0 ? revDate : revDate.left(midnight);
}

CoverPage CoverPage::build(const QString& title, const QString& fullKey, const QString& hdr1, const QString& hdr2,
                           int revNo, const QString& revDate, const QString& prepBy, const QString& appBy,
                           int pageCount)
{
    const CParm& p = *GlobalParms;
    CoverPage c;
    c.company = p.Company;
    c.pageCount = pageCount;
    c.printed = QStringLiteral("Printed ") + Clock::today().toString(QStringLiteral("yyyy/MM/dd"));
    if (p.PRINT_FULLKEY)
        c.fullKey = fullKey;
    if (p.PRINT_TITLE) {
        // A title of at most 50 characters takes one line. A longer title is cut at the position
        // JCommon::WrapPos returns, and the rest goes to the second line.
        constexpr int limit = 50;
        if (title.size() <= limit) {
            c.titleLine1 = title;
        } else {
            const int split = JCommon::WrapPos(title, limit);
            c.titleLine1 = title.left(split);
            c.titleLine2 = title.mid(split);
        }
    }
    if (p.PRINT_HDR1)
        c.hdr1 = hdr1;
    if (p.PRINT_HDR2)
        c.hdr2 = hdr2;
    if (p.PRINT_REVNO) {
        c.revNoCaption = QStringLiteral("Revision number");
        c.revNo = QString::number(revNo);
    }
    if (p.PRINT_REVDATE) {
        c.revDateCaption = QStringLiteral("Revision date");
        c.revDate = RevisionDateText(revDate);
    }
    if (p.PRINT_APPBY) {
        c.appByCaption = QStringLiteral("Approved By");
        c.appBy = appBy;
    }
    if (p.PRINT_PREPBY) {
        c.prepByCaption = QStringLiteral("Prepared By");
        c.prepBy = prepBy;
    }
    // The logo needs its switch, a logo name and loaded INI settings. The name is appended to
    // BitmapPath as it stands. A missing file or a failed load leaves logo null, and paint then
    // skips it.
    if (p.PRINT_LOGO && !p.CompanyLogo.isEmpty() && IniSettings) {
        const QString logoFile = PathResolver::toLocal(IniSettings->BitmapPath + p.CompanyLogo);
        if (QFileInfo(logoFile).isFile())
            c.logo.load(logoFile);
    }
    return c;
}

void CoverPage::paint(QPainter& painter, const QRectF& area) const
{
    // Designed at 96 pixels per inch on the width of an A4 page.
    const qreal unit = painter.device()->logicalDpiX() / 96.0;
    // Converts design units to device pixels. At a logical DPI of 300 the unit is 3.125, so the
    // 560-unit band is 1750 pixels tall. The X resolution serves both axes.
    const auto u = [unit](qreal v) { return v * unit; };
    const QRectF band(area.left(), area.top(), area.width(), u(560));
    // save and restore keep the pen and font changes from leaking into the caller's painter.
    painter.save();
    painter.setPen(QPen(Qt::black, u(1)));
    painter.drawRect(band);

    QFont font(QStringLiteral("Arial"), 10);
    QFont bold = font;
    bold.setBold(true);
    // Each line is a 30-unit box that starts left units in and ends 16 units before the band's
    // right edge, with the text centred vertically. Empty text draws nothing, which is how
    // switched-off fields vanish.
    const auto line = [&](qreal top, const QString& text, const QFont& f, Qt::Alignment align = Qt::AlignLeft,
                          qreal left = 16) {
        if (text.isEmpty())
            return;
        painter.setFont(f);
        painter.drawText(QRectF(band.left() + u(left), band.top() + u(top), band.width() - u(left + 16), u(30)),
                         align | Qt::AlignVCenter, text);
    };
    // The caption sits at 16 units and the value at 200 units in the same row; each is skipped on
    // its own when empty.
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
    // The page count is drawn whatever the print switches say.
    pair(470, QStringLiteral("Number of Pages"), QString::number(pageCount) + QStringLiteral("  (Excluding Cover Page)"));
    line(510, printed, font);
    painter.restore();
}
