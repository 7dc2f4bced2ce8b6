// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "Level3Fixture.h"
#include "platform/XlsxWriter.h"
#include "core/AuditTrail.h"
#include "library/Level3Loader.h"
#include "platform/Clock.h"

using namespace Level3Fixture;

namespace {
// Minimal rich-text bytes stored as the document file in every test whose type is not XLS.
// writesTheWorkingCopyAndRemovesStaleOnes checks that the working copy holds exactly these bytes,
// so changing them changes only the payload, not any expectation.
const QByteArray rtf = QByteArrayLiteral("{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}} Procedure text\\par}");
}

// Qt Test case that drives Level3Loader against a test database. init runs before every slot, so
// each slot starts with emptied tables, the fixture structure and a new temporary working
// directory. Results are read both from what view returns and from the globals the fixture
// exposes, such as Level3Document, Level3PrintAllowed and the Max counters.
class TestLevel3Loader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadByType_data();
    void loadByType();
    void damagedSpreadsheetIsNotShownNorAudited_data();
    void damagedSpreadsheetIsNotShownNorAudited();
    void buttonsAtLevelBoundaries_data();
    void buttonsAtLevelBoundaries();

    void readsTheRowByPosition();
    void writesTheWorkingCopyAndRemovesStaleOnes();
    void otherTypesGetAWorkingCopyOnly();
    void missingRowStopsTheLoad();
    void documentOutsideTheUsersLevelsIsRefused_data();
    void documentOutsideTheUsersLevelsIsRefused();
    void emptyFileIsNotShownNorAudited();
    void typeThatIsNoExtensionWritesNothing();
    void auditRowOfAView();
    void titleRemark();
    void attachmentBands();
    void changeRequestsOfTheDocument();
    void formsOnlineCampaign();

private:
    // Created once in initTestCase and kept for the whole run. Only the table contents are reset
    // per test.
    std::unique_ptr<TestDatabase> m_db;
    // Replaced in init for every test. The previous QTemporaryDir is destroyed with its files, so
    // working copies or stale files from one test never reach the next.
    std::unique_ptr<QTemporaryDir> m_work;
    // Absolute path of a name inside the current working directory. Tests compare it with
    // r.workingCopyPath, so the loader must report the same joined path.
    QString workFile(const QString& name) const { return QDir(m_work->path()).filePath(name); }
};

void TestLevel3Loader::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
}

void TestLevel3Loader::init()
{
    // Called here without options, so every test starts from the default settings.
    // changeRequestsOfTheDocument calls it again with DASStopSameDay to switch a rule on partway
    // through.
    setUp(*m_db);
    emptyTables(*m_db);
    insertStructure(5, 5);
    m_work = std::make_unique<QTemporaryDir>();
}

void TestLevel3Loader::cleanup()
{
    // Hands Clock a null QDateTime after each test, so a time fixed by auditRowOfAView or
    // changeRequestsOfTheDocument is not carried into later tests.
    Clock::setFixed(QDateTime());
}

