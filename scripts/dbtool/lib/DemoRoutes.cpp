/*
 * Seeds the project librarian, saved GAF routes, one GAF's change history and a remote user, and
 * draws two bitmaps into the demo folder. seedRoutes runs the steps in a fixed order on one query:
 * it writes the pictures first, then adds the main-menu hot spot, the librarian projects and their
 * pages, the saved routes and the day's view audit, the GAF history and the remote user. Librarian
 * pages and their objects share keys built by pageKey, and the previous/next labels reach
 * neighbouring pages through those keys. The history step updates an existing J_FLOW_V4 header and
 * does nothing if no such row exists.
 */
#include "DemoRoutes.h"

#include <QDate>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTime>

#include "DemoGaf.h"
#include "SeedData.h"
#include "core/data/DataMod.h"

namespace {

// The same name is used three times: as the file written under FLOW, as J_PARM's Librarian_Image
// and as TheImage of every project page, so all three stay in step.
const QString LibrarianPicture = QStringLiteral("LIBPAGE.BMP");
const QString SitePlan = QStringLiteral("SITEPLAN.BMP");

// Each QPainter lives in its own block, so painting has ended before saveBitmap writes the image.
void writePictures(const QDir& dir)
{
    QImage page(800, 560, QImage::Format_RGB32);
    page.fill(QColor(250, 248, 240));
    {
        QPainter p(&page);
        p.fillRect(QRect(0, 0, 800, 56), QColor(90, 60, 120));
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("Sans Serif"), 20, QFont::Bold));
        p.drawText(QRect(20, 0, 760, 56), Qt::AlignVCenter, QStringLiteral("Librarian project page"));
        p.setPen(QPen(QColor(180, 170, 150), 1, Qt::DashLine));
        // Draws eleven ruled lines, at y = 100, 140, …, 500. pageContent puts item n at top 104 +
        // 40n, which is four pixels below ruled line n.
        for (int y = 100; y < 540; y += 40)
            p.drawLine(40, y, 760, y);
    }
    saveBitmap(page, dir.filePath(QStringLiteral("FLOW/") + LibrarianPicture));

    QImage plan(640, 420, QImage::Format_RGB32);
    plan.fill(Qt::white);
    {
        QPainter p(&plan);
        p.setPen(QPen(Qt::black, 3));
        p.drawRect(20, 20, 600, 380);
        p.setBrush(QColor(200, 220, 240));
        p.drawRect(60, 60, 240, 140);
        p.drawRect(340, 60, 240, 300);
        p.setBrush(QColor(220, 240, 200));
        p.drawRect(60, 240, 240, 120);
        p.setFont(QFont(QStringLiteral("Sans Serif"), 14));
        p.drawText(QRect(60, 60, 240, 140), Qt::AlignCenter, QStringLiteral("Offices"));
        p.drawText(QRect(340, 60, 240, 300), Qt::AlignCenter, QStringLiteral("Assembly hall"));
        p.drawText(QRect(60, 240, 240, 120), Qt::AlignCenter, QStringLiteral("Stores"));
    }
    // The site plan goes under IMAGES with the SitePlan name, which is the LnkKey that
    // sitePlanSpot stores.
    saveBitmap(plan, dir.filePath(QStringLiteral("IMAGES/") + SitePlan));
}

void sitePlanSpot(TJUVAQuery& q)
{
    // A hot spot of kind "picture" (shadow 4) over its place on the main menu,
    // showing a picture of the picture folder.
    const QRect spot = mainMenuPlace(MainMenuPlace::SitePlan);
    // QRect::right() is left + width - 1, so adding 1 stores exclusive corners. For example, a
    // place at left 20 and width 100 gives X 20 and X2 120. Both Y values are shifted down by
    // GafToolbar.
    SeedData::insert(q, QStringLiteral("J_FLDATA_V4"),
                     {{"FlwKey", MainMenuKey}, {"X", spot.left()}, {"Y", spot.top() + GafToolbar},
                      {"X2", spot.right() + 1}, {"Y2", spot.bottom() + 1 + GafToolbar}, {"TheType", 12},
                      {"Flag", "N"}, {"LnkKey", SitePlan}, {"TextData", ""}, {"Shadow", 4}, {"Fill", 0},
                      {"ThreeD", 0}, {"Title", "Site plan of the works"}, {"FCol", 0}, {"FSize", 0},
                      {"FName", "Sans Serif"}, {"FBold", "N"}, {"FItalic", "N"}, {"FUnderline", "N"},
                      {"FStrike", "N"}, {"SecLvl", 10}, {"PURGEARRAY", "N"}, {"TEXTDATA2", ""}});
}

