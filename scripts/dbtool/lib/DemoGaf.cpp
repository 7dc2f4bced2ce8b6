/*
 * Draws the GAF pictures and stores the GAF screens that point at them: a main menu with one tile
 * per workflow, and one page per workflow listing its documents. Each screen's bitmap goes into
 * FLOW under its key, the icons go into FLOWBMP, and a J_FLOW_V4 header plus J_FLDATA_V4 objects
 * give the clickable parts. The object coordinates are computed with the same formulas the
 * painting uses, so a change to one must be made to the other. Workflow pages read their documents
 * from J_PROC_V4, so the documents must be seeded before seedGaf runs.
 */
#include "DemoGaf.h"

#include <QDate>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "SeedData.h"
#include "core/data/DataMod.h"

namespace {

// Every screen is drawn at this size; the tile, box and button coordinates below assume it.
constexpr QSize Background(800, 560);

// key joins the division, department and workflow codes without dashes, and the code cuts it into
// three-character parts.
struct Workflow
{
    QString key; // division, department, workflow
    QString name;
    int secLvl;  // of the main-menu icon
};

const QList<Workflow>& workflows()
{
    // Built once on first use. The order fixes each tile's place on the main menu and the "Next"
    // chain, in which the last entry leads back to the first.
    static const QList<Workflow> all = {
        {QStringLiteral("QUADOCPRC"), QStringLiteral("Document Control Procedures"), 10},
        {QStringLiteral("QUAAUDPLN"), QStringLiteral("Audit Planning"), 10},
        {QStringLiteral("QUAMGTREV"), QStringLiteral("Management Review"), 7}, // hidden from visitors
        {QStringLiteral("OPSPRDASM"), QStringLiteral("Assembly"), 10},
        {QStringLiteral("OPSPRDINS"), QStringLiteral("Inspection"), 10},
        {QStringLiteral("OPSMNTPRV"), QStringLiteral("Preventive Maintenance"), 10},
    };
    return all;
}


// A gradient from a light tint at the top to white at the bottom, covered by a 56-pixel band in
// the full tint that carries the title in white.
QImage canvas(const QString& title, const QColor& tint)
{
    QImage image(Background, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, Background.height());
    sky.setColorAt(0, tint.lighter(190));
    sky.setColorAt(1, Qt::white);
    p.fillRect(image.rect(), sky);
    p.fillRect(QRect(0, 0, Background.width(), 56), tint);
    QFont heading(QStringLiteral("Sans Serif"), 20, QFont::Bold);
    p.setFont(heading);
    p.setPen(Qt::white);
    p.drawText(QRect(20, 0, Background.width() - 40, 56), Qt::AlignVCenter | Qt::AlignLeft, title);
    return image;
}

// The box is outlined in a darker shade and filled with a lighter one; its text is inset 10 pixels
// on each side.
void box(QPainter& p, const QRect& r, const QColor& colour, const QString& text)
{
    p.setPen(QPen(colour.darker(140), 2));
    p.setBrush(colour.lighter(170));
    p.drawRoundedRect(r, 8, 8);
    p.setPen(Qt::black);
    p.setFont(QFont(QStringLiteral("Sans Serif"), 11));
    // A text longer than the box goes on to a second line, never past its edge.
    p.drawText(r.adjusted(10, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text);
}

// The icon pictures: a folder for GAF links, a page for documents, and a
// linked page for document links on paper.
void writeGafIcons(const QDir& bitmaps)
{
    // The file names of the three icons are fixed, and each is written in BMP form.
    QImage folder(32, 32, QImage::Format_RGB32);
    folder.fill(Qt::white);
    {
        QPainter p(&folder);
        p.setPen(QPen(QColor(120, 80, 0), 1));
        p.setBrush(QColor(240, 190, 60));
        p.drawRect(2, 6, 12, 6);
        p.drawRect(2, 10, 27, 18);
    }
    saveBitmap(folder, bitmaps.filePath(QStringLiteral("05000.BMP")));

    QImage page(32, 32, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        p.setPen(QPen(QColor(40, 60, 120), 1));
        p.setBrush(QColor(235, 240, 255));
        p.drawRect(6, 2, 20, 27);
        for (int y = 8; y <= 24; y += 4)
            p.drawLine(9, y, 23, y);
    }
    saveBitmap(page, bitmaps.filePath(QStringLiteral("06000.BMP")));

    // The GAF print draws the document links (type 81) with this picture.
    QImage link(16, 16, QImage::Format_RGB32);
    link.fill(Qt::white);
    {
        QPainter p(&link);
        p.setPen(QPen(QColor(40, 60, 120), 1));
        p.setBrush(QColor(235, 240, 255));
        p.drawRect(3, 1, 10, 13);
        p.setPen(QPen(QColor(0, 48, 128), 2));
        p.drawLine(6, 10, 11, 5);
        p.drawLine(8, 5, 11, 5);
        p.drawLine(11, 5, 11, 8);
    }
    saveBitmap(link, bitmaps.filePath(QStringLiteral("10000.BMP")));
}

// TheImage is key + ".BMP", the file name workflowGaf and mainMenu save into FLOW. Div, Dep and
// Wfl are cut from the nine-character key, so "QUAAUDPLN" gives "QUA", "AUD" and "PLN".
void header(TJUVAQuery& q, const QString& key, const QString& title, const QString& animate, bool adjust)
{
    const QDate date(2026, 3, 2);
    SeedData::insert(q, QStringLiteral("J_FLOW_V4"),
                     {{"FlwKey", key}, {"TheImage", key + QStringLiteral(".BMP")}, {"EffDate", date},
                      {"PrepBy", "JSMITH"}, {"AppBy", "ADMIN"}, {"NoObj", 0}, {"Title", title},
                      {"Div", key.left(3)}, {"Dep", key.mid(3, 3)}, {"Wfl", key.mid(6, 3)}, {"GafAnimate", animate},
                      {"RevNo", 1}, {"RevDate", date}, {"RemoteVer", 1}, {"LibUser", ""}, {"PubPriv", ""},
                      {"LinNo", 0}, {"AdjustResolution", adjust ? "Y" : "N"}});
}

// The brace initializers below fill the fields in this order; those that give nine values leave
// fontSize at 11.
struct Object
{
    int type;
    QPoint at;        // on the background
    QSize size;       // hot spots
    int linkKind;     // Y2 of text objects
    QString lnkKey;
    QString text;
    int shadow;
    QString title;
    int secLvl;
    int fontSize = 11;
};

void gafObject(TJUVAQuery& q, const QString& key, const Object& o)
{
    // Types 8 and 81 are text and type 12 is a hot spot. Every Y is moved down by GafToolbar. A
    // hot spot stores its bottom-right corner, so a spot at (400, 80) with size 360 x 50 gets X2 =
    // 760 and Y2 = 80 + GafToolbar + 50. For text, Y2 carries linkKind instead, and a non-zero
    // linkKind makes the text bold and underlined.
    const bool text = o.type == 8 || o.type == 81;
    const bool spot = o.type == 12;
    SeedData::insert(q, QStringLiteral("J_FLDATA_V4"),
                     {{"FlwKey", key}, {"X", o.at.x()}, {"Y", o.at.y() + GafToolbar},
                      {"X2", spot ? o.at.x() + o.size.width() : 0},
                      {"Y2", text ? o.linkKind : spot ? o.at.y() + GafToolbar + o.size.height() : 0},
                      {"TheType", o.type}, {"Flag", "N"}, {"LnkKey", o.lnkKey}, {"TextData", o.text},
                      {"Shadow", o.shadow}, {"Fill", 0}, {"ThreeD", 0}, {"Title", o.title},
                      {"FCol", text ? 0x00803000 : 0}, {"FSize", text ? o.fontSize : 0}, {"FName", "Sans Serif"},
                      {"FBold", text && o.linkKind != 0 ? "Y" : "N"}, {"FItalic", "N"},
                      {"FUnderline", text && o.linkKind != 0 ? "Y" : "N"}, {"FStrike", "N"}, {"SecLvl", o.secLvl},
                      {"PURGEARRAY", "N"}, {"TEXTDATA2", ""}});
}

void mainMenu(TJUVAQuery& q, const QDir& flow)
{
    QImage image = canvas(QStringLiteral("Quality Management System - Main Menu"), QColor(30, 70, 130));
    {
        QPainter p(&image);
        // The boxes at the two desk places are drawn empty; no GAF object is stored for them here.
        for (const MainMenuPlace place : {MainMenuPlace::ServiceDesk, MainMenuPlace::TeamDesk})
            box(p, mainMenuPlace(place), QColor(90, 140, 200), QString());
        const QRect sitePlan = mainMenuPlace(MainMenuPlace::SitePlan);
        box(p, sitePlan, QColor(90, 160, 90), QString());
        p.drawText(sitePlan, Qt::AlignCenter, QStringLiteral("Site plan"));
        for (int i = 0; i < workflows().size(); ++i) {
            // The tiles sit three to a row, 250 pixels apart, with rows 210 pixels apart; tile 4
            // starts at (290, 310). The same formula sets the tile positions below.
            const QRect tile(40 + (i % 3) * 250, 100 + (i / 3) * 210, 220, 170);
            box(p, tile, QColor(90, 140, 200), QString());
            p.setFont(QFont(QStringLiteral("Sans Serif"), 9));
            p.drawText(tile.adjusted(0, 0, 0, -12), Qt::AlignHCenter | Qt::AlignBottom,
                       workflows().at(i).key.left(3) == QLatin1String("QUA") ? QStringLiteral("Quality Management")
                                                                           : QStringLiteral("Operations"));
        }
    }
    saveBitmap(image, flow.filePath(MainMenuKey + QStringLiteral(".BMP")));
    header(q, MainMenuKey, QStringLiteral("Main Menu"), QStringLiteral("M"), true);
    for (int i = 0; i < workflows().size(); ++i) {
        const Workflow& w = workflows().at(i);
        const QPoint tile(40 + (i % 3) * 250, 100 + (i / 3) * 210);
        // Each tile gets an icon (type 1) linked to the workflow's screen with that workflow's
        // security level, and a 9-point text label (type 8) with linkKind 1 and level 0.
        gafObject(q, MainMenuKey, {1, tile + QPoint(94, 30), {}, 0, w.key, QStringLiteral("L"), 0, w.name, w.secLvl});
        gafObject(q, MainMenuKey, {8, tile + QPoint(12, 80), {}, 1, w.key, w.name, 0, w.name, 0, 9});
    }
}

struct WorkflowDocument
{
    QString key;
    QString title;
};

// Leaves out deleted documents; the three parameters are the three-character parts of the workflow
// key, in order.
QList<WorkflowDocument> documentsOf(TJUVAQuery& q, const QString& workflow)
{
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT FullKey, Title FROM J_PROC_V4 WHERE Div = ? AND Dep = ? AND Wfl = ? "
                                "AND Deleted = 'N' ORDER BY FullKey"));
    q.PrepareSQL();
    q.SetParamString(1, workflow.left(3));
    q.SetParamString(2, workflow.mid(3, 3));
    q.SetParamString(3, workflow.mid(6, 3));
    q.Execute();
    QList<WorkflowDocument> documents;
    while (q.Fetch())
        documents.append({q.GetFieldString(1).trimmed(), q.GetFieldString(2).trimmed()});
    q.CloseQuery();
    return documents;
}

