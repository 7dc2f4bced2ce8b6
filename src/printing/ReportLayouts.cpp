/*
 * Builds the printed page layouts for each numbered report, plus the caption and field pairs used
 * when a report's rows are saved. ForReport picks a builder by report number. Each builder fills a
 * Report::Layout whose bands hold paint lambdas that draw one row onto a BandCanvas. The lambdas
 * copy their Place lists, so the layout keeps working after the builder returns. All layouts
 * except the user-committee and controlled-copies ones start from shared(), which adds the
 * PageHeader band and a page-number footer. Bands whose text varies in length wrap it first and
 * then call canvas.setHeight. ExportColumns answers for the same report numbers and is kept
 * separately from the layouts.
 */
#include "printing/ReportLayouts.h"

#include <QPainter>

#include "core/Common.h"
#include "printing/Reports.h"

namespace ReportLayouts {

namespace {
using Report::Band;
using Report::BandCanvas;
using Report::BandContext;
using Report::Row;

// These font families are used for all text in this file. The narrow family appears only on the
// secondary document or title line of request rows.
const QString Sans = QStringLiteral("Liberation Sans");
const QString Narrow = QStringLiteral("Liberation Sans Narrow");
// Navy is used for headings, group names and the header picture. Maroon is used only for the
// company name in PageHeader.
const QColor Navy(0, 0, 128);
const QColor Maroon(128, 0, 0);

// The 8-point regular font is the default for field values and memo lines, and the width that
// fitted() and wrappedMemo() measure against.
QFont plain()
{
    return Report::ReportFont(Sans, 8);
}

QFont bold()
{
    return Report::ReportFont(Sans, 8, true);
}

// A field placed in a band: caption over the column, value in the rows.
struct Place
{
    // This caption is drawn only by captionBand. Places with an empty caption draw nothing in the
    // column header.
    QString caption;
    // This is the row column read through row.value() when the value is drawn.
    QString field;
    double x;
    double width;
    int align = Qt::AlignLeft;
    // This is an offset from the band top. Setting it to 16 or 32 puts a second or third line of
    // captions and values under the first, as in dasRequests and dasPerDocument.
    double y = 0;
};

// The small picture of the shared header, drawn here: a page with a folded corner.
QImage headerPicture()
{
    // The picture is drawn 40 by 40 on a transparent background. PageHeader later paints it into a
    // 20 by 20 rectangle, so it appears at half size.
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Navy, 2));
    p.setBrush(Qt::white);
    // The top-right corner is cut off between (26,3) and (33,10). The two lines that follow draw
    // the fold inside that corner.
    const QPolygonF page{{8, 3}, {26, 3}, {33, 10}, {33, 37}, {8, 37}};
    p.drawPolygon(page);
    p.drawLine(QPointF(26, 3), QPointF(26, 10));
    p.drawLine(QPointF(26, 10), QPointF(33, 10));
    // With y at 16, 21 and 26 the loop draws three text strokes. The next value, 31, passes the
    // limit of 30 and ends the loop.
    for (int y = 16; y <= 30; y += 5)
        p.drawLine(QPointF(12, y), QPointF(29, y));
    return image;
}

// Each caption starts 2 below the band top plus its own y, and its rectangle shrinks by the same
// amount. For example, a caption at y 16 in a 36-high band gets a box 36 - 2 - 16 = 18 high. A
// rule is drawn one unit above the band bottom across the full page width.
Band captionBand(const QList<Place>& places, double height = 20)
{
    Band band;
    band.height = height;
    band.paint = [places, height](BandCanvas& canvas, const Row&, const BandContext&) {
        for (const Place& p : places)
            canvas.text(QRectF(p.x, 2 + p.y, p.width, height - 2 - p.y), p.caption, bold(), Qt::black,
                        p.align | Qt::AlignTop);
        canvas.line(QPointF(0, height - 1), QPointF(canvas.width(), height - 1));
    };
    return band;
}

// Every value gets a 16-high, top-aligned box at its place. Longer text is not wrapped here, so
// callers draw multi-line fields through memo() instead.
void fields(BandCanvas& canvas, const Row& row, const QList<Place>& places, const QFont& font = plain())
{
    for (const Place& p : places)
        canvas.text(QRectF(p.x, p.y, p.width, 16), row.value(p.field), font, Qt::black, p.align | Qt::AlignTop);
}

// The band keeps the fixed height it is given, because its paint never calls setHeight.
Band lineBand(const QList<Place>& places, double height = 16)
{
    Band band;
    band.height = height;
    band.paint = [places](BandCanvas& canvas, const Row& row, const BandContext&) { fields(canvas, row, places); };
    return band;
}

// The bottom rule uses canvas.height() at the moment of the call. It must therefore come after any
// setHeight, or the rule would sit at the old height inside a grown band.
void frameAboveBelow(BandCanvas& canvas)
{
    canvas.line(QPointF(0, 0), QPointF(canvas.width(), 0));
    canvas.line(QPointF(0, canvas.height()), QPointF(canvas.width(), canvas.height()));
}

