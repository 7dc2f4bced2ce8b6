/*
 * Reshapes the seeded procedures for the viewer. It sets the orientation and paper size of every
 * procedure and then overrides a few of them, and turns on the print prompt. One procedure's text
 * is replaced with RTF holding four hyperlink fields. The picture, document link, GAF link and
 * outside-file rows are added under that procedure's key. The name after each tag's prefix must
 * match the ImName or LnkName of its row, or the link finds nothing.
 */
#include "DemoViewer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "SeedData.h"
#include "core/data/DataMod.h"

namespace DemoDatabase {

namespace {
const QString linkedDocument = QStringLiteral("OPS-PRD-ASM-00001");

// The procedure text with one hyperlink per tag.
QByteArray linkedProcedureRtf()
{
    // Builds an RTF field: the instruction carries the tag and the result shows the text
    // underlined in colour 1 of the colour table.
    const auto field = [](const char* tag, const char* shown) {
        return QStringLiteral("{\\field{\\*\\fldinst HYPERLINK \"%1\"}{\\fldrslt {\\ul\\cf1 %2}}}")
            .arg(QLatin1String(tag), QLatin1String(shown));
    };
    // The four tags name "Housing photo", "Torque Settings", "Assembly notes" and "Main", matching
    // the rows seedViewer inserts.
    const QString rtf =
        QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue255;}"
                       "\\f0\\fs22{\\b\\fs28 Assembly of Pump Housings\\par}\\par "
                       "{\\b 1. Scope\\par}This procedure covers the assembly of the pump housings on line 2.\\par\\par "
                       "{\\b 2. Procedure\\par}Fit the base plate as the photograph shows: ")
        + field("***IMA***Housing photo", "housing photograph") + QStringLiteral(".\\par Tighten every bolt to the values in ")
        + field("***LIN***Torque Settings", "Torque Settings") + QStringLiteral(".\\par Keep the ")
        + field("***OLE***Assembly notes", "assembly notes") + QStringLiteral(" at the work station.\\par Back to the ")
        + field("***GAF***Main", "main screen") + QStringLiteral(".\\par\\par{\\b 3. Records\\par}"
                                                                 "The line leader signs the assembly card.\\par}");
    // All text here is ASCII, so converting to Latin-1 keeps every character.
    return rtf.toLatin1();
}

void writePhoto(const QString& file)
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(235, 235, 240));
    QPainter p(&image);
    p.setPen(QPen(Qt::darkGray, 4));
    p.drawRect(40, 40, 240, 120);
    // Four bolt circles at (70,70), (70,130), (250,70) and (250,130), inside the 240 by 120 plate.
    for (int x : {70, 250})
        for (int y : {70, 130})
            p.drawEllipse(QPoint(x, y), 10, 10);
    // Painting is ended before the image is saved.
    p.end();
    image.save(file, "PNG");
}
} // namespace

void seedViewer(TJUVAQuery& q, const QDir& dir)
{
    // Portrait for most, landscape and A3 for a few.
    SeedData::exec(q, QStringLiteral("UPDATE J_PROC_V4 SET Orientation = 'P', PaperSize = '9'"));
    // Runs after the update of every row, so these rows keep their override.
    SeedData::exec(q, QStringLiteral("UPDATE J_PROC_V4 SET Orientation = 'L' WHERE FullKey IN "
                                     "('QUA-DOC-PRC-00002', 'OPS-PRD-ASM-00003', 'QUA-MGT-REV-00002')"));
    SeedData::exec(q, QStringLiteral("UPDATE J_PROC_V4 SET Orientation = '3', PaperSize = '8' "
                                     "WHERE FullKey = 'QUA-AUD-PLN-00003'"));
    SeedData::exec(q, QStringLiteral("UPDATE J_PARM SET PromptPrint = 'Y'"));

    // The blob update binds its two parameters by hand, 1 for the RTF bytes and 2 for the key. The
    // query is closed before and after so the next helper call starts fresh.
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("UPDATE J_PROC_V4 SET TheFileData = ? WHERE FullKey = ?"));
    q.PrepareSQL();
    q.SetParamBlob(1, linkedProcedureRtf());
    q.SetParamString(2, linkedDocument);
    q.Execute();
    q.CloseQuery();

    writePhoto(dir.absoluteFilePath(QStringLiteral("IMAGES/housing.png")));
    // ImFile is the bare name of the PNG just written into IMAGES.
    SeedData::insert(q, QStringLiteral("J_IMB"), {{"ImKey", linkedDocument}, {"ImName", "Housing photo"},
                                                  {"ImFile", "housing.png"}, {"SeqNo", 1},
                                                  {"Title", "Pump housing on its base plate"}});
    // PrcOrFlow "N" links to a document; the next row, with "Y", links to the flow MNUMNUMNU.
    SeedData::insert(q, QStringLiteral("J_LINK_V4"), {{"LnkKey", linkedDocument}, {"LnkName", "Torque Settings"},
                                                      {"LnkProc", "OPS-PRD-ASM-00003"}, {"LnkDB", "L"},
                                                      {"PrcOrFlow", "N"}, {"Title", "Torque Settings"}});
    SeedData::insert(q, QStringLiteral("J_LINK_V4"), {{"LnkKey", linkedDocument}, {"LnkName", "Main"},
                                                      {"LnkProc", "MNUMNUMNU"}, {"LnkDB", "L"},
                                                      {"PrcOrFlow", "Y"}, {"Title", "Main screen"}});
    const QString notes = dir.absoluteFilePath(QStringLiteral("DATA/assembly-notes.txt"));
    QFile file(notes);
    // Truncate replaces any earlier notes. The J_OLE_V4 row below is inserted with the absolute
    // path whether or not the write succeeded.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write("Assembly notes for line 2\n\n- Check the gasket before fitting the cover.\n"
                   "- Report damaged housings to the line leader.\n");
    SeedData::insert(q, QStringLiteral("J_OLE_V4"), {{"LnkKey", linkedDocument}, {"LnkName", "Assembly notes"},
                                                     {"OLEPath", notes}, {"OLEParams", ""},
                                                     {"Title", "Assembly notes"}, {"OLEType", 0}});
}

} // namespace DemoDatabase