void TestLevel3Loader::loadByType_data()
{
    // An empty workingCopy means no working copy is expected, and then the outcome must be
    // ContentFailed with no audit row. The other columns feed the ExcelDisplay and ExcelSheets
    // fields of the stored row.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("excelDisplay");
    QTest::addColumn<int>("excelSheets");
    QTest::addColumn<QString>("workingCopy");
    QTest::addColumn<Level3Page>("page");
    QTest::addColumn<int>("sheets");

    // RTF is copied under the RVF extension and shows no sheets, even though ExcelSheets says 3.
    QTest::newRow("rich text") << "RTF" << "G" << 3 << "HEPROC.RVF" << Level3Page::RichText << 0;
    QTest::newRow("grids, 3 sheets") << "XLS" << "G" << 3 << "HEPROC.XLSX" << Level3Page::SheetGrids << 3;
    // The workbook has 12 tabs and 12 are asked, but the grid page shows 10.
    QTest::newRow("grids, 12 sheets shows 10") << "XLS" << "G" << 12 << "HEPROC.XLSX" << Level3Page::SheetGrids << 10;
    // Asking for 14 of a 12-tab workbook still gives 10, so the cap holds above the workbook size.
    QTest::newRow("grids, 14 asked") << "XLS" << "G" << 14 << "HEPROC.XLSX" << Level3Page::SheetGrids << 10;
    QTest::newRow("grids, no sheets") << "XLS" << "G" << 0 << "HEPROC.XLSX" << Level3Page::SheetGrids << 0;
    // With "W" the whole workbook is shown, all 12 tabs, whatever ExcelSheets says, here 2.
    QTest::newRow("within shows the workbook") << "XLS" << "W" << 2 << "HEPROC.XLSX" << Level3Page::SheetWithin << 12;
    // An empty ExcelDisplay and "X" both give the outside page with no sheets, yet a working copy
    // is still written.
    QTest::newRow("outside, empty") << "XLS" << "" << 2 << "HEPROC.XLSX" << Level3Page::SheetOutside << 0;
    QTest::newRow("outside, X") << "XLS" << "X" << 2 << "HEPROC.XLSX" << Level3Page::SheetOutside << 0;
    QTest::newRow("drawing") << "DWG" << "" << 0 << "HEPROC.DWG" << Level3Page::Drawing << 0;
    // DXF still gets a working copy under its own extension but opens no page.
    QTest::newRow("DXF has no page") << "DXF" << "" << 0 << "HEPROC.DXF" << Level3Page::None << 0;
    // The spreadsheet fields are ignored for DOC even when set to "G".
    QTest::newRow("DOC") << "DOC" << "G" << 1 << "HEPROC.DOC" << Level3Page::None << 0;
    QTest::newRow("PPT") << "PPT" << "" << 0 << "HEPROC.PPT" << Level3Page::None << 0;
    QTest::newRow("PPS") << "PPS" << "" << 0 << "HEPROC.PPS" << Level3Page::None << 0;
    // Only upper-case "RTF" counts as rich text. Lower-case "rtf" is handled as any other type and
    // keeps its own spelling in the file name.
    QTest::newRow("small rtf is another type") << "rtf" << "" << 0 << "HEPROC.rtf" << Level3Page::None << 0;
    // A type containing a path, or an empty type, produces no working copy and fails.
    QTest::newRow("path in the type") << "../x" << "" << 0 << "" << Level3Page::None << 0;
    QTest::newRow("empty type") << "" << "" << 0 << "" << Level3Page::None << 0;
}

void TestLevel3Loader::loadByType()
{
    QFETCH(QString, type);
    QFETCH(QString, excelDisplay);
    QFETCH(int, excelSheets);
    QFETCH(QString, workingCopy);
    XlsxWriter book;
    // Twelve tabs make the 10-sheet cap and the "W" row, which shows 12, distinguishable. Each A1
    // cell names its tab.
    for (int i = 1; i <= 12; ++i)
        book.setText(book.addSheet(QStringLiteral("Tab %1").arg(i)), 0, 0, QStringLiteral("cell of %1").arg(i));
    // Only the XLS rows store the workbook; every other type stores the rich-text bytes.
    const QByteArray file = type == QLatin1String("XLS") ? book.toByteArray() : rtf;
    insertDocument(1, type, file, {{QStringLiteral("ExcelDisplay"), excelDisplay}, {QStringLiteral("ExcelSheets"), excelSheets}});

    // The remark is empty here, so the title is not altered.
    const auto r = view(Level3Loader(m_work->path()), keyFor(1), QString());
    QTEST(r.display.page, "page");
    QTEST(int(r.sheets.size()), "sheets");
    // The first shown sheet must be tab 1, so sheets are taken from the start of the workbook.
    if (!r.sheets.isEmpty())
        QCOMPARE(r.sheets.first().cell(0, 0), QStringLiteral("cell of 1"));
    QCOMPARE(r.workingCopyPath.isEmpty(), workingCopy.isEmpty());
    // The audit row is written only when the document is actually shown.
    if (workingCopy.isEmpty()) {
        QCOMPARE(r.outcome, Level3Loader::Outcome::ContentFailed);
        QCOMPARE(auditRows(), 0);
    } else {
        QCOMPARE(r.outcome, Level3Loader::Outcome::Shown);
        QCOMPARE(r.workingCopyPath, workFile(workingCopy));
        QVERIFY(QFile::exists(r.workingCopyPath));
        QCOMPARE(auditRows(), 1);
    }
}

