#pragma once

#include <QString>

// The document row last loaded by any Level-3 viewer: one set for the whole
// program, read by the viewer's actions, the draft editor and the GAF header
// history. Dates are texts "yyyy/MM/dd".
struct TLevel3Document
{
    QString PrcKey;
    int RefNo = 0;
    QString ISO;
    QString EffDate;
    QString RevDate;
    int RevNo = 0;
    QString PrepBy;
    QString AppBy;
    QString Hdr1;
    QString Hdr2;
    QString Title; // with the title remark, when there was one
    bool Deleted = false;
    QString Div;
    QString Dep;
    QString Wfl;
    QString FullKey;
    bool ReadOnly = false;
    QString Shelf;
    int ShelfStat = 0;
    bool USESELECT = false;
    QString TheFileType;
    int ExcelSheets = 0;
    QString ExcelDisplay;
    QString RightMargin;
    QString LeftMargin;
    QString BottomMargin;
    QString TopMargin;
    QString HeaderDistance;
    QString FooterDistance;
    QString Orientation;
    QString PaperSize;
    bool prn_UseProcSettings = false;
    int PDFOptionValue = -1; // -1 when the document's PDF option is off
    bool EmailRestricted = false;
    QString EmailRestrictedTo;
};

extern TLevel3Document Level3Document;

// Set by whoever opens a viewer: the document to show and a remark that the
// load appends to the title in brackets (empty for every opener but the week
// view of re-reading reminders).
extern QString CurrentDocKey;
extern QString Level3TitleRemark;

// A change request for the current document was raised today.
extern bool RequestedToday;
// Ends of the four bands of the attachment list: the running entry count after
// the images, the document links, the GAF links and the external files.
extern int MaxImage;
extern int MaxLink;
extern int MaxFlow;
extern int MaxOle;
// The current document may be printed, saved, mailed and copied (USESELECT).
extern bool Level3PrintAllowed;
// Return point after a followed document link.
extern QString Level3ReturnKey;
extern bool Level3LinkFollowed;
// NoOfPages of the current spreadsheet document.
extern int CurrentDocPageCount;
// Set while a change-request or Forms Online window shows a linked document or
// GAF: the viewer's actions that would lead away from it are refused, and each
// GAF window copies it when it is made and then refuses to navigate away.
extern bool GafFromRequestLink;
// The picture attachment the image window is to show.
extern QString ImageName;

// The working copies of the document shown, directly in the working folder;
// one set shared by every viewer.
namespace WorkingCopy {
inline const QString RichText = QStringLiteral("HEPROC.RVF");
inline const QString Spreadsheet = QStringLiteral("HEPROC.XLSX");
inline const QString LegacySpreadsheet = QStringLiteral("HEPROC.XLS");
inline const QString Stem = QStringLiteral("HEPROC.");
} // namespace WorkingCopy