void workflowGaf(TJUVAQuery& q, const QDir& flow, int i)
{
    const Workflow& w = workflows().at(i);
    // The modulo closes the chain, so the last workflow's "Next" button leads to the first.
    const Workflow& next = workflows().at((i + 1) % workflows().size());
    const QList<WorkflowDocument> documents = documentsOf(q, w.key);
    const QColor tint = w.key.startsWith(QLatin1String("QUA")) ? QColor(30, 110, 90) : QColor(150, 80, 30);
    const QRect back(40, 480, 220, 50);
    const QRect forward(540, 480, 220, 50);

    QImage image = canvas(w.name, tint);
    {
        QPainter p(&image);
        // The document boxes are 75 pixels apart from y = 80; a sixth box would reach past y =
        // 480, where the bottom buttons start.
        for (int d = 0; d < documents.size(); ++d)
            box(p, QRect(400, 80 + d * 75, 360, 50), tint, QStringLiteral("Open ") + documents.at(d).title);
        box(p, back, tint, QStringLiteral("<  Main menu"));
        box(p, forward, tint, QStringLiteral("Next: ") + next.name + QStringLiteral("  >"));
    }
    saveBitmap(image, flow.filePath(w.key + QStringLiteral(".BMP")));
    header(q, w.key, w.name, QStringLiteral("N"), false);

    // A plain heading with linkKind 0 and a single-space link key.
    gafObject(q, w.key, {8, {40, 64}, {}, 0, QStringLiteral(" "), QStringLiteral("Documents of this workflow"), 0,
                         QStringLiteral(" "), 0});
    for (int d = 0; d < documents.size(); ++d) {
        const WorkflowDocument& doc = documents.at(d);
        const int top = 80 + d * 75;
        // Each document gets three objects: an icon at the left, a text link (type 81, linkKind 2)
        // beside it, and a hot spot with shadow 1 over the box drawn for it. The +9 and +14
        // offsets place the first two within the box's row.
        gafObject(q, w.key, {2, {40, top + 9}, {}, 0, doc.key, QStringLiteral("L"), 0, doc.title, 10});
        gafObject(q, w.key, {81, {84, top + 14}, {}, 2, doc.key, doc.title, 0, doc.title, 0});
        gafObject(q, w.key, {12, {400, top}, {360, 50}, 0, doc.key, QStringLiteral("L"), 1, doc.title, 10});
    }
    // The hot spots cover exactly the two bottom buttons painted above, because they use the same
    // rectangles.
    gafObject(q, w.key, {12, back.topLeft(), back.size(), 0, MainMenuKey, QStringLiteral("L"), 0,
                         QStringLiteral("Main Menu"), 10});
    gafObject(q, w.key, {12, forward.topLeft(), forward.size(), 0, next.key, QStringLiteral("L"), 0, next.name, 10});
}

} // namespace