void TestLevel3Loader::damagedSpreadsheetIsNotShownNorAudited_data()
{
    QTest::addColumn<QByteArray>("file");
    XlsxWriter book;
    book.setText(book.addSheet(QStringLiteral("One")), 0, 0, QStringLiteral("x"));
    const QByteArray whole = book.toByteArray();
    // Keeps the first half of a valid workbook, so for example 1000 bytes become 500 and the
    // archive is cut off.
    QTest::newRow("truncated") << whole.left(whole.size() / 2);
    QTest::newRow("not a workbook") << QByteArray("plain text, not a spreadsheet");
}

// Only the prefix of the message is fixed; what follows the colon comes from the failure and is
// not compared. A failed spreadsheet must leave no sheets and no audit row.
void TestLevel3Loader::damagedSpreadsheetIsNotShownNorAudited()
{
    QFETCH(QByteArray, file);
    insertDocument(1, QStringLiteral("XLS"), file, {{QStringLiteral("ExcelSheets"), 1}});
    const auto r = view(Level3Loader(m_work->path()), keyFor(1), QString());
    QCOMPARE(r.outcome, Level3Loader::Outcome::ContentFailed);
    QVERIFY2(r.message.startsWith(QStringLiteral("The spreadsheet of the document %1 cannot be shown: ").arg(keyFor(1))),
             qPrintable(r.message));
    QVERIFY(r.sheets.isEmpty());
    QCOMPARE(auditRows(), 0);
}

// From these rows, emailAndPdf holds when the user's level is at or below the email threshold (5
// against 5 or 4, not 6). It also needs USESELECT, which print needs too. changeRequest needs
// mayRaise and is off for XLS and DWG.
void TestLevel3Loader::buttonsAtLevelBoundaries_data()
{
    QTest::addColumn<bool>("useSelect");
    QTest::addColumn<int>("emailSecLvl");
    QTest::addColumn<int>("userSecLvl");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("mayRaise");
    QTest::addColumn<bool>("print");
    QTest::addColumn<bool>("emailAndPdf");
    QTest::addColumn<bool>("changeRequest");

    QTest::newRow("level equal to the threshold") << true << 5 << 5 << "RTF" << true << true << true << true;
    QTest::newRow("level one above") << true << 5 << 6 << "RTF" << true << true << false << true;
    QTest::newRow("level one below") << true << 5 << 4 << "RTF" << true << true << true << true;
    // With USESELECT off, print and email stay off even though level 1 is far below threshold 9.
    QTest::newRow("no USESELECT") << false << 9 << 1 << "RTF" << true << false << false << true;
    QTest::newRow("may not raise") << true << 5 << 5 << "RTF" << false << true << true << false;
    QTest::newRow("spreadsheet") << true << 5 << 5 << "XLS" << true << true << true << false;
    QTest::newRow("drawing") << true << 5 << 5 << "DWG" << true << true << true << false;
}

