/*
 * Adds sample documents and pictures to the document-control workflow. Two documents made in
 * memory, a one-page PDF and a minimal Office Open XML package, become J_PROC_V4 rows with their
 * bytes stored in the row. Two drawn PNG pictures are written to the IMAGES folder and listed in
 * J_IMB under the first procedure. Two updates then mark one document as a controlled copy and
 * switch on cover printing in J_PARM. The word-processor and picture makers throw DatabaseError on
 * failure, which stops the seeding before their rows are written.
 */
#include "DemoMacroPrint.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <tuple>

#include "SeedData.h"
#include "core/data/DataMod.h"
#include "platform/ZipArchive.h"

namespace DemoDatabase {

namespace {

// The full key of the first procedure, under which both pictures are filed; it has the same shape
// that document() builds from a reference number.
const QString procedure = QStringLiteral("QUA-DOC-PRC-00001");

// A one-page PDF with a heading and a line of text.
QByteArray onePagePdf(const QString& heading, const QString& text)
{
    // The writer draws into a memory buffer. The inner scope must close, ending the painter and
    // the writer, before buffer.data() holds the finished PDF.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setTitle(heading);
        QPainter p(&pdf);
        QFont f(QStringLiteral("Sans Serif"));
        f.setPointSize(16);
        f.setBold(true);
        p.setFont(f);
        // Rectangles are in the writer's device units: the heading takes the top tenth of the
        // page, and the text takes the tenth below it.
        p.drawText(QRect(0, 0, pdf.width(), pdf.height() / 10), Qt::AlignLeft | Qt::AlignVCenter, heading);
        f.setPointSize(11);
        f.setBold(false);
        p.setFont(f);
        p.drawText(QRect(0, pdf.height() / 10, pdf.width(), pdf.height() / 10), Qt::AlignLeft | Qt::AlignTop, text);
    }
    return buffer.data();
}

// A small word-processor document (Office Open XML): one paragraph per line.
QByteArray wordDocument(const QStringList& lines)
{
    // Each line becomes one paragraph; escaping keeps characters such as < and & from breaking the
    // XML.
    QString body;
    for (const QString& line : lines)
        body += QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r></w:p>").arg(line.toHtmlEscaped());
    // The three parts a minimal package needs: the content types, the package relationship
    // pointing at the main part, and the main document part itself.
    const QList<ZipArchive::Entry> parts = {
        {QStringLiteral("[Content_Types].xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/word/document.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
         "</Types>"},
        {QStringLiteral("_rels/.rels"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"word/document.xml\"/></Relationships>"},
        {QStringLiteral("word/document.xml"),
         (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                         "<w:body>")
          + body + QStringLiteral("</w:body></w:document>"))
             .toUtf8()},
    };
    QString error;
    const QByteArray zip = ZipArchive::pack(parts, &error);
    // An empty archive is treated as failure, and pack's error text is appended to the message.
    if (zip.isEmpty())
        throw DatabaseError(QStringLiteral("The demo's word-processor document could not be made: ") + error);
    return zip;
}

// A drawn picture of a step of the procedure.
void writeStep(const QString& file, const QString& caption, const QColor& colour)
{
    // Every step picture is 480x320 with its caption centred in the same rounded box. save()
    // without a format picks it from the file's extension, here PNG.
    QImage image(480, 320, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colour.darker(), 4));
        p.setBrush(colour.lighter(160));
        p.drawRoundedRect(QRect(40, 60, 400, 200), 16, 16);
        QFont f = p.font();
        f.setPixelSize(26);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRect(40, 60, 400, 200), Qt::AlignCenter, caption);
    }
    if (!image.save(file))
        throw DatabaseError(QStringLiteral("Cannot write %1").arg(file));
}

void document(TJUVAQuery& q, int refNo, const QString& type, const QString& title, const QByteArray& content)
{
    // The reference number is padded to five digits: refNo 6 gives QUA-DOC-PRC-00006.
    const QString key = QStringLiteral("QUA-DOC-PRC-%1").arg(refNo, 5, 10, QLatin1Char('0'));
    // A fixed effective date, used for the effective and revision dates; the shelf date is set 365
    // days after it.
    const QDate effective(2026, 4, 6);
    SeedData::insert(q, QStringLiteral("J_PROC_V4"),
                     {{"PrcKey", "QUADOCPRC"}, {"RefNo", refNo}, {"ISO", "ISO 9001 7.5"}, {"EffDate", effective},
                      {"RevDate", effective}, {"RevNo", 1}, {"PrepBy", "JSMITH"}, {"AppBy", "ADMIN"},
                      {"Hdr1", "Quality Management System"}, {"Hdr2", ""}, {"Title", title}, {"TheFileData", content},
                      {"Deleted", "N"}, {"Div", "QUA"}, {"Dep", "DOC"}, {"Wfl", "PRC"}, {"FullKey", key},
                      {"ReadOnly", "Y"}, {"Shelf", effective.addDays(365)}, {"ShelfStat", 0}, {"RemoteVer", 1},
                      {"USESELECT", "Y"}, {"TheFileType", type}, {"ExcelSheets", 0}, {"ExcelDisplay", "G"},
                      {"Orientation", "P"}, {"PaperSize", "9"}, {"NoOfPages", 1}, {"ControlCopy", "N"},
                      {"ControlCopyNumber", 0}, {"RedirectOLE", ""}, {"DASRedirect", "N"}});
}

} // namespace

void seedMacroPrint(TJUVAQuery& q, const QDir& dir)
{
    // Reference numbers 6 and 7 give keys 00006 and 00007 in the same workflow; TheFileType
    // records how the stored bytes are to be read.
    document(q, 6, QStringLiteral("PDF"), QStringLiteral("Document Control Flowchart"),
             onePagePdf(QStringLiteral("Document Control Flowchart"),
                        QStringLiteral("Draft, review, approve, issue, withdraw.")));
    document(q, 7, QStringLiteral("DOC"), QStringLiteral("Document Review Form"),
             wordDocument({QStringLiteral("Document Review Form"), QStringLiteral("Reviewer:"),
                           QStringLiteral("Date of review:"), QStringLiteral("Changes requested:")}));

    // The procedure's pictures follow the flow chart attached before (SeqNo 1).
    const QList<std::tuple<int, QString, QString, QColor>> steps = {
        {2, QStringLiteral("procedure-draft.png"), QStringLiteral("Drafting a procedure"), QColor(60, 120, 200)},
        {3, QStringLiteral("procedure-issue.png"), QStringLiteral("Issuing a procedure"), QColor(60, 160, 90)},
    };
    // Each picture is written before its row, so a failed write leaves no row naming a missing
    // file. ImFile holds only the bare name, while the file goes under IMAGES.
    for (const auto& [seq, file, title, colour] : steps) {
        writeStep(dir.absoluteFilePath(QStringLiteral("IMAGES/") + file), title, colour);
        SeedData::insert(q, QStringLiteral("J_IMB"), {{"ImKey", procedure}, {"ImName", title}, {"ImFile", file},
                                                      {"SeqNo", seq}, {"Title", title}});
    }
    // A controlled spreadsheet: the macro print puts its sheets behind a cover
    // with its copy number.
    SeedData::exec(q, QStringLiteral("UPDATE J_PROC_V4 SET ControlCopy = 'Y' WHERE FullKey = 'QUA-DOC-PRC-00004'"));
    // This update has no WHERE clause, so it sets the flag on every parameter row.
    SeedData::exec(q, QStringLiteral("UPDATE J_PARM SET PrintCover = 'Y'"));
}

} // namespace DemoDatabase
