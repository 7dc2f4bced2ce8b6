#include "DemoSearch.h"

#include <QDate>
#include <QDir>
#include <QImage>
#include <QPainter>

#include "SeedData.h"
#include "core/data/DataMod.h"

namespace DemoDatabase {

namespace {

const QString torque = QStringLiteral("OPS-PRD-ASM-00003");

// A gauge drawn with its number, one picture of the chain.
void writeGauge(const QString& file, int number, const QColor& colour)
{
    QImage image(360, 240, QImage::Format_RGB32);
    image.fill(QColor(245, 245, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(), 6));
    p.setBrush(colour.lighter(170));
    p.drawEllipse(QPoint(180, 130), 90, 90);
    p.drawLine(QPoint(180, 130), QPoint(180 + 20 * number, 70));
    QFont f = p.font();
    f.setPixelSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 4, 360, 36), Qt::AlignCenter, QStringLiteral("Torque gauge, step %1").arg(number));
    p.end();
    image.save(file, "PNG");
}

} // namespace

void seedSearch(TJUVAQuery& q, const QDir& dir)
{
    // The loopback mail server of scripts/run-demo.sh: STARTTLS and a login
    // with the return address; the password lies in the file JUVA.INI names.
    SeedData::exec(q, QStringLiteral("UPDATE J_PARM SET MailHost = '127.0.0.1', MailPort = 8025, MailSSL = 'Y', "
                                     "TrackAmend = 'Y', UseJEmailService = 'N'"));

    // Keywords and the internal keyword text the full search reads.
    const QList<QStringList> keywords = {
        {torque, "torque", "bolt tightening wrench calibration newton metre"},
        {"OPS-PRD-ASM-00001", "pump", "housing base plate bolts torque sequence"},
        {"OPS-PRD-INS-00001", "inspect", "final check gauge calibration release"},
        {"QUA-DOC-PRC-00001", "control", "issue approval distribution controlled copies"},
        {"OPS-MNT-PRV-00004", "grease", "lubrication bearings grease interval"},
    };
    for (const QStringList& k : keywords)
        SeedData::exec(q, QStringLiteral("UPDATE J_PROC_V4 SET KEYWORDS = ?, InternalKeywords = ? WHERE FullKey = ?"),
                       {k[1], k[2], k[0]});
    // A document without header lines of its own shows the global ones.
    SeedData::exec(q, QStringLiteral("UPDATE J_PROC_V4 SET Hdr1 = NULL, Hdr2 = ' ' WHERE FullKey = ?"), {torque});
    // Mailed only to the quality office.
    SeedData::exec(q, QStringLiteral("UPDATE J_PROC_V4 SET EmailRestricted = 'Y', EmailRestrictedTo = ? WHERE FullKey = ?"),
                   {QStringLiteral("quality@example.com"), QStringLiteral("QUA-DOC-PRC-00001")});

    // The history kept by the administration program: amendments and one other entry.
    const QList<QVariantList> history = {
        {1, "ADMIN", QDate(2023, 2, 14), torque, 3, 1, "First issue"},
        {2, "MBROWN", QDate(2024, 6, 3), torque, 3, 2, "Torque values for the M12 bolts raised to 85 Nm"},
        {3, "ADMIN", QDate(2024, 6, 4), torque, 1, 2, "Document read by the production team"},
        {4, "JSMITH", QDate(2025, 1, 20), torque, 3, 3, "Calibration interval of the wrenches added"},
    };
    for (const QVariantList& h : history)
        SeedData::exec(q, QStringLiteral("INSERT INTO J_AUD_V4 (Aud_ID, TheUserID, Datum, Ref, TheType, RevNo, Details) "
                                         "VALUES (?,?,?,?,?,?,?)"),
                       h);

    // Links both ways: the torque settings point at the inspection, and two
    // more documents point at the torque settings.
    const QList<QStringList> links = {
        {torque, "Final Inspection", "OPS-PRD-INS-00001", "Final inspection of the tightened housing"},
        {"OPS-PRD-INS-00001", "Torque values", torque, "Torque values to check"},
        {"OPS-MNT-PRV-00001", "Wrench torque", torque, "Torque of the maintenance wrenches"},
    };
    for (const QStringList& l : links)
        SeedData::insert(q, QStringLiteral("J_LINK_V4"), {{"LnkKey", l[0]}, {"LnkName", l[1]}, {"LnkProc", l[2]},
                                                          {"LnkDB", "L"}, {"PrcOrFlow", "N"}, {"Title", l[3]}});

    // The chain of pictures 1, 2 and 5.
    const QList<std::tuple<int, QColor, QString>> chain = {{1, QColor(200, 60, 60), "Gauge before tightening"},
                                                           {2, QColor(60, 150, 60), "Gauge at half torque"},
                                                           {5, QColor(60, 90, 200), "Gauge at full torque"}};
    for (const auto& [seq, colour, title] : chain) {
        const QString file = QStringLiteral("gauge%1.png").arg(seq);
        writeGauge(dir.absoluteFilePath(QStringLiteral("IMAGES/") + file), seq, colour);
        SeedData::insert(q, QStringLiteral("J_IMB"), {{"ImKey", torque}, {"ImName", QStringLiteral("Gauge step %1").arg(seq)},
                                                      {"ImFile", file}, {"SeqNo", seq}, {"Title", title}});
    }

    // A label on the assembly GAF that the search finds by its text.
    SeedData::insert(q, QStringLiteral("J_FLDATA_V4"),
                     {{"FlwKey", "OPSPRDASM"}, {"X", 40}, {"Y", 440 + 36}, {"X2", 0}, {"Y2", 0}, {"TheType", 8},
                      {"Flag", "N"}, {"LnkKey", " "}, {"TextData", "Check the torque settings before each shift"},
                      {"Shadow", 0}, {"Fill", 0}, {"ThreeD", 0}, {"Title", " "}, {"FCol", 0x00803000}, {"FSize", 11},
                      {"FName", "Sans Serif"}, {"FBold", "N"}, {"FItalic", "N"}, {"FUnderline", "N"}, {"FStrike", "N"},
                      {"SecLvl", 10}, {"PURGEARRAY", "N"}, {"TEXTDATA2", ""}});

    // A mail that waits for the queue: the next mail sent takes it along. Its
    // body ends in CR LF, as the suite's other modules write them.
    SeedData::insert(q, QStringLiteral("M_EMAIL"), {{"TOADDRESS", "mark.brown@example.com"},
                                                    {"FROMNAME", "jane.smith@example.com"},
                                                    {"SUBJECT", "Torque Settings"},
                                                    {"BODY", "Hello Mark, the torque settings were revised.\r\n"},
                                                    {"id_email", 1}});
    SeedData::insert(q, QStringLiteral("M_EMAILATTACHMENT"), {{"id_emailAttachment", 1}, {"id_email", 1},
                                                              {"emailAttachmentName", "note.txt"},
                                                              {"emailAttachment", QByteArray("Revision 3 of the torque settings.\n")}});
}

} // namespace DemoDatabase