// The first call passes off values (false, -1, 0) for the three middle arguments, and all three
// extra buttons must be off. The later calls pass (true, 0, 1), which turn them on whatever the
// type, levels or mayRaise.
void TestLevel3Loader::buttonsAtLevelBoundaries()
{
    QFETCH(bool, useSelect);
    QFETCH(int, emailSecLvl);
    QFETCH(int, userSecLvl);
    QFETCH(QString, type);
    QFETCH(bool, mayRaise);
    // Only USESELECT and TheFileType are set; every other field keeps its default.
    TLevel3Document doc;
    doc.USESELECT = useSelect;
    doc.TheFileType = type;
    const Level3Buttons b = Level3Loader::buttonsFor(doc, false, -1, 0, userSecLvl, emailSecLvl, mayRaise);
    QTEST(b.print, "print");
    QTEST(b.emailAndPdf, "emailAndPdf");
    QTEST(b.changeRequest, "changeRequest");
    QVERIFY(!b.dasInfo);
    QVERIFY(!b.formsOnline);
    QVERIFY(!b.attachments);
    QVERIFY(Level3Loader::buttonsFor(doc, true, 0, 1, userSecLvl, emailSecLvl, mayRaise).dasInfo);
    QVERIFY(Level3Loader::buttonsFor(doc, true, 0, 1, userSecLvl, emailSecLvl, mayRaise).formsOnline);
    QVERIFY(Level3Loader::buttonsFor(doc, true, 0, 1, userSecLvl, emailSecLvl, mayRaise).attachments);
}

// Loads one document and checks each field of Level3Document against the row the fixture inserted,
// including ExcelSheets 4 as given here.
void TestLevel3Loader::readsTheRowByPosition()
{
    insertDocument(1, QStringLiteral("RTF"), rtf, {{QStringLiteral("ExcelSheets"), 4}});
    const auto r = view(Level3Loader(m_work->path()), keyFor(1), QString());
    QCOMPARE(r.outcome, Level3Loader::Outcome::Shown);
    QVERIFY(r.message.isEmpty());
    const TLevel3Document& d = Level3Document;
    QCOMPARE(d.PrcKey, QStringLiteral("DIVDEPWFL"));
    QCOMPARE(d.RefNo, 1);
    QCOMPARE(d.ISO, QStringLiteral("ISO-1"));
    QCOMPARE(d.EffDate, QStringLiteral("2024/03/01"));
    QCOMPARE(d.RevDate, QStringLiteral("2024/04/02"));
    QCOMPARE(d.RevNo, 3);
    QCOMPARE(d.Hdr1, QStringLiteral("Header one"));
    QCOMPARE(d.Hdr2, QStringLiteral(" ")); // empty text columns count as one blank
    QCOMPARE(d.Title, QStringLiteral("Document 1"));
    QCOMPARE(d.FullKey, keyFor(1));
    QVERIFY(d.ReadOnly);
    QVERIFY(!d.Deleted);
    // Shelf is read as text in the same yyyy/MM/dd form as the other date fields.
    QCOMPARE(d.Shelf, QStringLiteral("2026/01/31"));
    QCOMPARE(d.ShelfStat, 2);
    QVERIFY(d.USESELECT);
    QCOMPARE(d.TheFileType, QStringLiteral("RTF"));
    QCOMPARE(d.ExcelSheets, 4);
    QCOMPARE(d.Orientation, QStringLiteral("P"));
    QCOMPARE(d.PaperSize, QStringLiteral("9"));
    QCOMPARE(d.PDFOptionValue, 7);
    QVERIFY(d.EmailRestricted);
    QCOMPARE(d.EmailRestrictedTo, QStringLiteral("qa@example.com"));
    // USESELECT is on in the fixture row, which is what allows printing here.
    QVERIFY(Level3PrintAllowed);

    // The PDF option value counts only when its switch is on.
    m_db->exec(QStringLiteral("UPDATE J_PROC_V4 SET PDFOption = 'y', USESELECT = 'N'"));
    // Reloading after the update shows that lower-case 'y' does not turn the PDF switch on, so the
    // value falls back to -1. USESELECT 'N' clears printing.
    view(Level3Loader(m_work->path()), keyFor(1), QString());
    QCOMPARE(Level3Document.PDFOptionValue, -1);
    QVERIFY(!Level3PrintAllowed);
}

