/*
 * Loads a Level-3 document for the viewer in steps that the caller drives. load reads the
 * J_PROC_V4 row, from the central database or from a remote user's local copy when that copy is
 * not older. It then checks view rights, gathers the Forms Online campaign, change requests and
 * attachment bands, publishes them to the Level3Document globals, writes the stored file as a
 * working copy, and reads the sheets or rich text. A large rich text comes back as Reading, for
 * the caller to read and pass to textRead. Once the outcome is Shown, recordView refreshes the
 * local copy and writes the view audit.
 */
#include "library/Level3Loader.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "core/AuditTrail.h"
#include "core/CurrentUser.h"
#include "core/RemoteUser.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/Clock.h"
#include "platform/RichText.h"
#include "platform/RichTextDocument.h"
#include "platform/WindowsColor.h"

namespace {

// Central statements run on the shared query, the local copy on query 12
// (connection 13, which the logon points at the local database of a remote user).
TJUVAQuery& centralQuery()
{
    return DataWrapper->Query(1);
}

TJUVAQuery& localQuery()
{
    return DataWrapper->Query(12);
}

// A text column that is empty counts as one blank.
QString blankWhenEmpty(const TJUVAQuery& q, int column)
{
    const QString s = q.GetFieldString(column);
    return s.isEmpty() ? QStringLiteral(" ") : s;
}

bool isY(const TJUVAQuery& q, int column)
{
    // Only an exact "Y" is true; "y", "N", an empty value or "Y " all read false.
    return q.GetFieldString(column) == QLatin1String("Y");
}

void bindDate(TJUVAQuery& q, int n, const QString& text)
{
    // An empty date text is stored as NULL rather than as an empty string.
    if (text.isEmpty())
        q.SetParamNull(n);
    else
        q.SetParamDateStr(n, text);
}

QString unreadableText(const QString& error)
{
    // Names the document published in Level3Document, which load sets before any content is read.
    return QStringLiteral("The document %1 cannot be shown: %2").arg(Level3Document.FullKey, error);
}

void runKeyed(TJUVAQuery& q, const QString& sql, const QString& key)
{
    // Leaves the statement open for the caller to fetch from and close; closing first drops
    // anything an earlier use left open.
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    q.SetParamString(1, key);
    q.Execute();
}

} // namespace

Level3Loader::Level3Loader(const QString& workFolder)
    : m_workFolder(QDir::cleanPath(workFolder))
{
}

QString Level3Loader::workingCopyName(const QString& type)
{
    if (type == QLatin1String("RTF"))
        return WorkingCopy::RichText;
    // XLS maps to the XLSX name; openSpreadsheetOutside makes the .XLS copy only when it is
    // needed.
    if (type == QLatin1String("XLS"))
        return WorkingCopy::Spreadsheet;
    static const QRegularExpression plainExtension(QStringLiteral("^[A-Za-z0-9]{1,10}$"));
    // Any other type must be 1 to 10 letters or digits. "PDF" gives "HEPROC.PDF", while an empty
    // type or one containing a dot or slash gives empty, which load refuses as not a file type.
    if (!plainExtension.match(type).hasMatch())
        return QString();
    return WorkingCopy::Stem + type;
}

Level3Display Level3Loader::displayFor(const QString& type, const QString& excelDisplay, int excelSheets)
{
    Level3Display d;
    d.workingCopy = workingCopyName(type);
    if (type == QLatin1String("RTF")) {
        d.page = Level3Page::RichText;
    } else if (type == QLatin1String("DWG")) {
        d.page = Level3Page::Drawing;
    } else if (type == QLatin1String("XLS")) {
        // "G" shows the sheets as grids, "W" shows them within the viewer, and any other value
        // opens them outside.
        if (excelDisplay == QLatin1String("G")) {
            d.page = Level3Page::SheetGrids;
            // The sheet count is clamped into 0..MaxSheetPages, so a negative count becomes 0 and
            // readSheets then reads nothing.
            d.sheetPages = qBound(0, excelSheets, MaxSheetPages);
        } else if (excelDisplay == QLatin1String("W")) {
            d.page = Level3Page::SheetWithin;
        } else {
            d.page = Level3Page::SheetOutside;
        }
    }
    return d;
}

