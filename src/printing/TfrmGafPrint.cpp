/*
 * Builds one GAF as a single report page and paints it. PrintFlow reads the flow's header row and
 * its visible objects on query 4 and loads the background and object pictures, noting any file it
 * cannot load. It then describes three bands whose drawing lambdas capture those locals by
 * reference and are run by Report::Build within the same call. The built page gets a one-pixel
 * frame. The page, the missing list and m_hasPage stay until the next ClearReport or PrintFlow,
 * and Paint only replays the stored page.
 */
#include "printing/TfrmGafPrint.h"

#include <QFontMetricsF>
#include <QImage>

#include <vector>

#include "core/CurrentUser.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "gaf/GafScreen.h"
#include "gaf/TGAFFlowData.h"
#include "platform/Clock.h"
#include "platform/Picture.h"
#include "platform/WindowsColor.h"

namespace {

const QString PageFont = QStringLiteral("Arial");
constexpr double PageFontPoints = 10;

// The J_FLOW_V4 columns the page shows.
struct FlowHeader
{
    QString flwKey;
    QString theImage;
    QString effDate;
    QString prepBy;
    QString appBy;
    QString title;
    QString revNo;
    QString revDate;
};

// One object placed on the page: a label, or a picture.
struct PlacedObject
{
    QPointF at;
    bool label = false;
    QString caption;
    QFont font;
    QColor colour;
    QImage picture;
};

// Reads one path member of the global settings through a member pointer, giving an empty folder
// when there are no settings.
QString folder(QString CIni::*path)
{
    return IniSettings ? IniSettings->*path : QString();
}

// Returns false, with header left untouched, when no row matches. The query is closed both before
// and after, so it holds no rows on return. Dates come back as display strings and text columns
// are right-trimmed.
bool readHeader(TJUVAQuery& q, const QString& flwKey, FlowHeader* header)
{
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT FlwKey, TheImage, EffDate, PrepBy, AppBy, Title, RevNo, RevDate "
                                "FROM J_FLOW_V4 WHERE FlwKey = ?"));
    q.PrepareSQL();
    q.SetParamString(1, flwKey);
    q.Execute();
    const bool found = q.Fetch();
    if (found) {
        header->flwKey = RightTrimmed(q.GetFieldString(1));
        header->theImage = RightTrimmed(q.GetFieldString(2));
        header->effDate = q.GetFieldDateStr(3);
        header->prepBy = RightTrimmed(q.GetFieldString(4));
        header->appBy = RightTrimmed(q.GetFieldString(5));
        header->title = RightTrimmed(q.GetFieldString(6));
        header->revNo = RightTrimmed(q.GetFieldString(7));
        header->revDate = q.GetFieldDateStr(8);
    }
    q.CloseQuery();
    return found;
}

// The objects the user sees in the order they were stored, hot spots never.
// The table has no key column: SQLite and MariaDB return one GAF's rows
// through its FlwKey index in the order they were written; SQL Server gives no
// such promise.
std::vector<TGAFFlowDataRecord> readObjects(TJUVAQuery& q, const QString& flwKey)
{
    std::vector<TGAFFlowDataRecord> objects;
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM J_FLDATA_V4 WHERE FlwKey = ? AND TheType <> 12"));
    q.PrepareSQL();
    q.SetParamString(1, flwKey);
    q.Execute();
    while (q.Fetch()) {
        TGAFFlowData object;
        object.Record = ReadFlowDataRecord(q, flwKey);
        object.Record.TextData = q.GetFieldString(9); // the caption as stored, an empty one too
        // Visibility compares the object's own security level with the logged-on user's; only the
        // record is kept, not the TGAFFlowData wrapper.
        if (GafScreen::Visible(object.ElementKind(), object.Record.SecLvl, CurrentSecLvl))
            objects.push_back(std::move(object.Record));
    }
    q.CloseQuery();
    return objects;
}