void TestLevel3Loader::writesTheWorkingCopyAndRemovesStaleOnes()
{
    // One file for every working-copy name other than the RVF name. Loading an RTF document must
    // delete all six.
    const QStringList stale = {QStringLiteral("HEPROC.XLS"), QStringLiteral("HEPROC.XLSX"), QStringLiteral("HEPROC.DOC"),
                               QStringLiteral("HEPROC.PPT"), QStringLiteral("HEPROC.PPS"), QStringLiteral("HEPROC.DWG")};
    for (const QString& name : stale) {
        QFile f(workFile(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The content does not matter; only the existence of the file is checked afterwards.
        f.write("old");
    }
    insertDocument(1, QStringLiteral("RTF"), rtf);
    const auto r = view(Level3Loader(m_work->path()), keyFor(1), QString());
    QCOMPARE(r.workingCopyPath, workFile(QStringLiteral("HEPROC.RVF")));
    QFile copy(r.workingCopyPath);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // The stored bytes are written unchanged, with no conversion from RTF.
    QCOMPARE(copy.readAll(), rtf);
    for (const QString& name : stale)
        QVERIFY2(!QFile::exists(workFile(name)), qPrintable(name));
}

void TestLevel3Loader::otherTypesGetAWorkingCopyOnly()
{
    // Arbitrary bytes for a DOC row. The test only checks that they reach the working copy byte
    // for byte.
    const QByteArray doc = QByteArrayLiteral("\xD0\xCF\x11\xE0 word processor bytes");
    insertDocument(2, QStringLiteral("DOC"), doc);
    const auto r = view(Level3Loader(m_work->path()), keyFor(2), QString());
    // Shown without a page: the working copy and the audit row are the whole result.
    QCOMPARE(r.outcome, Level3Loader::Outcome::Shown);
    QCOMPARE(r.display.page, Level3Page::None);
    QFile copy(workFile(QStringLiteral("HEPROC.DOC")));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), doc);
    QCOMPARE(auditRows(), 1);
}

void TestLevel3Loader::missingRowStopsTheLoad()
{
    insertDocument(1, QStringLiteral("RTF"), rtf);
    // One loader is reused so that the second, failing view follows a successful one.
    Level3Loader loader(m_work->path());
    QCOMPARE(view(loader, keyFor(1), QString()).outcome, Level3Loader::Outcome::Shown);
    QCOMPARE(auditRows(), 1);

    // No document 99 was inserted, so reading its row fails.
    const auto r = view(loader, keyFor(99), QString());
    QCOMPARE(r.outcome, Level3Loader::Outcome::Refused);
    QCOMPARE(r.message, QStringLiteral("Fatal error retrieving J_PROC_V4 record"));
    // Nothing of the previous document stays under the new key.
    QVERIFY(Level3Document.FullKey.isEmpty());
    QVERIFY(Level3Document.Title.isEmpty());
    QVERIFY(!Level3PrintAllowed);
    QVERIFY(!QFile::exists(workFile(QStringLiteral("HEPROC.RVF"))));
    QVERIFY(!r.buttons.print);
    // Still only the first view's audit row; a refused view adds none.
    QCOMPARE(auditRows(), 1);
}

void TestLevel3Loader::documentOutsideTheUsersLevelsIsRefused_data()
{
    // Shown only when neither the department nor the workflow level is below 5. Levels above it,
    // such as 9, are allowed.
    QTest::addColumn<int>("depSecLvl");
    QTest::addColumn<int>("wflSecLvl");
    QTest::addColumn<bool>("shown");
    QTest::newRow("both at the user's level") << 5 << 5 << true;
    QTest::newRow("both above") << 9 << 9 << true;
    QTest::newRow("department below") << 4 << 9 << false;
    QTest::newRow("workflow below") << 9 << 4 << false;
}

