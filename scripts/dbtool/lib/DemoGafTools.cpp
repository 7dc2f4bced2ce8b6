/*
 * Adds a row of tools to one GAF screen. It draws two 32-pixel icon pictures into the FLOWBMP
 * folder, paints each tool's box or caption onto that screen's existing background bitmap, then
 * inserts one J_FLDATA_V4 row per tool. The Tool list feeds both the painting and the rows, so a
 * tool's rectangle is both where it appears on the picture and where its object row points,
 * shifted down by GafToolbar. The background must already exist under FLOW, since it is read,
 * drawn on and written back.
 */
#include "DemoGafTools.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>

#include "DemoGaf.h"
#include "SeedData.h"
#include "core/data/DataMod.h"

namespace {

// Every object row is keyed to this screen, and the background file name is built from the same
// key, so changing it moves both.
const QString GafKey = QStringLiteral("QUADOCPRC");
// A text viewer among the X tools (Debian's x11-utils, installed with the program's packages).
const QString TextViewer = QStringLiteral("/usr/bin/xmessage");

// The icon pictures of the application link (20000.BMP) and the picture icon (21000.BMP).
void writeToolIcons(const QDir& bitmaps)
{
    // Each icon is painted inside its own scope so that the QPainter is destroyed, and painting
    // ended, before saveBitmap reads the image.
    QImage program(32, 32, QImage::Format_RGB32);
    program.fill(Qt::white);
    {
        QPainter p(&program);
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.setBrush(QColor(60, 70, 90));
        p.drawRect(2, 4, 27, 23);
        p.setPen(QColor(120, 230, 120));
        p.drawLine(6, 12, 10, 15);
        p.drawLine(10, 15, 6, 18);
        p.drawLine(13, 19, 20, 19);
    }
    saveBitmap(program, bitmaps.filePath(QStringLiteral("20000.BMP")));

    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(QColor(200, 225, 250));
        p.drawRect(2, 5, 27, 21);
        p.setBrush(QColor(80, 150, 80));
        p.drawPolygon(QPolygon({QPoint(4, 24), QPoint(13, 13), QPoint(20, 21), QPoint(24, 17), QPoint(28, 24)}));
        p.setBrush(QColor(240, 200, 60));
        p.drawEllipse(QPoint(22, 10), 3, 3);
    }
    saveBitmap(picture, bitmaps.filePath(QStringLiteral("21000.BMP")));
}

// One tool of the row, used twice: once to paint its place on the background and once as the
// values of its object row.
struct Tool
{
    int type;        // 14 application-link icon, 21 picture icon, 12 hot spot
    int shadow;      // of hot spots: 2 application link, 3 file, 15 Reports, 16 DAS
    QRect at;        // on the background; icons take their picture's size
    // In the list below this holds the picture's file name for the picture icon, the DATA folder
    // for the application links, and a single space for the other hot spots.
    QString lnkKey;
    // The command line for the application links, the file path for the file hot spot, and empty
    // for the rest.
    QString textData;
    QString title;   // the hint, and the caption beside an icon or in a hot spot's box
};

// Only hot spots get a second corner. X2/Y2 are exclusive edges, because QRect's right() and
// bottom() are inclusive, hence the +1. Both are shifted by GafToolbar like Y. Example: the hot
// spot at (40,426) sized 170x44 stores X 40, Y 462, X2 210, Y2 506. Icons store zero there.
void toolObject(TJUVAQuery& q, const Tool& t)
{
    const bool spot = t.type == 12;
    SeedData::insert(q, QStringLiteral("J_FLDATA_V4"),
                     {{"FlwKey", GafKey}, {"X", t.at.x()}, {"Y", t.at.y() + GafToolbar},
                      {"X2", spot ? t.at.right() + 1 : 0}, {"Y2", spot ? t.at.bottom() + 1 + GafToolbar : 0},
                      {"TheType", t.type}, {"Flag", "N"}, {"LnkKey", t.lnkKey}, {"TextData", t.textData},
                      {"Shadow", t.shadow}, {"Fill", 0}, {"ThreeD", 0}, {"Title", t.title}, {"FCol", 0},
                      {"FSize", 0}, {"FName", "Sans Serif"}, {"FBold", "N"}, {"FItalic", "N"}, {"FUnderline", "N"},
                      {"FStrike", "N"}, {"SecLvl", 10}, {"PURGEARRAY", "N"}, {"TEXTDATA2", ""}});
}