// Lines are stacked 16 apart from y and are not wrapped here. Callers pass lines that already fit
// the width, or text would be clipped or overflow.
void memo(BandCanvas& canvas, const QStringList& lines, double x, double y, double width, const QFont& font = plain())
{
    for (int i = 0; i < lines.size(); ++i)
        canvas.text(QRectF(x, y + 16 * i, width, 16), lines[i], font);
}

// The lines of memo lines printed within width: each wrapped where it is wider.
QStringList fitted(const QStringList& lines, double width)
{
    // An empty list gives no lines without calling WrapLines. Otherwise the lines are joined again
    // and rewrapped by measured width in the plain font.
    return lines.isEmpty() ? QStringList() : Report::WrapLines(lines.join(QLatin1Char('\n')), plain(), width);
}

// The lines of a text printed within width: empty lines dropped, long lines wrapped.
QStringList wrappedMemo(const QString& text, double width)
{
    // MemoLines removes empty lines and splits the text. fitted() then wraps each remaining line
    // to the measured width.
    return fitted(MemoLines(text), width);
}

// The lines of a field printed within width, its own line breaks kept.
QStringList boxLines(const QString& text, double width, const QFont& font = plain())
{
    // Unlike wrappedMemo, the text goes to WrapLines whole, so its own line breaks are honoured
    // rather than filtered through MemoLines.
    return text.isEmpty() ? QStringList() : Report::WrapLines(text, font, width);
}

// The title is drawn in a 14-point bold navy font, centred, with 4 units of margin above and
// below.
Band titleBand(const QString& title, double height = 40)
{
    Band band;
    band.height = height;
    band.paint = [title, height](BandCanvas& canvas, const Row&, const BandContext&) {
        canvas.text(QRectF(0, 4, canvas.width(), height - 8), title, Report::ReportFont(Sans, 14, true), Navy,
                    Qt::AlignHCenter | Qt::AlignTop);
    };
    return band;
}

// The footer joins the prefix, the group value from the context and the group's row count. For
// example, "Requests in " for a group X with 3 rows prints "Requests in X : 3".
Band groupFooter(const QString& prefix)
{
    Band band;
    band.height = 24;
    band.paint = [prefix](BandCanvas& canvas, const Row&, const BandContext& c) {
        canvas.text(QRectF(8, 4, canvas.width() - 8, 16), prefix + c.group + QStringLiteral(" : ") + QString::number(c.groupRows),
                    bold());
    };
    return band;
}

// The group value is printed bold and navy at the given point size, in a box 18 high starting 4
// below the band top.
Band groupHeader(double points)
{
    Band band;
    band.height = 24;
    band.paint = [points](BandCanvas& canvas, const Row&, const BandContext& c) {
        canvas.text(QRectF(8, 4, canvas.width() - 8, 18), c.group, Report::ReportFont(Sans, points, true), Navy);
    };
    return band;
}

// The heading is copied into PageHeader's lambda, so callers set title and filterLine before
// calling this. Changes made to the heading afterwards do not reach the page.
Report::Layout shared(const Heading& heading, QPageLayout::Orientation orientation)
{
    Report::Layout layout;
    layout.page.orientation = orientation;
    layout.page.documentName = heading.title;
    layout.pageHeader = PageHeader(heading);
    layout.pageFooter = Report::PageNumberFooter();
    return layout;
}

// ---- The layouts --------------------------------------------------------------------

Report::Layout dasRequests(Heading h)
{
    // This report's title is printed at 12 points instead of the heading's own title size.
    h.title = QStringLiteral("DAS: REQUESTS RAISED");
    h.titlePoints = 12;
    Report::Layout layout = shared(h, QPageLayout::Landscape);
    const QList<Place> places{{QStringLiteral("Req.No."), QStringLiteral("ReqNo"), 8, 72},
                              {QStringLiteral("User"), QStringLiteral("TheUserid"), 84, 90},
                              {QStringLiteral("Date"), QStringLiteral("Datum"), 178, 120},
                              {QStringLiteral("Reason"), QStringLiteral("Reason"), 302, 230}};
    QList<Place> captions = places;
    // The "User" caption at y 16 sits under the first caption row, over the document line drawn
    // below each request. That is why the caption band is 36 high.
    captions << Place{QStringLiteral("Comment"), QStringLiteral("TheComment"), 540, 473}
             << Place{QStringLiteral("User"), QStringLiteral("DocDetails"), 84, 450, Qt::AlignLeft, 16};
    layout.columnHeader = captionBand(captions, 36);
    layout.groupColumn = QStringLiteral("Status");
    // Rows are grouped by Status, and every group starts on a fresh page with its own header and
    // count footer.
    layout.groupOnNewPage = true;
    layout.groupHeader = groupHeader(10);
    layout.detail.height = 58;
    layout.detail.paint = [places](BandCanvas& canvas, const Row& row, const BandContext&) {
        fields(canvas, row, places);
        // The comment's box is 473 wide and 40 high, and grows to take every
        // line; the document's line follows below it.
        const QStringList lines = boxLines(row.value(QStringLiteral("TheComment")), 473);
        memo(canvas, lines, 540, 0, 473);
        // The document line goes at 40, or lower when the comment needs more room. Two comment
        // lines give 40 and a band of 58, matching the initial height. Four lines give 64 and a
        // band of 82.
        const double below = qMax(40.0, 16.0 * lines.size());
        canvas.text(QRectF(84, below, 700, 16), row.value(QStringLiteral("DocDetails")),
                    Report::ReportFont(Narrow, 8, false, true));
        canvas.setHeight(below + 18);
    };
    layout.groupFooter = groupFooter(QStringLiteral("Requests in "));
    return layout;
}