QFont labelFont(const TGAFFlowDataRecord& r)
{
    // A blank font name falls back to PageFont and a size of zero or less to 10 points.
    const QString family = r.FName.trimmed().isEmpty() ? PageFont : r.FName.trimmed();
    const GafScreen::LabelStyle style = GafScreen::StyleOf(r.FBold, r.FItalic, r.FUnderline, r.FStrike);
    QFont font = Report::ReportFont(family, r.FSize > 0 ? r.FSize : PageFontPoints, style.bold, style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
    return font;
}

QSizeF textSize(const QString& text, const QFont& font)
{
    // An empty rectangle with no wrap flag measures the text's natural extent, line breaks
    // included.
    return QFontMetricsF(font).boundingRect(QRectF(), Qt::AlignLeft | Qt::AlignTop, text).size();
}

// A text sized to itself at left, top.
void textAt(Report::BandCanvas& canvas, double left, double top, const QString& text, const QFont& font)
{
    canvas.text(QRectF(QPointF(left, top), textSize(text, font)), text, font, Qt::black,
                Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip);
}

// The picture's part that lies inside the band, or nothing.
void placePicture(Report::BandCanvas& canvas, const QPointF& at, const QImage& picture)
{
    const QRectF whole(at, picture.size());
    // Cut to the band: a 200x100 picture at (1000, 600) in a band 1075 wide and 650 high shows
    // 75x50, and copy takes that part from the picture's own (0, 0) after translating by -at.
    const QRectF shown = whole & QRectF(0, 0, canvas.width(), canvas.height());
    if (shown.isEmpty())
        return;
    canvas.image(shown, picture.copy(shown.translated(-at).toRect()));
}

// The label's part that lies inside the band, its text kept against the side
// that is not cut.
void placeLabel(Report::BandCanvas& canvas, const PlacedObject& label)
{
    const QRectF whole(label.at, textSize(label.caption, label.font));
    const QRectF band(0, 0, canvas.width(), canvas.height());
    const QRectF shown = whole & band;
    if (shown.isEmpty())
        return;
    // A label wholly inside the band is drawn at its natural size, like textAt but in its own
    // colour.
    if (shown == whole) {
        canvas.text(whole, label.caption, label.font, label.colour, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip);
        return;
    }
    // A cut label is drawn in the shown rectangle, aligned so that its uncut side stays in place.
    // A label 100 wide at x = -20 shows from 0 to 80 and is right-aligned, so its right end stays
    // at 80.
    const int flags = (whole.left() < 0 ? Qt::AlignRight : Qt::AlignLeft) | (whole.top() < 0 ? Qt::AlignBottom : Qt::AlignTop);
    canvas.text(shown, label.caption, label.font, label.colour, flags);
}

} // namespace

Printer::PageSetup TfrmGafPrint::PageSetup()
{
    // The same fixed setup serves the caller's print job and the report layout, so the band sizes
    // match the printable area.
    Printer::PageSetup setup;
    setup.paper = QPageSize::A4;
    setup.orientation = QPageLayout::Landscape;
    setup.marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35);
    setup.documentName = QStringLiteral("GAF Print");
    return setup;
}

void TfrmGafPrint::ClearReport()
{
    m_hasPage = false;
    m_page = Report::Page();
    m_missing.clear();
}

