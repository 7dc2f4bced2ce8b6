#include "DemoRoutes.h"

#include <QDate>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTime>

#include "SeedData.h"
#include "core/data/DataMod.h"

namespace {

const QString MainMenuKey = QStringLiteral("MNUMNUMNU");
const QString LibrarianPicture = QStringLiteral("LIBPAGE.BMP");
const QString SitePlan = QStringLiteral("SITEPLAN.BMP");
// Where the site plan's hot spot lies on the main menu's background.
const QRect SitePlanSpot(540, 490, 220, 50);
// GAF objects count from the window's top, 36 pixels above the background.
constexpr int Toolbar = 36;

void save(const QImage& image, const QString& file)
{
    if (!image.save(file, "BMP"))
        throw DatabaseError(QStringLiteral("Cannot write %1").arg(file));
}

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
        for (int y = 100; y < 540; y += 40)
            p.drawLine(40, y, 760, y);
    }
    save(page, dir.filePath(QStringLiteral("FLOW/") + LibrarianPicture));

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
    save(plan, dir.filePath(QStringLiteral("IMAGES/") + SitePlan));

    // The hot spot's place on the main menu is marked on its background.
    const QString menuFile = dir.filePath(QStringLiteral("FLOW/") + MainMenuKey + QStringLiteral(".BMP"));
    QImage menu(menuFile);
    if (menu.isNull())
        throw DatabaseError(QStringLiteral("Cannot read %1").arg(menuFile));
    {
        QPainter p(&menu);
        p.setPen(QPen(QColor(60, 100, 60), 2));
        p.setBrush(QColor(220, 240, 210));
        p.drawRoundedRect(SitePlanSpot, 8, 8);
        p.setPen(Qt::black);
        p.setFont(QFont(QStringLiteral("Sans Serif"), 11));
        p.drawText(SitePlanSpot, Qt::AlignCenter, QStringLiteral("Site plan"));
    }
    save(menu, menuFile);
}

void sitePlanSpot(TJUVAQuery& q)
{
    // A hot spot of kind "picture" (shadow 4) showing a picture of the picture folder.
    SeedData::insert(q, QStringLiteral("J_FLDATA_V4"),
                     {{"FlwKey", MainMenuKey}, {"X", SitePlanSpot.left()}, {"Y", SitePlanSpot.top() + Toolbar},
                      {"X2", SitePlanSpot.right() + 1}, {"Y2", SitePlanSpot.bottom() + 1 + Toolbar}, {"TheType", 12},
                      {"Flag", "N"}, {"LnkKey", SitePlan}, {"TextData", ""}, {"Shadow", 4}, {"Fill", 0},
                      {"ThreeD", 0}, {"Title", "Site plan of the works"}, {"FCol", 0}, {"FSize", 0},
                      {"FName", "Sans Serif"}, {"FBold", "N"}, {"FItalic", "N"}, {"FUnderline", "N"},
                      {"FStrike", "N"}, {"SecLvl", 10}, {"PURGEARRAY", "N"}, {"TEXTDATA2", ""}});
}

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

void projectPage(TJUVAQuery& q, const QString& projectId, const QString& name, int pageNo)
{
    const QDate date(2026, 2, 16);
    const QString key = QStringLiteral("LBRLBRLBR") + projectId + QString::number(pageNo);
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
    SeedData::exec(q, QStringLiteral("UPDATE J_PARM SET ActivateProject = 'Y', Librarian_Image = ?"), {LibrarianPicture});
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
    for (int page : {1, 2})
        projectPage(q, QStringLiteral("PRJ001"), QStringLiteral("Plant Extension"), page);
}

void routes(TJUVAQuery& q)
{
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
    for (const auto& [time, key] : visits)
        InsertWithNextKey(q, QStringLiteral("J_SYSTEM_AUDIT"), QStringLiteral("Audit_ID"), [&](TJUVAQuery& iq, int id) {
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
    for (const QStringList& r : rows)
        SeedData::insert(q, QStringLiteral("J_AUD_GAF"),
                         {{"TheUserID", r[1]}, {"Datum", QDate::fromString(r[2], Qt::ISODate)},
                          {"FlwKey", "QUADOCPRC"}, {"TheType", 1}, {"TheTime", "10:15"},
                          {"AudGAF_ID", r[0].toInt()}, {"RevNo", r[3].toInt()}, {"Details", r[4]}});
}

void remoteUser(TJUVAQuery& q)
{
    SeedData::insert(q, QStringLiteral("J_USER_V4"),
                     {{"TheUserID", "RWEST"}, {"ThePassword", "DEMO"}, {"DisplayName", "Rachel West"}, {"SecLvl", 5},
                      {"Email", "rachel.west@example.com"}, {"AUTOLOGON", "N"}, {"UserNetworkID", "rwest"},
                      {"RemoteUser", "Y"}, {"JobTitle", "Field Engineer"}});
    for (const char* division : {"Quality Management", "Operations"})
        SeedData::insert(q, QStringLiteral("J_USRDIV_V4"), {{"TheUserID", "RWEST"}, {"Division", division}});
}

} // namespace

void seedRoutes(TJUVAQuery& q, const QDir& dir)
{
    writePictures(dir);
    sitePlanSpot(q);
    librarian(q);
    routes(q);
    gafHistory(q);
    remoteUser(q);
}