Report::Layout newDocuments(Heading h)
{
    h.title = QStringLiteral("DAS: NEW PROCEDURES SUBMITTED");
    Report::Layout layout = shared(h, QPageLayout::Landscape);
    const QList<Place> places{{QStringLiteral("Req.No."), QStringLiteral("ReqNo"), 8, 72},
                              {QStringLiteral("User"), QStringLiteral("TheUserid"), 84, 90},
                              {QStringLiteral("Date"), QStringLiteral("Datum"), 178, 120},
                              {QStringLiteral("Reason"), QStringLiteral("Reason"), 302, 230}};
    QList<Place> captions = places;
    captions << Place{QStringLiteral("Comment"), QStringLiteral("TheComment"), 540, 480}
             << Place{QStringLiteral("Title"), QStringLiteral("Title"), 84, 450, Qt::AlignLeft, 16};
    layout.columnHeader = captionBand(captions, 36);
    layout.detail.height = 32;
    layout.detail.paint = [places](BandCanvas& canvas, const Row& row, const BandContext&) {
        // The comment is wrapped before any drawing, so the band height is set first and
        // frameAboveBelow later rules the grown height. For example, 1 line gives 32 and 5 lines
        // give 80.
        const QStringList lines = wrappedMemo(row.value(QStringLiteral("TheComment")), 480);
        canvas.setHeight(MemoBandHeight(int(lines.size())));
        fields(canvas, row, places);
        memo(canvas, lines, 540, 0, 480);
        // The title goes on a second line under the user column, at y 16. It is always within the
        // minimum 32-high band.
        canvas.text(QRectF(84, 16, 450, 16), row.value(QStringLiteral("Title")), Report::ReportFont(Narrow, 8, false, true));
        frameAboveBelow(canvas);
    };
    return layout;
}

Report::Layout documents(Heading h, bool review)
{
    // The review flag switches the title, the captions and the alignment of the revision column.
    // Only the status variant groups rows by Status, with a header and footer for each group.
    h.title = review ? QStringLiteral("PROCEDURES FOR REVIEW") : QStringLiteral("STATUS OF PROCEDURES");
    Report::Layout layout = shared(h, QPageLayout::Landscape);
    const QList<Place> places{
        {QStringLiteral("RefNo"), QStringLiteral("FullKey"), 8, 150},
        {review ? QStringLiteral("Revision") : QStringLiteral("RevNo"), QStringLiteral("RevNo"), 160, 60,
         review ? int(Qt::AlignRight) : int(Qt::AlignLeft)},
        {QStringLiteral("Title"), QStringLiteral("Title"), 240, 500},
        {review ? QStringLiteral("Shelf Life Date") : QStringLiteral("Effective Date"), QStringLiteral("EffDate"), 750, 120},
        {review ? QStringLiteral("RevisionDate") : QStringLiteral("Revision Date"), QStringLiteral("RevDate"), 880, 120}};
    layout.columnHeader = captionBand(places);
    layout.detail = lineBand(places);
    if (!review) {
        layout.groupColumn = QStringLiteral("Status");
        layout.groupHeader = groupHeader(10);
        layout.groupFooter = groupFooter(QStringLiteral("Procedures in status "));
    }
    return layout;
}

// The framed variant makes rows 20 high, moves every value down 2 on a copy of the places, and
// rules the top and bottom of each row. The unframed variant uses plain 16-high line bands.
Report::Layout simple(Heading h, const QString& title, QPageLayout::Orientation orientation, const QList<Place>& places,
                      bool framed = false)
{
    h.title = title;
    Report::Layout layout = shared(h, orientation);
    layout.columnHeader = captionBand(places);
    layout.detail = lineBand(places, framed ? 20 : 16);
    if (framed) {
        layout.detail.paint = [places](BandCanvas& canvas, const Row& row, const BandContext&) {
            QList<Place> shifted = places;
            for (Place& p : shifted)
                p.y = 2;
            fields(canvas, row, shifted);
            frameAboveBelow(canvas);
        };
    }
    return layout;
}

