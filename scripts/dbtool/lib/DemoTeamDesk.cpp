/*
 * Seeds the Team desk GAF: it registers the workflow and draws the background bitmap into the FLOW
 * folder. It then adds the flow row naming that bitmap, stores an animated wheel GIF as a blob,
 * and places a looping-picture frame, a news-ticker frame fed by an RSS file it writes, and a
 * button back to the main menu. It also puts an icon and a label on the main menu that link to the
 * desk. Every object row is built by teamDeskObject. TeamDesk::frame is the entry the other Team
 * desk seeding files use to add their own frames.
 */
#include "DemoTeamDesk.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QUrl>

#include "GifWriter.h"
#include "DemoGaf.h"
#include "SeedData.h"
#include "core/data/DataMod.h"

namespace {

// Stored as the FileName of the J_FLOW_GIF row and named again in the picture frame's GIFFILE=
// parameter, so the two stay equal by using this one constant.
const QString GifName = QStringLiteral("TEAM.GIF");

// Throws DatabaseError when the file cannot be opened or when fewer bytes are written than given.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw DatabaseError(QStringLiteral("Cannot write %1").arg(path));
}

// The button painted at 860,700 (120 by 40) sits exactly under the link object seedTeamDesk places
// at the same rectangle, so moving one means moving the other.
void drawTeamDesk(const QDir& flow)
{
    QImage background(1000, 760, QImage::Format_RGB32);
    {
        // The painter lives in its own block so it has finished with the image before saveBitmap
        // reads it.
        QPainter p(&background);
        QLinearGradient shade(0, 0, 0, background.height());
        shade.setColorAt(0, QColor(220, 228, 244));
        shade.setColorAt(1, Qt::white);
        p.fillRect(background.rect(), shade);
        p.fillRect(QRect(0, 0, background.width(), 56), QColor(50, 70, 140));
        p.setFont(QFont(QStringLiteral("Sans Serif"), 20, QFont::Bold));
        p.setPen(Qt::white);
        p.drawText(QRect(20, 0, 700, 56), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Team desk"));
        p.setPen(QPen(QColor(50, 70, 140), 2));
        p.setBrush(QColor(200, 210, 240));
        p.drawRoundedRect(QRect(860, 700, 120, 40), 8, 8);
        p.setFont(QFont(QStringLiteral("Sans Serif"), 11));
        p.setPen(Qt::black);
        p.drawText(QRect(860, 700, 120, 40), Qt::AlignCenter, QStringLiteral("<  Main menu"));
    }
    // The name Key plus ".BMP" must match the TheImage column of the J_FLOW_V4 row.
    saveBitmap(background, flow.filePath(TeamDesk::Key + QStringLiteral(".BMP")));
}

// Three headlines of the team's news, read by the ticker from a file address.
QString writeNews(const QDir& dir)
{
    const QString folder = dir.absoluteFilePath(QStringLiteral("DATA/RSS"));
    // mkpath also creates DATA if needed and succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw DatabaseError(QStringLiteral("Cannot create %1").arg(folder));
    const QString file = folder + QStringLiteral("/news.xml");
    writeFile(file, QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<rss version=\"2.0\"><channel>\n"
        "<title>Team news</title><link>http://intranet.example/news</link>"
        "<description>What the quality team wants everyone to know</description>\n"
        "<item><title>Document control audit next Tuesday</title>"
        "<description>Please make sure your unread documents are read by Monday.</description></item>\n"
        "<item><title>New work instruction for the assembly line</title>"
        "<description>WI-ASM-07 replaces the old torque table.</description></item>\n"
        "<item><title>Canteen closed on Friday afternoon</title>"
        "<description>Lunch is served until 13:00.</description></item>\n"
        "</channel></rss>\n"));
    // The absolute path as a file URL; the ticker frame receives it after "RSS=".
    return QUrl::fromLocalFile(file).toString();
}

// A small turning wheel of four frames.
QByteArray wheel()
{
    // The cross turns 22.5 degrees per frame (0, 22.5, 45, 67.5) and alternates green and red.
    // Black, white, red and darkGreen are exactly the four colours of GifWriter's palette, so
    // nothing is lost when the frames are reduced.
    QList<QImage> frames;
    for (int step = 0; step < 4; ++step) {
        QImage image(96, 96, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 3));
        p.drawEllipse(QRect(8, 8, 80, 80));
        p.translate(48, 48);
        p.rotate(step * 22.5);
        p.setPen(QPen(step % 2 ? Qt::red : Qt::darkGreen, 6));
        p.drawLine(-36, 0, 36, 0);
        p.drawLine(0, -36, 0, 36);
        frames << image;
    }
    // 25 hundredths of a second per frame, looping forever.
    return GifWriter::Animated(frames, 25, true);
}