// Owner, team and creator all come from createdBy. An empty parent makes the project top level,
// and the creation date is fixed.
void project(TJUVAQuery& q, const QString& id, const QString& name, const QString& createdBy, const QString& manager,
             const QString& parent, const QString& classification)
{
    SeedData::insert(q, QStringLiteral("J_LBR_PROJECTS"),
                     {{"ProjectID", id}, {"ProjectName", name}, {"ProjectOwner", createdBy},
                      {"ProjectSponsor", "ADMIN"}, {"ProjectManager", manager}, {"Description", name},
                      {"ProjectTeam", createdBy}, {"ProjectCreateDate", QDate(2026, 2, 16)},
                      {"CreatedByUser", createdBy}, {"ProjectReadOnly", "N"}, {"ProjectClosed", "N"},
                      {"ParentID", parent}, {"UnSpecified", ""}, {"Classification", classification}});
}

// Plain concatenation with no separator, so PRJ001 page 2 becomes "LBRLBRLBRPRJ0012". Page
// headers, page objects and the navigation labels must all build the key here to match.
QString pageKey(const QString& projectId, int pageNo)
{
    return QStringLiteral("LBRLBRLBR") + projectId + QString::number(pageNo);
}

// An object of a project page at a place of its background.
struct PageObject
{
    int type;       // 2 document icon, 8 label, 81 document label
    QPoint at;
    int linkKind;   // of labels: 0 plain, 1 GAF link, 2 document link
    QString lnkKey;
    QString text;
    int fontSize = 10;
};

// Any type other than 2 counts as a label. For labels, Y2 carries linkKind. An empty lnkKey is
// stored as a single space. Icons store "L" as text and security level 10, while labels store
// level 0. Text is bold when linked or when the font is larger than 10, so the 14-point title is
// bold, and underlined only when linked.
void pageObject(TJUVAQuery& q, const QString& key, const PageObject& o)
{
    const bool label = o.type != 2;
    const bool link = label && o.linkKind != 0;
    SeedData::insert(q, QStringLiteral("J_FLDATA_V4"),
                     {{"FlwKey", key}, {"X", o.at.x()}, {"Y", o.at.y() + GafToolbar}, {"X2", 0},
                      {"Y2", label ? o.linkKind : 0}, {"TheType", o.type}, {"Flag", "N"},
                      {"LnkKey", o.lnkKey.isEmpty() ? QStringLiteral(" ") : o.lnkKey},
                      {"TextData", label ? o.text : QStringLiteral("L")}, {"Shadow", 0}, {"Fill", 0}, {"ThreeD", 0},
                      {"Title", o.text}, {"FCol", label ? 0x00603050 : 0}, {"FSize", label ? o.fontSize : 0},
                      {"FName", "Sans Serif"}, {"FBold", link || o.fontSize > 10 ? "Y" : "N"}, {"FItalic", "N"},
                      {"FUnderline", link ? "Y" : "N"}, {"FStrike", "N"}, {"SecLvl", label ? 0 : 10},
                      {"PURGEARRAY", "N"}, {"TEXTDATA2", ""}});
}

// The project's title and its filed items on the ruled lines of the page, and
// the links to the page before and after it.
void pageContent(TJUVAQuery& q, const QString& projectId, const QString& name, int pageNo, int pages,
                 const QList<std::pair<QString, QString>>& items)
{
    const QString key = pageKey(projectId, pageNo);
    // The page title, e.g. "PRJ001 Plant Extension - page 1 of 2", in 14 point at (40, 66).
    pageObject(q, key, {8, {40, 66}, 0, QString(),
                        QStringLiteral("%1 %2 - page %3 of %4").arg(projectId, name).arg(pageNo).arg(pages), 14});
    int line = 0;
    for (const auto& [document, title] : items) {
        // The post-increment puts the first item at top 104 and the third at 184. The document
        // icon sits at x 40 and its link label at x 84, eight pixels lower.
        const int top = 104 + 40 * line++;
        pageObject(q, key, {2, {40, top}, 0, document, title});
        pageObject(q, key, {81, {84, top + 8}, 2, document, title});
    }
    // The previous link exists only from page 2 on and the next link only before the last page, so
    // page 1 of 2 gets just the next link. Both are link kind 1 and point at the neighbouring page
    // key.
    if (pageNo > 1)
        pageObject(q, key, {8, {40, 504}, 1, pageKey(projectId, pageNo - 1), QStringLiteral("<  Previous page")});
    if (pageNo < pages)
        pageObject(q, key, {8, {600, 504}, 1, pageKey(projectId, pageNo + 1), QStringLiteral("Next page  >")});
}