void TestLevel3Loader::documentOutsideTheUsersLevelsIsRefused()
{
    QFETCH(int, depSecLvl);
    QFETCH(int, wflSecLvl);
    QFETCH(bool, shown);
    // Updates every row of both tables before the document is inserted.
    m_db->exec(QStringLiteral("UPDATE J_DEPT SET SecLvl = ?"), {depSecLvl});
    m_db->exec(QStringLiteral("UPDATE J_WFL SET SecLvl = ?"), {wflSecLvl});
    insertDocument(1, QStringLiteral("RTF"), rtf);
    const auto r = view(Level3Loader(m_work->path()), keyFor(1), QString());
    QCOMPARE(r.outcome == Level3Loader::Outcome::Shown, shown);
    QCOMPARE(QFile::exists(workFile(QStringLiteral("HEPROC.RVF"))), shown);
    QCOMPARE(auditRows(), shown ? 1 : 0);
    // On refusal the message names the key, and no row data is left in Level3Document.
    if (!shown) {
        QCOMPARE(r.outcome, Level3Loader::Outcome::Refused);
        QVERIFY(r.message.contains(keyFor(1)));
        QVERIFY(Level3Document.FullKey.isEmpty());
    }
}

void TestLevel3Loader::emptyFileIsNotShownNorAudited()
{
    // An empty file stored for an otherwise valid row.
    insertDocument(1, QStringLiteral("RTF"), QByteArray());
    const auto r = view(Level3Loader(m_work->path()), keyFor(1), QString());
    QCOMPARE(r.outcome, Level3Loader::Outcome::ContentFailed);
    QCOMPARE(r.message, QStringLiteral("The document %1 has no file stored.").arg(keyFor(1)));
    QVERIFY(!QFile::exists(workFile(QStringLiteral("HEPROC.RVF"))));
    QCOMPARE(Level3Document.FullKey, keyFor(1)); // the row itself is shown
    // The row loads, but with nothing to write there is no working copy and no audit row.
    QCOMPARE(auditRows(), 0);
}

void TestLevel3Loader::typeThatIsNoExtensionWritesNothing()
{
    insertDocument(1, QStringLiteral("../../x"), rtf);
    // The working directory lies two levels below the temporary root, and the root is then checked
    // for files. This shows that no name built from this type was written there.
    const auto r = view(Level3Loader(QDir(m_work->path()).filePath(QStringLiteral("a/b"))), keyFor(1), QString());
    QCOMPARE(r.outcome, Level3Loader::Outcome::ContentFailed);
    // The message quotes the offending type.
    QVERIFY(r.message.contains(QStringLiteral("../../x")));
    QVERIFY(r.workingCopyPath.isEmpty());
    QVERIFY(QDir(m_work->path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    QCOMPARE(auditRows(), 0);
}

void TestLevel3Loader::auditRowOfAView()
{
    // Fixed so the audit date and time can be compared exactly: 2024-05-06 07:08:09 must appear as
    // 2024/05/06 and 07:08:09.
    Clock::setFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    insertDocument(1, QStringLiteral("RTF"), rtf);
    view(Level3Loader(m_work->path()), keyFor(1), QStringLiteral("Someone"));
    // Query slot 2 is closed first so it starts without an open result before the audit table is
    // read directly.
    TJUVAQuery& q = DataWrapper->Query(2);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT TheModule, TheScreenCode, TheUserID, TheDate, TheTime, WhatWasDone, MoreDetails "
                                "FROM J_SYSTEM_AUDIT"));
    q.PrepareSQL();
    q.Execute();
    QVERIFY(q.Fetch());
    QCOMPARE(q.GetFieldString(1), QStringLiteral("JReadV4"));
    QCOMPARE(q.GetFieldString(2), QStringLiteral("Lvl3"));
    // The user column is TESTER, not the remark passed to view.
    QCOMPARE(q.GetFieldString(3), QStringLiteral("TESTER"));
    QCOMPARE(q.GetFieldString(4), QStringLiteral("2024/05/06"));
    QCOMPARE(q.GetFieldString(5), QStringLiteral("07:08:09"));
    QCOMPARE(q.GetFieldString(6), QStringLiteral("View Document"));
    QCOMPARE(q.GetFieldString(7), QStringLiteral("FullKey: %1").arg(keyFor(1))); // the row key, without the remark
    // Exactly one audit row for one view.
    QVERIFY(!q.Fetch());
    q.CloseQuery();
}