Report::Layout auditTrail(Heading h)
{
    h.title = QStringLiteral("ACCESS AUDIT TRAIL");
    Report::Layout layout = shared(h, QPageLayout::Portrait);
    const QList<Place> places{{QStringLiteral("User"), QStringLiteral("TheUserID"), 8, 90},
                              {QStringLiteral("Date"), QStringLiteral("Datum"), 100, 120},
                              {QStringLiteral("Ref No."), QStringLiteral("Ref"), 225, 150}};
    // Details is kept apart from the other places because it wraps over several lines while the
    // others print once on the first line.
    const Place details{QStringLiteral("Details"), QStringLiteral("Details"), 380, 315};
    layout.columnHeader = captionBand(places + QList<Place>{details});
    layout.detail.height = 16;
    layout.detail.paint = [places, details](BandCanvas& canvas, const Row& row, const BandContext&) {
        const QStringList lines = wrappedMemo(row.value(details.field), details.width);
        // An empty Details value still gives one 16-high line, so rows never collapse to zero
        // height.
        canvas.setHeight(16.0 * qMax<qsizetype>(1, lines.size()));
        fields(canvas, row, places);
        memo(canvas, lines, details.x, 0, details.width);
    };
    return layout;
}

Report::Layout unreadSummary(Heading h)
{
    h.title = QStringLiteral("UNREAD PROCEDURES AND OUTSTANDING DAS REQUESTS");
    Report::Layout layout = shared(h, QPageLayout::Portrait);
    const QList<Place> places{{QStringLiteral("User"), QStringLiteral("ReadUsr"), 8, 90},
                              {QStringLiteral("Name"), QStringLiteral("DisplayName"), 100, 200},
                              {QStringLiteral("Total\nProc's"), QStringLiteral("NumUnread"), 305, 60, Qt::AlignRight},
                              {QStringLiteral("Since"), QStringLiteral("UnreadLastDate"), 380, 120},
                              {QStringLiteral("Total DAS\nRequests"), QStringLiteral("NumDas"), 505, 60, Qt::AlignRight},
                              {QStringLiteral("Since"), QStringLiteral("DasLastDate"), 575, 120}};
    // Two captions contain a line break, so the caption band is 36 high to show both caption
    // lines.
    layout.columnHeader = captionBand(places, 36);
    layout.detail = lineBand(places);
    return layout;
}

Report::Layout revisions(Heading h)
{
    h.title = QStringLiteral("PROCEDURES REVISED");
    Report::Layout layout = shared(h, QPageLayout::Landscape);
    const QList<Place> places{{QStringLiteral("Doc No."), QStringLiteral("Ref"), 8, 150},
                              {QStringLiteral("Title"), QStringLiteral("Title"), 160, 330},
                              {QStringLiteral("Date"), QStringLiteral("Datum"), 495, 120},
                              {QStringLiteral("User"), QStringLiteral("TheUserID"), 620, 90},
                              {QStringLiteral("Rev No."), QStringLiteral("RevNo"), 712, 50, Qt::AlignRight}};
    QList<Place> captions = places;
    captions << Place{QStringLiteral("Details"), QStringLiteral("Details"), 775, 250};
    layout.columnHeader = captionBand(captions);
    layout.detail.height = 16;
    layout.detail.paint = [places](BandCanvas& canvas, const Row& row, const BandContext&) {
        // The details are first split at 35 characters by MemoLines and then rewrapped by measured
        // width to 250. A line that fits 35 characters but is still too wide in the font is
        // therefore wrapped a second time.
        const QStringList lines = fitted(MemoLines(row.value(QStringLiteral("Details")), 35), 250);
        canvas.setHeight(MemoBandHeight(int(lines.size())));
        fields(canvas, row, places);
        memo(canvas, lines, 775, 0, 250);
        frameAboveBelow(canvas);
    };
    return layout;
}

Report::Layout userCommittee(bool byCommittee)
{
    // This layout does not use shared(). It has no PageHeader, its title is drawn in a title band,
    // and the page keeps the default orientation of Report::Layout.
    Report::Layout layout;
    layout.page.documentName = QStringLiteral("User Commitee Report");
    layout.title = titleBand(QStringLiteral("User Commitee Report"));
    // byCommittee only swaps the two column captions. The detail always prints Code1/Name1 then
    // Code2/Name2, so the rows must arrive in the matching order.
    const QString first = byCommittee ? QStringLiteral("Commitee Details") : QStringLiteral("User ID & Name");
    const QString second = byCommittee ? QStringLiteral("User ID & Name") : QStringLiteral("Commitee Details");
    layout.columnHeader = captionBand({{first, QString(), 10, 300}, {second, QString(), 316, 300}});
    layout.detail = lineBand({{QString(), QStringLiteral("Code1"), 10, 74},
                              {QString(), QStringLiteral("Name1"), 86, 226},
                              {QString(), QStringLiteral("Code2"), 316, 74},
                              {QString(), QStringLiteral("Name2"), 392, 300}});
    layout.pageFooter = Report::PageNumberFooter();
    return layout;
}

