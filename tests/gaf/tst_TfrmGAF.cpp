/*
 * Tests the TfrmGAF screen window by building screens in a temporary database and then driving
 * clicks, toolbar buttons, window states and printing. initTestCase runs once and seeds
 * parameters, folders, bitmaps, a small executable, mapped drive letters and the shared screen
 * GAF1. init and cleanup wrap each test: they put message boxes, help topics, process launches and
 * shell opens into recording mode, reset the globals the window reads, and install a fresh
 * TGAFFlowList whose windows are real TfrmGAF objects. open() adds a flow, logs each flow event as
 * "code index text" in m_commands, and answers code-0 events with m_answer. The tests then compare
 * these logs, the recorded joins and messages, and control geometry against expected values.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "app/GafCommandHandler.h"
#include "core/MinimiseTogether.h"
#include "core/CurrentUser.h"
#include "core/HelpTopics.h"
#include "core/ModalWindow.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "gaf/GafFrames.h"
#include "gaf/GafJoins.h"
#include "gaf/GafScreen.h"
#include "gaf/TGAFFlowList.h"
#include "gaf/TfrmGAF.h"
#include "library/Level3Document.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/ProcessLauncher.h"
#include "platform/ShellOpener.h"
#include "printing/Printer.h"
#include "support/PdfFile.h"
#include "support/TestDatabase.h"

namespace {

// One screen-object row as insertGaf writes it to J_FLDATA_V4; brace lists fill the fields in
// declaration order, so rows given ten values keep "N" for bold and strike.
struct Object
{
    // Written to TheType; it picks which control is built, and buildsEachKind shows the controls
    // load grouped by this type rather than in list order.
    int type;
    // Rows whose X2 and Y2 are zero take their size from elsewhere (an icon gets its bitmap's
    // 32x24); rows with X2 and Y2 set are sized by the difference, e.g. 260-200 by 140-100 gives
    // 60x40.
    int x, y, x2, y2;
    QString lnkKey;
    QString textData;
    // For type-12 rows this value picks the kind of control, e.g. 15 gives the panel tooled
    // "Reports" and 16 the one tooled "DAS", even though both titles are blank.
    int shadow;
    QString title;
    // Compared with the level passed to Display; levelsAndRepeatedDisplay hides a row of 7 from a
    // level-10 user but shows it at level 0.
    int secLvl;
    QString bold = QStringLiteral("N");
    QString strike = QStringLiteral("N");
};

// Writes a solid-colour BMP of the given size; a failed save is recorded by QVERIFY, which returns
// only from this helper, so the caller keeps going.
void saveImage(const QString& file, const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(file, "BMP"));
}

// Answers the next modal window once it is open (looking for it for at most two seconds).
void whenModal(std::function<void(QWidget*)> answer, int tries = 100)
{
    // Polls every 20 ms with a single-shot timer that re-arms itself with one try fewer, so 100
    // tries give about two seconds; callers must arm it before the call that opens the modal
    // window, because that call blocks in its own event loop, where these timers still fire.
    QTimer::singleShot(20, qApp, [answer, tries] {
        if (QWidget* w = ModalWindow::Active())
            answer(w);
        else if (tries > 0)
            whenModal(answer, tries - 1);
    });
}

} // namespace

// Each private slot is one test; QtTest runs them in declaration order, with init before and
// cleanup after every one.
class TestTfrmGAF : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all tests and builds the shared database, folders, files and the GAF1
    // screen.
    void initTestCase();
    // Runs before each test and resets the recorders and globals that tests change.
    void init();
    void cleanup();
    void cleanupTestCase();

    void buildsEachKind();
    void levelsAndRepeatedDisplay();
    void scalesToTheScreen();
    void missingBackground();
    void unreadableIcon();
    void frames();
    void clicks();
    void appLinks();
    void programStartedComesToTheFront();
    void requestLock();
    void helpPointer();
    void toolbar();
    void toolbarSpansTheWindow();
    // Each _data slot supplies rows to the slot declared right after it, which then runs once per
    // row.
    void activationLeavesTheWindowWhereItIs_data();
    void activationLeavesTheWindowWhereItIs();
    void refreshThenMinimizeAll();
    void clickWhileOpeningActsOnceInPlace();
    void openingNeverAsksForTheWholeScreen_data();
    void openingNeverAsksForTheWholeScreen();
    void listOpenedFromTheGafStaysInFront();
    void printScreen();

private:
    // Replaces any earlier screen with the same key; animate defaults to "N".
    void insertGaf(const QString& key, const QString& image, const QList<Object>& objects, const QString& animate = "N");
    // The level defaults to 10, the level most rows of GAF1 are stored with.
    TfrmGAF* open(const QString& key, int secLvl = 10);
    // Number of "GAF Viewed" audit rows, read before and after an open to count displays.
    int auditRows() const;

    // Owns the temporary database for the whole test case; reset last in cleanupTestCase.
    std::unique_ptr<TestDatabase> m_db;
    // Rebuilt by init for every test, so each test starts with no open flows and flow numbers
    // start again at 1.
    std::unique_ptr<TGAFFlowList> m_flows;
    // One "code index text" entry per flow event raised by the windows that open() created.
    QStringList m_commands;
    // Written back into the text of each code-0 event; init resets it to "NO".
    QString m_answer = QStringLiteral("NO");
    QString m_bmp;
    // Work folder passed to every Display call; frame inputs, DAS drafts and print pictures are
    // expected inside it.
    QString m_work;
};

void TestTfrmGAF::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    // auditRows reads through DataWrapper, so the wrapper must be installed before any test
    // queries it.
    m_db->installGlobalWrapper();
    // LogFlowKey is the key expected for Main Menu and for Home without a home key;
    // AdjustGAFResolution "N" keeps ScalePercent at 0 unless a test changes it; EMAPPNAME is the
    // name the "**EM**" app-link cases expect not to find.
    m_db->seedParameters({{"ShowGAFHints", "Y"}, {"AllowMacroPrint", "Y"}, {"LogFlowKey", "MNUMNUMNU"},
                          {"AdjustGAFResolution", "N"}, {"EMAPPNAME", "EVENTS"}});
    // Created after seeding, so they read the seeded values; cleanupTestCase deletes them and sets
    // the pointers back to null.
    GlobalParms = new CParm;
    IniSettings = new CIni;
    const QDir dir(m_db->tempPath());
    // Each path ends in '/' because file names are appended directly, e.g. FLOWpath + "menu.bmp".
    IniSettings->FLOWpath = dir.filePath(QStringLiteral("FLOW")) + QLatin1Char('/');
    IniSettings->BitmapPath = dir.filePath(QStringLiteral("FLOWBMP")) + QLatin1Char('/');
    IniSettings->ApplicationPath = dir.filePath(QStringLiteral("APPS")) + QLatin1Char('/');
    m_bmp = IniSettings->BitmapPath;
    m_work = dir.filePath(QStringLiteral("work")) + QLatin1Char('/');
    for (const QString& folder : {IniSettings->FLOWpath, m_bmp, IniSettings->ApplicationPath, m_work})
        QVERIFY(QDir().mkpath(folder));
    // A 400x300 background; buildsEachKind expects it at (0,36) with that same size, under the
    // 36-pixel toolbar.
    saveImage(IniSettings->FLOWpath + QStringLiteral("menu.bmp"), QSize(400, 300), Qt::white);
    // Icon bitmaps for the rows that show pictures; their 32x24 size is the size expected of icon
    // controls.
    for (const char* icon : {"05000", "06000", "20000", "21000"})
        saveImage(m_bmp + QLatin1String(icon) + QStringLiteral(".BMP"), QSize(32, 24), Qt::blue);
    // An executable TOOL.EXE in the application folder, so app links find a program that exists;
    // appLinks expects its full path as the launched program.
    QFile tool(IniSettings->ApplicationPath + QStringLiteral("TOOL.EXE"));
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\n");
    tool.close();
    // Owner execute permission is added to whatever permissions the new file already has.
    QVERIFY(tool.setPermissions(tool.permissions() | QFile::ExeOwner));
    // The drives that stored paths name, with the files the objects open.
    for (const char* drive : {"S", "C"}) {
        const QString folder = dir.filePath(QLatin1String(drive) + QStringLiteral("drive/"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("DOCS")) && QDir().mkpath(folder + QStringLiteral("WORK")));
        PathResolver::mapDrive(QLatin1Char(drive[0]), folder);
    }
    // Opening for writing creates each file empty; only their existence is needed by the file and
    // "**OLE**" clicks.
    for (const char* file : {"Sdrive/DOCS/notes.txt", "Cdrive/WORK/report.doc"}) {
        QFile f(dir.filePath(QLatin1String(file)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    // Fifteen rows covering each object type; the "Plain words" row sets both bold and strike to
    // "Y", and the type-3 row is expected to produce no control at all.
    const QList<Object> all = {
        {1, 10, 50, 0, 0, "QUAAUDPLN", "L", 0, "Audit planning", 10},
        {2, 60, 50, 0, 0, "QUA-DOC-PRC-00001", "L", 0, "Control of Documents", 10},
        {14, 110, 50, 0, 0, "C:\\WORK", "TOOL.EXE /USERID /X", 0, "Tool", 10},
        {21, 160, 50, 0, 0, "plan.bmp", "L", 0, "Plan picture", 10},
        {8, 10, 100, 0, 0, " ", "Plain words", 0, " ", 0, "Y", "Y"},
        {8, 10, 130, 0, 1, "QUAAUDPLN", "To audits", 0, "Audits", 0},
        {81, 10, 160, 0, 2, "QUA-DOC-PRC-00002", "A document", 0, "Records", 0},
        {12, 200, 100, 260, 140, "OPSPRDASM", "L", 0, "Assembly", 10},
        {12, 200, 150, 260, 190, "QUA-DOC-PRC-00003", "L", 1, "Change Requests", 7},
        {12, 200, 200, 260, 240, "C:\\WORK", "TOOL.EXE", 2, "Run", 10},
        {12, 270, 100, 330, 140, " ", "S:\\DOCS\\notes.txt", 3, "Notes", 10},
        {12, 270, 150, 330, 190, "plan.bmp", "L", 4, "Plan", 10},
        {12, 340, 100, 390, 140, " ", "L", 15, " ", 10},
        {12, 340, 150, 390, 190, " ", "L", 16, " ", 10},
        {3, 0, 0, 0, 0, " ", "L", 0, "ignored", 10},
    };
    insertGaf(QStringLiteral("GAF1"), QStringLiteral("menu.bmp"), all);
}

void TestTfrmGAF::cleanupTestCase()
{
    // Undoes the drive mappings and frees the globals before the database goes, so nothing is left
    // pointing at deleted objects.
    PathResolver::unmapDrive(QLatin1Char('S'));
    PathResolver::unmapDrive(QLatin1Char('C'));
    delete GlobalParms;
    GlobalParms = nullptr;
    delete IniSettings;
    IniSettings = nullptr;
    m_db.reset();
}

void TestTfrmGAF::init()
{
    // Each recorder is switched on and then drained with take, so a test only sees what it caused.
    MessageBox::setTestMode(true);
    MessageBox::takeShown();
    HelpTopics::setRecording(true);
    HelpTopics::takeRecorded();
    ProcessLauncher::setRecording(true);
    ProcessLauncher::takeRecorded();
    ShellOpener::setRecording(true);
    ShellOpener::takeRecorded();
    m_commands.clear();
    m_answer = QStringLiteral("NO");
    // Tests set these globals around single calls; resetting them here keeps a failed test from
    // leaking them into the next one.
    GafFromRequestLink = false;
    HomeGafKey.clear();
    m_flows = std::make_unique<TGAFFlowList>();
    // Flows create their windows through this factory, so Display builds a real TfrmGAF that
    // open() can cast to.
    m_flows->CreateWindow = [](int index, const QString& key) -> std::unique_ptr<GafWindow> {
        return std::make_unique<TfrmGAF>(index, key);
    };
    // The window code reaches the list through this global; cleanup nulls it before destroying the
    // list it points at.
    GafFlowList = m_flows.get();
}

void TestTfrmGAF::cleanup()
{
    // Replaces the joins with defaults, dropping lambdas that capture locals of the finished test
    // and would otherwise dangle.
    GafWindowJoins() = GafJoins();
    GafFlowList = nullptr;
    m_flows.reset();
    // Resets the clock with an invalid QDateTime after tests that fix the time.
    Clock::setFixed(QDateTime());
    MessageBox::setTestMode(false);
    HelpTopics::setRecording(false);
    ProcessLauncher::setRecording(false);
    ShellOpener::setRecording(false);
}

void TestTfrmGAF::insertGaf(const QString& key, const QString& image, const QList<Object>& objects,
                            const QString& animate)
{
    // Removes both the header and the object rows first, so a key reused by several tests (NOBG,
    // LINKS) is replaced rather than duplicated.
    m_db->exec(QStringLiteral("DELETE FROM J_FLOW_V4 WHERE FlwKey = ?"), {key});
    m_db->exec(QStringLiteral("DELETE FROM J_FLDATA_V4 WHERE FlwKey = ?"), {key});
    // RevNo 3, the revision date and the "Title of KEY" title are what the header, DAS draft and
    // print checks expect; AdjustResolution is "Y" for every screen.
    m_db->exec(QStringLiteral("INSERT INTO J_FLOW_V4 (FlwKey, TheImage, Title, GafAnimate, RevNo, RevDate, LibUser, LinNo, "
                              "AdjustResolution) VALUES (?,?,?,?,?,?,?,?,?)"),
               {key, image, QStringLiteral("Title of %1").arg(key), animate, 3, QStringLiteral("2026-05-17 00:00:00"),
                QString(), 0, QStringLiteral("Y")});
    // Font and colour columns are fixed for every row: FCol 255 is expected to show as red
    // (255,0,0) and FSize 11 as an 11-point font.
    for (const Object& o : objects)
        m_db->exec(QStringLiteral("INSERT INTO J_FLDATA_V4 (FlwKey, X, Y, X2, Y2, TheType, LnkKey, TextData, Shadow, Fill, "
                                  "ThreeD, Title, FCol, FSize, FName, FBold, FItalic, FUnderline, FStrike, SecLvl) "
                                  "VALUES (?,?,?,?,?,?,?,?,?,0,0,?,255,11,'Sans',?,'N','N',?,?)"),
                   {key, o.x, o.y, o.x2, o.y2, o.type, o.lnkKey, o.textData, o.shadow, o.title, o.bold, o.strike,
                    o.secLvl});
}

TfrmGAF* TestTfrmGAF::open(const QString& key, int secLvl)
{
    // AddFlow's result is treated as 1-based here: minus one gives the index Flow takes, and the
    // same number, e.g. 1 for a test's first flow, is the index seen in recorded commands.
    TGAFFlow& flow = m_flows->Flow(m_flows->AddFlow(key) - 1);
    // The text is passed by reference, so assigning m_answer for code 0 is how a test answers the
    // window; every other event is only logged.
    flow.OnFlowEvent = [this](QWidget*, quint8 code, QWidget*, int index, QString& text) {
        m_commands << QStringLiteral("%1 %2 %3").arg(code).arg(index).arg(text);
        if (code == 0)
            text = m_answer;
    };
    flow.Display(secLvl, QStringLiteral("JSMITH"), m_work);
    // The static_cast relies on the CreateWindow factory that init installs.
    return static_cast<TfrmGAF*>(flow.Window());
}

int TestTfrmGAF::auditRows() const
{
    // Uses query slot 1 and closes it before and after, so the slot is left free for the code
    // under test.
    TJUVAQuery& q = DataWrapper->Query(1);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM J_SYSTEM_AUDIT WHERE WhatWasDone = ?"));
    q.PrepareSQL();
    q.SetParamString(1, QStringLiteral("GAF Viewed"));
    q.Execute();
    q.Fetch();
    const int n = q.GetFieldInteger(1);
    q.CloseQuery();
    return n;
}

void TestTfrmGAF::buildsEachKind()
{
    // The count is taken before opening, so the check below proves exactly one audit row per
    // display.
    const int audits = auditRows();
    TfrmGAF* w = open(QStringLiteral("GAF1"));
    QVERIFY(w);
    QCOMPARE(auditRows(), audits + 1);
    QCOMPARE(w->LabelGAFRef->text(), QStringLiteral("GAF1"));
    QCOMPARE(w->GAFDetailsBox->title(), QStringLiteral("GAF Reference Number"));
    QCOMPARE(w->pToolbar->height(), 36);
    QCOMPARE(w->BackgroundImage->geometry(), QRect(0, 36, 400, 300));
    // Zero because AdjustGAFResolution is seeded as "N", so nothing is scaled.
    QCOMPARE(w->Header->ScalePercent, 0.0);

    // Objects in load order (by type): 1, 2, 3 (ignored), 8, 8, 8, 12 x 7, 14, 21, 81.
    QStringList kinds;
    // Collects ElementKind per loaded object; the positions here are the ones ObjectControl and
    // ObjectClick take.
    for (int i = 0; i < w->Objects->Count(); ++i)
        kinds << QString::number(w->Objects->Item(i).ElementKind());
    // Positions 5 to 11 are the seven type-12 rows in list order, 12 is type 14, 13 is type 21 and
    // 14 is type 81; the type-3 row at position 2 has kind 0.
    QCOMPARE(kinds.join(QLatin1Char(' ')), QStringLiteral("1 2 0 5 6 8 9 10 11 12 23 24 3 4 7"));
    QVERIFY(w->ObjectControl(2) == nullptr);

    auto* icon = qobject_cast<QLabel*>(w->ObjectControl(0));
    // Position comes from X and Y; the size is the icon bitmap's, since the row's X2 and Y2 are
    // zero.
    QCOMPARE(icon->geometry(), QRect(10, 50, 32, 24));
    QCOMPARE(icon->toolTip(), QStringLiteral("Audit planning"));
    QCOMPARE(icon->cursor().shape(), Qt::PointingHandCursor);

    auto* plain = qobject_cast<QLabel*>(w->ObjectControl(3));
    QCOMPARE(plain->text(), QStringLiteral("Plain words"));
    QVERIFY(plain->font().bold());
    QVERIFY(!plain->font().strikeOut()); // bold with strike-out shows bold only
    QCOMPARE(plain->font().pointSize(), 11);
    // FCol 255 from insertGaf, read as the red channel.
    QCOMPARE(plain->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QVERIFY(plain->toolTip().isEmpty());
    QCOMPARE(plain->cursor().shape(), Qt::ArrowCursor);
    // A type-8 row with a link key gets a "FlowLink: key title" hint; the type-81 row at position
    // 14 gets "ProcLink: key title".
    QCOMPARE(w->ObjectControl(4)->toolTip(), QStringLiteral("FlowLink: QUAAUDPLN Audits"));
    QCOMPARE(w->ObjectControl(14)->toolTip(), QStringLiteral("ProcLink: QUA-DOC-PRC-00002 Records"));
    QCOMPARE(w->ObjectControl(14)->pos(), QPoint(10, 160));

    QCOMPARE(w->ObjectControl(5)->geometry(), QRect(200, 100, 60, 40));
    QCOMPARE(w->ObjectControl(5)->toolTip(), QStringLiteral("Assembly"));
    QCOMPARE(w->ObjectControl(10)->toolTip(), QStringLiteral("Reports"));
    QCOMPARE(w->ObjectControl(11)->toolTip(), QStringLiteral("DAS"));
    // 390-340 by 140-100 gives 50x40.
    QCOMPARE(w->ObjectControl(11)->size(), QSize(50, 40));

    // Hints off: only the hot panels keep theirs.
    GlobalParms->ShowGAFHints.Value = false;
    TfrmGAF* quiet = open(QStringLiteral("GAF1"));
    GlobalParms->ShowGAFHints.Value = true;
    QVERIFY(quiet->ObjectControl(0)->toolTip().isEmpty());
    QVERIFY(quiet->ObjectControl(4)->toolTip().isEmpty());
    // Only the panel hints survive with hints off; icon and label hints are dropped.
    QCOMPARE(quiet->ObjectControl(10)->toolTip(), QStringLiteral("Reports"));

    // Toolbar, popup and menu as laid out.
    QCOMPARE(w->Button(QStringLiteral("cmdPrint"))->toolTip(), QStringLiteral("Print Screen"));
    QCOMPARE(w->Button(QStringLiteral("cmdExit"))->x(), 766);
    QCOMPARE(w->Button(QStringLiteral("cmdGAFRefresh"))->size(), QSize(24, 24));
    QVERIFY(!w->Button(QStringLiteral("cmdMprt"))->isHidden());
    QVERIFY(w->Button(QStringLiteral("cmdLibrarian"))->isHidden());
    QStringList popup;
    for (QAction* a : w->PopupMenu1->actions())
        popup << a->text();
    // The popup carries eight items in this order.
    QCOMPARE(popup, (QStringList{"Print", "Zoom", "Search", "Macro print", "Home", "Main menu", "DAS", "Header"}));
}

void TestTfrmGAF::levelsAndRepeatedDisplay()
{
    TfrmGAF* w = open(QStringLiteral("GAF1"), 11);
    // Counts only direct children of the canvas, so a repeated display that added controls would
    // change this number.
    const int controls = w->Canvas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size();
    // Level 11: labels with SECLVL 0 (counting as 10) and everything of 10 are hidden; panels show.
    QVERIFY(w->ObjectControl(3)->isHidden());
    QVERIFY(w->ObjectControl(0)->isHidden());
    QVERIFY(!w->ObjectControl(10)->isHidden());

    // Displayed again for a user of level 10: the same controls, shown by the new level.
    const int audits = auditRows();
    // Flow 1 is the one open() just made, since init starts every test with an empty list.
    TGAFFlow* flow = m_flows->FindOpenFlow(1);
    flow->Display(10, QStringLiteral("JSMITH"), m_work);
    // A second Display of the same window still writes an audit row.
    QCOMPARE(auditRows(), audits + 1);
    QCOMPARE(w->Canvas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), controls);
    QVERIFY(!w->ObjectControl(3)->isHidden());
    QVERIFY(!w->ObjectControl(0)->isHidden());
    QVERIFY(w->ObjectControl(6)->isHidden()); // SECLVL 7

    // Level 0 shows the row stored with level 7, and positions stay as first laid out.
    flow->Display(0, QStringLiteral("ADMIN"), m_work);
    QVERIFY(!w->ObjectControl(6)->isHidden());
    QCOMPARE(w->ObjectControl(0)->pos(), QPoint(10, 50));
}

void TestTfrmGAF::scalesToTheScreen()
{
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    // The background is three quarters of the screen width, so scaling must grow it to fill the
    // screen.
    const int background = screenWidth * 3 / 4;
    saveImage(IniSettings->FLOWpath + QStringLiteral("narrow.bmp"), QSize(background, 200), Qt::gray);
    insertGaf(QStringLiteral("WIDE"), QStringLiteral("narrow.bmp"), {{1, 100, 50, 0, 0, "X", "L", 0, "Icon", 10}});
    // Set to "G" only for this open, and set back before checking.
    GlobalParms->AdjustGAFResolution = QStringLiteral("G");
    TfrmGAF* w = open(QStringLiteral("WIDE"));
    GlobalParms->AdjustGAFResolution = QStringLiteral("N");
    // For a 1920-pixel screen the background is 1440 and the percent is 1920/1440*100-100, about
    // 33.3.
    const double percent = double(screenWidth) / background * 100 - 100;
    QCOMPARE(w->Header->ScalePercent, percent);
    // The expected size and places come from the GafScreen helpers, so the check holds on any
    // screen width.
    QCOMPARE(w->BackgroundImage->size(), GafScreen::ScaledBackground(QSize(background, 200), percent));
    QCOMPARE(w->ObjectControl(0)->pos(), QPoint(GafScreen::Scaled(100, percent), GafScreen::Scaled(50, percent)));
    QCOMPARE(w->ObjectControl(0)->size(), QSize(32, 24)); // sizes are never scaled

    // A repeated display keeps the scale and the places.
    m_flows->FindOpenFlow(1)->Display(10, QStringLiteral("JSMITH"), m_work);
    QCOMPARE(w->Header->ScalePercent, percent);
    QCOMPARE(w->ObjectControl(0)->pos(), QPoint(GafScreen::Scaled(100, percent), GafScreen::Scaled(50, percent)));
}

void TestTfrmGAF::missingBackground()
{
    // A missing file and a backslash path into the bitmap folder both count as missing; the
    // expected message ends with the name without its "..\FLOWBMP\" prefix.
    for (const char* image : {"nothing.bmp", "..\\FLOWBMP\\05000.BMP"}) {
        insertGaf(QStringLiteral("NOBG"), QLatin1String(image), {{8, 100, 50, 0, 0, " ", "Words", 0, " ", 0}});
        // Adjustment is on, yet with no background ScalePercent stays 0 and objects keep their
        // stored places.
        GlobalParms->AdjustGAFResolution = QStringLiteral("Y");
        TfrmGAF* w = open(QStringLiteral("NOBG"));
        GlobalParms->AdjustGAFResolution = QStringLiteral("N");
        const QString text = MessageBox::lastText();
        QVERIFY(text.startsWith(QStringLiteral("The GAF Backgound does not exist, please contact your Juva "
                                               "Administrator.\n\rThe expected GAF Background is:")));
        QVERIFY(text.endsWith(QString::fromLatin1(image).replace(QLatin1String("..\\FLOWBMP\\"), QString())));
        QCOMPARE(w->Header->ScalePercent, 0.0);
        QCOMPARE(w->ObjectControl(0)->pos(), QPoint(100, 50));
    }
    // No picture named: no message.
    MessageBox::takeShown();
    // An empty image name shows no message at all.
    insertGaf(QStringLiteral("NOBG"), QString(), {});
    open(QStringLiteral("NOBG"));
    QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestTfrmGAF::unreadableIcon()
{
    // A file that starts with the BMP signature but holds no picture, so loading fails.
    QFile damaged(m_bmp + QStringLiteral("06100.BMP"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("BM not a picture");
    damaged.close();
    // The test expects this row to look for the damaged file by that name.
    insertGaf(QStringLiteral("BADICON"), QStringLiteral("menu.bmp"), {{2, 10, 10, 0, 0, "X", "L", 1, "Broken", 10}});
    const int audits = auditRows();
    try {
        // The build failure leaves open() as a GafBuildError; reaching the next line means the
        // screen was built and the test fails.
        open(QStringLiteral("BADICON"));
        QFAIL("the screen was built");
    } catch (const GafBuildError& e) {
        QVERIFY(e.message().contains(m_bmp + QStringLiteral("06100.BMP")));
    }
    // A screen that failed to build writes no audit row.
    QCOMPARE(auditRows(), audits);
}

void TestTfrmGAF::frames()
{
    QList<GafFrameInputs> given;
    QList<QSize> panels;
    // Returns a frame builder that logs the inputs and the panel size it was given, then reports
    // ok as its result.
    const auto record = [&](bool ok) {
        return [&, ok](QWidget* panel, const GafFrameInputs& in) {
            given << in;
            panels << panel->size();
            return ok;
        };
    };
    // Builders for kinds 21 and 16 are recorded (21 reports failure); the one for 13 throws,
    // carrying the start-script text in its message.
    GafFrames::Register(21, record(false));
    GafFrames::Register(16, record(true));
    GafFrames::Register(13, [](QWidget*, const GafFrameInputs& in) -> bool {
        throw std::runtime_error(QStringLiteral("the script number \"%1\" is not a number").arg(in.StartScriptText).toStdString());
    });
    // The test expects registering kind 12 to be refused.
    QVERIFY(!GafFrames::Register(12, record(true)));
    // StartScriptText is the link key after its first nine characters: "123456789ABCDE" gives
    // "ABCDE" and "xxxxxxxxx12345" gives "12345"; the last row checks that loading goes on after
    // the frames.
    insertGaf(QStringLiteral("FRAMES"), QStringLiteral("menu.bmp"),
              {{12, 10, 10, 210, 210, "123456789ABCDE", "needle", 13, "Pressure", 10},
               {12, 10, 300, 110, 350, " ", "grid", 8, "Grid", 10},
               {12, 300, 10, 400, 60, "xxxxxxxxx12345", "script", 5, "Script", 10},
               {12, 300, 100, 400, 160, " ", "feed", 14, "News", 10},
               {1, 500, 10, 0, 0, "X", "L", 0, "After the frames", 10}});
    const int audits = auditRows();
    TfrmGAF* w = open(QStringLiteral("FRAMES"));
    // Empty builders unregister these kinds, so later tests never call lambdas that capture this
    // test's locals.
    GafFrames::Register(21, {});
    GafFrames::Register(16, {});
    GafFrames::Register(13, {});
    QCOMPARE(auditRows(), audits + 1); // the rest of the GAF opened

    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    // In load order: the icon (type 1), then the type-12 rows: dial, grid, script, RSS.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).text, QStringLiteral("Error with Dial"));
    QCOMPARE(shown.at(1).text, QStringLiteral("Error with script: GAF FRAMES, frame \"Script\": the script number "
                                               "\"12345\" is not a number"));
    QCOMPARE(given.size(), 2);
    QCOMPARE(given.at(0).Kind, 21);
    // The first builder call is kind 21, so its panel comes first; kind 13 threw before it could
    // log.
    QCOMPARE(panels.at(0), QSize(200, 216));
    // The grid panel is 110-10 by 350-300, i.e. 100x50.
    QCOMPARE(panels.at(1), QSize(100, 50));
    for (const GafFrameInputs& in : given) {
        QCOMPARE(in.GafFlwKey, QStringLiteral("FRAMES"));
        QCOMPARE(in.UserID, QStringLiteral("JSMITH"));
        QCOMPARE(in.WorkDir, m_work);
        if (in.Kind == 21) {
            QCOMPARE(in.FrameTitle, QStringLiteral("Pressure"));
            QCOMPARE(in.ParamText, QStringLiteral("needle"));
            QCOMPARE(in.StartScriptText, QStringLiteral("ABCDE"));
            QCOMPARE(in.FrameWidth, 200);
        } else {
            QCOMPARE(in.Kind, 16);
            QVERIFY(in.OnGridRow);
            // No graphical script frame on this screen takes the row: nothing is shown.
            in.OnGridRow(nullptr, QStringLiteral("[COLNameCOL]=[VALAnnVAL]"));
            QVERIFY(MessageBox::takeShown().isEmpty());
        }
    }
    // The failed script frame keeps its panel and shows the error; RSS without a frame is an empty panel.
    for (int i = 0; i < w->Objects->Count(); ++i) {
        const int kind = w->Objects->Item(i).ElementKind();
        QWidget* panel = w->ObjectControl(i);
        if (kind == 13) {
            // After its builder threw, the script frame's panel is 650x220 whatever the row's own
            // size, and holds a label named FrameError.
            QCOMPARE(panel->size(), QSize(650, 220));
            QVERIFY(panel->findChild<QLabel*>(QStringLiteral("FrameError")));
        } else if (kind == 22) {
            // Kind 22 has no builder registered, so its panel is left empty and without a frame
            // shape.
            QVERIFY(panel->children().isEmpty());
            QCOMPARE(static_cast<QFrame*>(panel)->frameShape(), QFrame::NoFrame);
        }
    }
}

void TestTfrmGAF::clicks()
{
    TfrmGAF* w = open(QStringLiteral("GAF1"));
    QStringList joins;
    // Joins are replaced with recorders, so clicks log what they would open instead of opening it;
    // cleanup restores the defaults.
    GafWindowJoins().pictureViewer = [&](QWidget*, const QString& file, const QString& title) {
        joins << QStringLiteral("picture %1 %2").arg(file, title);
    };
    GafWindowJoins().reports = [&](QWidget*) { joins << QStringLiteral("reports"); };
    GafWindowJoins().changeRequest = [&](QWidget*) { joins << QStringLiteral("change request"); };

    struct Click
    {
        int position;
        QStringList commands;
        QStringList joins;
        QString message;
    };
    const QString noCommittee = QStringLiteral(
        "ERROR! No DAS committee has been set up for New/Default documents. DAS cannot function correctly without "
        "this. Please contact your Administrator.");
    // Each row gives a position, the commands and joins it must raise, and the last message, if
    // any, that it must show.
    const QList<Click> table = {
        {0, {"13 1 QUAAUDPLN"}, {}, {}},                  // GAF icon
        {4, {"13 1 QUAAUDPLN"}, {}, {}},                  // GAF label
        {5, {"13 1 OPSPRDASM"}, {}, {}},                  // GAF hot spot
        {3, {}, {}, {}},                                  // plain label
        {13, {}, {"picture plan.bmp Plan picture"}, {}},  // picture icon
        {9, {}, {"picture plan.bmp Plan"}, {}},           // picture hot spot
        {10, {}, {"reports"}, {}},                        // hot panel "Reports"
        {11, {}, {}, noCommittee},                        // hot panel "DAS" without a committee
    };
    // Logs are cleared before each click, so each row is checked on its own.
    for (const Click& c : table) {
        m_commands.clear();
        joins.clear();
        MessageBox::takeShown();
        w->ObjectClick(c.position);
        QCOMPARE(m_commands, c.commands);
        QCOMPARE(joins, c.joins);
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.isEmpty() ? QString() : shown.last().text, c.message);
    }

    // A committee for new documents: the change-request form.
    m_db->exec(QStringLiteral("INSERT INTO J_DASCOM (Div, Dep, Wfl, FullKey, Comm) VALUES ('[N]','','','','QUALITY')"));
    joins.clear();
    w->ObjectClick(11);
    m_db->exec(QStringLiteral("DELETE FROM J_DASCOM"));
    QCOMPARE(joins, QStringList{"change request"});

    // A file hot spot opens the stored path made local.
    w->ObjectClick(8);
    // The recorded path is the mapped local file, not the stored S: path.
    QCOMPARE(ShellOpener::takeRecorded(), QStringList{QDir(m_db->tempPath()).filePath(QStringLiteral("Sdrive/DOCS/notes.txt"))});

    // Without the picture viewer the user is told.
    GafWindowJoins().pictureViewer = nullptr;
    // With the join set to null, a picture click shows a message instead.
    w->ObjectClick(9);
    QCOMPARE(MessageBox::lastText(), QStringLiteral("The picture viewer is not available in this version."));

    // A document: current document, the viewer modally, then no current document.
    QString modal;
    // Armed before the click, because the document viewer opens modally and ObjectClick(1) does
    // not return until it closes.
    whenModal([&modal](QWidget* viewer) {
        modal = QString::fromLatin1(viewer->metaObject()->className());
        viewer->close();
    });
    m_commands.clear();
    w->ObjectClick(1);
    QCOMPARE(modal, QStringLiteral("TfrmLevel3"));
    // Two code-4 events frame the modal viewer: one with the document key before it, one with
    // empty text after it.
    QCOMPARE(m_commands, (QStringList{"4 1 QUA-DOC-PRC-00001", "4 1 "}));

    // The access test is made on the GAF's own key, not on the target.
    insertGaf(QStringLiteral("*XYGAF"), QString(), {{1, 10, 10, 0, 0, "QUAAUDPLN", "L", 0, "Out", 10}});
    insertGaf(QStringLiteral("LINKS"), QString(), {{1, 10, 10, 0, 0, "*XYGAF", "L", 0, "In", 10}});
    m_commands.clear();
    // Inside the "*XYGAF" screen the click raises no command and shows the message, though its
    // target is an ordinary key.
    open(QStringLiteral("*XYGAF"))->ObjectClick(0);
    QVERIFY(m_commands.isEmpty());
    QCOMPARE(MessageBox::lastText(), QStringLiteral("You can only view MQX GAF's "));
    open(QStringLiteral("LINKS"))->ObjectClick(0);
    // From another screen a link to "*XYGAF" still raises the link command; the first word of the
    // entry is the event code.
    QCOMPARE(m_commands.last().section(QLatin1Char(' '), 0, 0), QStringLiteral("13"));
    QVERIFY(m_commands.last().endsWith(QStringLiteral("*XYGAF")));
}

void TestTfrmGAF::appLinks()
{
    struct Case
    {
        const char* textData;
        QString program;      // empty: nothing started
        QStringList arguments;
    };
    const QString tool = IniSettings->ApplicationPath + QStringLiteral("TOOL.EXE");
    // Each case gives the stored text, the program expected to start (empty when none may start)
    // and its arguments; "/USERID" is expected to become "/USERID=" plus the user id.
    const QList<Case> cases = {
        {"TOOL.EXE /USERID /X", tool, {"/USERID=JSMITH", "/X"}},
        {"\"" "TOOL.EXE\" \"a b\"", tool, {"a b"}},
        {"TOOL.EXE && rm -rf /", tool, {"&&", "rm", "-rf", "/"}}, // no shell: the words are arguments
        {"NOSUCH.EXE /USERID", {}, {}},
        {"**EM** start /USERID", {}, {}},                   // EVENTS.exe does not exist
        {"**EM** start", {}, {}},
        {"../FLOW/menu.bmp", {}, {}},                       // not a program
    };
    insertGaf(QStringLiteral("LINKS"), QString(), {{14, 10, 10, 0, 0, "C:\\WORK", "L", 0, "Tool", 10}});
    TfrmGAF* w = open(QStringLiteral("LINKS"));
    // The loaded record is edited in place so every case reuses one window; the click reads
    // TextData at click time.
    TGAFFlowDataRecord& r = const_cast<TGAFFlowDataRecord&>(w->Objects->Item(0).Record);
    for (const Case& c : cases) {
        r.TextData = QString::fromLatin1(c.textData);
        MessageBox::takeShown();
        w->ObjectClick(0);
        const QList<ProcessLauncher::Launch> launched = ProcessLauncher::takeRecorded();
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        // Every refused case shows one message that names the application and the directory.
        if (c.program.isEmpty()) {
            QVERIFY2(launched.isEmpty(), c.textData);
            QCOMPARE(shown.size(), 1);
            QVERIFY(shown.first().text.startsWith(QStringLiteral("Error trying to run App Link - either the application <")));
            QVERIFY(shown.first().text.endsWith(QStringLiteral("> or the directory <C:\\WORK> is not avialable")));
        } else {
            QCOMPARE(launched.size(), 1);
            QCOMPARE(launched.first().program, c.program);
            QCOMPARE(launched.first().arguments, c.arguments);
            QVERIFY(shown.isEmpty());
        }
    }
    // Over 256 characters: refused.
    r.TextData = QStringLiteral("TOOL.EXE ") + QString(250, QLatin1Char('x'));
    w->ObjectClick(0);
    QVERIFY(ProcessLauncher::takeRecorded().isEmpty());
    QVERIFY(MessageBox::lastText().startsWith(QStringLiteral("Error trying to run App Link")));
    // A program that cannot be started.
    ProcessLauncher::setRecordedResult(false);
    r.TextData = QStringLiteral("TOOL.EXE");
    w->ObjectClick(0);
    ProcessLauncher::setRecordedResult(true);
    QCOMPARE(MessageBox::lastText(),
             QStringLiteral("Error trying to run App Link - either the application <TOOL.EXE> or the directory "
                            "<C:\\WORK> is not avialable"));
    // "**OLE**": the file under the folder, opened with its program.
    ProcessLauncher::takeRecorded();
    // The "**OLE**" prefix names a file under the row's folder, C:\WORK, mapped to Cdrive/WORK.
    r.TextData = QStringLiteral("**OLE**report.doc");
    w->ObjectClick(0);
    QCOMPARE(ShellOpener::takeRecorded(), QStringList{QDir(m_db->tempPath()).filePath(QStringLiteral("Cdrive/WORK/report.doc"))});
    // A failed shell open shows an error that starts with "ShellExecute error #".
    ShellOpener::setRecordedResult(false);
    w->ObjectClick(0);
    ShellOpener::setRecordedResult(true);
    QVERIFY(MessageBox::lastText().startsWith(QStringLiteral("ShellExecute error #")));
}

// A program started from the GAF (an application link, a file hot spot) is
// seen at once: the GAF, which fills the screen, gives way. A program that
// could not be started leaves it as it was.
void TestTfrmGAF::programStartedComesToTheFront()
{
    insertGaf(QStringLiteral("LINKS"), QString(), {{14, 10, 10, 0, 0, "C:\\WORK", "TOOL.EXE", 0, "Tool", 10}});
    struct Case
    {
        const char* gaf;
        int position;
        bool starts;
    };
    // Each start that succeeds is paired with one that fails, for both an app link and a file hot
    // spot.
    const QList<Case> cases = {
        {"LINKS", 0, true},  // application link
        {"LINKS", 0, false},
        {"GAF1", 8, true},   // file hot spot
        {"GAF1", 8, false},
    };
    for (const Case& c : cases) {
        TfrmGAF* w = open(QLatin1String(c.gaf));
        w->Show();
        // The window must be active before the click, so the check below sees a real change of
        // state.
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Both recorders are set because each case reaches only one of them; the check below
        // demands exactly one recording.
        ProcessLauncher::setRecordedResult(c.starts);
        ShellOpener::setRecordedResult(c.starts);
        w->ObjectClick(c.position);
        ProcessLauncher::setRecordedResult(true);
        ShellOpener::setRecordedResult(true);
        QVERIFY2(ProcessLauncher::takeRecorded().size() + ShellOpener::takeRecorded().size() == 1, c.gaf);
        // A program started: this program goes down as a whole.
        for (const QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible())
                QVERIFY2(top->isMinimized() == c.starts, qPrintable(top->objectName() + QLatin1Char(' ') + c.gaf));
        }
        QCOMPARE(MessageBox::takeShown().isEmpty(), c.starts);
        if (c.starts) {
            // The user brings it back.
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            // Waits until the program's windows have settled after the restore, so the next case
            // starts from a quiet state.
            QTRY_VERIFY(MinimiseTogether::Program().AtRest());
        }
        w->Hide();
    }
}

void TestTfrmGAF::requestLock()
{
    // The flag is read when the window is built; it is cleared right after, and the window keeps
    // its own copy in FromRequestLink.
    GafFromRequestLink = true;
    TfrmGAF* w = open(QStringLiteral("GAF1"));
    GafFromRequestLink = false;
    QVERIFY(w->FromRequestLink);
    const QString lock = QStringLiteral("You are within a DAS request and cannot click away from this GAF.");
    // Icon, plain label and hot panel all give the lock message, even the label that does nothing
    // otherwise.
    for (int position : {0, 3, 10}) {
        w->ObjectClick(position);
        QCOMPARE(MessageBox::lastText(), lock);
    }
    for (const char* button : {"cmdZoom", "cmdSrch", "cmdMprt", "cmdHome", "cmdMainMenu", "cmdDAS", "cmdLibrarian"}) {
        MessageBox::takeShown();
        w->ToolbarClick(QLatin1String(button));
        QCOMPARE(MessageBox::lastText(), lock);
    }
    // No locked click or button raised a flow event.
    QVERIFY(m_commands.isEmpty());
    // Close, refresh's neighbours and the help pointer stay available.
    w->ToolbarClick(QStringLiteral("cmdHelp"));
    QVERIFY(w->HelpMode);
    w->ToolbarClick(QStringLiteral("cmdHelp"));
    w->Show();
    w->ToolbarClick(QStringLiteral("cmdExit"));
    // Exit raises the code-3 event with the GAF key and hides the window.
    QCOMPARE(m_commands, QStringList{"3 1 GAF1"});
    QVERIFY(w->isHidden());
}

void TestTfrmGAF::helpPointer()
{
    TfrmGAF* w = open(QStringLiteral("GAF1"));
    // Help mode changes the toolbar cursor to the what's-this shape until the mode ends.
    w->ToolbarClick(QStringLiteral("cmdHelp"));
    QVERIFY(w->HelpMode);
    QCOMPARE(w->pToolbar->cursor().shape(), Qt::WhatsThisCursor);
    // A button with a help context shows its topic and does nothing else.
    w->ToolbarClick(QStringLiteral("cmdZoom"));
    QCOMPARE(HelpTopics::takeRecorded(), QList<int>{2});
    QVERIFY(!w->HelpMode);
    QVERIFY(m_commands.isEmpty());
    // The second click acts.
    ZoomOpen = true;
    w->ToolbarClick(QStringLiteral("cmdZoom"));
    ZoomOpen = false;
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Zoom Function Already Open"));

    // Buttons without a context act at once; an object click leaves the mode and acts.
    w->ToolbarClick(QStringLiteral("cmdHelp"));
    int headers = 0;
    GafWindowJoins().headerDetails = [&](QWidget*, const QString&, int, int, int, int) { ++headers; };
    // Header has no help context, so it acts at once and help mode stays on.
    w->ToolbarClick(QStringLiteral("cmdHdr"));
    QCOMPARE(headers, 1);
    QVERIFY(w->HelpMode);
    // An object click ends help mode and still raises its link.
    w->ObjectClick(0);
    QVERIFY(!w->HelpMode);
    QCOMPARE(w->pToolbar->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(m_commands, QStringList{"13 1 QUAAUDPLN"});

    // Popup items are the buttons: in the mode, "Print" shows topic 4.
    w->ToolbarClick(QStringLiteral("cmdHelp"));
    // Popup actions go through the same path as the buttons, so in help mode Print records topic
    // 4.
    w->PopupMenu1->findChild<QAction*>(QStringLiteral("pmPrint"))->trigger();
    QCOMPARE(HelpTopics::takeRecorded(), QList<int>{4});
}

void TestTfrmGAF::toolbar()
{
    TfrmGAF* w = open(QStringLiteral("GAF1"));
    QStringList joins;
    GafWindowJoins().search = [&](QWidget*) { joins << QStringLiteral("search"); };
    GafWindowJoins().macroPrint = [&](QWidget*) { joins << QStringLiteral("macro print"); };
    // The join logs LibrarianOpen while it runs: it reads 1 during the call and false afterwards.
    GafWindowJoins().librarianPages = [&, w](QWidget*) { joins << QStringLiteral("librarian %1").arg(int(w->LibrarianOpen)); };
    GafWindowJoins().headerDetails = [&](QWidget*, const QString& key, int revNo, int y, int m, int d) {
        joins << QStringLiteral("header %1 %2 %3/%4/%5").arg(key).arg(revNo).arg(y).arg(m).arg(d);
    };
    QString draftImage;
    GafWindowJoins().draftFromGaf = [&](QWidget*, const QString& title, const QString& image) {
        joins << QStringLiteral("draft ") + title;
        draftImage = image;
    };

    // Search raises a code-0 event; answering "YES" makes the window report that search is already
    // open.
    m_answer = QStringLiteral("YES");
    w->ToolbarClick(QStringLiteral("cmdSrch"));
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Search Function Already Open"));
    m_answer = QStringLiteral("NO");
    w->ToolbarClick(QStringLiteral("cmdSrch"));
    // Each Search click raises a code-0 event; only the one answered "NO" goes on to raise "1 1
    // 1".
    QCOMPARE(m_commands, (QStringList{"0 1 ", "0 1 ", "1 1 1"}));
    w->ToolbarClick(QStringLiteral("cmdMprt"));
    w->ToolbarClick(QStringLiteral("cmdLibrarian"));
    QVERIFY(!w->LibrarianOpen);
    w->ToolbarClick(QStringLiteral("cmdHdr"));
    QCOMPARE(joins, (QStringList{"search", "macro print", "librarian 1", "header GAF1 3 2026/5/17"}));

    // Home: the user's home GAF, else the main-menu GAF; Main Menu: the main-menu GAF.
    m_commands.clear();
    // With a home key set, Home raises its event with that key and makes it CurrentGafKey; with
    // none, Home falls back to LogFlowKey, as Main Menu always does.
    HomeGafKey = QStringLiteral("HOMEHOMEH");
    w->ToolbarClick(QStringLiteral("cmdHome"));
    QCOMPARE(CurrentGafKey, QStringLiteral("HOMEHOMEH"));
    HomeGafKey.clear();
    w->ToolbarClick(QStringLiteral("cmdHome"));
    w->ToolbarClick(QStringLiteral("cmdMainMenu"));
    QCOMPARE(m_commands, (QStringList{"8 1 HOMEHOMEH", "8 1 MNUMNUMNU", "8 1 MNUMNUMNU"}));

    // Header details of a GAF without a revision date: today.
    Clock::setFixed(QDateTime(QDate(2027, 1, 9), QTime(10, 0)));
    w->Header->RevDate.clear();
    joins.clear();
    w->ToolbarClick(QStringLiteral("cmdHdr"));
    QCOMPARE(joins, QStringList{"header GAF1 3 2027/1/9"});

    // DAS: no committee, then a draft with the screen as an 8-bit picture.
    joins.clear();
    // The first DAS click has no committee and shows the error; the second, with one, calls the
    // draft join.
    w->ToolbarClick(QStringLiteral("cmdDAS"));
    QVERIFY(MessageBox::lastText().startsWith(QStringLiteral("ERROR! No DAS committee")));
    m_db->exec(QStringLiteral("INSERT INTO J_DASCOM (Div, Dep, Wfl, FullKey, Comm) VALUES ('[N]','','','','QUALITY')"));
    w->ToolbarClick(QStringLiteral("cmdDAS"));
    m_db->exec(QStringLiteral("DELETE FROM J_DASCOM"));
    QCOMPARE(joins, QStringList{"draft Title of GAF1"});
    // The draft picture is written as tmp.BMP in the work folder.
    QCOMPARE(draftImage, m_work + QStringLiteral("tmp.BMP"));
    QFile bmp(draftImage);
    QVERIFY(bmp.open(QIODevice::ReadOnly));
    const QByteArray head = bmp.read(30);
    QCOMPARE(head.left(2), QByteArray("BM"));
    // Byte 28 of a BMP file header holds bits per pixel, so the draft must be an 8-bit picture.
    QCOMPARE(int(quint8(head.at(28))), 8);

    // The toolbar stays at the top of the visible area however far the
    // screen is scrolled.
    w->Show();
    w->setWindowState(Qt::WindowNoState);
    // 300x200 is smaller than the 400x336 canvas, so both scroll bars get a range.
    w->resize(300, 200);
    QTRY_COMPARE(w->size(), QSize(300, 200));
    for (QScrollBar* bar : {w->ScrollBox->verticalScrollBar(), w->ScrollBox->horizontalScrollBar()}) {
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        // At the far end of each scroll bar the toolbar still maps to the viewport's top-left
        // corner.
        QCOMPARE(w->pToolbar->mapTo(w->ScrollBox->viewport(), QPoint(0, 0)), QPoint(0, 0));
    }
    // A click on the toolbar itself must not move it off that corner either.
    w->Toolbar1Click();
    QCOMPARE(w->pToolbar->mapTo(w->ScrollBox->viewport(), QPoint(0, 0)), QPoint(0, 0));
    w->Hide();

    // A user who must keep to his own home GAF has no Main Menu button.
    HomeGafKey = QStringLiteral("HOMEHOMEH");
    // A temporary window built without Display is enough to check the buttons; the global is reset
    // before the next check.
    GlobalParms->forceHomePage.Value = true;
    QVERIFY(TfrmGAF(9, QStringLiteral("X")).Button(QStringLiteral("cmdMainMenu"))->isHidden());
    GlobalParms->forceHomePage.Value = false;
    QVERIFY(!TfrmGAF(9, QStringLiteral("X")).Button(QStringLiteral("cmdMainMenu"))->isHidden());
    HomeGafKey.clear();

    // The title bar closes it like the Close button.
    m_commands.clear();
    w->Show();
    // Closing by the title bar raises the same code-3 event as the Exit button.
    w->close();
    QCOMPARE(m_commands, QStringList{"3 1 GAF1"});
    QVERIFY(w->isHidden());
}

// A picture narrower than the window leaves the toolbar across the whole
// visible width, at any size of the window wider than the toolbar's buttons,
// without a horizontal scroll bar.
void TestTfrmGAF::toolbarSpansTheWindow()
{
    // The 300-pixel background is narrower than every window size tried below.
    saveImage(IniSettings->FLOWpath + QStringLiteral("small.bmp"), QSize(300, 200), Qt::gray);
    insertGaf(QStringLiteral("SMALL"), QStringLiteral("small.bmp"), {{1, 10, 50, 0, 0, "X", "L", 0, "Icon", 10}});
    TfrmGAF* w = open(QStringLiteral("SMALL"));
    QWidget* viewport = w->ScrollBox->viewport();
    w->Show();
    for (const QSize& size : {QSize(1200, 500), QSize(900, 400), QSize(1500, 600)}) {
        w->setWindowState(Qt::WindowNoState);
        w->resize(size);
        // Resizes arrive through the window system, hence the waiting checks.
        QTRY_COMPARE(w->width(), size.width());
        QTRY_COMPARE(w->Canvas->width(), viewport->width());
        // The toolbar fills the viewport's width whether the window shrinks or grows.
        QCOMPARE(w->pToolbar->geometry(), QRect(0, 0, viewport->width(), GafScreen::ToolbarHeight));
        QCOMPARE(w->ScrollBox->horizontalScrollBar()->maximum(), 0);
    }
    w->Hide();
}

namespace {

// Counts the changes of a window's state, size and place.
class PlaceChanges : public QObject
{
public:
    explicit PlaceChanges(QWidget* window)
    {
        // Installed on the window; deleting this object also removes the filter, which is why the
        // tests keep it in a block scope.
        window->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        // Counts state, resize and move events; returning false lets each event still reach the
        // window.
        if (t == QEvent::WindowStateChange || t == QEvent::Resize || t == QEvent::Move)
            ++count;
        return false;
    }
};

// The geometries a window takes while it is neither maximised nor full screen.
class NormalGeometries : public QObject
{
public:
    explicit NormalGeometries(QWidget* window)
        : m_window(window)
    {
        window->installEventFilter(this);
    }
    QList<QRect> seen;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only plain-state resizes are kept, so maximised or full-screen sizes never enter the
        // list.
        if (event->type() == QEvent::Resize && m_window->windowState() == Qt::WindowNoState)
            seen.append(m_window->geometry());
        return false;
    }

private:
    QWidget* m_window;
};

// Waits until the window system has put a window where the program asked:
// its place no longer changes.
void waitUntilPlaced(QWidget* window)
{
    // Returns once the geometry has stayed unchanged across one 50 ms wait.
    QRect last;
    do {
        last = window->geometry();
        QTest::qWait(50);
    } while (window->geometry() != last);
}

// Activates another window of the program, then the GAF again.
void activateAgain(QWidget* gaf)
{
    // A stack window takes activation and is destroyed on return; a failed QVERIFY here returns
    // only from this helper.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    gaf->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(gaf));
}

} // namespace

void TestTfrmGAF::activationLeavesTheWindowWhereItIs_data()
{
    // "N" opens without animation and "M" grows from the centre.
    QTest::addColumn<QString>("animate");
    QTest::newRow("no animation") << QStringLiteral("N");
    QTest::newRow("grows from the centre") << QStringLiteral("M");
}

// The program shows a GAF maximised; an activation by the user leaves it
// where it is, maximised or placed by the user, so that the click that
// activates it lands where the user aimed.
void TestTfrmGAF::activationLeavesTheWindowWhereItIs()
{
    QFETCH(QString, animate);
    insertGaf(QStringLiteral("PLACED"), QStringLiteral("menu.bmp"), {{1, 10, 50, 0, 0, "X", "L", 0, "Icon", 10}},
              animate);
    TfrmGAF* w = open(QStringLiteral("PLACED"));
    w->Show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The maximised geometry is read only after the window system stops moving the window.
    waitUntilPlaced(w);
    QCOMPARE(w->windowState(), Qt::WindowMaximized);
    const QRect maximised = w->geometry();
    {
        // The counter lives only while the GAF is activated again, so earlier placement does not
        // count.
        PlaceChanges changes(w);
        activateAgain(w);
        QCOMPARE(changes.count, 0);
        QCOMPARE(w->windowState(), Qt::WindowMaximized);
        QCOMPARE(w->geometry(), maximised);
    }

    // Restored by the user, it stays where he put it.
    w->setWindowState(Qt::WindowNoState);
    const QRect placed(40, 60, 500, 400);
    // The window is restored and placed by hand, as a user would.
    w->setGeometry(placed);
    QTRY_COMPARE(w->geometry(), placed);
    {
        PlaceChanges changes(w);
        activateAgain(w);
        QCOMPARE(changes.count, 0);
        QCOMPARE(w->windowState(), Qt::WindowNoState);
        QCOMPARE(w->geometry(), placed);
    }

    // Shown again by the program, from a minimised or restored window: in
    // front and maximised.
    for (const Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowNoState}) {
        w->setWindowState(state);
        w->Show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(w->windowState(), Qt::WindowMaximized);
    }
    w->Hide();
}

void TestTfrmGAF::refreshThenMinimizeAll()
{
    // The handler serves the same flow list, so flows it opens are found by number below.
    GafCommandHandler handler(*m_flows);
    handler.WorkFolderPath = m_work;
    QString key = QStringLiteral("GAF1");
    handler.HandleGafCommand(nullptr, GafCommand::Open, nullptr, -1, key);
    // QPointer turns null once the window is deleted, which is how the refresh's deletion is
    // checked.
    QPointer<TfrmGAF> first = static_cast<TfrmGAF*>(m_flows->FindOpenFlow(1)->Window());
    QVERIFY(first && first->isVisible());

    // Refresh closes flow 1 and drops its window, then opens a second flow for the same screen,
    // already visible.
    first->ToolbarClick(QStringLiteral("cmdGAFRefresh"));
    QVERIFY(m_flows->FindFlow(1)->Closed);
    QVERIFY(m_flows->FindFlow(1)->Window() == nullptr);
    TGAFFlow* second = m_flows->FindOpenFlow(2);
    QVERIFY(second && second->Window());
    QVERIFY(static_cast<TfrmGAF*>(second->Window())->isVisible());
    // The old window goes through deferred deletion, so posted deletes are run before checking it
    // is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());

    QString none;
    // Minimise-all and maximise-all take no key, so an empty text is passed.
    handler.HandleGafCommand(nullptr, GafCommand::MinimizeAll, nullptr, -1, none);
    handler.HandleGafCommand(nullptr, GafCommand::MaximizeAll, nullptr, -1, none);
    m_flows->CloseAll();
    QVERIFY(!static_cast<TfrmGAF*>(second->Window())->isVisible());
}

// A click on a hot spot while the window opens (its opening animation) ends
// the animation and acts once the window is in place, in front.
void TestTfrmGAF::clickWhileOpeningActsOnceInPlace()
{
    insertGaf(QStringLiteral("OPENING"), QStringLiteral("menu.bmp"),
              {{12, 200, 100, 260, 140, "QUAMGTREV", "L", 0, "Management Review", 10}}, QStringLiteral("M"));
    TfrmGAF* w = open(QStringLiteral("OPENING"));
    QWidget* spot = w->ObjectControl(0);
    QVERIFY(spot);
    // The click comes with the first frames of the animation.
    QTimer click;
    connect(&click, &QTimer::timeout, &click, [&] {
        if (!w->isVisible())
            return;
        click.stop();
        QTest::mouseClick(spot, Qt::LeftButton, Qt::NoModifier, spot->rect().center());
    });
    click.start(0);
    QStringList placedWhenActing;
    // The window's own handler is kept and called after logging code, text and whether the window
    // was maximised when the command ran.
    const GafCommandEvent record = w->OnCommand;
    w->OnCommand = [&](QWidget* s, quint8 code, QWidget* f, int i, QString& t) {
        placedWhenActing << QStringLiteral("%1 %2 maximised %3").arg(code).arg(t).arg(w->isMaximized());
        record(s, code, f, i, t);
    };
    w->Show();
    // The timer has already stopped when Show returns, so the click happened during the opening.
    QVERIFY(!click.isActive());
    // Exactly one command, raised with the window already maximised.
    QTRY_COMPARE(placedWhenActing, QStringList{QStringLiteral("13 QUAMGTREV maximised 1")});
    QVERIFY(w->isVisible());
    w->Hide();
}

void TestTfrmGAF::openingNeverAsksForTheWholeScreen_data()
{
    QTest::addColumn<QString>("animate");
    // One row per character in the string, each row named after its character.
    for (const QChar code : QStringLiteral("YRTLBCMES"))
        QTest::newRow(qPrintable(QString(code))) << QString(code);
}

// The opening animation grows the window over the screen, but never asks for
// the whole of it (a window manager makes such a window full screen); the
// window then ends maximised.
void TestTfrmGAF::openingNeverAsksForTheWholeScreen()
{
    QFETCH(QString, animate);
    insertGaf(QStringLiteral("GROWING"), QStringLiteral("menu.bmp"), {{1, 10, 50, 0, 0, "X", "L", 0, "Icon", 10}},
              animate);
    TfrmGAF* w = open(QStringLiteral("GROWING"));
    // Starts recording before Show, so every plain-state step of the animation is seen.
    const NormalGeometries asked(w);
    w->Show();
    waitUntilPlaced(w);
    // More than 50 plain-state sizes show the window really grew in steps.
    QVERIFY(asked.seen.size() > 50);
    // No step may be exactly the screen's size at its origin.
    QVERIFY(!asked.seen.contains(QRect(QPoint(0, 0), QGuiApplication::primaryScreen()->geometry().size())));
    QCOMPARE(w->windowState(), Qt::WindowMaximized);
    w->Hide();
}

// The librarian pages run from a GAF: a page GAF opened from the list and
// closed by its title bar brings the GAF back, and the list stays in front
// of it, the window the user must answer.
void TestTfrmGAF::listOpenedFromTheGafStaysInFront()
{
    GafCommandHandler handler(*m_flows);
    handler.WorkFolderPath = m_work;
    insertGaf(QStringLiteral("PAGE"), QStringLiteral("menu.bmp"), {{1, 10, 50, 0, 0, "X", "L", 0, "Icon", 10}});
    QString key = QStringLiteral("GAF1");
    handler.HandleGafCommand(nullptr, GafCommand::Open, nullptr, -1, key);
    auto* gaf = static_cast<TfrmGAF*>(m_flows->FindOpenFlow(1)->Window());
    QVERIFY(QTest::qWaitForWindowActive(gaf));
    QDialog list;
    list.setObjectName(QStringLiteral("list"));
    bool gafWaitsBehind = false;
    // Runs inside the list's modal loop: it opens PAGE from the list, closes the page by its title
    // bar, then checks the GAF came back disabled and maximised behind the active list.
    whenModal([&](QWidget*) {
        QString page = QStringLiteral("PAGE");
        handler.HandleGafCommand(&list, GafCommand::Open, nullptr, -1, page);
        auto* pageWindow = static_cast<TfrmGAF*>(m_flows->FindOpenFlow(2)->Window());
        QVERIFY(QTest::qWaitForWindowActive(pageWindow));
        pageWindow->close();
        QVERIFY(gaf->isVisible());
        QTRY_VERIFY(list.isActiveWindow());
        gafWaitsBehind = !gaf->isEnabled() && gaf->isMaximized();
        list.accept();
    });
    // Run returns only after the callback accepts the list.
    QCOMPARE(ModalWindow::Run(list), int(QDialog::Accepted));
    QVERIFY(gafWaitsBehind);
    m_flows->CloseAll();
}

void TestTfrmGAF::printScreen()
{
    QTemporaryDir out;
    // Print output goes to files in the temporary folder instead of a printer.
    Printer::setTestMode(out.path());
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    GafFromRequestLink = true; // printing stays available on a locked GAF
    TfrmGAF* w = open(QStringLiteral("GAF1"));
    GafFromRequestLink = false;
    bool asked = false;
    // Ticks the stretch box and presses OK in the dialog that opens for the print.
    whenModal([&asked](QWidget* dialog) {
        asked = dialog->windowTitle() == QLatin1String("Stretch to Fit");
        dialog->findChild<QCheckBox*>(QStringLiteral("cbStretch"))->setChecked(true);
        dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    w->ToolbarClick(QStringLiteral("cmdPrint"));
    QVERIFY(asked);
    // The screen's picture, saved for the print, goes once the preview is closed.
    QVERIFY(!QFileInfo::exists(m_work + QStringLiteral("FLOW.BMP")));
    const QStringList written = Printer::takeWritten();
    QCOMPARE(written.size(), 1);
    QVERIFY(written.first().endsWith(QStringLiteral("preview-1.pdf")));
    // simplified() collapses the PDF text's line breaks and spacing, so phrases split across lines
    // still match.
    const QString text = PdfFile::text(written.first()).simplified();
    QVERIFY2(text.contains(QStringLiteral("JUVA Level 2: Graphical Access Filter Ref: GAF1 Date: 13-12-2026")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Title: Title of GAF1")));
    QVERIFY(text.contains(QStringLiteral("Revision Date: 2026/05/17 Revision Number: 3")));
    QVERIFY(text.contains(QStringLiteral("Printed Document is not Controlled")));
    // The whole screen must print on one page.
    QCOMPARE(PdfFile::pageCount(PdfFile::text(written.first())), 1);
    QVERIFY(m_commands.isEmpty());
    // Test mode is turned off before the temporary folder is removed at the end of this scope.
    Printer::setTestMode(QString());
}

// Supplies main, which creates the application object and runs every test slot in order.
QTEST_MAIN(TestTfrmGAF)
#include "tst_TfrmGAF.moc"