void TestLevel3Loader::titleRemark()
{
    insertDocument(1, QStringLiteral("RTF"), rtf);
    Level3Loader loader(m_work->path());
    // The remark is appended in square brackets right after the title, with no blank.
    view(loader, keyFor(1), QStringLiteral("Jane Reader"));
    QCOMPARE(Level3Document.Title, QStringLiteral("Document 1[Jane Reader]"));
    // The same loader with an empty remark gives back the plain title, so the remark is not kept
    // between views.
    view(loader, keyFor(1), QString());
    QCOMPARE(Level3Document.Title, QStringLiteral("Document 1"));
    // Called directly with true, the helper puts a blank before the bracket, unlike the title
    // built by view.
    QCOMPARE(Level3Loader::titleWithRemark(QStringLiteral("T"), QStringLiteral("R"), true), QStringLiteral("T [R]"));
}

void TestLevel3Loader::attachmentBands()
{
    const QString key = keyFor(1);
    insertDocument(1, QStringLiteral("RTF"), rtf);
    // J_IMB rows land in the Image band (0). J_LINK_V4 rows with PrcOrFlow "Y" land in band 2
    // (GafLink), and those with "N" in band 1. The link for keyFor(2) belongs to another document
    // and is ignored.
    insertCentral(QStringLiteral("J_IMB"), {{QStringLiteral("ImKey"), key}, {QStringLiteral("ImName"), QStringLiteral("Plan")}, {QStringLiteral("SeqNo"), 1}});
    insertCentral(QStringLiteral("J_LINK_V4"), {{QStringLiteral("LnkKey"), key}, {QStringLiteral("LnkName"), QStringLiteral("Main")}, {QStringLiteral("PrcOrFlow"), QStringLiteral("Y")}});
    insertCentral(QStringLiteral("J_LINK_V4"), {{QStringLiteral("LnkKey"), key}, {QStringLiteral("LnkName"), QStringLiteral("Side")}, {QStringLiteral("PrcOrFlow"), QStringLiteral("Y")}});
    insertCentral(QStringLiteral("J_LINK_V4"), {{QStringLiteral("LnkKey"), keyFor(2)}, {QStringLiteral("LnkName"), QStringLiteral("Other")}, {QStringLiteral("PrcOrFlow"), QStringLiteral("N")}});

    auto r = view(Level3Loader(m_work->path()), key, QString());
    // One image and two flow links make three entries, with the image first.
    QCOMPARE(r.attachments.entries.size(), 3);
    QCOMPARE(r.attachments.entries.at(0).name, QStringLiteral("Plan"));
    QCOMPARE(r.attachments.entries.at(0).band, Level3Attachment::Image);
    QCOMPARE(r.attachments.entries.at(2).band, Level3Attachment::GafLink);
    // The Max values read as running end positions per band. The image ends at 1, the empty link
    // band also ends at 1, flows end at 3, and the empty OLE band ends at 3.
    QCOMPARE(MaxImage, 1);
    QCOMPARE(MaxLink, 1);
    QCOMPARE(MaxFlow, 3);
    QCOMPARE(MaxOle, 3);
    QVERIFY(r.buttons.attachments);

    insertCentral(QStringLiteral("J_LINK_V4"), {{QStringLiteral("LnkKey"), key}, {QStringLiteral("LnkName"), QStringLiteral("Policy")}, {QStringLiteral("PrcOrFlow"), QStringLiteral("N")}});
    insertCentral(QStringLiteral("J_OLE_V4"), {{QStringLiteral("LnkKey"), key}, {QStringLiteral("LnkName"), QStringLiteral("Form")}, {QStringLiteral("OLEType"), 0}});
    r = view(Level3Loader(m_work->path()), key, QString());
    QStringList names;
    for (const Level3Attachment& a : r.attachments.entries)
        names.append(QString::number(a.band) + a.name);
    // Entries are ordered by band: image, link, flows, then the J_OLE_V4 row in band 3.
    QCOMPARE(names, QStringList({"0Plan", "1Policy", "2Main", "2Side", "3Form"}));
    // After the added link and OLE row the ends become 1, 2, 4 and 5.
    QCOMPARE(MaxImage, 1);
    QCOMPARE(MaxLink, 2);
    QCOMPARE(MaxFlow, 4);
    QCOMPARE(MaxOle, 5);

    // Document 3 has no attachments, so the list is empty, the button is off and MaxOle drops to
    // 0.
    insertDocument(3, QStringLiteral("RTF"), rtf);
    r = view(Level3Loader(m_work->path()), keyFor(3), QString());
    QVERIFY(r.attachments.entries.isEmpty());
    QVERIFY(!r.buttons.attachments);
    QCOMPARE(MaxOle, 0);
}

