#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QTextDocument>

#include <memory>
#include <optional>

#include "library/Level3Document.h"
#include "platform/Spreadsheet.h"

class QIcon;

// The page of the viewer that shows a document.
enum class Level3Page { None, RichText, SheetGrids, SheetWithin, SheetOutside, Drawing };

// One entry of the attachment list with the picture of its band.
struct Level3Attachment
{
    enum Band { Image = 0, DocumentLink = 1, GafLink = 2, ExternalFile = 3 };
    QString name;
    Band band;

    // The picture of the band, from the icon theme.
    QIcon icon() const;
};

// The attachment list in its four bands (images, document links, GAF links,
// external files), each in the tables' row order, with the band ends.
struct Level3Attachments
{
    QList<Level3Attachment> entries;
    int maxImage = 0;
    int maxLink = 0;
    int maxFlow = 0;
    int maxOle = 0;
};

// What the type of a document asks of the viewer.
struct Level3Display
{
    Level3Page page = Level3Page::None;
    QString workingCopy; // file name in the working folder; empty when none can be made
    int sheetPages = 0;  // grid pages asked for
};

// The viewer's buttons after a load.
struct Level3Buttons
{
    bool print = false;          // PrintButton, PrintPreviewButton
    bool emailAndPdf = false;    // EmailButton, PrintAsPDFButton
    bool changeRequest = false;  // DASButton shown
    bool dasInfo = false;        // DASInfoButton enabled, its blink running
    bool formsOnline = false;    // sbFormsOnline shown
    bool attachments = false;    // Attach1 enabled
};

// The load of the Level-3 viewer without a screen, in two steps. load() reads
// the document row (for a remote user from the local copy when that is as new
// as the central row), checks that the user may see it, writes the working
// copy, reads the spreadsheet to show and decides the page, the buttons and the
// attachment list. A rich text longer than ReadInPlaceLimit is left for the
// viewer to read on a worker thread (outcome Reading); textRead() takes the
// result. recordView(), called once the document is on the screen, refreshes
// the remote user's local copy and writes the audit row.
//
// So a load that cannot show the document writes nothing to the database.
class Level3Loader
{
public:
    static constexpr int MaxSheetPages = 10;
    // Rich text up to this size is read during the load: it takes less than
    // a frame. A longer one is read aside, its first page shown early.
    static constexpr qsizetype ReadInPlaceLimit = 256 * 1024;
    // About a full screen of text: the first part shown of a text read aside.
    static constexpr qsizetype FirstPartCharacters = 10000;
    // Read every rich text during the load: for a viewer that is never shown
    // (raising a change request from a document) and so never reads aside.
    bool ReadWholeText = false;

    enum class Outcome {
        Shown,         // the document is shown (or, for types without a page, its working copy made)
        Refused,       // no row, not allowed, or the database failed: nothing of any document is shown
        ContentFailed, // the row is shown, its file is not
        Reading,       // the row is shown, its rich text is being read (richTextToRead)
    };

    struct Row
    {
        TLevel3Document doc;
        QString storedTitle;
        int remoteVer = 0;
        QByteArray file;
    };

    struct Result
    {
        Outcome outcome = Outcome::Refused;
        QString message; // for an error box; empty when all went well
        bool fromLocalCopy = false;
        int formsCampaignId = -1;
        bool requestedToday = false;
        bool openChangeRequest = false;
        Level3Display display;
        QString workingCopyPath; // the file written, empty when none
        Level3Attachments attachments;
        Level3Buttons buttons;
        // The sheets to show: up to the grid pages asked for, or the whole
        // workbook in the embedded view.
        QList<SpreadsheetSheet> sheets;
        // The rich text to show, its links in the colour of the parameters.
        std::unique_ptr<QTextDocument> richText;
        // The file of a rich text to be read aside (outcome Reading).
        QByteArray richTextToRead;
        // The central row that the local copy is to be refreshed from.
        std::optional<Row> localCopyRefresh;
    };

    explicit Level3Loader(const QString& workFolder);

    QString workFolder() const { return m_workFolder; }

    // Loads key and updates the program-wide state (Level3Document,
    // RequestedToday, the band ends, Level3PrintAllowed, CurrentDocPageCount).
    Result load(const QString& key, const QString& titleRemark) const;
    // The end of reading a text aside: doc, read and with its links coloured
    // (colourLinks with linkColour()), or null with the reader's error. The
    // outcome becomes Shown or ContentFailed.
    static void textRead(Result* result, std::unique_ptr<QTextDocument> doc, const QString& error);
    // For a load whose outcome is Shown: the local copy and the audit row.
    // Problems are added to the result's message; the outcome stays.
    static void recordView(Result* result);

    // Deletes the working copies of earlier loads; a missing file is no error.
    void removeWorkingCopies() const;
    // Hands the workbook to the desktop's spreadsheet program: HEPROC.XLSX,
    // or, when that is refused, the same workbook copied to HEPROC.XLS.
    bool openSpreadsheetOutside(QString* error) const;

    // "HEPROC.RVF", "HEPROC.XLSX" or "HEPROC." + the stored type; empty for a
    // type that is not a plain extension (letters and digits), so that no
    // stored text can name a file outside the working folder.
    static QString workingCopyName(const QString& type);
    static Level3Display displayFor(const QString& type, const QString& excelDisplay, int excelSheets);
    static Level3Buttons buttonsFor(const TLevel3Document& doc, bool openChangeRequest, int formsCampaignId,
                                    int attachmentCount, int currentSecLvl, int emailSecLvl, bool mayRaiseDAS);
    // Gives every link of the text the colour, stored as the Windows clients
    // store colours.
    static void colourLinks(QTextDocument* doc, int storedColour);
    // The stored colour of links (the parameters' ChgCol3).
    static int linkColour();
    // A central row appends "[remark]", a row of the local copy " [remark]".
    static QString titleWithRemark(const QString& title, const QString& remark, bool fromLocalCopy);

    // The structure filter of the tree: the document's department and workflow
    // must both exist with a security level of at least the user's.
    static bool mayView(const QString& div, const QString& dep, const QString& wfl, int secLvl);
    // The open Forms Online campaign (Status 0) of the document, -1 when none.
    static int formsOnlineCampaign(const QString& key);
    static bool changeRequestedOn(const QString& key, const QDate& day);
    // An allocated, running or approved change request that is not cancelled;
    // false when the query fails.
    static bool HasOpenDASRequest(const QString& key);
    static Level3Attachments readAttachments(const QString& key);

private:
    static bool readRow(const QString& key, Row* row, bool* fromLocalCopy, Result* result);
    static Row rowFromQuery(const class TJUVAQuery& q);
    static bool readVersion(class TJUVAQuery& q, const QString& key, int* version);
    bool writeWorkingCopy(const QString& name, const QByteArray& file, Result* result) const;
    static bool readSheets(Result* result);
    bool readRichText(Result* result, const QByteArray& file) const;
    static void refreshLocalCopy(const Row& row);
    static void publishRefused();

    QString m_workFolder;
};