Report::Layout dasPerDocument(Heading h)
{
    h.title = QStringLiteral("PROCEDURE REVISION HISTORY");
    // The filter line is cleared so that this report's page header shows no filter text.
    h.filterLine.clear();
    Report::Layout layout = shared(h, QPageLayout::Portrait);
    const QList<Place> line1{{QStringLiteral("Doc No."), QStringLiteral("FULLKEY"), 8, 150},
                             {QStringLiteral("Title"), QStringLiteral("Title"), 170, 520}};
    const QList<Place> line2{{QStringLiteral("Date"), QStringLiteral("Datum"), 8, 120, Qt::AlignLeft, 16},
                             {QStringLiteral("User"), QStringLiteral("TheUserID"), 135, 90, Qt::AlignLeft, 16},
                             {QStringLiteral("DAS No."), QStringLiteral("ReqNo"), 230, 60, Qt::AlignLeft, 16},
                             {QStringLiteral("Reason"), QStringLiteral("Reason"), 300, 390, Qt::AlignLeft, 16}};
    // Committee and comment sit on the third line, at y 32, below the document line (y 0, bold)
    // and the request line (y 16). The caption band, 52 high, stacks the captions the same way.
    const Place committee{QStringLiteral("Commitee"), QStringLiteral("Comm"), 8, 120, Qt::AlignLeft, 32};
    const Place comment{QStringLiteral("Comments"), QStringLiteral("Comment"), 135, 555, Qt::AlignLeft, 32};
    layout.columnHeader = captionBand(line1 + line2 + QList<Place>{committee, comment}, 52);
    layout.detail.height = 68;
    layout.detail.paint = [=](BandCanvas& canvas, const Row& row, const BandContext&) {
        fields(canvas, row, line1, bold());
        fields(canvas, row, line2);
        fields(canvas, row, {committee});
        // The request's comment takes as many lines as it needs.
        const QStringList commentLines = wrappedMemo(row.value(comment.field), comment.width);
        memo(canvas, commentLines, comment.x, comment.y, comment.width);
        // The "Member Comments" caption follows the comment, or the single committee line when
        // there is no comment. For example, a 2-line comment puts it at 32 + 32 = 64, and the
        // votes start at 80.
        const double captionTop = comment.y + 16 * qMax<qsizetype>(1, commentLines.size());
        canvas.text(QRectF(8, captionTop, 200, 16), QStringLiteral("Member Comments"), bold());
        // Four lines a vote (user, "Comments:", the comment, a blank), each vote
        // kept together on one page.
        double y = captionTop + 16;
        double voteTop = y;
        const QString votes = row.value(QStringLiteral("MemberComments"));
        const QStringList voteLines = votes.isEmpty() ? QStringList() : votes.split(QLatin1Char('\n'));
        for (const QString& line : voteLines) {
            // A line starting "UserID: " begins a new vote. When it is not the first line, the
            // rows gathered since voteTop are handed to keepTogether as one block.
            if (line.startsWith(QLatin1String("UserID: ")) && y > voteTop) {
                canvas.keepTogether(voteTop, y);
                voteTop = y;
            }
            // A blank line is passed through unwrapped so it still takes 16 units and keeps the
            // gap between votes. Other lines are wrapped to 660, indented at x 30.
            const QStringList wrapped =
                line.trimmed().isEmpty() ? QStringList{line} : Report::WrapLines(line, plain(), 660);
            memo(canvas, wrapped, 30, y, 660);
            y += 16 * wrapped.size();
        }
        // The last vote's block is closed here. With no votes, voteTop equals y and the range is
        // empty.
        canvas.keepTogether(voteTop, y);
        // The band ends 4 below the last vote line. For example, one 4-line vote starting at 80
        // ends at y 144, giving a height of 148. The box is drawn after setHeight so it frames the
        // whole band.
        canvas.setHeight(y + 4);
        canvas.box(QRectF(0, 0, canvas.width(), canvas.height()));
    };
    return layout;
}

