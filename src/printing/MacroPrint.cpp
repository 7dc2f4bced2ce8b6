/*
 * Prints a list of documents as one print on one PrintJob, through a Run that holds the job, the
 * summary and the progress callbacks. For each document, Handle puts a GAF page ahead of the first
 * document of a workflow that has one, then prints the document behind its cover page, then prints
 * a page for each attached picture. The run's own reads go through runKeyed on query 3, which
 * closes any earlier result, so each read finishes before the next starts. A problem with one
 * document is added to summary.skipped and the run goes on. A printer that fails sets
 * summary.ended, which stops the loop through failed(). Select and SelectOne choose documents from
 * the ZoomTree, and GafsOf, ImagesOf and Question give the counts shown before a run.
 */
#include "printing/MacroPrint.h"

#include <QPainter>
#include <QPrinter>

#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/DocumentDetails.h"
#include "library/Level3Actions.h"
#include "library/Level3Document.h"
#include "library/ZoomTree.h"
#include "platform/Clock.h"
#include "platform/Picture.h"
#include "printing/CommonPrint.h"
#include "printing/ControlledCopies.h"
#include "printing/Level3PrintForm.h"
#include "printing/PrintCoverPage.h"
#include "printing/PrintJob.h"
#include "printing/TfrmGafPrint.h"

bool MacroPrintActive = false;

namespace MacroPrint {

namespace {

// The run reads on its own query; the print forms number on query 2 and the
// GAF page reads on query 4.
TJUVAQuery& runQuery()
{
    return DataWrapper->Query(3);
}

// Reuses the single run query: it closes whatever result the query held, binds key as parameter 1
// and returns the executed query before its first row.
TJUVAQuery& runKeyed(const QString& sql, const QString& key)
{
    TJUVAQuery& q = runQuery();
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    q.SetParamString(1, key);
    q.Execute();
    return q;
}

// Returns the first column of the first row as an integer, or 0 when there is no row, and closes
// the query so the next runKeyed starts from a closed query.
int countKeyed(const QString& sql, const QString& key)
{
    TJUVAQuery& q = runKeyed(sql, key);
    const int n = q.Fetch() ? q.GetFieldInteger(1) : 0;
    q.CloseQuery();
    return n;
}

bool hasKey(const QList<ZoomNode>& nodes, const QString& key)
{
    for (const ZoomNode& n : nodes)
        if (n.Key == key)
            return true;
    return false;
}

// The document's row as a print needs it.
struct Row
{
    TLevel3Document doc;
    QByteArray content;
    // True when ControlledCopies reports a last number of 0 or more for the key.
    bool controlled = false;
};

// Returns nullopt when no undeleted row matches. Columns are read by position in the order of the
// select list. The type is trimmed and uppercased, so " rtf" compares equal to "RTF", and
// USESELECT is true only for exactly "Y".
std::optional<Row> readRow(const QString& fullKey)
{
    TJUVAQuery& q = runKeyed(QStringLiteral("SELECT FullKey,Title,EffDate,RevDate,RevNo,PrepBy,AppBy,Hdr1,Hdr2,Div,Dep,"
                                            "Wfl,TheFileData,THEFILETYPE,Orientation,PaperSize,USESELECT "
                                            "FROM J_PROC_V4 WHERE FullKey = ? AND Deleted = 'N'"),
                             fullKey);
    if (!q.Fetch()) {
        q.CloseQuery();
        return std::nullopt;
    }
    Row row;
    TLevel3Document& d = row.doc;
    d.FullKey = q.GetFieldString(1);
    d.Title = q.GetFieldString(2);
    d.EffDate = q.GetFieldDateStr(3);
    d.RevDate = q.GetFieldDateStr(4);
    d.RevNo = q.IsFieldNull(5) ? 0 : q.GetFieldInteger(5);
    d.PrepBy = q.GetFieldString(6);
    d.AppBy = q.GetFieldString(7);
    d.Hdr1 = q.GetFieldString(8);
    d.Hdr2 = q.GetFieldString(9);
    d.Div = q.GetFieldString(10);
    d.Dep = q.GetFieldString(11);
    d.Wfl = q.GetFieldString(12);
    row.content = q.IsFieldNull(13) ? QByteArray() : QByteArray(q.GetFieldBlob(13));
    d.TheFileType = q.GetFieldString(14).trimmed().toUpper();
    d.Orientation = q.GetFieldString(15).trimmed();
    d.PaperSize = q.GetFieldString(16).trimmed();
    d.USESELECT = q.GetFieldString(17) == QLatin1String("Y");
    q.CloseQuery();
    // The row's query is closed just above because LastNumber is given the same run query.
    row.controlled = ControlledCopies::LastNumber(runQuery(), fullKey) >= 0;
    return row;
}

// One run on one print job.
class Run
{
public:
    // Keeps references, so job, summary and progress must outlive the Run.
    Run(PrintJob& job, Summary& summary, const Progress& progress)
        : summary(summary)
        , m_job(job)
        , m_progress(progress)
    {
    }