void TestLevel3Loader::changeRequestsOfTheDocument()
{
    const QString key = keyFor(1);
    insertDocument(1, QStringLiteral("RTF"), rtf);
    // The fixed day, 2024-06-10, decides which requests count as made today.
    Clock::setFixed(QDateTime(QDate(2024, 6, 10), QTime(12, 0)));
    auto request = [&](int no, const QDate& day, int status, const QString& isDel) {
        insertCentral(QStringLiteral("J_DAS_V4"), {{QStringLiteral("ReqNo"), no}, {QStringLiteral("Datum"), day},
                                                   {QStringLiteral("FullKey"), key}, {QStringLiteral("Status"), status},
                                                   {QStringLiteral("IsDel"), isDel}});
    };
    request(1, QDate(2024, 6, 9), 3, QStringLiteral("N")); // rejected yesterday
    Level3Loader loader(m_work->path());
    // A request rejected on an earlier day is neither open nor of today.
    auto r = view(loader, key, QString());
    QVERIFY(!r.openChangeRequest);
    QVERIFY(!r.buttons.dasInfo);
    QVERIFY(!RequestedToday);

    request(2, QDate(2024, 6, 10), 1, QStringLiteral("C")); // today, cancelled
    r = view(loader, key, QString());
    QVERIFY(!r.openChangeRequest);
    // The cancelled request is dated today, yet RequestedToday stays false while DASStopSameDay is
    // off.
    QVERIFY(!RequestedToday); // the same-day rule is off

    // The requests inserted earlier remain after this call. Once the rule is on, the cancelled
    // same-day request counts, but it still does not open a request.
    setUp(*m_db, {{QStringLiteral("DASStopSameDay"), QStringLiteral("Y")}});
    r = view(loader, key, QString());
    QVERIFY(RequestedToday);
    QVERIFY(!r.openChangeRequest);

    // An approved request dated before today that is not cancelled makes the request open and
    // turns on dasInfo.
    request(3, QDate(2024, 6, 1), 2, QStringLiteral("N")); // approved, not cancelled
    r = view(loader, key, QString());
    QVERIFY(r.openChangeRequest);
    QVERIFY(r.buttons.dasInfo);
}

void TestLevel3Loader::formsOnlineCampaign()
{
    const QString key = keyFor(1);
    insertDocument(1, QStringLiteral("RTF"), rtf);
    // A row with status 1 is not taken as a campaign, so the id stays -1 and the button is off.
    insertCentral(QStringLiteral("J_PROC_FORMS"), {{QStringLiteral("FORMS_ID"), 4}, {QStringLiteral("FullKey"), key}, {QStringLiteral("Status"), 1}});
    Level3Loader loader(m_work->path());
    auto r = view(loader, key, QString());
    QCOMPARE(r.formsCampaignId, -1);
    QVERIFY(!r.buttons.formsOnline);
    // A status 0 row makes its id the campaign. Id 0 is a real campaign, distinct from -1, and
    // turns the button on.
    insertCentral(QStringLiteral("J_PROC_FORMS"), {{QStringLiteral("FORMS_ID"), 0}, {QStringLiteral("FullKey"), key}, {QStringLiteral("Status"), 0}});
    r = view(loader, key, QString());
    QCOMPARE(r.formsCampaignId, 0);
    QVERIFY(r.buttons.formsOnline);
}

// The class is declared in this .cpp with Q_OBJECT, so the generated moc file is included at the
// end.
QTEST_MAIN(TestLevel3Loader)
#include "tst_Level3Loader.moc"
