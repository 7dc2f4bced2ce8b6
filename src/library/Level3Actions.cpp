/*
 * Collects the screen-free decisions of the Level-3 viewer as static functions: print permission
 * and date checks, message and audit texts, page set-ups for spreadsheets and drawings, editor
 * hyperlink targets, attachment bands and link tags. The database look-ups share query 1 of
 * DataWrapper through runShared and firstString, which close that query before and after each
 * statement. Errors thrown by the query pass straight to the caller, and the next use closes the
 * query first. Callers use BandOf with the band ends the loader publishes, then TagTargets or the
 * link look-ups to reach a target.
 */
#include "library/Level3Actions.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

#include "core/Common.h"
#include "core/DocumentOpening.h"
#include "core/JCommon.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/ProcessLauncher.h"
#include "printing/ControlledCopies.h"
#include "printing/Level3Pdf.h"

const QString Level3Actions::RequestLinkBlockText =
    QStringLiteral("You are within a DAS request and cannot click away from this GAF.");
const QString Level3Actions::NotAuthorisedToPrint = QStringLiteral("Sorry, you are not authorised to print documents");
const QString Level3Actions::NotAuthorisedToSavePdf =
    QStringLiteral("Sorry, you are not authorised to save this document as PDF");

namespace {
// Every look-up here runs on this one query object, so no two of them can be in progress at once.
TJUVAQuery& sharedQuery()
{
    return DataWrapper->Query(1);
}

// Runs sql with the texts bound in order; the caller fetches.
TJUVAQuery& runShared(const QString& sql, const QStringList& values)
{
    // Closing first drops any statement an earlier use left open, such as one whose Execute threw.
    // Parameters bind from 1, so values.at(0) fills the first "?".
    TJUVAQuery& q = sharedQuery();
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    for (int i = 0; i < values.size(); ++i)
        q.SetParamString(i + 1, values.at(i));
    q.Execute();
    return q;
}

QString firstString(const QString& sql, const QStringList& values)
{
    // Only the first column of the first row counts. When there is no row, the result is an empty
    // string, the same as an empty stored value.
    TJUVAQuery& q = runShared(sql, values);
    const QString value = q.Fetch() ? q.GetFieldString(1) : QString();
    q.CloseQuery();
    return value;
}
} // namespace

void Level3Actions::DeleteUnreadRow(const QString& key, const QString& userId)
{
    DeleteUnreadRow(sharedQuery(), key, userId);
}

// When no row matches, the delete simply removes nothing; that is not an error.
void Level3Actions::DeleteUnreadRow(TJUVAQuery& query, const QString& key, const QString& userId)
{
    query.CloseQuery();
    query.SetSQLText(QStringLiteral("DELETE FROM J_LATEST_V4  WHERE RefNo = ?  AND   ReadUsr = ? "));
    query.PrepareSQL();
    query.SetParamString(1, key);
    query.SetParamString(2, userId);
    query.Execute();
    query.CloseQuery();
}

QString Level3Actions::HeaderLine(const QString& documentLine, const QString& parameterLine)
{
    // A line of spaces counts as empty, so "   " falls back to parameterLine, while " x " is
    // returned untrimmed.
    return documentLine.trimmed().isEmpty() ? parameterLine : documentLine;
}

