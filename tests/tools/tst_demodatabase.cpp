/*
 * Builds a fresh demo installation in a temporary folder in every test slot with
 * DemoDatabase::create, reads JUVA.INI for the database file and the data folders, and opens an
 * ACCESS connection on it. Each test then checks that the rows, files and pictures the demo seeds
 * are what a module of the suite expects to find. Some slots install the process-wide globals that
 * the code under test reads (DataWrapper, GlobalParms, IniSettings, IniFileName, CurrentUserID)
 * before calling it, and delete or restore them at the end. The helpers column, demoIn, Demo and
 * anchorsOf close the query before and after each statement, so one TJUVAQuery can serve many
 * statements in turn.
 */
#include <QtTest>

#include <QBuffer>
#include <QLabel>
#include <QMovie>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include "DemoDatabase.h"
#include "changerequests/CommitteeLookup.h"
#include "changerequests/FormsCirculation.h"
#include "changerequests/DasEnquiry.h"
#include "changerequests/DasEvaluation.h"
#include "changerequests/DraftLists.h"
#include "changerequests/PendingDasRequest.h"
#include "core/Branding.h"
#include "core/Common.h"
#include "core/CurrentUser.h"
#include "core/FrequencyCalendar.h"
#include "core/PendingWork.h"
#include "library/UnreadLists.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "gaf/GafRoutes.h"
#include "gaf/CallCentreScripts.h"
#include "gaf/DialCount.h"
#include "gaf/EditorRecords.h"
#include "gaf/FrameParams.h"
#include "gaf/GafAppLink.h"
#include "gaf/CallHistory.h"
#include "gaf/GafFrames.h"
#include "gaf/GafScreen.h"
#include "gaf/LibrarianProjects.h"
#include "gaf/TfrmHdrDetGAF.h"
#include "gaf/TGAFFlowData.h"
#include "gaf/UserCalendar.h"
#include "platform/Feed.h"
#include "library/FrequencyView.h"
#include "library/DocumentDetails.h"
#include "library/GlobalSearch.h"
#include "library/Level3Actions.h"
#include "library/Level3Loader.h"
#include "library/MailQueue.h"
#include "library/StructureListing.h"
#include "library/ZoomTree.h"
#include "core/data/ScratchRun.h"
#include "platform/MessageBox.h"
#include "platform/RichTextDocument.h"
#include "printing/MacroPrint.h"
#include "printing/Printer.h"
#include "printing/TfrmMprnt.h"
#include "support/PdfFile.h"
#include "support/TestDatabase.h"
#include <QPrinter>
#include "platform/IniFile.h"
#include "platform/PathResolver.h"
#include "platform/ProcessLauncher.h"
#include "platform/RichText.h"
#include "platform/Spreadsheet.h"

// The demo installation is what a new user sees first: it must open, and every
// document in it must be readable by the viewer's format layers.
class TestDemoDatabase : public QObject
{
    Q_OBJECT
private slots:
    void createsAReadableInstallation();
    void viewerActionsHaveTheirDocuments();
    void gafScreensLinkAndShow();
    void changeRequestSetUp();
    void committeeWorkForJsmith();
    void usersFindTheirPendingWork();
    void remindersOfEachKindDueEveryWeek();
    void routesProjectsHistoryAndRemoteUser();
    void serviceDesk();
    void teamDesk();
    void formsOnlineCirculates();
    void searchDetailsAndMailContent();
    void macroPrintAndStructureListing();
    void everyLinkTagLeadsSomewhere();
    void picturesLieInThePictureFolder();
    void gafObjectsLieApart();
    void modulesShowTheirRows();
    void librarianPagesLinkEachOther();
    void returnedDraftsAndCampaignParticipants();
};

// Checks the INI first: an ACCESS database, and a FLOW folder that exists. It then reads the
// parameters and users, and hands every stored document's blob to the reader that its file type
// needs.
void TestDemoDatabase::createsAReadableInstallation()
{
    QTemporaryDir dir;
    DemoDatabase::create(dir.path());

    const IniFile ini(dir.filePath(QStringLiteral("JUVA.INI")));
    QVERIFY(ini.exists());
    QCOMPARE(ini.value(QStringLiteral("Database"), QStringLiteral("DBtype")), QStringLiteral("ACCESS"));
    const QString dbFile = ini.value(QStringLiteral("Database"), QStringLiteral("Database"));
    QVERIFY(QFileInfo(ini.value(QStringLiteral("DataPaths"), QStringLiteral("FLOWpath"))).isDir());

    TJUVAConnection connection(QStringLiteral("demo-check"));
    connection.SetupConnection(QStringLiteral("ACCESS"), QString(), dbFile, QString());
    connection.Connect();
    TJUVAQuery q;
    q.DBConnection = &connection;

    q.SetSQLText(QStringLiteral("SELECT DBVer, Company FROM J_PARM"));
    q.PrepareSQL();
    q.Execute();
    QVERIFY(q.Fetch());
    // Field indexes are 1-based: field 1 is DBVer and field 2 is Company.
    QVERIFY(q.GetFieldInteger(1) >= 400);
    QVERIFY(!q.GetFieldString(2).isEmpty());

    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT COUNT(*), MIN(SecLvl), MAX(SecLvl) FROM J_USER_V4"));
    q.PrepareSQL();
    q.Execute();
    QVERIFY(q.Fetch());
    QVERIFY(q.GetFieldInteger(1) >= 3);
    // A minimum below the maximum means the demo's users hold at least two different security
    // levels.
    QVERIFY(q.GetFieldInteger(2) < q.GetFieldInteger(3));

    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT FullKey, TheFileType, TheFileData FROM J_PROC_V4 ORDER BY FullKey"));
    q.PrepareSQL();
    q.Execute();
    QHash<QString, int> types;
    while (q.Fetch()) {
        const QString key = q.GetFieldString(1);
        const QString type = q.GetFieldString(2);
        const QByteArray data = q.GetFieldBlob(3);
        // A full key has 17 characters, for example "QUA-DOC-PRC-00001" is 3 + 1 + 3 + 1 + 3 + 1 +
        // 5.
        QCOMPARE(key.size(), 17);
        ++types[type];
        QString error;
        // Any type other than RTF, XLS, PDF or DOC falls to the last branch, where it must be DWG.
        // An unknown type therefore fails the test instead of being skipped.
        if (type == QLatin1String("RTF")) {
            RichTextDocument doc;
            QVERIFY2(RichText::read(data, &doc, &error), qPrintable(key + QLatin1Char(' ') + error));
            QVERIFY(!doc.toPlainText().isEmpty());
        } else if (type == QLatin1String("XLS")) {
            SpreadsheetBook book;
            QVERIFY2(Spreadsheet::read(data, &book, &error), qPrintable(key + QLatin1Char(' ') + error));
            // Every demo spreadsheet must come back with exactly two sheets.
            QCOMPARE(book.sheets.size(), 2);
        } else if (type == QLatin1String("PDF")) {
            QVERIFY(data.startsWith("%PDF-"));
        } else if (type == QLatin1String("DOC")) {
            QVERIFY(data.startsWith("PK\x03\x04")); // a word-processor document (Office Open XML)
        } else {
            QCOMPARE(type, QStringLiteral("DWG"));
            QVERIFY(data.startsWith("0\nSECTION"));
        }
    }
    // Only RTF, XLS and DWG have minimum counts; PDF and DOC documents only have to be well formed
    // when present.
    QVERIFY(types.value(QStringLiteral("RTF")) >= 10);
    QVERIFY(types.value(QStringLiteral("XLS")) >= 3);
    QVERIFY(types.value(QStringLiteral("DWG")) >= 2);

    // The What's New pages in the data folder.
    const QString data = ini.value(QStringLiteral("DataPaths"), QStringLiteral("DataPath"));
    // The error pointer is optional, so these reads pass nullptr and report only the file name on
    // failure.
    for (const char* name : {"WNfeat.RTF", "WNbugs.RTF"}) {
        QFile f(data + QLatin1Char('/') + QLatin1String(name));
        QVERIFY2(f.open(QIODevice::ReadOnly), name);
        RichTextDocument doc;
        QVERIFY2(RichText::read(f.readAll(), &doc, nullptr), name);
        QVERIFY(!doc.toPlainText().isEmpty());
    }
}