// Wraps a path in double quotes so that a path with spaces stays one argument of the command line;
// quotes inside the path are not escaped.
QString quoted(const QString& path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

} // namespace

void seedGafTools(TJUVAQuery& q, const QDir& dir)
{
    writeToolIcons(QDir(dir.filePath(QStringLiteral("FLOWBMP"))));
    // Absolute, so the command lines and file paths stored in the rows do not depend on a working
    // directory.
    const QString data = dir.absoluteFilePath(QStringLiteral("DATA"));
    const QString notes = data + QStringLiteral("/assembly-notes.txt");
    const QString checklist = data + QStringLiteral("/ATTACH/Checklist.txt");
    // Places are in background pixels. The two icons share the row at y 384, and the four
    // 44-pixel-high hot spots share the row at y 426, laid left to right with 10-pixel gaps (40 to
    // 209, 220 to 389, and so on).
    const QList<Tool> tools = {
        {21, 0, {40, 384, 32, 32}, QStringLiteral("Flowchart.png"), QString(), QStringLiteral("Document flow chart")},
        {14, 0, {300, 384, 32, 32}, data, TextViewer + QStringLiteral(" -title \"Assembly notes\" -file ") + quoted(notes),
         QStringLiteral("Assembly notes (text viewer)")},
        {12, 2, {40, 426, 170, 44}, data,
         TextViewer + QStringLiteral(" -title \"Review checklist\" -file ") + quoted(checklist),
         QStringLiteral("Review checklist")},
        {12, 3, {220, 426, 170, 44}, QStringLiteral(" "), checklist, QStringLiteral("Open the checklist file")},
        {12, 15, {400, 426, 170, 44}, QStringLiteral(" "), QString(), QStringLiteral("Reports")},
        {12, 16, {580, 426, 180, 44}, QStringLiteral(" "), QString(), QStringLiteral("Raise a change request")},
    };

    // A null image means the background could not be read. The seeding then stops with
    // DatabaseError before any tool row is written.
    const QString backgroundFile = dir.filePath(QStringLiteral("FLOW/") + GafKey + QStringLiteral(".BMP"));
    QImage background(backgroundFile);
    if (background.isNull())
        throw DatabaseError(QStringLiteral("Cannot read %1").arg(backgroundFile));
    {
        QPainter p(&background);
        p.setFont(QFont(QStringLiteral("Sans Serif"), 10));
        for (const Tool& t : tools) {
            p.setPen(Qt::black);
            // Hot spots get a filled rounded box with the title centred inside. Icons get only
            // their title, in a 210-pixel-wide box that starts 8 pixels right of the icon, is as
            // tall as it, and is left-aligned and vertically centred.
            if (t.type == 12) {
                p.setPen(QPen(QColor(30, 110, 90), 2));
                p.setBrush(QColor(210, 235, 225));
                p.drawRoundedRect(t.at, 8, 8);
                p.setPen(Qt::black);
                p.drawText(t.at, Qt::AlignCenter, t.title);
            } else {
                p.drawText(QRect(t.at.right() + 8, t.at.top(), 210, t.at.height()), Qt::AlignVCenter | Qt::AlignLeft,
                           t.title);
            }
        }
    }
    // Overwrites the background in place once the painter's scope has closed; the rows are
    // inserted only after the save succeeds.
    saveBitmap(background, backgroundFile);
    for (const Tool& t : tools)
        toolObject(q, t);
}