std::optional<QString> Level3Actions::DateText(const QString& stored)
{
    // An empty rewrite is taken as the malformed case and becomes nullopt, which lets callers
    // refuse with DateRefusal.
    const QString text = JCommon::RewriteDateText(stored);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString> Level3Actions::OptionalDateText(const QString& stored)
{
    // A blank stored date returns an empty string rather than nullopt, so the caller can tell "no
    // date" apart from "bad date".
    if (stored.trimmed().isEmpty())
        return QString();
    return DateText(stored);
}

QString Level3Actions::DateRefusal(const QString& stored)
{
    return QStringLiteral("The date \"%1\" of this document is not a valid date (yyyy/mm/dd). Nothing was printed.")
        .arg(stored);
}

bool Level3Actions::MayPrint(const QString& prSecLvl, int currentSecLvl)
{
    bool number = false;
    // Blanks around the level are ignored, and text that is not an integer refuses. Example: " 3"
    // with user level 2 allows, "3" with level 4 refuses, and "" always refuses.
    const int level = prSecLvl.trimmed().toInt(&number);
    return number && level >= currentSecLvl;
}

bool Level3Actions::AsksForCopies(const QString& fullKey)
{
    // A last copy number of 0 or more is treated as a controlled document; a negative one is not.
    return ControlledCopies::LastNumber(sharedQuery(), fullKey) >= 0;
}

QString Level3Actions::PrintAuditText(PrintL3Header::Form form, bool preview)
{
    // The A3 form writes the portrait texts.
    const QString kind = form == PrintL3Header::Form::Landscape ? QStringLiteral("(Landscape)")
                                                                 : QStringLiteral("(Portrait)");
    // Example: Landscape with preview gives "PrintPreview Document (Landscape)"; every other form
    // gives the "(Portrait)" text.
    return (preview ? QStringLiteral("PrintPreview Document ") : QStringLiteral("Print Document ")) + kind;
}

QPageSize::PageSizeId Level3Actions::PaperFor(const QString& paperSizeCode)
{
    // The spreadsheet program's paper codes.
    switch (paperSizeCode.trimmed().toInt()) {
    // The code is trimmed and read as an integer. Text that is not a number reads as 0 and, like
    // any unlisted code, gives A4.
    case 1:
        return QPageSize::Letter;
    case 5:
        return QPageSize::Legal;
    case 8:
        return QPageSize::A3;
    case 11:
        return QPageSize::A5;
    default:
        return QPageSize::A4;
    }
}

Printer::PageSetup Level3Actions::SpreadsheetPageSetup(const TLevel3Document& doc, const CParm& parms)
{
    // Only exactly "P" is portrait; "p", a blank or any other value selects the LAND margins.
    const bool portrait = doc.Orientation == QLatin1String("P");
    // Each margin is in centimetres with either ',' or '.' as the decimal mark, so "1,5" gives 15
    // mm. Empty text, a negative value or a value of 100 or more falls back to 12.7 mm.
    const auto mm = [](const QString& cm) {
        bool ok = false;
        const double value = QString(cm).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
        return ok && value >= 0 && value < 100 ? value * 10 : 12.7;
    };
    Printer::PageSetup setup;
    setup.documentName = doc.FullKey;
    setup.paper = PaperFor(doc.PaperSize);
    setup.orientation = portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    setup.marginsMm = portrait ? QMarginsF(mm(parms.prn_LeftMargin), mm(parms.prn_TopMargin),
                                           mm(parms.prn_RightMargin), mm(parms.prn_BottomMargin))
                               : QMarginsF(mm(parms.prn_LeftMarginLAND), mm(parms.prn_TopMarginLAND),
                                           mm(parms.prn_RightMarginLAND), mm(parms.prn_BottomMarginLAND));
    return setup;
}

QPageLayout::Orientation Level3Actions::DrawingOrientation(const QRectF& extents)
{
    // A square drawing stays portrait.
    return extents.width() > extents.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QRect Level3Actions::FitDrawing(const QSize& page, const QSizeF& drawing)
{
    // The negated comparisons also reject NaN sizes. An empty page or drawing yields a null rect
    // for the caller to test.
    if (!(drawing.width() > 0) || !(drawing.height() > 0) || page.isEmpty())
        return QRect();
    // The smaller ratio keeps the whole drawing on the page. Example: page 1000x800 and drawing
    // 200x100 give s = min(5, 8) = 5, size 1000x500, placed at (0, 150).
    const double s = std::min(page.width() / drawing.width(), page.height() / drawing.height());
    const int w = int(std::lround(drawing.width() * s));
    const int h = int(std::lround(drawing.height() * s));
    return QRect((page.width() - w) / 2, (page.height() - h) / 2, w, h);
}

QString Level3Actions::AddressTarget(const QString& word)
{
    // Static, so the patterns compile once. The web pattern needs a dot somewhere after the
    // prefix, allows no blanks, and ignores case.
    static const QRegularExpression web(QStringLiteral("^(https?://|ftp://|www\\.)\\S+\\.\\S+$"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression mail(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (web.match(word).hasMatch())
        return word.startsWith(QLatin1String("www."), Qt::CaseInsensitive) ? QStringLiteral("http://") + word : word;
    if (mail.match(word).hasMatch())
        return QStringLiteral("mailto:") + word;
    return QString();
}

std::optional<Level3Attachment::Band> Level3Actions::BandOf(int index, int maxImage, int maxLink, int maxFlow,
                                                            int maxOle)
{
    // The bands are tested in order against running ends, so an empty band is skipped. Example
    // with ends 2, 5, 5, 7: index 1 is Image, 4 is DocumentLink, 5 is ExternalFile, and 7 gives
    // nothing.
    if (index < 0)
        return std::nullopt;
    if (index < maxImage)
        return Level3Attachment::Image;
    if (index < maxLink)
        return Level3Attachment::DocumentLink;
    if (index < maxFlow)
        return Level3Attachment::GafLink;
    if (index < maxOle)
        return Level3Attachment::ExternalFile;
    return std::nullopt;
}

QString Level3Actions::InvalidIndexText(int index, int maxImage, int maxLink, int maxFlow, int maxOle)
{
    return QStringLiteral("Internal error - invalid Attach index %1 MaxImage: %2 MaxLink: %3 MaxFlow: %4 MaxOle:  %5")
        .arg(index)
        .arg(maxImage)
        .arg(maxLink)
        .arg(maxFlow)
        .arg(maxOle);
}

QList<std::pair<Level3Attachment::Band, QString>> Level3Actions::TagTargets(const QString& tag)
{
    // Each marker is nine characters long, hence the offset 9 below.
    static const std::pair<const char*, Level3Attachment::Band> markers[] = {
        {"***LIN***", Level3Attachment::DocumentLink},
        {"***IMA***", Level3Attachment::Image},
        {"***GAF***", Level3Attachment::GafLink},
        {"***OLE***", Level3Attachment::ExternalFile}};
    QList<std::pair<Level3Attachment::Band, QString>> targets;
    // Markers are tried in this table's order, not by where they appear in the tag, and only the
    // first occurrence of each is used.
    for (const auto& [marker, band] : markers) {
        const qsizetype at = tag.indexOf(QLatin1String(marker));
        if (at >= 0)
            targets.append({band, tag.mid(at + 9)});
    }
    return targets;
}

QString Level3Actions::DocumentLinkTarget(const QString& key, const QString& name)
{
    // LnkDB is selected, but firstString keeps only LnkProc.
    return firstString(QStringLiteral("SELECT LnkProc,LnkDB FROM J_LINK_V4 WHERE LnkKey = ? AND   LnkName = ?"),
                       {key, name});
}

QString Level3Actions::GafLinkTarget(const QString& key, const QString& name)
{
    // PrcOrFlow 'Y' restricts the search to GAF links; readAttachments lists document links with
    // 'N'.
    return firstString(QStringLiteral("SELECT LnkProc FROM J_LINK_V4  WHERE LnkKey  = ? AND   LnkName = ? AND   "
                                      "PrcOrFlow = 'Y' "),
                       {key, name});
}

QString Level3Actions::FlowTitle(const QString& flwKey)
{
    return firstString(QStringLiteral("SELECT Title FROM J_FLOW_V4 WHERE FlwKey = ?"), {flwKey});
}

std::optional<Level3Actions::ExternalLink> Level3Actions::ReadExternalLink(const QString& key, const QString& name)
{
    // Columns are read by position from SELECT *: column 3 is the path, 4 the arguments and 6 the
    // kind.
    TJUVAQuery& q = runShared(QStringLiteral("SELECT * FROM J_OLE_V4 WHERE LnkKey  = ? AND   LnkName = ?"), {key, name});
    std::optional<ExternalLink> link;
    if (q.Fetch())
        link = ExternalLink{q.GetFieldString(3), q.GetFieldString(4), q.IsFieldNull(6) ? 0 : q.GetFieldInteger(6)};
    q.CloseQuery();
    return link;
}

void Level3Actions::OpenExternalLink(QWidget* parent, const ExternalLink& link)
{
    // Kind 1 runs the program directly; splitCommand turns the stored argument text into separate
    // arguments.
    if (link.kind == 1) {
        const QString program = PathResolver::toLocal(Common::MapUNCPath(link.path));
        const QFileInfo info(program);
        // A missing path, a file that is not executable and a failed start all give the same
        // message.
        if (!info.isFile() || !info.isExecutable()
            || !ProcessLauncher::startDetached(program, ProcessLauncher::splitCommand(link.arguments)))
            MessageBox::error(parent, QStringLiteral("System error attempting to fire your App link"));
        return;
    }
    try {
        // Every other kind goes to the file's own program with the path upper-cased. A
        // ShellOpenError is shown to the user instead of propagating.
        ShellOpenFile(PathResolver::toLocal(Common::MapUNCPath(link.path.toUpper())));
    } catch (const ShellOpenError& e) {
        MessageBox::error(parent, e.message());
    }
}

QString Level3Actions::NeighbourKey(const TLevel3Document& doc, bool next)
{
    TJUVAQuery& q = sharedQuery();
    q.CloseQuery();
    // The first row is the neighbour: ascending RefNo above the current one for next, descending
    // below it for previous, skipping deleted documents. Example: RefNos 3, 5 and 9, starting from
    // 5, give 9 as next and 3 as previous.
    q.SetSQLText(next ? QStringLiteral("SELECT FullKey FROM J_PROC_V4  WHERE Div = ?  AND   Dep = ?  AND   Wfl = ?  AND   "
                                       "RefNo > ?  AND   Deleted = 'N'  ORDER BY RefNo ")
                      : QStringLiteral("SELECT FullKey FROM J_PROC_V4  WHERE Div = ?  AND   Dep = ?  AND   Wfl = ?  AND   "
                                       "RefNo < ?  AND   Deleted = 'N'  ORDER BY RefNo DESC"));
    q.PrepareSQL();
    q.SetParamString(1, doc.Div);
    q.SetParamString(2, doc.Dep);
    q.SetParamString(3, doc.Wfl);
    q.SetParamInteger(4, doc.RefNo);
    q.Execute();
    const QString key = q.Fetch() ? q.GetFieldString(1) : QString();
    q.CloseQuery();
    return key;
}