// Checks the rows that the viewer's actions look up: one document per orientation, a controlled
// copy number, the print prompt and print level, and a procedure whose link tags each have their
// attachment.
void TestDemoDatabase::viewerActionsHaveTheirDocuments()
{
    QTemporaryDir dir;
    DemoDatabase::create(dir.path());
    TJUVAConnection connection(QStringLiteral("demo-viewer-check"));
    connection.SetupConnection(QStringLiteral("ACCESS"), QString(), dir.filePath(QStringLiteral("juva.db")), QString());
    connection.Connect();
    TJUVAQuery q;
    q.DBConnection = &connection;
    // Returns the first column of the first row, or a null string when there is no row. A
    // parameter is bound only when value is not null, and the default QString() is null, so plain
    // statements bind nothing.
    const auto first = [&q](const QString& sql, const QString& value = QString()) {
        q.CloseQuery();
        q.SetSQLText(sql);
        q.PrepareSQL();
        if (!value.isNull())
            q.SetParamString(1, value);
        q.Execute();
        return q.Fetch() ? q.GetFieldString(1) : QString();
    };

    // A missing orientation yields an empty string of size 0, which fails the size check as surely
    // as a malformed key.
    for (const char* orientation : {"P", "L", "3"})
        QVERIFY(first(QStringLiteral("SELECT FullKey FROM J_PROC_V4 WHERE Orientation = '%1'")
                          .arg(QLatin1String(orientation)))
                    .size()
                == 17);
    // MAX is read back as a string, so the highest controlled RTF copy number must read "4".
    QCOMPARE(first(QStringLiteral("SELECT MAX(ControlCopyNumber) FROM J_PROC_V4 WHERE ControlCopy = 'Y' AND "
                                  "TheFileType = 'RTF' AND ControlCopyNumber > 0")),
             QStringLiteral("4"));
    QCOMPARE(first(QStringLiteral("SELECT PromptPrint FROM J_PARM")), QStringLiteral("Y"));
    // MBROWN's level number exceeds PrSecLvl; macroPrintAndStructureListing relies on this when it
    // expects his print to be refused.
    QVERIFY(first(QStringLiteral("SELECT SecLvl FROM J_USER_V4 WHERE TheUserID = 'MBROWN'")).toInt()
            > first(QStringLiteral("SELECT PrSecLvl FROM J_PARM")).toInt());

    // The linked procedure: its text carries the four tags, each with its attachment.
    const QString key = first(QStringLiteral("SELECT LnkKey FROM J_OLE_V4 WHERE LnkKey = 'OPS-PRD-ASM-00001'"));
    QVERIFY(!key.isEmpty());
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT TheFileData FROM J_PROC_V4 WHERE FullKey = ?"));
    q.PrepareSQL();
    q.SetParamString(1, key);
    q.Execute();
    QVERIFY(q.Fetch());
    RichTextDocument doc;
    QVERIFY(RichText::read(q.GetFieldBlob(1), &doc, nullptr));
    QStringList tags;
    // Collects the anchor targets in text order, each only once. A tag repeated in the text does
    // not change the list, but the comparison below also fixes the order in which the tags first
    // appear.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor() && !tags.contains(it.fragment().charFormat().anchorHref()))
                tags << it.fragment().charFormat().anchorHref();
    QCOMPARE(tags, (QStringList{"***IMA***Housing photo", "***LIN***Torque Settings", "***OLE***Assembly notes",
                                "***GAF***Main"}));
    // Each string carries its table and key column, so appending "= ?" completes the WHERE clause,
    // for example "SELECT COUNT(*) FROM J_IMB WHERE ImKey = ?".
    for (const char* table : {"J_IMB WHERE ImKey", "J_LINK_V4 WHERE LnkKey", "J_OLE_V4 WHERE LnkKey"})
        QVERIFY(first(QStringLiteral("SELECT COUNT(*) FROM %1 = ?").arg(QLatin1String(table)), key).toInt() > 0);
    // Every GAF link of a document leads to a GAF of the demo.
    QCOMPARE(first(QStringLiteral("SELECT COUNT(*) FROM J_LINK_V4 WHERE PrcOrFlow = 'Y' AND NOT EXISTS "
                                  "(SELECT 1 FROM J_FLOW_V4 WHERE J_FLOW_V4.FlwKey = J_LINK_V4.LnkProc)")),
             QStringLiteral("0"));
    q.CloseQuery();
}

namespace {

// The first column of the rows of sql with its "?" bound to parameters.
QStringList column(TJUVAQuery& q, const QString& sql, const QStringList& parameters = {})
{
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    for (int i = 0; i < parameters.size(); ++i)
        q.SetParamString(i + 1, parameters.at(i));
    q.Execute();
    QStringList values;
    while (q.Fetch())
        values << q.GetFieldString(1).trimmed();
    q.CloseQuery();
    return values;
}

} // namespace

// Every GAF of the demo shows its background and icons, and every link leads
// to a GAF or a document that exists.
void TestDemoDatabase::gafScreensLinkAndShow()
{
    QTemporaryDir dir;
    DemoDatabase::create(dir.path());
    const IniFile ini(dir.filePath(QStringLiteral("JUVA.INI")));
    const QString flowFolder = ini.value(QStringLiteral("DataPaths"), QStringLiteral("FLOWpath")) + QLatin1Char('/');
    const QString bitmapFolder = ini.value(QStringLiteral("DataPaths"), QStringLiteral("BitmapPath")) + QLatin1Char('/');
    TJUVAConnection connection(QStringLiteral("demo-gaf-check"));
    connection.SetupConnection(QStringLiteral("ACCESS"), QString(),
                               ini.value(QStringLiteral("Database"), QStringLiteral("Database")), QString());
    connection.Connect();
    TJUVAQuery q;
    q.DBConnection = &connection;

    // The four parameter fields are concatenated into one string, so a change to any of them
    // changes the single expected value.
    QCOMPARE(column(q, QStringLiteral("SELECT LogonFlow || LogFlowKey || ShowGAFHints || AdjustGAFResolution FROM J_PARM")),
             QStringList{"YMNUMNUMNUYG"});
    QCOMPARE(column(q, QStringLiteral("SELECT GafAnimate || AdjustResolution FROM J_FLOW_V4 WHERE FlwKey = 'MNUMNUMNU'")),
             QStringList{"MY"});

    const QStringList gafs = column(q, QStringLiteral("SELECT FlwKey FROM J_FLOW_V4"));
    QStringList documents = column(q, QStringLiteral("SELECT FullKey FROM J_PROC_V4 WHERE Deleted = 'N'"));
    // The macro print's PDF and word-processor documents came after the GAFs
    // were drawn: no GAF leads to them.
    for (const char* unlinked : {"QUA-DOC-PRC-00006", "QUA-DOC-PRC-00007"})
        QVERIFY(documents.removeAll(QLatin1String(unlinked)) == 1);
    // SeqNo order matters: the ring check further down expects each workflow to lead to the next
    // one in this order.
    QStringList workflows = column(q, QStringLiteral("SELECT Div || Dep || Abbr FROM J_WFL ORDER BY SeqNo"));
    // The main menu and one GAF per workflow; the others are librarian pages.
    QCOMPARE(column(q, QStringLiteral("SELECT COUNT(*) FROM J_FLOW_V4 WHERE Div <> 'LBR'")), QStringList{"9"});
    // BackgroundFile fills expected with the path it looked for, which names the missing file in
    // the failure message.
    for (const QString& image : column(q, QStringLiteral("SELECT TheImage FROM J_FLOW_V4"))) {
        QString expected;
        const QString file = GafScreen::BackgroundFile(flowFolder, image, &expected);
        QVERIFY2(!QImage(file).isNull(), qPrintable(expected));
    }

    // The LIKE test comes back as an integer column, 1 for the librarian pages.
    q.SetSQLText(QStringLiteral("SELECT FlwKey, TheType, Y2, LnkKey, Shadow, Fill, ThreeD, SecLvl, TextData, "
                                "FlwKey LIKE 'LBR%' FROM J_FLDATA_V4"));
    q.PrepareSQL();
    q.Execute();
    QHash<QString, QSet<QString>> gafLinks;
    QHash<int, int> kinds;
    QSet<int> kindsShown;
    QSet<QString> linkedDocuments;
    int restricted = 0;
    while (q.Fetch()) {
        // Only the fields that ElementKind and the picture lookups read are copied into the
        // record.
        TGAFFlowData object;
        TGAFFlowDataRecord& r = object.Record;
        r.FlwKey = q.GetFieldString(1).trimmed();
        r.TheType = q.GetFieldInteger(2);
        r.Y2 = q.GetFieldInteger(3);
        r.LnkKey = q.GetFieldString(4).trimmed();
        r.Shadow = q.GetFieldInteger(5);
        r.Fill = q.GetFieldInteger(6);
        r.ThreeD = q.GetFieldInteger(7);
        r.SecLvl = q.GetFieldInteger(8);
        r.TextData = q.GetFieldString(9).trimmed();
        const bool librarianPage = q.GetFieldInteger(10) == 1;
        // kindsShown counts librarian pages too, while kinds counts only the workflow screens,
        // because the per-document totals concern those alone.
        const int kind = object.ElementKind();
        kindsShown.insert(kind);
        // The workflow screens; the librarian pages are checked on their own.
        if (!librarianPage)
            ++kinds[kind];
        QVERIFY(gafs.contains(r.FlwKey));
        // The icon kinds form a contiguous range from IconGaf to IconPicture in GafKind, and this
        // check relies on that.
        if (kind >= GafKind::IconGaf && kind <= GafKind::IconPicture) {
            const QString icon = GafScreen::IconFile(bitmapFolder, r, QString(), QString());
            QVERIFY2(!QImage(icon).isNull(), qPrintable(icon));
        }
        // The GAF print draws every object but labels and hot spots with a picture of its type.
        if (r.TheType != 8 && r.TheType != 12) {
            QString expected;
            QVERIFY2(!QImage(GafScreen::FolderFile(bitmapFolder, GafScreen::PictureFileName(r), &expected)).isNull(),
                     qPrintable(expected));
        }
        // Links to other GAFs are collected per screen for the menu and ring checks after the
        // loop.
        if (kind == GafKind::IconGaf || kind == GafKind::LabelGaf || kind == GafKind::HotSpotGaf) {
            QVERIFY2(gafs.contains(r.LnkKey), qPrintable(r.LnkKey));
            gafLinks[r.FlwKey].insert(r.LnkKey);
        } else if (kind == GafKind::IconDocument || kind == GafKind::LabelDocument || kind == GafKind::HotSpotDocument) {
            QVERIFY2(documents.contains(r.LnkKey), qPrintable(r.LnkKey));
            if (!librarianPage)
                linkedDocuments.insert(r.LnkKey);
        } else if (kind == GafKind::HotSpotPicture || kind == GafKind::IconPicture) {
            // Picture links are names under the BMPpath folder, not under the bitmap folder used
            // for icons.
            const QString picture = ini.value(QStringLiteral("DataPaths"), QStringLiteral("BMPpath")) + QLatin1Char('/')
                + r.LnkKey;
            QVERIFY2(!QImage(picture).isNull(), qPrintable(picture));
        } else if (kind == GafKind::IconAppLink || kind == GafKind::HotSpotAppLink) {
            // A program of the machine, started with files of the demo.
            QStringList command = ProcessLauncher::splitCommand(r.TextData);
            QVERIFY2(!GafAppLink::ProgramFile(command.takeFirst(), QString()).isEmpty(), qPrintable(r.TextData));
            for (const QString& argument : command)
                QVERIFY2(!QDir::isAbsolutePath(argument) || QFileInfo(argument).isFile(), qPrintable(argument));
            QVERIFY(r.TextData.size() <= GafAppLink::MaxCommandLength);
        } else if (kind == GafKind::HotSpotFile) {
            QVERIFY2(QFileInfo(r.TextData).isFile(), qPrintable(r.TextData));
        } else if (!GafKind::isFrame(kind) && kind != GafKind::HotPanelReports && kind != GafKind::HotPanelDas) {
            QCOMPARE(kind, GafKind::Label);
        }
        // Exactly one object carries level 7. Every other object that is not a label must carry
        // level 10, while labels may carry any level.
        if (r.SecLvl == 7)
            ++restricted;
        else if (kind != GafKind::Label && kind != GafKind::LabelGaf && kind != GafKind::LabelDocument)
            QCOMPARE(r.SecLvl, 10);
    }
    q.CloseQuery();
    QCOMPARE(restricted, 1);
    // Every kind of object a GAF can show is on some screen of the demo.
    for (int kind = GafKind::IconGaf; kind <= GafKind::HotPanelDas; ++kind)
        QVERIFY2(kindsShown.contains(kind), qPrintable(QString::number(kind)));
    // An icon, a link and a hot spot for every document.
    QCOMPARE(linkedDocuments.size(), documents.size());
    QCOMPARE(kinds.value(GafKind::IconDocument), documents.size());
    QCOMPARE(kinds.value(GafKind::LabelDocument), documents.size());
    QCOMPARE(kinds.value(GafKind::HotSpotDocument), documents.size());
    // Each workflow of documents has its GAF, which leads back to the main menu and on to the next one.
    // The Service Desk and the Team desk hold frames (serviceDesk, teamDesk).
    for (const QString& desk : {QStringLiteral("OPSMNTSDK"), QStringLiteral("OPSMNTTDK")}) {
        QVERIFY(gafLinks.value(QStringLiteral("MNUMNUMNU")).contains(desk));
        QCOMPARE(gafLinks.value(desk), QSet<QString>{QStringLiteral("MNUMNUMNU")});
        workflows.removeAll(desk);
    }
    // Workflow i must link to the main menu and to workflow (i + 1) % n, so the last wraps to the
    // first. With three workflows, for example, index 2 leads to index 0. The comparison of sets
    // also forbids any other GAF link.
    for (int i = 0; i < workflows.size(); ++i) {
        QVERIFY(gafLinks.value(QStringLiteral("MNUMNUMNU")).contains(workflows.at(i)));
        QCOMPARE(gafLinks.value(workflows.at(i)),
                 (QSet<QString>{QStringLiteral("MNUMNUMNU"), workflows.at((i + 1) % workflows.size())}));
    }
}