void projectPage(TJUVAQuery& q, const QString& projectId, const QString& name, int pageNo)
{
    const QDate date(2026, 2, 16);
    const QString key = pageKey(projectId, pageNo);
    // Keyed like the page's objects. LibUser holds the project ID and LinNo the page number, which
    // ties the header to its project page.
    SeedData::insert(q, QStringLiteral("J_FLOW_V4"),
                     {{"FlwKey", key}, {"TheImage", LibrarianPicture}, {"EffDate", date}, {"PrepBy", "JSMITH"},
                      {"AppBy", "JSMITH"}, {"NoObj", -1},
                      {"Title", QStringLiteral("Project Page for [%1] %2 - Page %3").arg(projectId, name).arg(pageNo)},
                      {"Div", "LBR"}, {"Dep", "LBR"}, {"Wfl", "LBR"}, {"GafAnimate", "N"}, {"RevNo", 0},
                      {"RevDate", date}, {"RemoteVer", 1}, {"LibUser", projectId}, {"PubPriv", "PUB"},
                      {"LinNo", pageNo}, {"AdjustResolution", "N"}});
}

void librarian(TJUVAQuery& q)
{
    // Projects are switched on and the page background is set in the parameter row before any
    // project exists.
    SeedData::exec(q, QStringLiteral("UPDATE J_PARM SET ActivateProject = 'Y', Librarian_Image = ?"), {LibrarianPicture});
    // The two classifications are inserted before the projects that name them.
    SeedData::insert(q, QStringLiteral("J_LBR_PROJECT_CLASS"),
                     {{"Classification", "Engineering"}, {"Description", "Works on plant and buildings"}});
    SeedData::insert(q, QStringLiteral("J_LBR_PROJECT_CLASS"),
                     {{"Classification", "Quality Improvement"}, {"Description", "Audits and improvement actions"}});
    project(q, QStringLiteral("PRJ001"), QStringLiteral("Plant Extension"), QStringLiteral("JSMITH"),
            QStringLiteral("MBROWN Mark Brown"), QString(), QStringLiteral("Engineering"));
    project(q, QStringLiteral("PRJ001A"), QStringLiteral("Foundations"), QStringLiteral("MBROWN"),
            QStringLiteral("MBROWN Mark Brown"), QStringLiteral("PRJ001"), QStringLiteral("Engineering"));
    project(q, QStringLiteral("PRJ002"), QStringLiteral("Supplier Audit Programme"), QStringLiteral("MBROWN"),
            QStringLiteral("ADMIN Alex Admin"), QString(), QStringLiteral("Quality Improvement"));
    const QList<QList<std::pair<QString, QString>>> pages = {
        {{"OPS-MNT-PRV-00003", "Workshop Layout"}, {"OPS-PRD-ASM-00002", "Pump Housing Base Plate"},
         {"OPS-PRD-ASM-00001", "Assembly of Pump Housings"}},
        {{"OPS-MNT-PRV-00002", "Maintenance Plan"}, {"OPS-PRD-INS-00003", "Inspection Gauge Layout"}},
    };
    // Pages are numbered from 1 to match pageKey, LinNo and the previous/next tests. pages.at(page
    // - 1) takes that page's items, giving PRJ001 two pages. PRJ001A and PRJ002 get no pages.
    for (int page = 1; page <= pages.size(); ++page) {
        projectPage(q, QStringLiteral("PRJ001"), QStringLiteral("Plant Extension"), page);
        pageContent(q, QStringLiteral("PRJ001"), QStringLiteral("Plant Extension"), page, int(pages.size()),
                    pages.at(page - 1));
    }
}