Report::Layout controlledCopies()
{
    // Like the user-committee layout, this layout skips shared(). It has a title band and a
    // page-number footer but no PageHeader.
    Report::Layout layout;
    layout.page.orientation = QPageLayout::Landscape;
    layout.page.documentName = QStringLiteral("Controlled Copies");
    layout.title = titleBand(QStringLiteral("Controlled Copies"));
    const QList<Place> places{{QStringLiteral("Description / Name of document"), QStringLiteral("Title"), 0, 300},
                              {QStringLiteral("Reference No"), QStringLiteral("FullKey"), 300, 150},
                              {QStringLiteral("CC Number"), QStringLiteral("ControlCopyNumber"), 450, 70},
                              {QStringLiteral("User Printed"), QStringLiteral("DisplayName"), 520, 170},
                              {QStringLiteral("Date/Time printed"), QStringLiteral("ControlDate"), 690, 130},
                              {QStringLiteral("Sign Out"), QString(), 820, 100},
                              {QStringLiteral("Sign In"), QString(), 920, 100}};
    // Each cell takes the lines its text needs; the row is as high as its tallest cell.
    auto framedCells = [places](BandCanvas& canvas, const Row& row, bool captions) {
        // The same lambda draws the caption row, using bold captions, and each detail row, using
        // plain values. The "Sign Out" and "Sign In" places have no field, so their cells are
        // empty boxes.
        const QFont font = captions ? bold() : plain();
        QList<QStringList> cells;
        // The height starts from the band's current height, 22 for both bands here, and grows to 6
        // + 16 per line of the tallest cell. For example, a 3-line cell makes the row 54 high.
        double height = canvas.height();
        for (const Place& p : places) {
            const QString text = captions ? p.caption : p.field.isEmpty() ? QString() : row.value(p.field);
            cells << boxLines(text, p.width - 6, font);
            height = qMax(height, 6.0 + 16.0 * cells.last().size());
        }
        // The height is set before the boxes are drawn so every cell in the row is drawn at the
        // full row height. Text is inset 3 on each side, which is why it was wrapped to width - 6.
        canvas.setHeight(height);
        for (int i = 0; i < places.size(); ++i) {
            const Place& p = places[i];
            canvas.box(QRectF(p.x, 0, p.width, height));
            memo(canvas, cells[i], p.x + 3, 3, p.width - 6, font);
        }
    };
    layout.columnHeader.height = 22;
    layout.columnHeader.paint = [framedCells](BandCanvas& canvas, const Row& row, const BandContext&) {
        framedCells(canvas, row, true);
    };
    layout.detail.height = 22;
    layout.detail.paint = [framedCells](BandCanvas& canvas, const Row& row, const BandContext&) {
        framedCells(canvas, row, false);
    };
    layout.pageFooter = Report::PageNumberFooter();
    return layout;
}

Report::Layout documentRegister(Heading h)
{
    h.title = QStringLiteral("Document Register and Review");
    Report::Layout layout = shared(h, QPageLayout::Landscape);
    // Title and Reason are left out of the single-line places because they are drawn as wrapped
    // boxes below. They are added back only as captions.
    const QList<Place> places{{QStringLiteral("Reference No"), QStringLiteral("FullKey"), 8, 140},
                              {QStringLiteral("Version"), QStringLiteral("RevNo"), 608, 50},
                              {QStringLiteral("Reviewed By"), QStringLiteral("DisplayName"), 662, 140},
                              {QStringLiteral("Review date"), QStringLiteral("Datum"), 806, 120},
                              {QStringLiteral("Approved by"), QStringLiteral("Comm"), 930, 96}};
    QList<Place> captions = places;
    captions << Place{QStringLiteral("Description / Name of document"), QStringLiteral("Title"), 152, 244}
             << Place{QStringLiteral("Reason for review"), QStringLiteral("Reason"), 402, 200};
    layout.columnHeader = captionBand(captions);
    layout.detail.height = 32;
    layout.detail.paint = [places](BandCanvas& canvas, const Row& row, const BandContext&) {
        fields(canvas, row, places);
        // The title's and the reason's boxes are two lines high and grow to take every line.
        const QStringList title = boxLines(row.value(QStringLiteral("Title")), 244);
        const QStringList reason = boxLines(row.value(QStringLiteral("Reason")), 200);
        memo(canvas, title, 152, 0, 244);
        memo(canvas, reason, 402, 0, 200);
        // The row is 32 high for up to two lines. Otherwise it takes 16 per line of the longer
        // box, so 3 title lines and 1 reason line give 48.
        canvas.setHeight(qMax(32.0, 16.0 * qMax(title.size(), reason.size())));
    };
    return layout;
}
} // namespace

QString HeadingFor(int number, bool brandingOn, const QString& brandName, const QString& brandTitle)
{
    // With branding off, or for the per-document revision history, the designed heading is used
    // unchanged.
    if (!brandingOn || number == Reports::DasPerDocument)
        return DesignedHeading;
    // Three request-related reports get a fixed coordinator wording after the brand name. All
    // other reports combine the brand name and brand title with a space.
    if (number == Reports::NewDocuments || number == Reports::DasStatus || number == Reports::DasAssignment)
        return brandName + QStringLiteral(" QUALITY RECORDS COORDINATOR");
    return brandName + QLatin1Char(' ') + brandTitle;
}