// Committees by level, the '[N]' committee with members, templates and one
// attachment of each kind: what raising a change request needs.
void TestDemoDatabase::changeRequestSetUp()
{
    QTemporaryDir dir;
    DemoDatabase::create(dir.path());
    const IniFile ini(dir.filePath(QStringLiteral("JUVA.INI")));
    TJUVAConnection connection(QStringLiteral("demo-das"));
    connection.SetupConnection(QStringLiteral("ACCESS"), QString(),
                               ini.value(QStringLiteral("Database"), QStringLiteral("Database")), QString());
    connection.Connect();
    TJUVAQuery q;
    q.DBConnection = &connection;
    auto count = [&q](const QString& sql) { return TestDatabase::count(q, sql); };

    // Committees are found at document, workflow and new-document level.
    QCOMPARE(Das::CommitteeLookup(q, QStringLiteral("QUA-DOC-PRC-00001")).committee, QStringLiteral("QUALITY"));
    QCOMPARE(Das::DocumentCommittee(q, QStringLiteral("QUA-AUD-PLN-00001")), QStringLiteral("QUALITY"));
    QCOMPARE(Das::CommitteeLookup(q, QStringLiteral("OPS-PRD-ASM-00001")).committee, QStringLiteral("PRODUCTION"));
    QCOMPARE(Das::CommitteeLookup(q, Das::NewDocumentKey).committee, QStringLiteral("NEW"));
    // A single space marks an unset column in J_DASCOM. The counts show three rows with only the
    // division set, one at workflow level and one for a single document.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_DASCOM WHERE Dep = ' ' AND Wfl = ' ' AND FullKey = ' '")), 3);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_DASCOM WHERE Wfl <> ' ' AND FullKey = ' '")), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_DASCOM WHERE FullKey <> ' '")), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_USRCOM_V4 WHERE Comm = 'NEW' AND TheUserID IN ('ADMIN', 'MBROWN')")), 2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_USRCOM_V4 WHERE Comm = 'QUALITY' AND TheUserID IN ('ADMIN', 'JSMITH')")), 2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_PROC_V4 WHERE UseAsTemplate = 'Y' AND TheFileType = 'RTF'")), 2);
    // The key keeps its quotes, so it can be appended straight to the SQL below.
    const QString key = QStringLiteral("'QUA-DOC-PRC-00001'");
    // The flow chart attached with the request, and the macro print's two pictures.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_IMB WHERE ImKey = ") + key), 3);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_LINK_V4 WHERE PrcOrFlow = 'N' AND LnkKey = ") + key), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_LINK_V4 WHERE PrcOrFlow = 'Y' AND LnkKey = ") + key), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_OLE_V4 WHERE LnkKey = ") + key), 1);
    q.CloseQuery();
    // Only the first OLE row's path is checked to exist on disk.
    q.SetSQLText(QStringLiteral("SELECT OLEPath FROM J_OLE_V4"));
    q.PrepareSQL();
    q.Execute();
    QVERIFY(q.Fetch());
    QVERIFY(QFileInfo::exists(q.GetFieldString(1)));
    q.CloseQuery();
}

// JSMITH finds requests to vote on (one passed on with the first committee's
// comment), his own requests in the enquiry, a returned draft beside an
// ordinary one, and the open requests of a document.
void TestDemoDatabase::committeeWorkForJsmith()
{
    QTemporaryDir dir;
    DemoDatabase::create(dir.path());
    const IniFile ini(dir.filePath(QStringLiteral("JUVA.INI")));
    TJUVAConnection connection(QStringLiteral("demo-evaluation"));
    connection.SetupConnection(QStringLiteral("ACCESS"), QString(),
                               ini.value(QStringLiteral("Database"), QStringLiteral("Database")), QString());
    connection.Connect();
    TJUVAQuery q;
    q.DBConnection = &connection;
    // InformationLines takes a second query on the same connection alongside q.
    TJUVAQuery votes;
    votes.DBConnection = &connection;
    const QString jsmith = QStringLiteral("JSMITH");

    QList<int> pending;
    for (const DasEvaluation::PendingRow& row : DasEvaluation::PendingRequests(q, jsmith))
        pending << row.reqNo;
    // This is a list comparison, so PendingRequests must return the request numbers in this order.
    QCOMPARE(pending, (QList<int>{101, 102, 104, 106}));
    // 103, 105 to allocate, and the two open requests of the reports demo (202, 210).
    QCOMPARE(DasEvaluation::PendingRequests(q, QStringLiteral("MBROWN")).size(), 4);
    TCurrentDasRequest passedOn;
    passedOn.ReqNo = 104;
    QVERIFY(DasEvaluation::ReadRequest(q, passedOn));
    const std::optional<QStringList> comments = DasEvaluation::AllComments(q, passedOn);
    QVERIFY(comments);
    // The first line of the comments read for request 104 must be this exact text.
    QCOMPARE(comments->value(0), QStringLiteral("MBROWN of the PRODUCTION Committee."));
    TCurrentDasRequest newDocument;
    newDocument.ReqNo = 105;
    QVERIFY(DasEvaluation::ReadRequest(q, newDocument));
    QVERIFY(newDocument.AwaitsStructure());

    QStringList own;
    for (const DasEnquiry::EnquiryRow& row : DasEnquiry::UserRequests(q, jsmith))
        own << row.caseNumber + QLatin1Char(' ') + row.status;
    QVERIFY(own.contains(QStringLiteral("DAS-00103 Allocated")));
    QVERIFY(own.contains(QStringLiteral("DAS-00107 Rejected")));
    QList<DasEnquiry::EnquiryRow> others = DasEnquiry::UserRequests(q, QStringLiteral("MBROWN"));
    QVERIFY(std::any_of(others.cbegin(), others.cend(),
                        [](const DasEnquiry::EnquiryRow& r) { return r.caseNumber == QStringLiteral("DAS-00106   (Del)"); }));

    // Drafts with true lists the drafts returned by rejections; with false it lists all drafts,
    // which must be exactly one more.
    const QList<DraftLists::Row> rejected = DraftLists::Drafts(q, jsmith, true);
    QVERIFY(std::any_of(rejected.cbegin(), rejected.cend(), [](const DraftLists::Row& r) { return r.fromReqNo == 107; }));
    const QList<DraftLists::Row> all = DraftLists::Drafts(q, jsmith, false);
    QCOMPARE(all.size(), rejected.size() + 1);

    const QStringList info = DasEnquiry::InformationLines(q, votes, QStringLiteral("QUA-DOC-PRC-00001"));
    QCOMPARE(info.value(0), QStringLiteral("Request Number: 101"));
    // Request 901 was rejected, so it must not appear among the document's open requests.
    QVERIFY(!info.contains(QStringLiteral("Request Number: 901"))); // rejected

    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT DasNum, DasRejectToDraft FROM J_PARM"));
    q.PrepareSQL();
    q.Execute();
    QVERIFY(q.Fetch());
    // The DasNum counter must read 904, and rejected requests must go back to draft ('Y').
    QCOMPARE(q.GetFieldInteger(1), 904);
    QCOMPARE(q.GetFieldString(2), QStringLiteral("Y"));
    q.CloseQuery();
}

