/*
 * Seeds the demo's change-request set-up through the caller's query. It adds a new-documents
 * committee with two members and committee rows at three depths, and it marks two procedures as
 * templates. It also gives QUA-DOC-PRC-00001 a picture, a document link and an OLE attachment. The
 * picture and the checklist are written as real files under dir. Only DATA/ATTACH is created here,
 * so the IMAGES folder must already exist, or the picture save throws DatabaseError. The template
 * update and the attachments refer to procedures by key, so J_PROC_V4 must be filled before this
 * runs.
 */
#include "DemoChangeRequests.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "SeedData.h"
#include "core/data/DataMod.h"

namespace DemoChangeRequests {

void seed(TJUVAQuery& q, const QDir& dir)
{
    // A single blank stands in a level column that a committee row does not narrow.
    const QString blank = QStringLiteral(" ");
    SeedData::insert(q, QStringLiteral("J_COMM"), {{"Comm", "NEW"}, {"Descr", "New Documents Committee"}});
    for (const char* user : {"ADMIN", "MBROWN"})
        SeedData::insert(q, QStringLiteral("J_USRCOM_V4"), {{"Comm", "NEW"}, {"TheUserID", user}});
    // The three J_DASCOM rows go to three depths. The first narrows by division only, the second
    // down to a workflow, and the third down to one document by FullKey.
    SeedData::insert(q, QStringLiteral("J_DASCOM"),
                     {{"Div", "[N]"}, {"Dep", blank}, {"Wfl", blank}, {"FullKey", blank}, {"Comm", "NEW"}});
    SeedData::insert(q, QStringLiteral("J_DASCOM"),
                     {{"Div", "QUA"}, {"Dep", "DOC"}, {"Wfl", "PRC"}, {"FullKey", blank}, {"Comm", "QUALITY"}});
    SeedData::insert(q, QStringLiteral("J_DASCOM"), {{"Div", "OPS"}, {"Dep", "PRD"}, {"Wfl", "ASM"},
                                                     {"FullKey", "OPS-PRD-ASM-00001"}, {"Comm", "PRODUCTION"}});

    // Finds rows only if both procedures were inserted earlier on the same connection.
    SeedData::exec(q, QStringLiteral("UPDATE J_PROC_V4 SET UseAsTemplate = 'Y' WHERE FullKey IN (?, ?)"),
                   {QStringLiteral("QUA-DOC-PRC-00002"), QStringLiteral("QUA-AUD-PLN-00003")});

    // One attachment of each kind on the first procedure (its document link
    // is the "See also" of its text). Pictures lie in the picture folder and
    // are stored by their name there.
    const QString key = QStringLiteral("QUA-DOC-PRC-00001");
    // mkpath creates DATA and ATTACH as needed; IMAGES is not made here, and QImage::save does not
    // create folders.
    dir.mkpath(QStringLiteral("DATA/ATTACH"));
    const QString pictureName = QStringLiteral("Flowchart.png");
    const QString picture = dir.absoluteFilePath(QStringLiteral("IMAGES/") + pictureName);
    // Two 80 by 50 boxes starting at y 30 have their middles at y 55, where the line joins the
    // right edge of the first box (x 90) to the left edge of the second (x 150).
    QImage image(240, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.drawRect(10, 30, 80, 50);
        painter.drawRect(150, 30, 80, 50);
        painter.drawLine(90, 55, 150, 55);
    }
    // A failed picture save aborts the seeding. The checklist below is written only if its file
    // opens.
    if (!image.save(picture))
        throw DatabaseError(QStringLiteral("Cannot write %1").arg(picture));
    const QString checklist = dir.absoluteFilePath(QStringLiteral("DATA/ATTACH/Checklist.txt"));
    QFile file(checklist);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write("Document review checklist\n1. Title and number\n2. Revision\n3. Approval\n");
    // ImFile carries the bare name, while the OLE row below stores the checklist's absolute path.
    SeedData::insert(q, QStringLiteral("J_IMB"), {{"ImKey", key}, {"ImName", "Document flow chart"},
                                                  {"ImFile", pictureName}, {"SeqNo", 1}, {"Title", "Document flow chart"}});
    // Unlike the See also links made in DemoDatabase::create, which give a FullKey with LnkDB "L",
    // this link names QUADOCPRC with an empty LnkDB and PrcOrFlow "Y".
    SeedData::insert(q, QStringLiteral("J_LINK_V4"), {{"LnkKey", key}, {"LnkName", "Quality overview"},
                                                      {"LnkProc", "QUADOCPRC"}, {"LnkDB", ""}, {"PrcOrFlow", "Y"},
                                                      {"Title", "Quality overview"}});
    SeedData::insert(q, QStringLiteral("J_OLE_V4"), {{"LnkKey", key}, {"LnkName", "Review checklist"},
                                                     {"OLEPath", checklist}, {"OLEParams", ""},
                                                     {"Title", "Review checklist"}, {"OLEType", 0}});
}

} // namespace DemoChangeRequests