// A failed save throws DatabaseError; QImage::save does not create the target folder.
void saveBitmap(const QImage& image, const QString& file)
{
    if (!image.save(file, "BMP"))
        throw DatabaseError(QStringLiteral("Cannot write %1").arg(file));
}

// Places lie 250 pixels apart from x = 40 along a strip 44 pixels high at y = 486; a place whose
// value is 2 starts at x = 540.
QRect mainMenuPlace(MainMenuPlace place)
{
    return {40 + int(place) * 250, 486, 220, 44};
}

// FLOW and FLOWBMP must already exist under dir, otherwise the first saveBitmap throws. The icons
// are written before any screen, the main menu before the workflow pages.
void seedGaf(TJUVAQuery& q, const QDir& dir)
{
    const QDir flow(dir.filePath(QStringLiteral("FLOW")));
    const QDir bitmaps(dir.filePath(QStringLiteral("FLOWBMP")));
    writeGafIcons(bitmaps);
    mainMenu(q, flow);
    for (int i = 0; i < workflows().size(); ++i)
        workflowGaf(q, flow, i);
    // The main-menu GAF opens at logon, scaled to the screen, with hints.
    SeedData::exec(q, QStringLiteral("UPDATE J_PARM SET LogonFlow = 'Y', LogFlowKey = 'MNUMNUMNU', ShowGAFHints = 'Y', "
                                     "AdjustGAFResolution = 'G'"));
}
