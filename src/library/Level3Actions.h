#pragma once

#include <QList>
#include <QPageLayout>
#include <QRect>
#include <QString>

#include <optional>

#include "library/Level3Loader.h"
#include "printing/PrintL3Header.h"
#include "printing/Printer.h"

class CParm;
class TJUVAQuery;

// What the Level-3 viewer's actions decide, without a screen: the checks
// before a print, the texts of its messages and audit rows, the page set-ups,
// the attachment bands and link tags, and the look-ups of links and
// neighbouring documents. Look-ups run on the shared query; their database
// errors reach the caller.
class Level3Actions
{
public:
    static const QString RequestLinkBlockText;
    static const QString NotAuthorisedToPrint;
    static const QString NotAuthorisedToSavePdf;

    // ---- Close Me -----------------------------------------------------------------
    // Removes the user's unread row of the document.
    static void DeleteUnreadRow(const QString& key, const QString& userId);
    // The same on query (and so inside a transaction open on its connection).
    static void DeleteUnreadRow(TJUVAQuery& query, const QString& key, const QString& userId);

    // ---- Print and Save as PDF ------------------------------------------------------
    // The document's header line when it holds more than blanks, else the
    // parameters' one.
    static QString HeaderLine(const QString& documentLine, const QString& parameterLine);
    // A stored date "yyyy/MM/dd..." as "yyyy/MM/dd"; nothing when its characters
    // 1-4, 6-7 and 9-10 do not make a date.
    static std::optional<QString> DateText(const QString& stored);
    // A header date of a draft's print: empty when there is no date, nothing
    // when one is there but malformed.
    static std::optional<QString> OptionalDateText(const QString& stored);
    static QString DateRefusal(const QString& stored);
    // The user may print (and save as PDF) when the print level PrSecLvl is a
    // number not below the user's security level.
    static bool MayPrint(const QString& prSecLvl, int currentSecLvl);
    // The copies to print of a document: false when it is not a controlled document.
    static bool AsksForCopies(const QString& fullKey);
    static QString PrintAuditText(PrintL3Header::Form form, bool preview);
    // Paper, orientation and margins of a spreadsheet print: the parameters'
    // portrait margins for orientation "P", the LAND ones for any other. The
    // margins are stored in centimetres; one that is not a number stays 12.7 mm.
    static Printer::PageSetup SpreadsheetPageSetup(const TLevel3Document& doc, const CParm& parms);
    static QPageSize::PageSizeId PaperFor(const QString& paperSizeCode);

    // ---- Drawings -------------------------------------------------------------------
    // Landscape when the drawing is wider than high.
    static QPageLayout::Orientation DrawingOrientation(const QRectF& extents);
    // The drawing scaled to fit the page, rounded to whole units and centred;
    // empty for a drawing without extents.
    static QRect FitDrawing(const QSize& page, const QSizeF& drawing);

    // ---- Editor ----------------------------------------------------------------------
    // The hyperlink target of a word typed in the editor: a web address
    // ("http://", "https://", "ftp://" or "www."), an e-mail address
    // ("mailto:"); empty for any other word.
    static QString AddressTarget(const QString& word);

    // ---- Attachments and links ------------------------------------------------------
    // The band of entry index by the band ends; nothing outside them.
    static std::optional<Level3Attachment::Band> BandOf(int index, int maxImage, int maxLink, int maxFlow,
                                                        int maxOle);
    static QString InvalidIndexText(int index, int maxImage, int maxLink, int maxFlow, int maxOle);
    // The targets a hyperlink's tag names, in the order of the markers
    // "***LIN***", "***IMA***", "***GAF***", "***OLE***": the name after each
    // marker found.
    static QList<std::pair<Level3Attachment::Band, QString>> TagTargets(const QString& tag);

    // The target document of a document link (empty when there is none).
    static QString DocumentLinkTarget(const QString& key, const QString& name);
    // The GAF key of a GAF link (empty when there is none).
    static QString GafLinkTarget(const QString& key, const QString& name);
    static QString FlowTitle(const QString& flwKey);

    struct ExternalLink
    {
        QString path;
        QString arguments;
        int kind = 0; // 1: a program to start
    };
    static std::optional<ExternalLink> ReadExternalLink(const QString& key, const QString& name);
    // Opens the link: a program (kind 1) starts with its arguments as an
    // argument vector, never through a shell, and only when it is an existing
    // executable where the stored path leads ("System error attempting to fire
    // your App link" otherwise); any other file opens with its own program.
    static void OpenExternalLink(QWidget* parent, const ExternalLink& link);

    // The next (or previous) document of the workflow that is not deleted;
    // empty when there is none.
    static QString NeighbourKey(const TLevel3Document& doc, bool next);
};