Level3Buttons Level3Loader::buttonsFor(const TLevel3Document& doc, bool openChangeRequest, int formsCampaignId,
                                       int attachmentCount, int currentSecLvl, int emailSecLvl, bool mayRaiseDAS)
{
    Level3Buttons b;
    b.print = doc.USESELECT;
    // Mail and PDF also need the e-mail level to be at least the user's level. Example:
    // EmailSecLvl 3 enables them for user level 2 but not for level 4.
    b.emailAndPdf = doc.USESELECT && emailSecLvl >= currentSecLvl;
    b.changeRequest = doc.TheFileType == QLatin1String("RTF") && mayRaiseDAS;
    b.dasInfo = openChangeRequest;
    // formsOnlineCampaign returns -1 when there is no campaign, so any id from 0 upward enables
    // the button.
    b.formsOnline = formsCampaignId >= 0;
    b.attachments = attachmentCount > 0;
    return b;
}

QString Level3Loader::titleWithRemark(const QString& title, const QString& remark, bool fromLocalCopy)
{
    if (remark.isEmpty())
        return title;
    // Example: title "Plan" with remark "Week" gives "Plan[Week]", or "Plan [Week]" when served
    // from the local copy. An empty remark keeps the title unchanged.
    return title + (fromLocalCopy ? QStringLiteral(" [") : QStringLiteral("[")) + remark + QLatin1Char(']');
}

bool Level3Loader::mayView(const QString& div, const QString& dep, const QString& wfl, int secLvl)
{
    // Both the department and the workflow must have a SecLvl of at least secLvl. When the
    // department check fails, the workflow is not queried.
    TJUVAQuery& q = centralQuery();
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM J_DEPT WHERE Div = ? AND   Abbr = ? AND   SecLvl >= ?"));
    q.PrepareSQL();
    q.SetParamString(1, div);
    q.SetParamString(2, dep);
    q.SetParamInteger(3, secLvl);
    q.Execute();
    const bool department = q.Fetch() && q.GetFieldInteger(1) > 0;
    q.CloseQuery();
    if (!department)
        return false;
    q.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM J_WFL WHERE Div = ? AND   Dep = ? AND   Abbr = ? AND   SecLvl >= ?"));
    q.PrepareSQL();
    q.SetParamString(1, div);
    q.SetParamString(2, dep);
    q.SetParamString(3, wfl);
    q.SetParamInteger(4, secLvl);
    q.Execute();
    const bool workflow = q.Fetch() && q.GetFieldInteger(1) > 0;
    q.CloseQuery();
    return workflow;
}

int Level3Loader::formsOnlineCampaign(const QString& key)
{
    TJUVAQuery& q = centralQuery();
    runKeyed(q, QStringLiteral("SELECT FORMS_ID FROM J_PROC_FORMS WHERE FullKey=? AND Status=0"), key);
    // -1 means there is no campaign with Status 0; when several rows match, the first one fetched
    // is taken.
    const int id = q.Fetch() ? q.GetFieldInteger(1) : -1;
    q.CloseQuery();
    return id;
}

bool Level3Loader::changeRequestedOn(const QString& key, const QDate& day)
{
    TJUVAQuery& q = centralQuery();
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM J_DAS_V4 WHERE Datum=? AND FullKey=? "));
    q.PrepareSQL();
    // The day is bound as date parts, so only rows dated exactly that day match.
    q.SetParamDate(1, TDateParts{quint16(day.year()), quint16(day.month()), quint16(day.day())});
    q.SetParamString(2, key);
    q.Execute();
    const bool found = q.Fetch();
    q.CloseQuery();
    return found;
}