Report::Band PageHeader(const Heading& heading)
{
    // The picture is drawn once, on the first call, and shared by every header band after that.
    static const QImage picture = headerPicture();
    Band band;
    // The header is a box from 4 to 113 split by a rule at 76. The heading and the date are in the
    // top part. The title (left 55%) and the filter line (right 45%) sit just above the rule, and
    // the company name is below it.
    band.height = 141;
    band.paint = [heading](BandCanvas& canvas, const Row&, const BandContext&) {
        const double width = canvas.width();
        canvas.box(QRectF(4, 4, width - 8, 109));
        canvas.line(QPointF(4, 76), QPointF(width - 4, 76));
        canvas.image(QRectF(8, 8, 20, 20), picture);
        canvas.text(QRectF(36, 8, width - 250, 28), heading.heading, Report::ReportFont(Sans, 14, true), Navy);
        canvas.text(QRectF(width - 200, 8, 188, 20), heading.printed.toString(QStringLiteral("yyyy/MM/dd")),
                    Report::ReportFont(Sans, heading.datePoints), Qt::black, Qt::AlignRight | Qt::AlignTop);
        canvas.text(QRectF(12, 56, width * 0.55, 20), heading.title, Report::ReportFont(Sans, heading.titlePoints, true),
                    Navy);
        canvas.text(QRectF(width * 0.55 + 16, 58, width * 0.45 - 28, 16), heading.filterLine,
                    Report::ReportFont(Sans, 9, true), Navy, Qt::AlignRight | Qt::AlignTop);
        // When a total is shown, the company name gives up 200 units on the right to make room for
        // the "Total:" label and its value.
        const double companyWidth = heading.total.isEmpty() ? width - 16 : width - 216;
        canvas.text(QRectF(8, 84, companyWidth, 24), heading.company, Report::ReportFont(Sans, 12, true), Maroon);
        if (!heading.total.isEmpty()) {
            canvas.text(QRectF(width - 200, 88, 60, 16), QStringLiteral("Total:"), bold());
            canvas.text(QRectF(width - 136, 88, 120, 16), heading.total, bold());
        }
    };
    return band;
}

QStringList MemoLines(const QString& text, int wrapAt)
{
    // Empty lines are removed twice: by RemoveEmptyLines and by SkipEmptyParts. A wrapAt of zero
    // or less returns the lines without any character wrapping.
    const QStringList lines = Common::RemoveEmptyLines(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (wrapAt <= 0)
        return lines;
    QStringList wrapped;
    for (QString line : lines) {
        while (line.size() > wrapAt) {
            qsizetype cut = -1;
            // The search for a space, tab or hyphen goes backwards from index wrapAt - 1 down to
            // 1. The break lands just after that character, so a hyphen stays at the end of the
            // first piece. With wrapAt 10, "abc defghijkl" breaks after the space at index 3,
            // giving "abc" and then "defghijkl".
            for (qsizetype i = wrapAt - 1; i > 0; --i) {
                const QChar c = line.at(i);
                if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('-')) {
                    cut = i + 1;
                    break;
                }
            }
            // When no break character is found, the line is cut hard at wrapAt characters.
            if (cut < 0)
                cut = wrapAt;
            wrapped << line.left(cut).trimmed();
            line = line.mid(cut);
        }
        // The remainder is kept only when it holds something besides whitespace, and it is trimmed
        // like the other pieces.
        if (!line.trimmed().isEmpty())
            wrapped << line.trimmed();
    }
    return wrapped;
}

double MemoBandHeight(int lines)
{
    // Up to two lines reserve 32, the height of two lines. From three lines on, each line takes
    // 16, so 5 lines give 80.
    return lines < 3 ? 32 : 16.0 * lines;
}

QList<Column> ExportColumns(int number, bool byCommittee)
{
    auto list = [](std::initializer_list<std::pair<const char*, const char*>> pairs) {
        QList<Column> columns;
        for (const auto& [caption, field] : pairs)
            columns.append(Column{QString::fromUtf8(caption), QLatin1String(field)});
        return columns;
    };
    switch (number) {
    case Reports::DasRequests:
        // Status leads the list for the grouped reports. In print it appears only in group
        // headers, so saved files carry it as an ordinary column.
        return list({{"Status", "Status"}, {"Req.No.", "ReqNo"}, {"User", "TheUserid"}, {"Date", "Datum"},
                     {"Reason", "Reason"}, {"Comment", "TheComment"}, {"Document", "DocDetails"}});
    case Reports::NewDocuments:
        return list({{"Req.No.", "ReqNo"}, {"User", "TheUserid"}, {"Date", "Datum"}, {"Reason", "Reason"},
                     {"Comment", "TheComment"}, {"Title", "Title"}});
    case Reports::Review:
        return list({{"RefNo", "FullKey"}, {"Revision", "RevNo"}, {"Title", "Title"}, {"Shelf Life Date", "EffDate"},
                     {"RevisionDate", "RevDate"}});
    case Reports::DocumentStatus:
        return list({{"Status", "Status"}, {"RefNo", "FullKey"}, {"RevNo", "RevNo"}, {"Title", "Title"},
                     {"Effective Date", "EffDate"}, {"Revision Date", "RevDate"}});
    case Reports::AuditTrail:
        return list({{"User", "TheUserID"}, {"Date", "Datum"}, {"Ref No.", "Ref"}, {"Details", "Details"}});
    case Reports::Unread:
        return list({{"User", "ReadUsr"}, {"Date", "Datum"}, {"Ref No.", "Refno"}, {"Rev No.", "Revno"}});
    case Reports::UnreadSummary:
        return list({{"User", "ReadUsr"}, {"Name", "DisplayName"}, {"Total Proc's", "NumUnread"},
                     {"Since", "UnreadLastDate"}, {"Total DAS Requests", "NumDas"}, {"Since", "DasLastDate"}});
    case Reports::Revisions:
        return list({{"Doc No.", "Ref"}, {"Title", "Title"}, {"Date", "Datum"}, {"User", "TheUserID"},
                     {"Rev No.", "RevNo"}, {"Details", "Details"}});
    case Reports::UserCommittee:
        return byCommittee ? list({{"Commitee", "Code1"}, {"Commitee Details", "Name1"}, {"User ID", "Code2"},
                                   {"Name", "Name2"}})
                           : list({{"User ID", "Code1"}, {"Name", "Name1"}, {"Commitee", "Code2"},
                                   {"Commitee Details", "Name2"}});
    case Reports::DasPerDocument:
        return list({{"Doc No.", "FULLKEY"}, {"Title", "Title"}, {"Date", "Datum"}, {"User", "TheUserID"},
                     {"DAS No.", "ReqNo"}, {"Reason", "Reason"}, {"Commitee", "Comm"}, {"Comments", "Comment"},
                     {"Member Comments", "MemberComments"}});
    case Reports::DocumentRegister:
        return list({{"Reference No", "FullKey"}, {"Description / Name of document", "Title"},
                     {"Reason for review", "Reason"}, {"Version", "RevNo"}, {"Reviewed By", "DisplayName"},
                     {"Review date", "Datum"}, {"Approved by", "Comm"}});
    case Reports::DasStatus:
        return list({{"Req.No.", "ReqNo"}, {"User", "TheUserid"}, {"Date", "Datum"}, {"Fullkey", "FullKey"},
                     {"Committee", "CommDesc"}});
    case Reports::DasAssignment:
        return list({{"Committee", "CommDescr"}, {"Division", "Division"}, {"Department", "Department"},
                     {"Workflow", "Workflow"}, {"Document", "FullKey"}});
    // An unknown report number has no saved columns.
    default:
        return {};
    }
}