bool TfrmGafPrint::PrintFlow(const QString& flwKey)
{
    // Clearing first means that a missing header row or a database exception leaves an empty page
    // rather than the previous GAF.
    ClearReport();
    TJUVAQuery& q = DataWrapper->Query(4);
    FlowHeader header;
    if (!readHeader(q, flwKey, &header))
        return false;
    const std::vector<TGAFFlowDataRecord> objects = readObjects(q, flwKey);

    QStringList missing;
    // A picture under its folder, or a null picture with the file named as missing.
    const auto load = [&missing](const QString& folderPath, const QString& name) {
        QString expected;
        const QString file = GafScreen::FolderFile(folderPath, name, &expected);
        QImage picture = file.isEmpty() ? QImage() : Picture::read(file);
        if (picture.isNull())
            missing << expected;
        return picture;
    };

    QImage background;
    if (!header.theImage.trimmed().isEmpty()) {
        background = load(folder(&CIni::FLOWpath), header.theImage);
        // Cropped from its top left to at most BackgroundWidth by DetailHeight, 1073 by 650
        // pixels.
        if (!background.isNull())
            background = background.copy(0, 0, qMin<int>(background.width(), BackgroundWidth),
                                         qMin<int>(background.height(), DetailHeight));
    }

    std::vector<PlacedObject> placed;
    for (const TGAFFlowDataRecord& r : objects) {
        // Stops once Slots objects are placed, labels and pictures alike: with 160 visible
        // objects, the last 10 in stored order are dropped.
        if (int(placed.size()) == Slots)
            break;
        PlacedObject object;
        // Shifted up by ScreenOffset, so an object stored at Y 36 lands on the band's top edge.
        // Smaller Y values go negative and are cut by placeLabel or placePicture.
        object.at = QPointF(r.X, r.Y - ScreenOffset);
        // TheType 8 is a label; every other type read is treated as a picture file.
        object.label = r.TheType == 8;
        if (object.label) {
            object.caption = r.TextData;
            object.font = labelFont(r);
            object.colour = WindowsColor::toQColor(r.FCol);
        } else {
            object.picture = load(folder(&CIni::BitmapPath), GafScreen::PictureFileName(r));
        }
        placed.push_back(std::move(object));
    }

    const QString company = GlobalParms ? GlobalParms->Company.trimmed() : QString();
    const QString printed = Clock::now().toString(DateFormats::ShortDate + QLatin1Char(' ') + DateFormats::LongTime);

    Report::Layout layout;
    layout.page = PageSetup();
    // The band lambdas capture header, background, placed, company and printed by reference; they
    // stay valid only while Build below runs within this call.
    layout.pageHeader = {HeaderHeight, [&](Report::BandCanvas& c, const Report::Row&, const Report::BandContext&) {
                             const QFont title = Report::ReportFont(PageFont, 14, true);
                             c.text(QRectF(0, 8, c.width(), textSize(header.title, title).height()), header.title, title,
                                    Qt::black, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip);
                             const QFont font = Report::ReportFont(PageFont, PageFontPoints);
                             const QString caption = QStringLiteral("Date Time Printed:");
                             textAt(c, 800, 32, caption, font);
                             // The value starts one space after the caption's measured end: with a
                             // caption 100 wide it starts at 800 + 100 + the space width.
                             textAt(c, 800 + textSize(caption + QLatin1Char(' '), font).width(), 32, printed, font);
                             textAt(c, 8, 32, company, Report::ReportFont(PageFont, PageFontPoints, true));
                             // The rule sits on the band's last pixel row, y 54.
                             c.line(QPointF(0, HeaderHeight - 1), QPointF(c.width(), HeaderHeight - 1));
                         }};
    // Drawn in three passes, so the background lies under every picture and every label lies over
    // every picture; within a pass, stored order decides which object covers another.
    layout.detail = {DetailHeight, [&](Report::BandCanvas& c, const Report::Row&, const Report::BandContext&) {
                         if (!background.isNull())
                             placePicture(c, QPointF(0, 0), background);
                         for (const PlacedObject& object : placed)
                             if (!object.label && !object.picture.isNull())
                                 placePicture(c, object.at, object.picture);
                         for (const PlacedObject& object : placed)
                             if (object.label)
                                 placeLabel(c, object);
                     }};
    layout.pageFooter = {FooterHeight, [&](Report::BandCanvas& c, const Report::Row&, const Report::BandContext&) {
                             const QFont font = Report::ReportFont(PageFont, PageFontPoints);
                             c.line(QPointF(0, 0), QPointF(c.width(), 0));
                             // Per-field caption and value positions: each value column is shared
                             // by two fields, for example Effective Date and Flow Key values both
                             // start at x 96.
                             const struct
                             {
                                 double left;
                                 double valueLeft;
                                 double top;
                                 QString caption;
                                 QString value;
                             } fields[] = {
                                 {8, 96, 3, QStringLiteral("Effective Date:"), header.effDate},
                                 {33, 96, 20, QStringLiteral("Flow Key:"), header.flwKey},
                                 {385, 464, 3, QStringLiteral("Prepared By:"), header.prepBy},
                                 {384, 464, 20, QStringLiteral("Approved By:"), header.appBy},
                                 {763, 808, 3, QStringLiteral("Rev No:"), header.revNo},
                                 {752, 808, 20, QStringLiteral("Rev Date:"), header.revDate},
                             };
                             for (const auto& field : fields) {
                                 textAt(c, field.left, field.top, field.caption, font);
                                 textAt(c, field.valueLeft, field.top, field.value, font);
                             }
                         }};

    Report::PageCollector pages;
    // The row source yields a single empty row, so the detail band is drawn once and front() takes
    // the first page built.
    Report::Build(layout, [](const Report::RowVisitor& visit) { visit(Report::Row()); }, pages);
    m_page = std::move(pages.pages.front());
    Report::Item frame;
    frame.kind = Report::Item::Kind::Box;
    // Inset by half a pixel so that a one-pixel stroke lies wholly on the page: a 1075 by 745 page
    // gets a box at (0.5, 0.5), 1074 by 744.
    frame.rect = QRectF(QPointF(0.5, 0.5), m_page.size - QSizeF(1, 1));
    m_page.items.push_back(std::move(frame));
    // The missing list and m_hasPage are set only after the page is built, so an exception thrown
    // earlier leaves the cleared state.
    m_missing = std::move(missing);
    m_hasPage = true;
    return true;
}

void TfrmGafPrint::Paint(QPainter& painter, double deviceDpi) const
{
    if (m_hasPage)
        Report::PaintPage(painter, m_page, deviceDpi);
}