bool Level3Loader::HasOpenDASRequest(const QString& key)
{
    TJUVAQuery& q = centralQuery();
    try {
        // Statuses 0 to 2 count as open unless IsDel is 'C'; the key is right-trimmed before
        // binding.
        runKeyed(q,
                 QStringLiteral("SELECT * FROM J_DAS_V4  WHERE FullKey = ? AND ((Status = 0) or (Status = 1) or "
                                "(Status = 2)) AND IsDel <> 'C' "),
                 RightTrimmed(key));
        const bool found = q.Fetch();
        q.CloseQuery();
        return found;
    } catch (const DatabaseError&) {
        q.CloseQuery();
        return false;
    }
}

QIcon Level3Attachment::icon() const
{
    // The band's value indexes this table, so the four names follow the band order.
    static const char* const names[] = {"image-x-generic", "text-x-generic", "view-list-tree", "document-open"};
    return QIcon::fromTheme(QLatin1String(names[band]));
}

Level3Attachments Level3Loader::readAttachments(const QString& key)
{
    struct Band
    {
        QString sql;
        Level3Attachment::Band band;
        // Points at the Level3Attachments field that receives the running entry count after this
        // band.
        int Level3Attachments::*end;
    };
    const Band bands[] = {
        {QStringLiteral("SELECT ImName FROM J_IMB WHERE ImKey = ?"), Level3Attachment::Image, &Level3Attachments::maxImage},
        {QStringLiteral("SELECT LnkName FROM J_LINK_V4 WHERE LnkKey = ? AND   PrcOrFlow = 'N' "),
         Level3Attachment::DocumentLink, &Level3Attachments::maxLink},
        {QStringLiteral("SELECT LnkName FROM J_LINK_V4 WHERE LnkKey = ? AND   PrcOrFlow = 'Y' "),
         Level3Attachment::GafLink, &Level3Attachments::maxFlow},
        {QStringLiteral("SELECT LnkName FROM J_OLE_V4 WHERE LnkKey = ?"), Level3Attachment::ExternalFile,
         &Level3Attachments::maxOle},
    };
    Level3Attachments list;
    TJUVAQuery& q = centralQuery();
    // The bands are read in a fixed order into one list, and each end is the total so far.
    // Example: 2 images, 3 document links, no GAF link and 1 file give ends 2, 5, 5 and 6.
    for (const Band& band : bands) {
        runKeyed(q, band.sql, key);
        while (q.Fetch())
            list.entries.append({q.GetFieldString(1), band.band});
        q.CloseQuery();
        list.*band.end = int(list.entries.size());
    }
    return list;
}

void Level3Loader::removeWorkingCopies() const
{
    // Runs at the start of each load, so the listed copies of the previous document do not survive
    // a refused load.
    const QDir dir(m_workFolder);
    for (const QString& name : {WorkingCopy::RichText, WorkingCopy::LegacySpreadsheet, WorkingCopy::Spreadsheet,
                                QStringLiteral("HEPROC.DOC"), QStringLiteral("HEPROC.PPT"), QStringLiteral("HEPROC.PPS"),
                                QStringLiteral("HEPROC.DWG")})
        QFile::remove(dir.filePath(name));
}

bool Level3Loader::openSpreadsheetOutside(QString* error) const
{
    const QDir dir(m_workFolder);
    const QString workbook = dir.filePath(WorkingCopy::Spreadsheet);
    if (Spreadsheet::openExternally(workbook, error))
        return true;
    const QString copy = dir.filePath(WorkingCopy::LegacySpreadsheet);
    // On failure the workbook is copied to the .XLS name and tried again. Any old copy is removed
    // first because QFile::copy does not overwrite.
    QFile::remove(copy);
    return QFile::copy(workbook, copy) && Spreadsheet::openExternally(copy, error);
}