    Summary& summary;

    // The GAF page prints only for a flag-carrying document whose flow key differs from the last
    // flow that had one, so documents X1, X2, Y1 give X's page before X1 and Y's page before Y1.
    // Each later step checks failed(), so nothing more goes to the job after the printer fails.
    void Handle(const MacroPrint::Document& d, bool gafPage, bool imagePages)
    {
        if (gafPage && d.flowKey() != m_lastFlow) {
            m_lastFlow = d.flowKey();
            GafPage(m_lastFlow);
        }
        if (!failed())
            Print(d.fullKey);
        if (imagePages && !failed())
            Images(d.fullKey);
    }

    void Images(const QString& fullKey);

    // A non-empty ended is the one stop signal for Handle and for the loop in Print.
    bool failed() const { return !summary.ended.isEmpty(); }

    // Started() is read before Finish. A failed finish is reported only for a job that had started
    // and was not already ended, so an earlier reason is never overwritten.
    void Finish()
    {
        const bool started = m_job.Started();
        if (!m_job.Finish() && started && !failed())
            summary.ended = QStringLiteral("The printer stopped before the print was complete.");
        summary.pages = m_job.Pages();
    }

private:
    // When a page cannot start, PrinterNotStarted becomes the reason the run ended, and failed()
    // then stops it.
    bool startPage(const Printer::PageSetup& setup)
    {
        if (m_job.StartPage(setup))
            return true;
        summary.ended = PrintJob::PrinterNotStarted;
        return false;
    }

    // Adds "what: why", for example "ABC1: the document has been deleted".
    void skip(const QString& what, const QString& why) { summary.skipped << what + QStringLiteral(": ") + why; }

    void GafPage(const QString& flowKey);
    void Print(const QString& fullKey);
    void PrintRichText(const Row& row, const Common::CoverTexts& texts, const QString& effDate);