// The counts after logon and the reminder timers find what the demo prepared.
void TestDemoDatabase::usersFindTheirPendingWork()
{
    QTemporaryDir dir;
    DemoDatabase::create(dir.path());
    const IniFile ini(dir.filePath(QStringLiteral("JUVA.INI")));
    const QString dbFile = ini.value(QStringLiteral("Database"), QStringLiteral("Database"));
    DataWrapper = new TJUVADataWrapper;
    for (int c : {1, 2}) {
        DataWrapper->Connection(c).SetupConnection(QStringLiteral("ACCESS"), QString(), dbFile, QString());
        DataWrapper->Connection(c).Connect();
    }
    GlobalParms = new CParm;
    QVERIFY(GlobalParms->TimeOn.Value);
    QCOMPARE(GlobalParms->TimeProc, 15); // minutes: the unread reminder comes once or twice in a tour

    struct Expected
    {
        const char* user;
        int unread, rejectedDrafts, expired, newRejected;
    };
    // Expected counts per user, in the order unread, rejected drafts, expired documents and newly
    // rejected requests.
    for (const Expected& e : {Expected {"JSMITH", 6, 3, 1, 3}, Expected {"MBROWN", 2, 1, 1, 1},
                              Expected {"ADMIN", 0, 0, 2, 0}}) {
        CurrentUserID = QString::fromLatin1(e.user);
        // RunCounts fills the global counters read below, and returns whether the dashboard should
        // open.
        const bool dashboardAsked = PendingWork::RunCounts(QDate::currentDate());
        QCOMPARE(UnreadCount, e.unread);
        // Unread documents open the dashboard at logon.
        QVERIFY(dashboardAsked || e.unread == 0);
        QCOMPARE(RejectedDraftCount, e.rejectedDrafts);
        QCOMPARE(ExpiredDocCount, e.expired);
        QCOMPARE(UnreadLists::ExpiredRows(CurrentUserID).size(), e.expired);
        // These two counts are computed separately on connection 2 and must agree with the logon
        // counts.
        QCOMPARE(PendingWork::CountNewRejectedRequests(DataWrapper->Connection(2), CurrentUserID), e.newRejected);
        QCOMPARE(PendingWork::CountNewUnread(DataWrapper->Connection(2), CurrentUserID), e.unread);
        // Each unread document opens for its reader.
        const QStringList level = column(DataWrapper->Query(2), QStringLiteral("SELECT SecLvl FROM J_USER_V4 WHERE TheUserID = ?"),
                                         {CurrentUserID});
        QCOMPARE(level.size(), 1);
        for (const UnreadLists::UnreadRow& row : UnreadLists::UnreadRows(CurrentUserID, false)) {
            const QString key = row.refNo.trimmed();
            // The reference is cut into its three codes; for example "QUA-DOC-PRC-00001" gives
            // "QUA" (left 3), "DOC" (mid 4, 3) and "PRC" (mid 8, 3). These are checked against the
            // reader's level.
            QVERIFY2(Level3Loader::mayView(key.left(3), key.mid(4, 3), key.mid(8, 3), level.first().toInt()),
                     qPrintable(CurrentUserID + QStringLiteral(" may not open ") + key));
        }
    }
    QList<UnreadLists::FormsCampaignRow> campaigns;
    UnreadLists::PreparedCampaigns(campaigns);
    // Before any form has circulated, exactly one forms campaign is prepared.
    QCOMPARE(campaigns.size(), 1);
    delete GlobalParms;
    GlobalParms = nullptr;
    delete DataWrapper;
    DataWrapper = nullptr;
}

// JSMITH's week view holds a daily, a weekly, a monthly and a yearly reminder
// in any week, one of them concerning MBROWN; the undefined one never shows.
void TestDemoDatabase::remindersOfEachKindDueEveryWeek()
{
    QTemporaryDir dir;
    DemoDatabase::create(dir.path());
    const IniFile ini(dir.filePath(QStringLiteral("JUVA.INI")));
    const QString dbFile = ini.value(QStringLiteral("Database"), QStringLiteral("Database"));
    DataWrapper = new TJUVADataWrapper;
    for (int c : {1, 2}) {
        DataWrapper->Connection(c).SetupConnection(QStringLiteral("ACCESS"), QString(), dbFile, QString());
        DataWrapper->Connection(c).Connect();
    }
    const QList<QDate> weeks = {QDate(2024, 1, 1),   QDate(2024, 9, 30), QDate(2023, 9, 25), QDate(2023, 10, 30),
                                QDate(2024, 12, 30), QDate(2025, 12, 29), QDate(2024, 2, 26), QDate(2025, 2, 24),
                                QDate(2025, 8, 25),  QDate(2025, 10, 27)};
    for (const QDate& monday : weeks) {
        CurrentUserID = QStringLiteral("JSMITH");
        FrequencyView::WeekRows rows;
        FrequencyView::CollectDue(TWeekTable::For(monday), rows);
        QSet<QString> types;
        bool forMarkBrown = false;
        for (const FrequencyView::WeekRow& r : rows.rows()) {
            // A row's types field is a ", "-joined list, split here into single kinds.
            for (const QString& type : r.types.split(QStringLiteral(", ")))
                types.insert(type);
            // A reminder concerning MBROWN must match both his ID in the employee column and
            // "[Mark Brown]" at the end of its title.
            forMarkBrown |= r.employee == QLatin1String("MBROWN") && r.title.endsWith(QLatin1String("[Mark Brown]"));
        }
        QCOMPARE(types, (QSet<QString>{"Daily", "Weekly", "Monthly", "Yearly"}));
        QVERIFY(forMarkBrown);

        CurrentUserID = QStringLiteral("MBROWN");
        FrequencyView::WeekRows theirs;
        FrequencyView::CollectDue(TWeekTable::For(monday), theirs);
        QVERIFY(!theirs.rows().isEmpty());
        // MBROWN's first row must begin with "Daily", compared on its first five characters.
        QCOMPARE(theirs.rows().first().types.left(5), QStringLiteral("Daily"));
    }
    delete DataWrapper;
    DataWrapper = nullptr;
}

// Routes to export, GAFs visited today, librarian projects to open and add
// to, a GAF with history, a picture to show and a remote user.
void TestDemoDatabase::routesProjectsHistoryAndRemoteUser()
{
    QTemporaryDir dir;
    DemoDatabase::create(dir.path());
    const IniFile ini(dir.filePath(QStringLiteral("JUVA.INI")));
    TJUVADataWrapper wrapper;
    TJUVADataWrapper* previous = DataWrapper;
    DataWrapper = &wrapper;
    for (int n : {1, 2, 3}) {
        wrapper.Connection(n).SetupConnection(QStringLiteral("ACCESS"), QString(),
                                              ini.value(QStringLiteral("Database"), QStringLiteral("Database")),
                                              QString());
        wrapper.Connection(n).Connect();
    }
    CParm* previousParms = GlobalParms;
    GlobalParms = new CParm;
    QVERIFY(GlobalParms->ActivateProject.Value);
    // Librarian_Image names a file inside the FLOW folder.
    QVERIFY(QFileInfo::exists(ini.value(QStringLiteral("DataPaths"), QStringLiteral("FLOWpath")) + QLatin1Char('/')
                              + GlobalParms->Librarian_Image));

    QCOMPARE(GafRoutes::UserRoutes(QStringLiteral("JSMITH")).size(), 2);
    QCOMPARE(GafRoutes::UserRoutes(QStringLiteral("MBROWN")).size(), 1);
    // RouteKeys must list JSMITH's first route's GAF keys in this order.
    QCOMPARE(GafRoutes::RouteKeys(1, QStringLiteral("JSMITH")),
             (QStringList{"MNUMNUMNU", "QUADOCPRC", "QUAAUDPLN"}));
    // The visits are looked up for today's date, so the demo must date them on the day it is
    // created.
    QCOMPARE(GafRoutes::VisitsOn(QStringLiteral("JSMITH"), QDate::currentDate()).size(), 4);

    QCOMPARE(LibrarianProjects::Classifications().size(), 2);
    const QList<LibrarianProjects::Project> projects = LibrarianProjects::MainProjects(QString());
    QCOMPARE(projects.size(), 2);
    QCOMPARE(projects.at(0).id, QStringLiteral("PRJ001"));
    QCOMPARE(projects.at(0).createdBy, QStringLiteral("JSMITH"));
    QCOMPARE(projects.at(0).pages, 2);
    QCOMPARE(projects.at(1).pages, 0);
    QCOMPARE(LibrarianProjects::SubProjects(QStringLiteral("PRJ001")).size(), 1);
    // An empty refusal means MBROWN may add pages to PRJ001, while GUEST gets a refusal text.
    QVERIFY(LibrarianProjects::PageRefusal(QStringLiteral("PRJ001"), QStringLiteral("MBROWN")).isEmpty());
    QVERIFY(!LibrarianProjects::PageRefusal(QStringLiteral("PRJ001"), QStringLiteral("GUEST")).isEmpty());

    // The third column of the last history row must equal the GAF header's RevNo.
    const QList<QStringList> history = TfrmHdrDetGAF::HistoryRows(QStringLiteral("QUADOCPRC"));
    QCOMPARE(history.size(), 2);
    TJUVAQuery q;
    q.DBConnection = &wrapper.Connection(1);
    // The header shows the revision its history ends with.
    QCOMPARE(column(q, QStringLiteral("SELECT RevNo FROM J_FLOW_V4 WHERE FlwKey = 'QUADOCPRC'")),
             QStringList{history.last().value(2)});
    QCOMPARE(column(q, QStringLiteral("SELECT RemoteUser FROM J_USER_V4 WHERE TheUserID = 'RWEST'")), QStringList{"Y"});
    QCOMPARE(column(q, QStringLiteral("SELECT COUNT(*) FROM J_FLDATA_V4 WHERE TheType = 12 AND Shadow = 4")),
             QStringList{"1"});

    delete GlobalParms;
    GlobalParms = previousParms;
    DataWrapper = previous;
}