Level3Loader::Row Level3Loader::rowFromQuery(const TJUVAQuery& q)
{
    Row row;
    TLevel3Document& d = row.doc;
    // Columns are taken by their position in SELECT * on J_PROC_V4; positions 24, 27 and 37 to 41
    // are not read.
    d.PrcKey = q.GetFieldString(1);
    d.RefNo = q.GetFieldInteger(2);
    d.ISO = blankWhenEmpty(q, 3);
    d.EffDate = q.GetFieldDateStr(4);
    d.RevDate = q.GetFieldDateStr(5);
    d.RevNo = q.GetFieldInteger(6);
    d.PrepBy = blankWhenEmpty(q, 7);
    d.AppBy = blankWhenEmpty(q, 8);
    d.Hdr1 = blankWhenEmpty(q, 9);
    d.Hdr2 = blankWhenEmpty(q, 10);
    // The stored title is kept separately, so refreshLocalCopy writes it without the remark that
    // load adds to d.Title.
    row.storedTitle = blankWhenEmpty(q, 11);
    d.Title = row.storedTitle;
    row.file = q.GetFieldBlob(12);
    d.Deleted = isY(q, 13);
    d.Div = q.GetFieldString(14);
    d.Dep = q.GetFieldString(15);
    d.Wfl = q.GetFieldString(16);
    d.FullKey = q.GetFieldString(17);
    d.ReadOnly = isY(q, 18);
    d.Shelf = q.GetFieldDateStr(19);
    d.ShelfStat = q.GetFieldInteger(20);
    row.remoteVer = q.GetFieldInteger(21);
    d.USESELECT = isY(q, 22);
    d.TheFileType = q.GetFieldString(23);
    d.ExcelSheets = q.GetFieldInteger(25);
    d.ExcelDisplay = q.GetFieldString(26);
    d.RightMargin = q.GetFieldString(28);
    d.LeftMargin = q.GetFieldString(29);
    d.BottomMargin = q.GetFieldString(30);
    d.TopMargin = q.GetFieldString(31);
    d.HeaderDistance = q.GetFieldString(32);
    d.FooterDistance = q.GetFieldString(33);
    d.Orientation = q.GetFieldString(34);
    d.PaperSize = q.GetFieldString(35);
    d.prn_UseProcSettings = isY(q, 36);
    // The local copy keeps only the first 37 columns: no PDF option and no
    // e-mail restriction there.
    if (q.GetFieldCount() >= 45) {
        d.PDFOptionValue = isY(q, 42) ? q.GetFieldInteger(43) : -1;
        d.EmailRestricted = isY(q, 44);
        d.EmailRestrictedTo = q.GetFieldString(45);
    }
    return row;
}

bool Level3Loader::readVersion(TJUVAQuery& q, const QString& key, int* version)
{
    runKeyed(q, QStringLiteral("SELECT RemoteVer FROM J_PROC_V4 WHERE FullKey = ?"), key);
    const bool found = q.Fetch();
    // *version is written only when the key has a row.
    if (found)
        *version = q.GetFieldInteger(1);
    q.CloseQuery();
    return found;
}

bool Level3Loader::readRow(const QString& key, Row* row, bool* fromLocalCopy, Result* result)
{
    const QString missing = QStringLiteral("Fatal error retrieving J_PROC_V4 record");
    *fromLocalCopy = false;
    // Example: central version 4 with a local version of 4 or 5 reads locally; a local version of
    // 3, or no local row, reads centrally.
    if (RemoteUser::LocalCopiesOn()) {
        // A document that is gone from the central database is not served
        // from an old local copy either.
        int centralVersion = 0;
        int localVersion = 0;
        // A missing central row refuses the load even when a local copy exists.
        if (!readVersion(centralQuery(), key, &centralVersion)) {
            result->message = missing;
            return false;
        }
        *fromLocalCopy = readVersion(localQuery(), key, &localVersion) && localVersion >= centralVersion;
    }
    TJUVAQuery& q = *fromLocalCopy ? localQuery() : centralQuery();
    runKeyed(q, QStringLiteral("SELECT * FROM J_PROC_V4 WHERE FullKey = ?"), key);
    const bool found = q.Fetch();
    if (found)
        *row = rowFromQuery(q);
    q.CloseQuery();
    if (!found)
        result->message = missing;
    return found;
}