void routes(TJUVAQuery& q)
{
    // Each entry is route ID, description, comma-separated GAF keys and owning user.
    const QList<QStringList> saved = {
        {"1", "Document control tour", "MNUMNUMNU,QUADOCPRC,QUAAUDPLN", "JSMITH"},
        {"2", "Production walk", "MNUMNUMNU,OPSPRDASM,OPSPRDINS,OPSMNTPRV", "MBROWN"},
        {"3", "Audit preparation", "QUAAUDPLN,QUADOCPRC", "JSMITH"},
    };
    for (const QStringList& r : saved)
        SeedData::insert(q, QStringLiteral("M_GAF_ROUTE"),
                         {{"GAFRouteID", r[0].toInt()}, {"GAFRouteDesc", r[1]}, {"GAFsOnRoute", r[2]},
                          {"TheUserID", r[3]}});

    // Jane's visits of the day the demo is made, for the route builder.
    const QString today = QDate::currentDate().toString(DateFormats::ShortDate);
    const QList<std::pair<QString, QString>> visits = {
        {"08:55:10", "MNUMNUMNU"}, {"09:00:00", "QUADOCPRC"}, {"09:05:00", "OPSPRDASM"}, {"10:00:00", "QUADOCPRC"}};
    // InsertWithNextKey supplies the next Audit_ID. The init-captures copy time and key because
    // C++17 lambdas cannot capture structured bindings. TheDate is today's date as a ShortDate
    // string.
    for (const auto& [time, key] : visits)
        InsertWithNextKey(q, QStringLiteral("J_SYSTEM_AUDIT"), QStringLiteral("Audit_ID"),
                          [&, time = time, key = key](TJUVAQuery& iq, int id) {
            SeedData::insert(iq, QStringLiteral("J_SYSTEM_AUDIT"),
                             {{"Audit_ID", id}, {"TheModule", "JReadV4"}, {"TheScreenCode", "Flow"},
                              {"TheUserID", "JSMITH"}, {"TheDate", today}, {"TheTime", time},
                              {"WhatWasDone", "GAF Viewed"}, {"MoreDetails", QStringLiteral("FlwKey: ") + key + "\n"}});
        });
}

void gafHistory(TJUVAQuery& q)
{
    const QList<QStringList> rows = {
        {"1", "JSMITH", "2026-03-02", "1", "First issue of the document control GAF"},
        {"2", "ADMIN", "2026-04-10", "2", "Hot spots for the new procedures added"},
    };
    // Dates are written as ISO strings and parsed here. A malformed string would give an invalid
    // QDate.
    for (const QStringList& r : rows)
        SeedData::insert(q, QStringLiteral("J_AUD_GAF"),
                         {{"TheUserID", r[1]}, {"Datum", QDate::fromString(r[2], Qt::ISODate)},
                          {"FlwKey", "QUADOCPRC"}, {"TheType", 1}, {"TheTime", "10:15"},
                          {"AudGAF_ID", r[0].toInt()}, {"RevNo", r[3].toInt()}, {"Details", r[4]}});
    // The header carries the last revision of its history.
    const QStringList& last = rows.last();
    // The header takes the last row's revision (2) and its date. The UPDATE affects no row unless
    // a QUADOCPRC header was inserted earlier.
    SeedData::exec(q, QStringLiteral("UPDATE J_FLOW_V4 SET RevNo = ?, RevDate = ? WHERE FlwKey = 'QUADOCPRC'"),
                   {last[3].toInt(), QDate::fromString(last[2], Qt::ISODate)});
}

void remoteUser(TJUVAQuery& q)
{
    SeedData::insert(q, QStringLiteral("J_USER_V4"),
                     {{"TheUserID", "RWEST"}, {"ThePassword", "DEMO"}, {"DisplayName", "Rachel West"}, {"SecLvl", 5},
                      {"Email", "rachel.west@example.com"}, {"AUTOLOGON", "N"}, {"UserNetworkID", "rwest"},
                      {"RemoteUser", "Y"}, {"JobTitle", "Field Engineer"}});
    // One division row per entry, two in all, for the remote user.
    for (const char* division : {"Quality Management", "Operations"})
        SeedData::insert(q, QStringLiteral("J_USRDIV_V4"), {{"TheUserID", "RWEST"}, {"Division", division}});
}

} // namespace

// The pictures come first so the files exist before any row names them.
void seedRoutes(TJUVAQuery& q, const QDir& dir)
{
    writePictures(dir);
    sitePlanSpot(q);
    librarian(q);
    routes(q);
    gafHistory(q);
    remoteUser(q);
}