// Type 12 rows (frames and buttons) get X2/Y2 from the far edges. For example, {760, 340, 220,
// 280} gives X2 = 759 + 220 - 1 + 1 = 980 and Y2 = 620 + GafToolbar. Type 8 rows (labels) get Y2 =
// 1 and a bold, underlined size 9 font. All other types leave X2/Y2 at 0. Every Y is shifted down
// by GafToolbar.
void teamDeskObject(TJUVAQuery& q, const QString& key, int type, const QRect& at, const QString& lnkKey,
                    const QString& text, int shadow, const QString& title, const QString& text2 = QString())
{
    const bool label = type == 8;
    SeedData::insert(q, QStringLiteral("J_FLDATA_V4"),
                     {{"FlwKey", key}, {"X", at.x()}, {"Y", at.y() + GafToolbar},
                      {"X2", type == 12 ? at.right() + 1 : 0},
                      {"Y2", label ? 1 : type == 12 ? at.bottom() + 1 + GafToolbar : 0}, {"TheType", type},
                      {"Flag", "N"}, {"LnkKey", lnkKey}, {"TextData", text}, {"Shadow", shadow}, {"Fill", 0},
                      {"ThreeD", 0}, {"Title", title}, {"FCol", label ? 0x00803000 : 0}, {"FSize", label ? 9 : 0},
                      {"FName", "Sans Serif"}, {"FBold", label ? "Y" : "N"}, {"FItalic", "N"},
                      {"FUnderline", label ? "Y" : "N"}, {"FStrike", "N"}, {"SecLvl", 10}, {"PURGEARRAY", "N"},
                      {"TEXTDATA2", text2}});
}

} // namespace

void TeamDesk::frame(TJUVAQuery& q, int kind, const QRect& at, const QString& title, const QString& paramText,
                     const QString& paramText2, const QString& lnkKey)
{
    // Each frame is an object of type 12 whose kind travels in Shadow as kind - 8. For example,
    // the ticker of kind 22 is stored with Shadow 14.
    teamDeskObject(q, Key, 12, at, lnkKey, paramText, kind - 8, title, paramText2);
}

void seedTeamDesk(TJUVAQuery& q, const QDir& dir)
{
    const QDate date(2026, 3, 2);
    // SeqNo orders this workflow among the others of OPS/MNT.
    SeedData::insert(q, QStringLiteral("J_WFL"), {{"Div", "OPS"}, {"Dep", "MNT"}, {"Abbr", "TDK"},
                                                  {"Workflow", "Team desk"}, {"SecLvl", 9}, {"SeqNo", 8}});
    // The bitmap is written before the J_FLOW_V4 row that names it.
    drawTeamDesk(QDir(dir.filePath(QStringLiteral("FLOW"))));
    SeedData::insert(q, QStringLiteral("J_FLOW_V4"),
                     {{"FlwKey", TeamDesk::Key}, {"TheImage", TeamDesk::Key + QStringLiteral(".BMP")},
                      {"EffDate", date}, {"PrepBy", "JSMITH"}, {"AppBy", "ADMIN"}, {"NoObj", 0},
                      {"Title", "Team desk"}, {"Div", "OPS"}, {"Dep", "MNT"}, {"Wfl", "TDK"}, {"GafAnimate", "N"},
                      {"RevNo", 1}, {"RevDate", date}, {"RemoteVer", 1}, {"LibUser", ""}, {"PubPriv", ""},
                      {"LinNo", 0}, {"AdjustResolution", "N"}});
    SeedData::insert(q, QStringLiteral("J_FLOW_GIF"),
                     {{"FlowKey", TeamDesk::Key}, {"FileName", GifName}, {"TheFileBLOB", wheel()}});
    // The second parameter text asks the picture frame to loop the GIF stored above under GifName.
    TeamDesk::frame(q, 20, {760, 340, 220, 280}, QStringLiteral("Team at work"),
                    QStringLiteral("GIFFILE=") + GifName + QLatin1Char(';'), QStringLiteral("GIFLOOP=YES;"));
    // writeNews runs while the arguments are built, so the RSS file exists and its URL is in the
    // frame row. It throws if DATA/RSS cannot be made.
    TeamDesk::frame(q, 22, {20, 636, 820, 104}, QStringLiteral("Team news"), QStringLiteral("FETCH=60;CHANGE=5;"),
                    QStringLiteral("RSS=") + writeNews(dir));
    // The back button covers the button painted by drawTeamDesk and links to the main menu's key.
    teamDeskObject(q, TeamDesk::Key, 12, {860, 700, 120, 40}, MainMenuKey, QStringLiteral("L"), 0,
                   QStringLiteral("Main Menu"));
    // The main menu's icon and label for the desk, in its place.
    const QPoint place = mainMenuPlace(MainMenuPlace::TeamDesk).topLeft();
    // Type 1 (icon) and type 8 (label) rows take only the top-left corner; their empty size is
    // never read because neither is type 12.
    teamDeskObject(q, MainMenuKey, 1, {place + QPoint(12, 6), QSize()}, TeamDesk::Key, QStringLiteral("L"), 0,
                   QStringLiteral("Team desk"));
    teamDeskObject(q, MainMenuKey, 8, {place + QPoint(56, 14), QSize()}, TeamDesk::Key, QStringLiteral("Team desk"), 0,
                   QStringLiteral("Team desk"));
}