// The Service Desk: every frame's texts parse, its scripts exist, the picker
// offers three, and the user set-up icon loads.
void TestDemoDatabase::serviceDesk()
{
    QTemporaryDir dir;
    DemoDatabase::create(dir.path());
    const IniFile ini(dir.filePath(QStringLiteral("JUVA.INI")));
    const QString bitmapFolder = ini.value(QStringLiteral("DataPaths"), QStringLiteral("BitmapPath")) + QLatin1Char('/');
    TJUVAConnection connection(QStringLiteral("demo-desk-check"));
    connection.SetupConnection(QStringLiteral("ACCESS"), QString(),
                               ini.value(QStringLiteral("Database"), QStringLiteral("Database")), QString());
    connection.Connect();
    TJUVAQuery q;
    q.DBConnection = &connection;

    q.SetSQLText(QStringLiteral("SELECT TheType, Y2, LnkKey, Shadow, Fill, ThreeD, TextData, TextData2, Title "
                                "FROM J_FLDATA_V4 WHERE FlwKey = 'OPSMNTSDK'"));
    q.PrepareSQL();
    q.Execute();
    QList<GafFrameInputs> frames;
    while (q.Fetch()) {
        TGAFFlowData object;
        TGAFFlowDataRecord& r = object.Record;
        r.TheType = q.GetFieldInteger(1);
        r.Y2 = q.GetFieldInteger(2);
        r.Shadow = q.GetFieldInteger(4);
        r.Fill = q.GetFieldInteger(5);
        r.ThreeD = q.GetFieldInteger(6);
        // Rows that are not frames are skipped once ElementKind has classified them.
        if (!GafKind::isFrame(object.ElementKind()))
            continue;
        GafFrameInputs in;
        in.Kind = object.ElementKind();
        in.GafFlwKey = QStringLiteral("OPSMNTSDK");
        // mid(9, 5) drops the first nine characters of LnkKey, as many as a GAF key like OPSMNTSDK
        // has, and keeps the next five as the start script text.
        in.StartScriptText = q.GetFieldString(3).mid(9, 5);
        in.ParamText = q.GetFieldString(7);
        in.ParamText2 = q.GetFieldString(8);
        in.FrameTitle = q.GetFieldString(9);
        frames << in;
    }
    q.CloseQuery();
    QList<int> kinds;
    for (const GafFrameInputs& in : frames) {
        kinds << in.Kind;
        const FrameParams::FrameSettings s = FrameParams::parse(in);
        // The kind 13 frame must be in picker mode and offer three scripts for its three levels.
        if (in.Kind == 13) {
            QVERIFY(s.PickerMode);
            QCOMPARE(CallCentreScripts::PickScripts(q, s.Level1, s.Level2, s.Level3).size(), 3);
        }
        if (in.Kind == 13 || in.Kind == 14)
            QVERIFY(CallCentreScripts::FindScript(q, FrameParams::StartScriptID(in)));
        if (in.Kind == 14)
            QCOMPARE(s.ObjColor, 2);
        if (in.Kind == 18)
            QVERIFY(s.RetrieveFlow && s.SeeAll);
    }
    std::sort(kinds.begin(), kinds.end());
    // Sorting makes the check independent of row order: exactly one frame each of kinds 13, 14, 18
    // and 19.
    QCOMPARE(kinds, (QList<int>{13, 14, 18, 19}));
    QCOMPARE(QImage(bitmapFolder + QStringLiteral("UserSetup.bmp")).size(), QSize(57, 57));
    // The graphical script's opening question offers four groups, the first three of four answers.
    const CallCentreScripts::GraphicalAnswers answers = CallCentreScripts::LoadAnswerGroups(q, 1);
    QStringList offered;
    for (const CallCentreScripts::AnswerSlot& a : answers)
        offered << a.TheAnswer;
    // The answers come back as twelve slots, and unused ones are empty strings. Slot 6, "Account
    // locked", is the one whose notes are mandatory and which leads into a follow-up script.
    QCOMPARE(offered, (QStringList{"Hardware fault", "Printer out of paper", "Network down", "Software question", "",
                                   "", "Account locked", "", "", "Wrong number", "", ""}));
    QVERIFY(answers[6].NotesMandatory);
    QCOMPARE(answers[6].FollowScriptFirstQuestionText, QStringLiteral("Has the caller's identity been verified?"));
    QCOMPARE(column(q, QStringLiteral("SELECT DISTINCT TheUserID FROM M_CC_SCRIPT_RESULT ORDER BY TheUserID")),
             (QStringList{"JSMITH", "MBROWN"}));
    // The call history opens on the user's calls of the day: Jane's are there.
    CallHistory::Filter filter;
    // From and To are both today, so only calls of the current day are listed. Column 5 of every
    // row must be JSMITH.
    filter.From = filter.To = QDate::currentDate();
    filter.FlwKey = QStringLiteral("OPSMNTSDK");
    filter.RetrieveFlow = true;
    filter.SeeOwn = true;
    filter.UserID = QStringLiteral("JSMITH");
    const QList<QStringList> calls = CallHistory::Rows(q, filter);
    QVERIFY(!calls.isEmpty());
    for (const QStringList& call : calls)
        QCOMPARE(call.value(5), QStringLiteral("JSMITH"));
}

// The Team desk: every frame's texts parse, the news ticker's file holds three
// items and the animated picture stored for the GAF plays four frames.
void TestDemoDatabase::teamDesk()
{
    QTemporaryDir dir;
    DemoDatabase::create(dir.path());
    const IniFile ini(dir.filePath(QStringLiteral("JUVA.INI")));
    TJUVAConnection connection(QStringLiteral("demo-team-check"));
    connection.SetupConnection(QStringLiteral("ACCESS"), QString(),
                               ini.value(QStringLiteral("Database"), QStringLiteral("Database")), QString());
    connection.Connect();
    TJUVAQuery q;
    q.DBConnection = &connection;

    q.SetSQLText(QStringLiteral("SELECT TheType, Shadow, TextData, TextData2, Title FROM J_FLDATA_V4 "
                                "WHERE FlwKey = 'OPSMNTTDK'"));
    q.PrepareSQL();
    q.Execute();
    QMap<int, FrameParams::FrameSettings> frames;
    while (q.Fetch()) {
        TGAFFlowData object;
        object.Record.TheType = q.GetFieldInteger(1);
        object.Record.Shadow = q.GetFieldInteger(2);
        // Only TheType and Shadow are set before ElementKind decides whether the row is a frame.
        if (!GafKind::isFrame(object.ElementKind()))
            continue;
        GafFrameInputs in;
        in.Kind = object.ElementKind();
        in.GafFlwKey = QStringLiteral("OPSMNTTDK");
        in.ParamText = q.GetFieldString(3);
        in.ParamText2 = q.GetFieldString(4);
        in.FrameTitle = q.GetFieldString(5);
        // Frames are keyed by kind, so a second frame of the same kind would replace the first.
        // keys() comes back in ascending order, which makes the comparison below independent of
        // row order.
        frames.insert(in.Kind, FrameParams::parse(in));
    }
    q.CloseQuery();
    QCOMPARE(frames.keys(), (QList<int>{15, 16, 17, 20, 21, 22}));

    // The editors list their record, which loads: the grid's under the layout's headings.
    for (int kind : {15, 16}) {
        // Kind 15 uses the text table and kind 16 the grid table.
        EditorRecords records(kind == 15 ? EditorRecords::Table::Text : EditorRecords::Table::Grid);
        records.Start(QStringLiteral("OPSMNTTDK"), QStringLiteral("JSMITH"));
        QCOMPARE(records.LoadRecordLog(q, frames[kind]).size(), 2);
        QString text;
        // The callback receives the text that the chosen record shows; with a null parent nothing
        // needs a window.
        QVERIFY(records.Choose(nullptr, q, 1, false, [&](const QString& shown) { text = shown; }));
        QVERIFY(!text.isEmpty());
        if (kind == 16)
            QCOMPARE(EditorRecords::GridRows(text, FrameParams::MaxGridCells).first(), frames[kind].Grid.Headings);
    }

    // The calendar opens on the day; JSMITH's daily Team desk reminder makes
    // today's entry once, beside his own entries of today (from the Service
    // Desk) and tomorrow.
    QVERIFY(!frames[17].MonthView);
    const QDate today = QDate::currentDate();
    const QString todayText = today.toString(DateFormats::ShortDate);
    // The first generation makes one entry for today, and the second makes none, so repeated runs
    // do not duplicate it.
    QCOMPARE(JCommon::GenerateFrequencyCalendar(q, QStringLiteral("JSMITH"), todayText), 1);
    QCOMPARE(JCommon::GenerateFrequencyCalendar(q, QStringLiteral("JSMITH"), todayText), 0);
    QStringList entries;
    for (const QDate& day : {today, today.addDays(1)}) {
        for (const UserCalendar::Entry& e :
             UserCalendar::DayEntries(q, QStringLiteral("JSMITH"), day.toString(DateFormats::ShortDate)))
            entries << QStringLiteral("%1 %2 %3").arg(e.Date == todayText ? "today" : "tomorrow", e.Time, e.Link);
    }
    // Sorting makes the comparison independent of the order of days and entries.
    entries.sort();
    QCOMPARE(entries, (QStringList{"today  OPSMNTTDK", "today 10:30 OPSMNTSDK", "tomorrow 14:00 OPSMNTTDK"}));

    const FrameParams::FrameSettings& news = frames[22];
    QCOMPARE(news.FetchSeconds, 60);
    QCOMPARE(news.ChangeSeconds, 5);
    const QUrl feedUrl(news.FeedURL);
    QVERIFY(Feed::AllowedScheme(feedUrl));
    // The feed URL is a local file URL, so the test reads the same file the ticker fetches.
    QFile feedFile(feedUrl.toLocalFile());
    QVERIFY(feedFile.open(QIODevice::ReadOnly));
    QCOMPARE(Feed::Parse(feedFile.readAll()).Items.size(), 3);

    // The dial counts every user's views of the last year, over its orange level.
    const FrameParams::DialSettings& dial = frames[21].Dial;
    QCOMPARE(dial.DialType, 1);
    QVERIFY(dial.AllUsers);
    QCOMPARE(dial.PeriodUnit, QStringLiteral("Years"));
    QVERIFY(dial.OrangeLevel > 0);
    // The dial's count over all users for the last year must exceed the orange level.
    QVERIFY(DialCount(dial, QStringLiteral("JSMITH")).GetValue(q) > dial.OrangeLevel);

    const FrameParams::FrameSettings& picture = frames[20];
    QVERIFY(picture.GifLoop);
    q.SetSQLText(QStringLiteral("SELECT TheFileBLOB FROM J_FLOW_GIF WHERE FlowKey = 'OPSMNTTDK' AND FileName = ?"));
    q.PrepareSQL();
    q.SetParamString(1, picture.GifFile);
    q.Execute();
    QVERIFY(q.Fetch());
    QBuffer gif;
    // The GIF blob is served to QMovie from memory through a QBuffer, with the format named
    // explicitly.
    gif.setData(q.GetFieldBlob(1));
    q.CloseQuery();
    QMovie movie(&gif, "gif");
    QVERIFY(movie.isValid());
    QCOMPARE(movie.frameCount(), 4);
}