Report::Layout ForReport(int number, Heading h, bool byCommittee)
{
    using P = Place;
    // The heading is taken by value, so clearing filterLine for some reports does not change the
    // caller's copy.
    switch (number) {
    case Reports::DasRequests:
        return dasRequests(h);
    case Reports::NewDocuments:
        return newDocuments(h);
    case Reports::Review:
        return documents(h, true);
    case Reports::DocumentStatus:
        return documents(h, false);
    case Reports::AuditTrail:
        return auditTrail(h);
    case Reports::Unread:
        return simple(h, QStringLiteral("UNREAD PROCEDURES"), QPageLayout::Portrait,
                      {P{QStringLiteral("User"), QStringLiteral("ReadUsr"), 8, 120},
                       P{QStringLiteral("Date"), QStringLiteral("Datum"), 140, 140},
                       P{QStringLiteral("Ref No."), QStringLiteral("Refno"), 290, 200},
                       P{QStringLiteral("Rev No."), QStringLiteral("Revno"), 500, 60, Qt::AlignRight}});
    case Reports::UnreadSummary:
        return unreadSummary(h);
    case Reports::Revisions:
        return revisions(h);
    case Reports::UserCommittee:
        return userCommittee(byCommittee);
    case Reports::DasPerDocument:
        return dasPerDocument(h);
    case Reports::ControlledCopies:
        return controlledCopies();
    case Reports::DocumentRegister:
        return documentRegister(h);
    case Reports::DasStatus:
        h.filterLine.clear();
        // The status and assignment reports clear the filter line before using simple(). Only the
        // assignment report asks for the framed, 20-high rows.
        return simple(h, QStringLiteral("DAS: REQUEST STATUS REPORT"), QPageLayout::Landscape,
                      {P{QStringLiteral("Req.No."), QStringLiteral("ReqNo"), 8, 70},
                       P{QStringLiteral("User"), QStringLiteral("TheUserid"), 84, 100},
                       P{QStringLiteral("Date"), QStringLiteral("Datum"), 190, 130},
                       P{QStringLiteral("Fullkey"), QStringLiteral("FullKey"), 326, 200},
                       P{QStringLiteral("Committee"), QStringLiteral("CommDesc"), 532, 490}});
    case Reports::DasAssignment:
        h.filterLine.clear();
        return simple(h, QStringLiteral("DAS: ASSIGNMENT REPORT"), QPageLayout::Landscape,
                      {P{QStringLiteral("Committee"), QStringLiteral("CommDescr"), 8, 200},
                       P{QStringLiteral("Division"), QStringLiteral("Division"), 212, 200},
                       P{QStringLiteral("Department"), QStringLiteral("Department"), 416, 200},
                       P{QStringLiteral("Workflow"), QStringLiteral("Workflow"), 620, 200},
                       P{QStringLiteral("Document"), QStringLiteral("FullKey"), 824, 200}},
                      true);
    default:
        // An unknown report number gives a default, empty layout.
        return Report::Layout();
    }
}

} // namespace ReportLayouts