bool Level3Loader::writeWorkingCopy(const QString& name, const QByteArray& file, Result* result) const
{
    // mkpath creates the folder when it is missing. A short write or a failed flush refuses with
    // the file's error text.
    QDir().mkpath(m_workFolder);
    const QString path = QDir(m_workFolder).filePath(name);
    // A scratch copy: written without waiting for the disk.
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size() || !out.flush()) {
        result->message = QStringLiteral("The working copy %1 could not be written: %2").arg(path, out.errorString());
        return false;
    }
    result->workingCopyPath = path;
    return true;
}

void Level3Loader::refreshLocalCopy(const Row& row)
{
    const TLevel3Document& d = row.doc;
    TJUVAConnection& local = *localQuery().DBConnection;
    TJUVAQuery& q = localQuery();
    // The delete, the insert and the blob update run in one transaction on the local connection.
    // Any database error rolls them all back and is rethrown for recordView to report.
    local.StartTransaction();
    try {
        runKeyed(q, QStringLiteral("DELETE FROM J_PROC_V4 WHERE FullKey=?"), d.FullKey);
        q.CloseQuery();
        q.SetSQLText(QStringLiteral(
            "INSERT INTO J_PROC_V4  (PrcKey,RefNo,ISO,EffDate,RevDate,RevNo,   PrepBy,AppBy,Hdr1,Hdr2,Title,   "
            "Deleted,Div,Dep,Wfl,FullKey,ReadOnly,Shelf,   ShelfStat,RemoteVer, USESELECT,TheFileType,   "
            "ExcelSheets, ExcelDisplay, RightMargin, LeftMargin,   BottomMargin, TopMargin, HeaderDistance, "
            "FooterDistance,   Orientation, Papersize, prn_UseProcSettings, ShowHTMLInWord)   "
            "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        q.PrepareSQL();
        q.SetParamString(1, d.PrcKey);
        q.SetParamInteger(2, d.RefNo);
        q.SetParamString(3, d.ISO);
        bindDate(q, 4, d.EffDate);
        bindDate(q, 5, d.RevDate);
        q.SetParamInteger(6, d.RevNo);
        q.SetParamString(7, d.PrepBy);
        q.SetParamString(8, d.AppBy);
        q.SetParamString(9, d.Hdr1);
        q.SetParamString(10, d.Hdr2);
        q.SetParamString(11, row.storedTitle);
        // The local copy is always written as not deleted and read-only, with ShowHTMLInWord set
        // to 'N'.
        q.SetParamString(12, QStringLiteral("N"));
        q.SetParamString(13, d.Div);
        q.SetParamString(14, d.Dep);
        q.SetParamString(15, d.Wfl);
        q.SetParamString(16, d.FullKey);
        q.SetParamString(17, QStringLiteral("Y"));
        bindDate(q, 18, d.Shelf);
        q.SetParamInteger(19, d.ShelfStat);
        q.SetParamInteger(20, row.remoteVer);
        q.SetParamString(21, YNText(d.USESELECT));
        q.SetParamString(22, d.TheFileType);
        q.SetParamInteger(23, d.ExcelSheets);
        q.SetParamString(24, d.ExcelDisplay);
        q.SetParamString(25, d.RightMargin);
        q.SetParamString(26, d.LeftMargin);
        q.SetParamString(27, d.BottomMargin);
        q.SetParamString(28, d.TopMargin);
        q.SetParamString(29, d.HeaderDistance);
        q.SetParamString(30, d.FooterDistance);
        q.SetParamString(31, d.Orientation);
        q.SetParamString(32, d.PaperSize);
        q.SetParamString(33, YNText(d.prn_UseProcSettings));
        q.SetParamString(34, QStringLiteral("N"));
        q.Execute();
        q.CloseQuery();
        // The file blob goes in by a separate update, keyed on PrcKey and RefNo, once the row
        // exists.
        q.SetSQLText(QStringLiteral("UPDATE J_PROC_V4  set TheFileData=? where PrcKey=? and RefNo=? "));
        q.PrepareSQL();
        q.SetParamBlob(1, row.file);
        q.SetParamString(2, d.PrcKey);
        q.SetParamInteger(3, d.RefNo);
        q.Execute();
        q.CloseQuery();
        local.Commit();
    } catch (const DatabaseError&) {
        q.CloseQuery();
        local.Rollback();
        throw;
    }
}

void Level3Loader::publishRefused()
{
    // Clears what a refused load would otherwise leave from the previous document. CurrentDocKey,
    // ImageName and the return-link state are left untouched.
    Level3Document = TLevel3Document();
    RequestedToday = false;
    MaxImage = MaxLink = MaxFlow = MaxOle = 0;
    Level3PrintAllowed = false;
    CurrentDocPageCount = 0;
}

Level3Loader::Result Level3Loader::load(const QString& key, const QString& titleRemark) const
{
    Result result;
    // Working copies are removed before anything else, so a refusal leaves none of them behind.
    removeWorkingCopies();

    Row row;
    try {
        if (!readRow(key, &row, &result.fromLocalCopy, &result)) {
            publishRefused();
            return result;
        }
        if (!mayView(row.doc.Div, row.doc.Dep, row.doc.Wfl, CurrentSecLvl)) {
            result.message = QStringLiteral("You are not authorised to view the document %1.").arg(key);
            publishRefused();
            return result;
        }
        result.formsCampaignId = formsOnlineCampaign(key);
        // Only looked up when DASStopSameDay is set; with no parameters loaded, it stays false.
        result.requestedToday = GlobalParms && GlobalParms->DASStopSameDay.Value && changeRequestedOn(key, Clock::today());
        result.openChangeRequest = HasOpenDASRequest(key);
        if (row.doc.TheFileType == QLatin1String("XLS")) {
            TJUVAQuery& q = centralQuery();
            // NoOfPages is read from the central table even when the row came from the local copy.
            runKeyed(q, QStringLiteral("SELECT NoOfPages FROM J_PROC_V4 WHERE FullKey = ?"), key);
            CurrentDocPageCount = q.Fetch() ? q.GetFieldInteger(1) : 0;
            q.CloseQuery();
        }
        result.attachments = readAttachments(key);
    } catch (const DatabaseError& e) {
        // Both queries are closed because the error may have come from either one.
        centralQuery().CloseQuery();
        localQuery().CloseQuery();
        result.message = QStringLiteral("Error reading the document %1: %2").arg(key, e.message());
        publishRefused();
        return result;
    }

    row.doc.Title = titleWithRemark(row.storedTitle, titleRemark, result.fromLocalCopy);
    // From here on, the globals describe the new document even if its content then fails to show.
    Level3Document = row.doc;
    RequestedToday = result.requestedToday;
    MaxImage = result.attachments.maxImage;
    MaxLink = result.attachments.maxLink;
    MaxFlow = result.attachments.maxFlow;
    MaxOle = result.attachments.maxOle;
    Level3PrintAllowed = row.doc.USESELECT;
    result.display = displayFor(row.doc.TheFileType, row.doc.ExcelDisplay, row.doc.ExcelSheets);
    result.buttons = buttonsFor(row.doc, result.openChangeRequest, result.formsCampaignId,
                                int(result.attachments.entries.size()), CurrentSecLvl,
                                GlobalParms ? GlobalParms->EmailSecLvl : 0, MayRaiseDAS);
    // Preset so that each early return below reports ContentFailed.
    result.outcome = Outcome::ContentFailed;

    if (result.display.workingCopy.isEmpty()) {
        result.message = QStringLiteral("The document %1 cannot be shown: its stored type \"%2\" is not a file type.")
                             .arg(key, row.doc.TheFileType);
        return result;
    }
    if (row.file.isEmpty()) {
        result.message = QStringLiteral("The document %1 has no file stored.").arg(key);
        return result;
    }
    // Stops at the first failing step, whose message is already in result.
    if (!writeWorkingCopy(result.display.workingCopy, row.file, &result) || !readSheets(&result)
        || !readRichText(&result, row.file))
        return result;
    // The local refresh is only queued here; recordView performs it once the document is shown.
    if (!result.fromLocalCopy && RemoteUser::LocalCopiesOn())
        result.localCopyRefresh = row;
    result.outcome = result.richTextToRead.isEmpty() ? Outcome::Shown : Outcome::Reading;
    return result;
}

bool Level3Loader::readSheets(Result* result)
{
    const Level3Page page = result->display.page;
    // The workbook is read only for grids with at least one page, or for sheets shown within the
    // viewer.
    const bool grids = page == Level3Page::SheetGrids && result->display.sheetPages > 0;
    if (!grids && page != Level3Page::SheetWithin)
        return true;
    SpreadsheetBook book;
    QString error;
    if (!Spreadsheet::read(result->workingCopyPath, &book, &error)) {
        result->message = QStringLiteral("The spreadsheet of the document %1 cannot be shown: %2")
                              .arg(Level3Document.FullKey, error);
        return false;
    }
    // A workbook with fewer sheets than asked for shows those it has.
    result->sheets = grids ? book.sheets.mid(0, result->display.sheetPages) : book.sheets;
    return true;
}

bool Level3Loader::readRichText(Result* result, const QByteArray& file) const
{
    if (result->display.page != Level3Page::RichText)
        return true;
    // A file over ReadInPlaceLimit is handed back unread unless ReadWholeText is set, and load
    // then reports Reading.
    if (file.size() > ReadInPlaceLimit && !ReadWholeText) {
        result->richTextToRead = file;
        return true;
    }
    auto doc = std::make_unique<RichTextDocument>();
    QString error;
    if (!RichText::read(file, doc.get(), &error)) {
        result->message = unreadableText(error);
        return false;
    }
    // Hyperlinks take the parameters' link colour before the document is handed out.
    colourLinks(doc.get(), linkColour());
    result->richText = std::move(doc);
    return true;
}

void Level3Loader::textRead(Result* result, std::unique_ptr<QTextDocument> doc, const QString& error)
{
    result->richTextToRead.clear();
    // A failed read also drops the queued local refresh, so content that never showed is not
    // copied locally.
    if (!doc) {
        result->message = unreadableText(error);
        result->localCopyRefresh.reset();
        result->outcome = Outcome::ContentFailed;
        return;
    }
    result->richText = std::move(doc);
    result->outcome = Outcome::Shown;
}

int Level3Loader::linkColour()
{
    // 0 when no parameters are loaded.
    return GlobalParms ? GlobalParms->ChgCol3 : 0;
}

void Level3Loader::colourLinks(QTextDocument* doc, int storedColour)
{
    QList<QPair<int, int>> links; // position and length, gathered before the text changes
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isAnchor())
                links.append({it.fragment().position(), it.fragment().length()});
        }
    }
    QTextCharFormat format;
    // The stored colour is converted from a Windows colour value. Only the foreground is merged,
    // so the links' other character formats stay as they are.
    format.setForeground(WindowsColor::toQColor(storedColour));
    for (const auto& [position, length] : std::as_const(links)) {
        QTextCursor cursor(doc);
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
}

void Level3Loader::recordView(Result* result)
{
    // Nothing is recorded unless the document is shown.
    if (result->outcome != Outcome::Shown)
        return;
    QStringList problems;
    if (!result->message.isEmpty())
        problems.append(result->message);
    if (result->localCopyRefresh) {
        try {
            refreshLocalCopy(*result->localCopyRefresh);
        } catch (const DatabaseError& e) {
            problems.append(QStringLiteral("The local copy of the document %1 could not be updated: %2")
                                .arg(Level3Document.FullKey, e.message()));
        }
        result->localCopyRefresh.reset();
    }
    // The audit runs even when the local refresh failed. Each failure is added to the problems,
    // and all of them are returned as one newline-joined message.
    try {
        WriteSystemAudit(QStringLiteral("JReadV4"), QStringLiteral("Lvl3"), QStringLiteral("View Document"),
                         QStringLiteral("FullKey: ") + Level3Document.FullKey);
    } catch (const DatabaseError& e) {
        problems.append(QStringLiteral("The view of the document %1 could not be recorded: %2")
                            .arg(Level3Document.FullKey, e.message()));
    }
    result->message = problems.join(QLatin1Char('\n'));
}