// "Corrective Action" waits for JSMITH, then MBROWN, whose answer completes it:
// the archive goes to the INI's archive folder under the company header, and
// the form is prepared again for the list and the viewer.
void TestDemoDatabase::formsOnlineCirculates()
{
    QTemporaryDir dir;
    DemoDatabase::create(dir.path());
    const IniFile ini(dir.filePath(QStringLiteral("JUVA.INI")));
    DataWrapper = new TJUVADataWrapper;
    for (int c : {1, 2}) {
        DataWrapper->Connection(c).SetupConnection(QStringLiteral("ACCESS"), QString(),
                                                   ini.value(QStringLiteral("Database"), QStringLiteral("Database")),
                                                   QString());
        DataWrapper->Connection(c).Connect();
    }
    GlobalParms = new CParm;
    CIni settings;
    // The blank template folder is given with a trailing slash. IniSettings points to this stack
    // object and is set back to null before the object goes out of scope.
    settings.BlankTemplate = ini.value(QStringLiteral("DataPaths"), QStringLiteral("BlankTemplate")) + QLatin1Char('/');
    IniSettings = &settings;
    const QString archive = ini.value(QStringLiteral("DataPaths"), QStringLiteral("ArchivePath"));
    // Switches CurrentUserID and recounts, since CountPendingForms reports through the global
    // PendingFormsCount.
    const auto waiting = [](const char* user) {
        CurrentUserID = QString::fromLatin1(user);
        PendingWork::CountPendingForms();
        return PendingFormsCount;
    };
    QCOMPARE(waiting("JSMITH"), 1);
    QCOMPARE(waiting("MBROWN"), 0);
    QCOMPARE(waiting("ADMIN"), 0);

    FormsCirculation jane(DataWrapper->Query(2), QStringLiteral("JSMITH"));
    const QList<FormsCirculation::Waiting> janes = jane.WaitingForms();
    QCOMPARE(janes.size(), 1);
    QCOMPARE(janes.first().title, QStringLiteral("Corrective Action"));
    const FormsCirculation::Form form = jane.Load(janes.first().id, true);
    QVERIFY(form.autoReset);
    QVERIFY(form.archiveFilePath.isEmpty());
    RichTextDocument text;
    QVERIFY(RichText::read(form.text, &text, nullptr));
    QVERIFY(text.toHtml().contains(QStringLiteral("***LIN***Control of Records")));
    // JSMITH's answer does not complete the form; the pending counts then move from him to MBROWN.
    QVERIFY(!jane.Answer(janes.first().id, QStringLiteral("Line supervisors informed."), archive).completed);
    QCOMPARE(waiting("JSMITH"), 0);
    QCOMPARE(waiting("MBROWN"), 1);

    // MBROWN answers through a new FormsCirculation on the same query, and his answer completes
    // the form.
    const FormsCirculation::Answered done = FormsCirculation(DataWrapper->Query(2), QStringLiteral("MBROWN"))
                                                .Answer(janes.first().id, QStringLiteral("Closed."), archive);
    QVERIFY(done.completed);
    QVERIFY(done.warning.isEmpty()); // DATA/Header.rtf heads the archive
    // The archive file's folder must be the INI's archive folder, compared as absolute paths.
    QCOMPARE(QFileInfo(done.archiveFile).absolutePath(), QFileInfo(archive).absoluteFilePath());
    QFile file(done.archiveFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    RichTextDocument archived;
    QVERIFY(RichText::read(file.readAll(), &archived, nullptr));
    QVERIFY(archived.toPlainText().startsWith(QStringLiteral("Example Manufacturing Ltd")));
    QVERIFY(archived.toPlainText().contains(QStringLiteral("[Jane Smith ")));
    QVERIFY(archived.toPlainText().contains(QStringLiteral("End of comments from users")));

    QList<UnreadLists::FormsCampaignRow> campaigns;
    UnreadLists::PreparedCampaigns(campaigns);
    // Completion appends a successor campaign, and the document's form now resolves to that
    // successor.
    QCOMPARE(campaigns.size(), 2);
    QCOMPARE(campaigns.last().id, done.successorId);
    QCOMPARE(Level3Loader::formsOnlineCampaign(QStringLiteral("QUA-AUD-PLN-00003")), done.successorId);
    IniSettings = nullptr;
    delete GlobalParms;
    GlobalParms = nullptr;
    delete DataWrapper;
    DataWrapper = nullptr;
}

// JSMITH finds the torque settings by title, keyword, label and attachment;
// the document has its history, links both ways, a chain of pictures 1, 2, 5
// that exist, and one mail waits in the queue for the demo's mail server.
void TestDemoDatabase::searchDetailsAndMailContent()
{
    QTemporaryDir dir;
    DemoDatabase::create(dir.path());
    const IniFile ini(dir.filePath(QStringLiteral("JUVA.INI")));
    TJUVAConnection connection(QStringLiteral("demo-search"));
    connection.SetupConnection(QStringLiteral("ACCESS"), QString(),
                               ini.value(QStringLiteral("Database"), QStringLiteral("Database")), QString());
    connection.Connect();
    TJUVAQuery q;
    q.DBConnection = &connection;

    const QString torque = QStringLiteral("OPS-PRD-ASM-00003");
    const GlobalSearch::Results found
        = GlobalSearch::Run(q, QStringLiteral("torque"), GlobalSearch::Mode::Full, {}, QStringLiteral("JSMITH"), 3);
    QVERIFY(found.errors.isEmpty());
    QStringList documents;
    for (const QStringList& row : found.documents)
        documents << row.first();
    QVERIFY(documents.contains(torque));
    QVERIFY(documents.contains(QStringLiteral("OPS-PRD-ASM-00001"))); // by its internal keywords only
    QVERIFY(std::any_of(found.gafs.cbegin(), found.gafs.cend(),
                        [](const QStringList& row) { return row.first() == QLatin1String("OPSPRDASM"); }));
    QVERIFY(!found.attachments.isEmpty());

    const std::optional<DocumentDetails::Header> header
        = DocumentDetails::ReadHeader(q, torque, QStringLiteral("Global 1"), QStringLiteral("Global 2"));
    QVERIFY(header);
    QCOMPARE(header->hdr1, QStringLiteral("Global 1"));
    QCOMPARE(DocumentDetails::Amendments(q, torque).size(), 3);
    const DocumentDetails::Associations a = DocumentDetails::ReadAssociations(q, torque);
    QVERIFY(!a.linksFrom.isEmpty());
    QCOMPARE(a.linksTo.size(), 3); // the inspection, the maintenance and the linked procedure
    QCOMPARE(a.images.size(), 3);
    QVERIFY(!a.gafs.isEmpty());
    const QString pictures = ini.value(QStringLiteral("DataPaths"), QStringLiteral("BMPpath")) + QLatin1Char('/');
    std::optional<DocumentDetails::Image> image = DocumentDetails::NamedImage(q, torque, QStringLiteral("Gauge step 1"));
    QList<int> chain;
    // Follows NextImage from "Gauge step 1" until it returns nothing. The sequence numbers 1, 2, 5
    // show that the chain steps over missing numbers, and every picture file must resolve under
    // BMPpath.
    while (image) {
        chain << image->seqNo;
        QString refusal;
        QVERIFY2(!DocumentDetails::PictureFile(pictures, image->file, &refusal).isEmpty(), qPrintable(refusal));
        image = DocumentDetails::NextImage(q, torque, image->seqNo);
    }
    QCOMPARE(chain, (QList<int>{1, 2, 5}));

    const QList<MailQueue::Mail> queued = MailQueue::Pending(q);
    QCOMPARE(queued.size(), 1);
    QCOMPARE(queued.first().files.size(), 1);
    q.SetSQLText(QStringLiteral("SELECT MailHost, MailPort, MailSSL, TrackAmend FROM J_PARM"));
    q.PrepareSQL();
    q.Execute();
    QVERIFY(q.Fetch());
    // Mail must go to the local host on port 8025 with SSL on, and amendment tracking must be on.
    QCOMPARE((QStringList{q.GetFieldString(1), q.GetFieldString(2), q.GetFieldString(3), q.GetFieldString(4)}),
             (QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("8025"), QStringLiteral("Y"), QStringLiteral("Y")}));
    q.CloseQuery();
}