    PrintJob& m_job;
    const Progress& m_progress;
    // A single space rather than an empty string, so a flow key made of empty abbreviations still
    // counts as new.
    QString m_lastFlow = QStringLiteral(" ");
    TfrmGafPrint m_gafPage;
};

// PrintFlow returning false means no page and no message. A database error is recorded under "GAF
// <flow>" and the run goes on. Missing pictures are named, but the page still prints without them.
void Run::GafPage(const QString& flowKey)
{
    try {
        if (!m_gafPage.PrintFlow(flowKey))
            return; // a workflow without a GAF has no page
    } catch (const DatabaseError& e) {
        skip(QStringLiteral("GAF ") + flowKey, e.message());
        return;
    }
    for (const QString& file : m_gafPage.MissingFiles())
        skip(QStringLiteral("GAF ") + flowKey, QStringLiteral("the picture %1 was not found and is left out").arg(file));
    if (!startPage(TfrmGafPrint::PageSetup()))
        return;
    m_gafPage.Paint(m_job.Painter(), m_job.Device().resolution());
}

// The checks run in order: the row can be read, it exists, its type is RTF or XLS, USESELECT is
// set, and both dates convert. The first check that fails skips the document before anything of it
// is printed.
void Run::Print(const QString& fullKey)
{
    std::optional<Row> read;
    try {
        read = readRow(fullKey);
    } catch (const DatabaseError& e) {
        skip(fullKey, e.message());
        return;
    }
    if (!read) {
        skip(fullKey, QStringLiteral("the document has been deleted"));
        return;
    }
    const Row& row = *read;
    const TLevel3Document& d = row.doc;
    const QString type = d.TheFileType;
    const bool richText = type == QLatin1String("RTF");
    const bool sheet = type == QLatin1String("XLS");
    if (!richText && !sheet) {
        skip(fullKey, row.controlled ? QStringLiteral("a controlled %1 document cannot carry a copy number").arg(type)
                                     : QStringLiteral("documents of type \"%1\" are not printed here").arg(type));
        return;
    }
    if (!d.USESELECT) {
        skip(fullKey, QStringLiteral("the document may not be printed"));
        return;
    }
    std::optional<QString> effDate = Level3Actions::DateText(d.EffDate);
    std::optional<QString> revDate = Level3Actions::DateText(d.RevDate);
    if (!effDate || !revDate) {
        // When the effective date converted, the revision date is the one that failed, so its raw
        // value is reported; otherwise the effective date is reported.
        skip(fullKey, Level3Actions::DateRefusal(effDate ? d.RevDate : d.EffDate));
        return;
    }
    const Common::CoverTexts texts{d.Title,
                                   d.FullKey,
                                   Level3Actions::HeaderLine(d.Hdr1, GlobalParms->Hdr1),
                                   Level3Actions::HeaderLine(d.Hdr2, GlobalParms->Hdr2),
                                   d.RevNo,
                                   *revDate,
                                   d.PrepBy,
                                   d.AppBy};
    if (richText) {
        PrintRichText(row, texts, *effDate);
        return;
    }
    // A spreadsheet, controlled or not, prints behind its cover without a copy
    // number, as the viewer prints it.
    const QString refusal =
        Common::PrintWithCoverPage(m_job, row.content, texts, Level3Actions::SpreadsheetPageSetup(d, *GlobalParms));
    // PrinterNotStarted ends the whole run; any other non-empty text concerns only this document.
    if (refusal == PrintJob::PrinterNotStarted)
        summary.ended = refusal;
    else if (!refusal.isEmpty())
        skip(fullKey, refusal);
}

// A rich-text document prints as the viewer prints it, in the form of its
// orientation behind the cover page; a controlled one takes its copy number.
void Run::PrintRichText(const Row& row, const Common::CoverTexts& texts, const QString& effDate)
{
    const TLevel3Document& d = row.doc;
    Level3PrintForm& form = Level3PrintForm::ForOrientation(d.Orientation);
    // The form is a shared instance, so its page counter and printed flag from the previous
    // document are cleared before PrepareReport, as the form's call order requires.
    form.ResetCounters();
    try {
        form.PrepareReport(d.Title, QString::number(d.RevNo), texts.hdr1, texts.hdr2, d.FullKey, effDate,
                           texts.revDate, d.PrepBy, d.AppBy, d.Orientation);
    } catch (const DatabaseError& e) {
        skip(d.FullKey, e.message());
        return;
    }
    // Empty content still gets a cover page showing 0 pages, but no copy is painted, so no copy
    // number is taken.
    const bool empty = row.content.isEmpty();
    if (!empty && !form.LoadData(row.content)) {
        skip(d.FullKey, QStringLiteral("the document cannot be read"));
        return;
    }
    int pageCount = 0;
    if (!empty) {
        form.PrepareWithoutOutput();
        pageCount = form.PageCount();
    }
    // The cover page takes its setup from the form's PageSetup, so it prints on the same paper as
    // the document.
    if (!startPage(Common::CoverPageSetup(form.PageSetup())))
        return;
    CoverPage::build(texts.title, texts.fullKey, texts.hdr1, texts.hdr2, texts.revNo, texts.revDate, texts.prepBy,
                     texts.appBy, pageCount)
        .paint(m_job.Painter(), m_job.PageArea());
    if (empty)
        return;
    int number = -1;
    const QString refusal = form.PaintCopy(m_job, Printer::Target::Output, &number);
    // A number that was taken is listed even when PaintCopy also returns a refusal.
    if (number >= 0)
        summary.numbers << d.FullKey + QStringLiteral(" / ") + QString::number(number);
    if (refusal == PrintJob::PrinterNotStarted)
        summary.ended = refusal;
    else if (!refusal.isEmpty())
        skip(d.FullKey, refusal + QStringLiteral(" (its cover page was printed)"));
}

// All rows are read into a list and the query is closed before any painting. Empty names and
// titles become a single space. A database error skips all of the document's pictures.
void Run::Images(const QString& fullKey)
{
    struct Image
    {
        QString file, name, title;
    };
    QList<Image> images;
    try {
        TJUVAQuery& q = runKeyed(QStringLiteral("SELECT ImFile,ImName,Title FROM J_IMB WHERE ImKey = ? ORDER BY SeqNo"),
                                 fullKey);
        while (q.Fetch()) {
            const auto blank = [&q](int c) {
                const QString s = q.GetFieldString(c);
                return s.isEmpty() ? QStringLiteral(" ") : s;
            };
            images.append({q.GetFieldString(1), blank(2), blank(3)});
        }
        q.CloseQuery();
    } catch (const DatabaseError& e) {
        skip(fullKey, ImagesReadError + QStringLiteral(": ") + e.message());
        return;
    }
    const QString folder = IniSettings ? IniSettings->BMPpath : QString();
    for (const Image& image : images) {
        QString refusal;
        // Any refusal, whether from finding or from reading the file, skips only that picture and
        // the loop moves on to the next one.
        const QString file = DocumentDetails::PictureFile(folder, image.file, &refusal);
        QImage picture;
        if (!file.isEmpty())
            picture = Picture::read(file, &refusal);
        if (!refusal.isEmpty()) {
            skip(fullKey + QStringLiteral(" image \"%1\"").arg(image.name), refusal);
            continue;
        }
        if (m_progress.picture)
            m_progress.picture(picture);
        Printer::PageSetup setup;
        // Zero margins make PageArea the whole paper, which is what ImagePage::Paint expects.
        setup.marginsMm = QMarginsF(0, 0, 0, 0);
        if (!startPage(setup))
            return;
        const ImagePage page{image.name, fullKey, Clock::today(), image.title, picture};
        page.Paint(m_job.Painter(), m_job.PageArea(), m_job.Device().resolution());
    }
}

} // namespace

// mm is dpi/25.4 rounded; at 600 dpi 23.62 gives 24 px, so 8 mm is 192 px. Each baseline is top
// plus ascent, so the text's top sits at the given millimetre. The picture keeps its proportions
// and is anchored at the area's top-left, not centred.
void ImagePage::Paint(QPainter& painter, const QRectF& page, int dpi) const
{
    const int mm = qRound(dpi / 25.4);
    painter.save();
    QFont font(QStringLiteral("Arial"), 12);
    QFont bold = font;
    bold.setBold(true);
    const auto line = [&](int topMm, const QFont& f, const QString& text) {
        painter.setFont(f);
        painter.drawText(QPointF(page.left() + 8 * mm, page.top() + topMm * mm + QFontMetricsF(f).ascent()), text);
    };
    line(8, bold,
         DocumentDetails::ImagePrintHeading(name, fullKey, date.toString(QStringLiteral("dd-MM-yyyy"))));
    line(16, font, DocumentDetails::ImagePrintTitle(title));
    const QRectF area = PictureArea(page, dpi);
    if (!picture.isNull() && !area.isEmpty()) {
        QSizeF size = picture.size();
        size.scale(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(area.topLeft(), size), picture);
    }
    painter.restore();
}

// The area is inset 8 mm at the left, right and bottom and 24 mm at the top, below the two text
// lines. At 300 dpi, mm is 12, giving insets of 96, 288, 96 and 96 px.
QRectF ImagePage::PictureArea(const QRectF& page, int dpi)
{
    const int mm = qRound(dpi / 25.4);
    return page.adjusted(8 * mm, 24 * mm, -8 * mm, -8 * mm);
}

// An empty limit accepts every key at its level, so div "A" with empty dep and wfl gives every
// document under division A, in the tree's order.
QList<Document> Select(const ZoomTree& tree, const Choice& choice)
{
    QList<Document> documents;
    const auto within = [](const QString& limit, const QString& abbr) { return limit.isEmpty() || limit == abbr; };
    for (const ZoomNode& div : tree.ReadDivisions()) {
        if (!within(choice.div, div.Key))
            continue;
        for (const ZoomNode& dep : tree.Departments(div.Key)) {
            if (!within(choice.dep, dep.Key))
                continue;
            for (const ZoomNode& wfl : tree.Workflows(div.Key, dep.Key)) {
                if (!within(choice.wfl, wfl.Key))
                    continue;
                for (const ZoomNode& doc : tree.Documents(div.Key, dep.Key, wfl.Key))
                    documents.append({doc.Key, div.Key, dep.Key, wfl.Key});
            }
        }
    }
    return documents;
}

std::optional<Document> SelectOne(const ZoomTree& tree, const QString& fullKey)
{
    TJUVAQuery& q = runKeyed(QStringLiteral("SELECT Div,Dep,Wfl FROM J_PROC_V4 WHERE FullKey = ? AND Deleted = 'N'"),
                             fullKey);
    if (!q.Fetch()) {
        q.CloseQuery();
        return std::nullopt;
    }
    const Document d{fullKey, q.GetFieldString(1), q.GetFieldString(2), q.GetFieldString(3)};
    q.CloseQuery();
    // The document's row alone is not enough: each level must also appear in the tree, so a
    // document the tree does not show gives nullopt, as a deleted one does.
    if (!hasKey(tree.ReadDivisions(), d.div) || !hasKey(tree.Departments(d.div), d.dep)
        || !hasKey(tree.Workflows(d.div, d.dep), d.wfl) || !hasKey(tree.Documents(d.div, d.dep, d.wfl), fullKey))
        return std::nullopt;
    return d;
}

// Collects distinct flow keys in first-seen order, then runs one COUNT per flow and keeps the
// flows that have at least one J_FLOW_V4 row.
QStringList GafsOf(const QList<Document>& documents)
{
    QStringList flows;
    for (const Document& d : documents)
        if (!flows.contains(d.flowKey()))
            flows << d.flowKey();
    QStringList gafs;
    for (const QString& flow : flows)
        if (countKeyed(QStringLiteral("SELECT COUNT(*) FROM J_FLOW_V4 WHERE FlwKey = ?"), flow) > 0)
            gafs << flow;
    return gafs;
}

// Runs one COUNT per document and returns the sum, so a document listed twice counts twice.
int ImagesOf(const QList<Document>& documents)
{
    int images = 0;
    for (const Document& d : documents)
        images += countKeyed(QStringLiteral("SELECT COUNT(*) FROM J_IMB WHERE ImKey = ?"), d.fullKey);
    return images;
}

QString Question(const Counts& counts)
{
    // Counts of 3, 1 and 5 give "There are [3] Documents, [1] Access Filters, and [5] Images
    // satisfying your criteria - shall we proceed?".
    return QStringLiteral("There are [") + QString::number(counts.documents) + QStringLiteral("] Documents, ")
        + QStringLiteral("[") + QString::number(counts.gafs) + QStringLiteral("] Access Filters, and ")
        + QStringLiteral("[") + QString::number(counts.images)
        + QStringLiteral("] Images satisfying your criteria - shall we proceed?");
}

// The pages line always appears; the other parts add lines only when present, and the cancelled
// and ended lines can both appear.
QString Summary::Text() const
{
    QStringList lines;
    lines << QStringLiteral("Pages printed: %1").arg(pages);
    if (!numbers.isEmpty())
        lines << QStringLiteral("Controlled copies numbered: ") + numbers.join(QStringLiteral(", "));
    if (!skipped.isEmpty()) {
        lines << QStringLiteral("Not printed:");
        for (const QString& s : skipped)
            lines << QStringLiteral("  ") + s;
    }
    if (cancelled)
        lines << QStringLiteral("Cancelled after %1 of %2 documents.").arg(done).arg(total);
    if (!ended.isEmpty())
        lines << QStringLiteral("The print ended after %1 of %2 documents: %3").arg(done).arg(total).arg(ended);
    return lines.join(QLatin1Char('\n'));
}

void PrintImages(PrintJob& job, const QString& fullKey, Summary& summary, const Progress& progress)
{
    // Runs on a temporary Run without calling Finish, so the caller's job stays open for more
    // pages.
    Run(job, summary, progress).Images(fullKey);
}

Summary Print(QPrinter& printer, const QList<Document>& documents, bool gafPages, bool imagePages,
              const Progress& progress)
{
    PrintJob job(printer);
    Summary summary;
    Run run(job, summary, progress);
    run.summary.total = int(documents.size());
    QStringList gafs;
    // A failed GAF count is noted once and the run goes on without any GAF pages.
    if (gafPages) {
        try {
            gafs = GafsOf(documents);
        } catch (const DatabaseError& e) {
            run.summary.skipped << QStringLiteral("GAF pages: ") + e.message();
        }
    }
    for (const Document& d : documents) {
        if (progress.next && !progress.next(run.summary.done, run.summary.total, d.fullKey)) {
            run.summary.cancelled = true;
            break;
        }
        run.Handle(d, gafs.contains(d.flowKey()), imagePages);
        if (run.failed())
            break;
        // done counts only documents that did not end the run: with five documents and a printer
        // failure on the third, done is 2. Finish still runs after a cancel or a failure.
        ++run.summary.done;
    }
    run.Finish();
    return summary;
}

} // namespace MacroPrint