// JSMITH macro-prints the document-control workflow; MBROWN, above the print
// level, may not; the structure listing shows the management department to
// ADMIN only.
void TestDemoDatabase::macroPrintAndStructureListing()
{
    QTemporaryDir dir;
    DemoDatabase::create(dir.path());
    // IniFileName must be set before CIni::Load, which reads the file it names.
    IniFileName = dir.filePath(QStringLiteral("JUVA.INI"));
    CIni ini;
    QVERIFY(ini.Load());
    IniSettings = &ini;
    DataWrapper = new TJUVADataWrapper;
    for (int c = 1; c <= 7; ++c) {
        DataWrapper->Connection(c).SetupConnection(QStringLiteral("ACCESS"), QString(), ini.Database, QString());
        DataWrapper->Connection(c).Connect();
    }
    GlobalParms = new CParm;
    QVERIFY(GlobalParms->PrintCover);
    // In test mode the message boxes can be read back through lastText and takeShown.
    MessageBox::setTestMode(true);

    CurrentUserID = QStringLiteral("JSMITH");
    CurrentSecLvl = 3;
    const QList<MacroPrint::Document> documents =
        MacroPrint::Select(ZoomTree(CurrentUserID, CurrentSecLvl), {"QUA", "DOC", "PRC", true, true});
    QStringList keys;
    for (const MacroPrint::Document& d : documents)
        keys << d.fullKey;
    // A controlled spreadsheet among them, printed behind its cover.
    QCOMPARE(column(DataWrapper->Query(4), QStringLiteral("SELECT FullKey FROM J_PROC_V4 WHERE Div = 'QUA' AND Dep = 'DOC' "
                                                          "AND Wfl = 'PRC' AND TheFileType = 'XLS' AND ControlCopy = 'Y'")),
             QStringList{"QUA-DOC-PRC-00004"});
    // The selection must hold these keys in this order, with no 00005 among them.
    QCOMPARE(keys, (QStringList{"QUA-DOC-PRC-00001", "QUA-DOC-PRC-00002", "QUA-DOC-PRC-00003", "QUA-DOC-PRC-00004",
                                "QUA-DOC-PRC-00006", "QUA-DOC-PRC-00007"}));
    QCOMPARE(MacroPrint::ImagesOf(documents), 3);
    const QString pdf = dir.filePath(QStringLiteral("macro.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    const MacroPrint::Summary summary = MacroPrint::Print(printer, documents, true, true);
    // Only one document gets a copy number line.
    QCOMPARE(summary.numbers, QStringList{QStringLiteral("QUA-DOC-PRC-00001 / 5")});
    // No picture of the GAF page or of the documents is missing.
    for (const QString& line : summary.skipped)
        QVERIFY2(!line.contains(QStringLiteral("picture")), qPrintable(line));
    // The PDF and DOC documents are reported as skipped because of their type. Joining the lines
    // gives one message for the checks.
    const QString skipped = summary.skipped.join(QLatin1Char('\n'));
    QVERIFY2(skipped.contains(QStringLiteral("QUA-DOC-PRC-00006: documents of type \"PDF\"")), qPrintable(skipped));
    QVERIFY(skipped.contains(QStringLiteral("QUA-DOC-PRC-00007: documents of type \"DOC\"")));
    const QString text = PdfFile::text(pdf);
    for (const char* expected : {"COVER PAGE", "Control of Documents", "Drafting a procedure", "Issuing a procedure"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
    // The controlled spreadsheet behind its cover, without a copy number.
    QVERIFY2(text.contains(QStringLiteral("Master Document Register")), qPrintable(skipped));
    QVERIFY(text.contains(QStringLiteral(" / 5")));
    const QList<QSizeF> sizes = PdfFile::pageSizes(pdf);
    // The page count that Print reports must match the pages actually in the PDF.
    QCOMPARE(summary.pages, sizes.size());
    // The workflow's GAF page comes first, landscape.
    QVERIFY(sizes.first().width() > sizes.first().height());
    // The text before the first form feed is the first page.
    QVERIFY(text.section(QLatin1Char('\f'), 0, 0).contains(QStringLiteral("Document Control Procedures")));

    // MBROWN is above the print level: refused before anything is counted.
    CurrentUserID = QStringLiteral("MBROWN");
    CurrentSecLvl = 7;
    // Printer test mode records writes under the temporary folder, so takeWritten shows whether
    // anything was sent.
    Printer::setTestMode(dir.path());
    {
        TfrmMprnt w;
        w.show();
        // Boxes raised by show() are discarded first, so the count below sees only FnOKClick's
        // box.
        MessageBox::takeShown();
        w.FnOKClick();
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Sorry, you are not authorised to print documents"));
        QCOMPARE(MessageBox::takeShown().size(), 1);
        QVERIFY(Printer::takeWritten().isEmpty());
    }
    Printer::setTestMode(QString());

    // The structure listing follows the tree: Management (level 2) for ADMIN only.
    for (const auto& [user, level, listed] : {std::tuple{"ADMIN", 1, true}, std::tuple{"JSMITH", 3, false}}) {
        // Each pass fills its own run through Query(3). The count on Query(4) adds
        // ScratchRun::Condition and binds it with run.Bind, so it reads the rows of this pass.
        ScratchRun run(DataWrapper->Query(3), StructureListing::Table, StructureListing::Columns);
        StructureListing::Fill(run, ZoomTree(QLatin1String(user), level), {});
        TJUVAQuery& q = DataWrapper->Query(4);
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM J_SREP_RUN WHERE Department = 'Management' AND ")
                     + ScratchRun::Condition());
        q.PrepareSQL();
        run.Bind(q);
        q.Execute();
        QVERIFY(q.Fetch());
        QCOMPARE(q.GetFieldInteger(1) > 0, listed);
        q.CloseQuery();
    }
    delete GlobalParms;
    GlobalParms = nullptr;
    delete DataWrapper;
    DataWrapper = nullptr;
    IniSettings = nullptr;
}

namespace {

// The INI file of a demo installation made in dir.
QString demoIn(const QTemporaryDir& dir)
{
    // Creates the installation before the INI is read, which Demo relies on in its member
    // initializer.
    DemoDatabase::create(dir.path());
    return dir.filePath(QStringLiteral("JUVA.INI"));
}

// A fresh demo installation and a query on its database.
struct Demo
{
    // dir is declared before ini, so it is initialised first and the installation exists when
    // demoIn is called. q is destroyed before connection, and connection before the folder is
    // removed.
    QTemporaryDir dir;
    IniFile ini;
    TJUVAConnection connection;
    TJUVAQuery q;

    explicit Demo(const QString& name)
        : ini(demoIn(dir))
        , connection(name)
    {
        connection.SetupConnection(QStringLiteral("ACCESS"), QString(), database(), QString());
        connection.Connect();
        q.DBConnection = &connection;
    }
    QString database() const { return ini.value(QStringLiteral("Database"), QStringLiteral("Database")); }
    QString folder(const char* key) const { return ini.value(QStringLiteral("DataPaths"), QLatin1String(key)); }

    QStringList values(const QString& sql, const QStringList& parameters = {})
    {
        return column(q, sql, parameters);
    }
};

// Unlike the loop in viewerActionsHaveTheirDocuments, repeated tags are kept. A text that cannot
// be read gives an empty list.
QStringList anchorsOf(const QByteArray& rtf)
{
    RichTextDocument doc;
    if (!RichText::read(rtf, &doc, nullptr))
        return {};
    QStringList tags;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                tags << it.fragment().charFormat().anchorHref();
    return tags;
}

} // namespace

// Every link in the texts a user reads (documents, forms, returned drafts)
// has its row, and the row leads to a document, GAF, picture or file that
// exists: no link ends in an error box or a blank viewer.
void TestDemoDatabase::everyLinkTagLeadsSomewhere()
{
    Demo demo(QStringLiteral("demo-links"));
    TJUVAQuery& q = demo.q;
    QList<std::pair<QString, QByteArray>> texts; // the document the text belongs to, the text
    // The three sources are document texts, form texts and returned drafts, each read as key and
    // blob.
    for (const char* sql : {"SELECT FullKey, TheFileData FROM J_PROC_V4 WHERE TheFileType = 'RTF' AND Deleted = 'N'",
                            "SELECT FullKey, TheFileBLOB FROM J_PROC_FORMS WHERE TheFileBLOB IS NOT NULL",
                            "SELECT FullKey, TheFileData FROM J_DasDraft_V4 WHERE TheFileType = 'RTF'"}) {
        q.CloseQuery();
        q.SetSQLText(QLatin1String(sql));
        q.PrepareSQL();
        q.Execute();
        while (q.Fetch())
            texts.append({q.GetFieldString(1).trimmed(), q.GetFieldBlob(2)});
        q.CloseQuery();
    }
    const QStringList documents = demo.values(QStringLiteral("SELECT FullKey FROM J_PROC_V4 WHERE Deleted = 'N'"));
    const QStringList gafs = demo.values(QStringLiteral("SELECT FlwKey FROM J_FLOW_V4"));
    int followed = 0;
    for (const auto& [key, text] : texts) {
        for (const QString& tag : anchorsOf(text)) {
            // An empty target list means TagTargets did not recognise the tag.
            const QList<std::pair<Level3Attachment::Band, QString>> targets = Level3Actions::TagTargets(tag);
            QVERIFY2(!targets.isEmpty(), qPrintable(key + QLatin1Char(' ') + tag));
            for (const auto& [band, name] : targets) {
                const QString where = key + QStringLiteral(": ") + tag;
                switch (band) {
                // Document links need a J_LINK_V4 row whose LnkProc is a document that has not
                // been deleted.
                case Level3Attachment::DocumentLink: {
                    const QStringList target = demo.values(
                        QStringLiteral("SELECT LnkProc FROM J_LINK_V4 WHERE LnkKey = ? AND LnkName = ?"), {key, name});
                    QVERIFY2(!target.isEmpty() && documents.contains(target.first()), qPrintable(where));
                    break;
                }
                // GAF links must also have PrcOrFlow 'Y', and LnkProc must be a GAF key.
                case Level3Attachment::GafLink: {
                    const QStringList target = demo.values(QStringLiteral("SELECT LnkProc FROM J_LINK_V4 WHERE LnkKey = ? "
                                                                          "AND LnkName = ? AND PrcOrFlow = 'Y'"),
                                                           {key, name});
                    QVERIFY2(!target.isEmpty() && gafs.contains(target.first()), qPrintable(where));
                    break;
                }
                // A picture's file name must resolve under BMPpath through FolderFile.
                case Level3Attachment::Image: {
                    const QStringList file = demo.values(
                        QStringLiteral("SELECT ImFile FROM J_IMB WHERE ImKey = ? AND ImName = ?"), {key, name});
                    QString expected;
                    QVERIFY2(!file.isEmpty()
                                 && !GafScreen::FolderFile(demo.folder("BMPpath"), file.first(), &expected).isEmpty(),
                             qPrintable(where));
                    break;
                }
                // An external file's OLEPath must be an existing file.
                case Level3Attachment::ExternalFile: {
                    const QStringList file = demo.values(
                        QStringLiteral("SELECT OLEPath FROM J_OLE_V4 WHERE LnkKey = ? AND LnkName = ?"), {key, name});
                    QVERIFY2(!file.isEmpty() && QFileInfo(file.first()).isFile(), qPrintable(where));
                    break;
                }
                }
                ++followed;
            }
        }
    }
    // The procedures link to the document control procedure, which links on
    // to the records procedure.
    QVERIFY(followed > 0);
    // Returns an empty array for a key without text, which anchorsOf turns into an empty list.
    const auto textOf = [&texts](const QString& key) {
        const auto it = std::find_if(texts.cbegin(), texts.cend(), [&key](const auto& t) { return t.first == key; });
        return it == texts.cend() ? QByteArray() : it->second;
    };
    // These are exact lists, so each procedure carries exactly the one link tag named.
    QCOMPARE(anchorsOf(textOf(QStringLiteral("QUA-DOC-PRC-00002"))), QStringList{"***LIN***Control of Documents"});
    QCOMPARE(anchorsOf(textOf(QStringLiteral("QUA-DOC-PRC-00001"))), QStringList{"***LIN***Control of Records"});
}

// Pictures are stored as the suite stores them: by their name under the
// picture folder, so that another machine finds them under its own folder.
void TestDemoDatabase::picturesLieInThePictureFolder()
{
    Demo demo(QStringLiteral("demo-pictures"));
    const QStringList files = demo.values(QStringLiteral("SELECT ImFile FROM J_IMB"));
    QVERIFY(files.contains(QStringLiteral("Flowchart.png")));
    for (const QString& file : files) {
        // Every stored name must be relative.
        QVERIFY2(QDir::isRelativePath(file) && !file.contains(QLatin1Char(':')) && !file.startsWith(QLatin1Char('\\')),
                 qPrintable(file));
        QString expected;
        QVERIFY2(!QImage(GafScreen::FolderFile(demo.folder("BMPpath"), file, &expected)).isNull(), qPrintable(expected));
    }
}

// On every GAF each object (icon, label, hot spot, frame, hot panel) has a
// place of its own: a click always reaches the object the user sees there.
void TestDemoDatabase::gafObjectsLieApart()
{
    Demo demo(QStringLiteral("demo-places"));
    TJUVAQuery& q = demo.q;
    const QString bitmapFolder = demo.folder("BitmapPath") + QLatin1Char('/');
    q.SetSQLText(QStringLiteral("SELECT * FROM J_FLDATA_V4"));
    q.PrepareSQL();
    q.Execute();
    QHash<QString, QList<std::pair<QRect, QString>>> places;
    while (q.Fetch()) {
        TGAFFlowData object;
        // SELECT * rows are read by ReadFlowDataRecord, which is given the trimmed key from column
        // 1.
        object.Record = ReadFlowDataRecord(q, q.GetFieldString(1).trimmed());
        const TGAFFlowDataRecord& r = object.Record;
        const QString title = r.Title.trimmed();
        const int kind = object.ElementKind();
        QSize size;
        // Ignored objects take no place and are left out.
        if (kind == GafKind::Ignored) {
            continue;
        } else if (kind >= GafKind::IconGaf && kind <= GafKind::IconPicture) {
            size = QImage(GafScreen::IconFile(bitmapFolder, r, QString(), QString())).size();
        } else if (kind >= GafKind::Label && kind <= GafKind::LabelDocument) {
            // Laid out as the GAF window lays out its labels.
            QLabel label;
            label.setTextFormat(Qt::PlainText);
            label.setText(r.TextData);
            label.setFont(GafScreen::LabelFont(label.font(), r));
            label.adjustSize();
            size = label.size();
        } else {
            size = GafScreen::ControlSize(kind, r);
        }
        QVERIFY2(!size.isEmpty(), qPrintable(r.FlwKey + QLatin1Char(' ') + title));
        // The failure message names the object by its title, or by its text when the title is
        // empty.
        places[r.FlwKey].append({QRect(QPoint(r.X, r.Y), size), title.isEmpty() ? r.TextData : title});
    }
    q.CloseQuery();
    QVERIFY(places.contains(QStringLiteral("MNUMNUMNU")));
    for (auto it = places.cbegin(); it != places.cend(); ++it) {
        const QList<std::pair<QRect, QString>>& objects = it.value();
        // Each pair is compared once, i before j; four objects on a screen, for example, make six
        // checks.
        for (int i = 0; i < objects.size(); ++i)
            for (int j = i + 1; j < objects.size(); ++j)
                QVERIFY2(!objects.at(i).first.intersects(objects.at(j).first),
                         qPrintable(QStringLiteral("%1: \"%2\" and \"%3\" overlap")
                                        .arg(it.key(), objects.at(i).second, objects.at(j).second)));
    }
}

// The suite's modules are on, with rows that a user meets at logon: the
// dashboard's event and training rows, the course reminders and the
// company's logo in the main window.
void TestDemoDatabase::modulesShowTheirRows()
{
    Demo demo(QStringLiteral("demo-modules"));
    QVERIFY(Branding::ReadModules(demo.q));
    QVERIFY(BrandingOn);
    QVERIFY(!ClientEditionOn);
    QCOMPARE(Branding::ProductName(), QStringLiteral("JUVA"));
    QCOMPARE(Branding::MainCaption(BrandName, ProductTitleText), Branding::DesignedCaption());
    // IniFileName must point at the demo's INI before CIni::Load.
    IniFileName = demo.dir.filePath(QStringLiteral("JUVA.INI"));
    CIni settings;
    QVERIFY(settings.Load());
    // The logo's path is Badgepath plus BrandLogoFile, turned into a local path before loading.
    QVERIFY(!QImage(PathResolver::toLocal(settings.Badgepath + BrandLogoFile)).isNull());

    DataWrapper = new TJUVADataWrapper;
    for (int c : {1, 2}) {
        DataWrapper->Connection(c).SetupConnection(QStringLiteral("ACCESS"), QString(), demo.database(), QString());
        DataWrapper->Connection(c).Connect();
    }
    GlobalParms = new CParm;
    CurrentUserID = QStringLiteral("JSMITH");
    // RunCounts sets the module flags and counters checked below.
    PendingWork::RunCounts(QDate::currentDate());
    QVERIFY(ModuleTableRead && EventModuleOn && TrainingModuleOn);
    QVERIFY(OpenEventCount > 0);
    QVERIFY(FutureTrainingCount > 0);
    QVERIFY(TrainingFrequencyCount > 0);
    delete GlobalParms;
    GlobalParms = nullptr;
    delete DataWrapper;
    DataWrapper = nullptr;
}

// A project's first page opens from the index; each page shows the project
// and its items and leads to the next and back.
void TestDemoDatabase::librarianPagesLinkEachOther()
{
    Demo demo(QStringLiteral("demo-librarian"));
    TJUVADataWrapper wrapper;
    TJUVADataWrapper* previous = DataWrapper;
    // The local wrapper stands in for DataWrapper only during GetLibrarianFlowKey. Query 3 is
    // closed and the previous pointer restored before the wrapper goes out of scope.
    DataWrapper = &wrapper;
    for (int c : {1, 2, 3}) {
        wrapper.Connection(c).SetupConnection(QStringLiteral("ACCESS"), QString(), demo.database(), QString());
        wrapper.Connection(c).Connect();
    }
    const QString first = Common::GetLibrarianFlowKey(QStringLiteral("PRJ001"));
    wrapper.Query(3).CloseQuery();
    DataWrapper = previous;
    // The pages are ordered by LinNo, the order in which they lead from one to the next.
    const QStringList pages = demo.values(QStringLiteral("SELECT FlwKey FROM J_FLOW_V4 WHERE LibUser = 'PRJ001' "
                                                         "ORDER BY LinNo"));
    QCOMPARE(pages.size(), 2);
    QCOMPARE(first, pages.first());
    const QStringList documents = demo.values(QStringLiteral("SELECT FullKey FROM J_PROC_V4 WHERE Deleted = 'N'"));
    for (int i = 0; i < pages.size(); ++i) {
        const QStringList texts = demo.values(
            QStringLiteral("SELECT TextData FROM J_FLDATA_V4 WHERE FlwKey = ? AND TheType = 8 AND Y2 = 0"), {pages.at(i)});
        // The rows of TheType 8 with Y2 0 must mention the project name "Plant Extension".
        QVERIFY2(!texts.filter(QStringLiteral("Plant Extension")).isEmpty(), qPrintable(pages.at(i)));
        const QStringList items = demo.values(
            QStringLiteral("SELECT LnkKey FROM J_FLDATA_V4 WHERE FlwKey = ? AND TheType = 81 AND Y2 = 2"), {pages.at(i)});
        QVERIFY(!items.isEmpty());
        // Every item shown on a page must be a document that has not been deleted.
        for (const QString& item : items)
            QVERIFY2(documents.contains(item), qPrintable(item));
        // The first page expects only the next page and the last page only the previous one. With
        // two pages, page 0 expects pages[1] and page 1 expects pages[0].
        QStringList expected;
        if (i > 0)
            expected << pages.at(i - 1);
        if (i + 1 < pages.size())
            expected << pages.at(i + 1);
        QStringList links = demo.values(
            QStringLiteral("SELECT LnkKey FROM J_FLDATA_V4 WHERE FlwKey = ? AND TheType = 8 AND Y2 = 1"), {pages.at(i)});
        links.sort();
        QCOMPARE(links, expected);
    }
}

// The drafts that rejections handed back open with their content, and the
// prepared forms campaign has the users who answer it once it is started.
void TestDemoDatabase::returnedDraftsAndCampaignParticipants()
{
    Demo demo(QStringLiteral("demo-drafts"));
    TJUVAQuery& q = demo.q;
    q.SetSQLText(QStringLiteral("SELECT FromReqNo, TheFileType, TheFileData FROM J_DasDraft_V4"));
    q.PrepareSQL();
    q.Execute();
    QSet<int> returned;
    while (q.Fetch()) {
        const QString type = q.GetFieldString(2).trimmed();
        QCOMPARE(type, QStringLiteral("RTF"));
        RichTextDocument doc;
        QVERIFY(RichText::read(q.GetFieldBlob(3), &doc, nullptr));
        QVERIFY(!doc.toPlainText().trimmed().isEmpty());
        returned.insert(q.GetFieldInteger(1));
    }
    q.CloseQuery();
    // The set must contain all three request numbers 901, 902 and 903.
    QVERIFY(returned.contains({901, 902, 903}));

    QCOMPARE(demo.values(QStringLiteral("SELECT Status FROM J_PROC_FORMS WHERE FORMS_ID = 1")), QStringList{"0"});
    // Status 0 rows ordered by Seq give the order in which users answer once the campaign starts.
    QCOMPARE(demo.values(QStringLiteral("SELECT TheUserId FROM J_PROC_FORMS_USERS WHERE FORMS_ID = 1 AND Status = 0 "
                                        "ORDER BY Seq")),
             (QStringList{"JSMITH", "MBROWN", "ADMIN"}));
}

QTEST_MAIN(TestDemoDatabase)
#include "tst_demodatabase.moc"
