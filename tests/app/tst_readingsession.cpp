// The road of a reading session: the program starts on a small SQLite
// database, a user logs on, opens the structure tree from the toolbar, browses
// to a document and reads it.
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include "SeedData.h"
#include "app/JreadToolbar.h"
#include "app/MainWindowCommands.h"
#include "app/StartupSequence.h"
#include "app/TfrmJread.h"
#include "core/CurrentUser.h"
#include "core/HelpTopics.h"
#include "core/MainToolbar.h"
#include "core/ModalWindow.h"
#include "core/TJreadMessageHandler.h"
#include "core/TfrmJLogon.h"
#include "core/data/DataMod.h"
#include "gaf/GafJoins.h"
#include "library/TfrmLevel3.h"
#include "library/TfrmListFormsOnline.h"
#include "library/TfrmUnread.h"
#include "library/TfrmZoom.h"
#include "platform/MessageBox.h"
#include "printing/MacroPrint.h"
#include "printing/ReportDialogs.h"
#include "printing/TfrmMprnt.h"
#include "support/JuvaTestMain.h"
#include "support/TestDatabase.h"

namespace {

// Returns the first child whose first column starts with text, since a document item reads as its
// key, spaces and title. A null item or no match gives nullptr.
QTreeWidgetItem* child(QTreeWidgetItem* item, const QString& text)
{
    for (int i = 0; item && i < item->childCount(); ++i) {
        if (item->child(i)->text(0).startsWith(text))
            return item->child(i);
    }
    return nullptr;
}

// Runs `step` on the next modal window of type W once it is shown and active.
template <typename W>
void whenShown(std::function<void(W*)> step)
{
    // Polls every 10 ms and reschedules itself until the active modal window is a W and has focus.
    // The modal window runs its own event loop, so the timer fires inside it while the call that
    // opened it is still blocked. It never gives up, and step is copied into each new timer.
    QTimer::singleShot(10, [step] {
        auto* w = qobject_cast<W*>(ModalWindow::Active());
        if (w && w->isActiveWindow())
            step(w);
        else
            whenShown<W>(step);
    });
}

// A small RTF document stored as the seeded document's file data. The viewer must show its one
// sentence as plain text.
const QByteArray rtf = QByteArrayLiteral("{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}} Fit the guard before the line starts.\\par}");

} // namespace

// Walks one user through logon, the structure tree and the document viewer. It then exercises the
// main toolbar against a single seeded SQLite database that is shared by every step.
class TestReadingSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void logOnBrowseAndRead();

private:
    // Fills the tables before the ini is written; the caller relies on this order.
    void seed();
    void toolbarOf(TfrmJread& main);
    // Owned database; its temporary folder is the working folder for the whole test case.
    std::unique_ptr<TestDatabase> m_db;
    QString m_startFolder;
};

// The rows form one chain. The user belongs to the division by its full name. The department names
// the division by its abbreviation, and the workflow names both. The document carries all three
// abbreviations and the full key built from them. The user, department and workflow all share
// security level 5.
void TestReadingSession::seed()
{
    // Comes first, so DataWrapper->Query below writes into this test database.
    m_db->installGlobalWrapper();
    // Turns on the parameter that the Macro Print checks at the end of the toolbar walk rely on.
    m_db->seedParameters({{QStringLiteral("AllowMacroPrint"), QStringLiteral("Y")}});
    TJUVAQuery& q = DataWrapper->Query(1);
    SeedData::insert(q, QStringLiteral("M_MODULE_V4"), {{QStringLiteral("BADGING"), QStringLiteral("N")},
                                                       {QStringLiteral("MQXCLIENT"), QStringLiteral("N")}});
    SeedData::insert(q, QStringLiteral("J_USER_V4"), {{QStringLiteral("TheUserID"), QStringLiteral("ANNA")},
                                                     {QStringLiteral("ThePassword"), QStringLiteral("SECRET")},
                                                     {QStringLiteral("DisplayName"), QStringLiteral("Anna Reader")},
                                                     {QStringLiteral("SecLvl"), 5}});
    SeedData::insert(q, QStringLiteral("J_DIV"), {{QStringLiteral("Abbr"), QStringLiteral("PRD")},
                                                 {QStringLiteral("Division"), QStringLiteral("Production")}});
    SeedData::insert(q, QStringLiteral("J_USRDIV_V4"), {{QStringLiteral("TheUserID"), QStringLiteral("ANNA")},
                                                       {QStringLiteral("Division"), QStringLiteral("Production")}});
    SeedData::insert(q, QStringLiteral("J_DEPT"), {{QStringLiteral("Div"), QStringLiteral("PRD")},
                                                  {QStringLiteral("Abbr"), QStringLiteral("ASM")},
                                                  {QStringLiteral("Department"), QStringLiteral("Assembly")},
                                                  {QStringLiteral("SecLvl"), 5},
                                                  {QStringLiteral("SeqNo"), 1}});
    SeedData::insert(q, QStringLiteral("J_WFL"), {{QStringLiteral("Div"), QStringLiteral("PRD")},
                                                 {QStringLiteral("Dep"), QStringLiteral("ASM")},
                                                 {QStringLiteral("Abbr"), QStringLiteral("GEN")},
                                                 {QStringLiteral("Workflow"), QStringLiteral("General")},
                                                 {QStringLiteral("SecLvl"), 5},
                                                 {QStringLiteral("SeqNo"), 1}});
    SeedData::insert(q, QStringLiteral("J_PROC_V4"), {{QStringLiteral("PrcKey"), QStringLiteral("PRDASMGEN")},
                                                     {QStringLiteral("RefNo"), 1},
                                                     {QStringLiteral("Title"), QStringLiteral("Line start-up")},
                                                     {QStringLiteral("RevNo"), 1},
                                                     {QStringLiteral("TheFileData"), rtf},
                                                     {QStringLiteral("TheFileType"), QStringLiteral("RTF")},
                                                     {QStringLiteral("Deleted"), QStringLiteral("N")},
                                                     {QStringLiteral("Div"), QStringLiteral("PRD")},
                                                     {QStringLiteral("Dep"), QStringLiteral("ASM")},
                                                     {QStringLiteral("Wfl"), QStringLiteral("GEN")},
                                                     {QStringLiteral("FullKey"), QStringLiteral("PRD-ASM-GEN-00001")},
                                                     {QStringLiteral("ReadOnly"), QStringLiteral("Y")}});
}

// Boxes go to test mode before anything can show one. Seeding comes before writeIni. The start
// folder is remembered before the switch, so cleanupTestCase can restore it.
void TestReadingSession::initTestCase()
{
    MessageBox::setTestMode(true);
    m_db = std::make_unique<TestDatabase>();
    seed();
    m_db->writeIni();
    m_startFolder = QDir::currentPath();
    QDir::setCurrent(m_db->tempPath());
}

void TestReadingSession::cleanupTestCase()
{
    QDir::setCurrent(m_startFolder);
    m_db.reset();
}

void TestReadingSession::logOnBrowseAndRead()
{
    TfrmJread main;
    main.Arguments.clear();
    // The window must be created successfully before FormActivate runs the logon.
    QVERIFY(main.FormCreate());

    // Registered before show and FormActivate, because the logon dialog runs modally inside that
    // call and only the timer can answer it. The user and password are typed in lower case while
    // the row stores them in upper case, and CurrentUserID comes back upper case.
    whenShown<TfrmJLogon>([](TfrmJLogon* logon) {
        logon->eUser()->setText(QStringLiteral("anna"));
        logon->ePassword()->setText(QStringLiteral("secret"));
        logon->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    MacroPrintActive = true; // left over from an earlier session
    main.show();
    main.FormActivate();
    QCOMPARE(CurrentUserID, QStringLiteral("ANNA"));
    // The logon resets the macro-print flag that was set just before it.
    QVERIFY(!MacroPrintActive);
    QCOMPARE(main.statusPanelText(1), QStringLiteral("ANNA"));

    QStringList viewed;
    bool treeSeen = false;
    // Registered before the cmdZoom click below, whose modal tree loop runs this callback. A
    // QVERIFY failing in here only returns from the lambda, so treeSeen confirms afterwards that
    // it ran at all.
    whenShown<TfrmZoom>([&](TfrmZoom* zoom) {
        treeSeen = true;
        // Descends division, department, workflow and document under the first top-level item,
        // expanding each level as a user would.
        QTreeWidgetItem* division = child(zoom->TreeView1->topLevelItem(0), QStringLiteral("Production"));
        QVERIFY(division);
        division->setExpanded(true);
        QTreeWidgetItem* department = child(division, QStringLiteral("Assembly"));
        department->setExpanded(true);
        QTreeWidgetItem* workflow = child(department, QStringLiteral("General"));
        workflow->setExpanded(true);
        QTreeWidgetItem* document = child(workflow, QStringLiteral("PRD-ASM-GEN-00001"));
        QVERIFY(document);
        QCOMPARE(document->text(0), QStringLiteral("PRD-ASM-GEN-00001    Line start-up"));

        // Registered before the double-click that opens the viewer modally. It records the title,
        // the current tab's text and the rich view's plain text.
        whenShown<TfrmLevel3>([&](TfrmLevel3* viewer) {
            viewed << viewer->dfTitle->text() << viewer->PageControl1->tabText(viewer->PageControl1->currentIndex())
                   << viewer->RichViewEditL3->toPlainText().trimmed();
            // Rejecting the viewer ends its loop, and control returns to the line after the emit.
            viewer->reject();
        });
        zoom->TreeView1->setCurrentItem(document);
        // Emits the signal a double-click sends, on the item just made current.
        emit zoom->TreeView1->itemDoubleClicked(document, 0);
        // Back from the viewer: the tree is rebuilt, every division closed.
        QVERIFY(!child(zoom->TreeView1->topLevelItem(0), QStringLiteral("Production"))->isExpanded());
        // Closing the tree ends its loop, and the cmdZoom click below returns.
        zoom->CloseMe->click();
    });
    main.findChild<QToolButton*>(QStringLiteral("cmdZoom"))->click();

    QVERIFY(treeSeen);
    QCOMPARE(viewed, (QStringList{QStringLiteral("Line start-up"), QStringLiteral("RTF"),
                                  QStringLiteral("Fit the guard before the line starts.")}));
    // The single view above must have left exactly one 'View Document' audit row for the user.
    TJUVAQuery& q = DataWrapper->Query(2);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM J_SYSTEM_AUDIT WHERE WhatWasDone = 'View Document' AND TheUserID = ?"));
    q.PrepareSQL();
    q.SetParamString(1, QStringLiteral("ANNA"));
    q.Execute();
    QVERIFY(q.Fetch());
    QCOMPARE(q.GetFieldInteger(1), 1);
    // The tree flag is cleared on close, while the last viewed document stays current.
    QVERIFY(!ZoomOpen);
    QCOMPARE(CurrentDocKey, QStringLiteral("PRD-ASM-GEN-00001"));
    QCOMPARE(main.findChild<QLabel*>(QStringLiteral("pCurrentGAF"))->text(), QStringLiteral("No current GAF"));

    // A second click while the tree is open is refused.
    ZoomOpen = true;
    // The flag alone makes the button refuse. It is set by hand and cleared again so the toolbar
    // walk starts from a closed tree.
    main.findChild<QToolButton*>(QStringLiteral("cmdZoom"))->click();
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Zoom Function Already Open"));
    ZoomOpen = false;

    toolbarOf(main);
}

// The toolbar of the logged-on user's main window: help-pointer mode, the
// GAF buttons' refusals and the rights checked again in the actions.
void TestReadingSession::toolbarOf(TfrmJread& main)
{
    // Looks up a toolbar button of the main window by object name.
    const auto button = [&main](const char* name) { return main.findChild<QToolButton*>(QLatin1String(name)); };
    // Help topics are recorded instead of being opened, so takeRecorded can check each one.
    HelpTopics::setRecording(true);
    MessageBox::takeShown();

    button("cmdHelp")->click();
    QVERIFY(HelpPointerMode);
    QCOMPARE(main.cursor().shape(), Qt::WhatsThisCursor);
    // In help-pointer mode, a button with a help context records its topic and ends the mode. Its
    // action does not run, so no box appears.
    button("cmdRpt")->click();
    QCOMPARE(HelpTopics::takeRecorded(), QList<int>{16});
    QVERIFY(MessageBox::takeShown().isEmpty());
    QVERIFY(!HelpPointerMode);
    QCOMPARE(main.cursor().shape(), Qt::ArrowCursor);
    // Out of the mode the Reports dialog opens with its fourteen reports.
    ReportDialogs::setTestMode(true);
    int reportLines = 0;
    // In test mode the Reports dialog is handed to this answer, which counts its list rows and
    // rejects it.
    ReportDialogs::setNextAnswer([&](QDialog& dialog) {
        reportLines = dialog.findChild<QListWidget*>(QStringLiteral("lbReports"))->count();
        dialog.reject();
    });
    button("cmdRpt")->click();
    QCOMPARE(reportLines, 14);
    ReportDialogs::setTestMode(false);

    // Buttons without a help context act at once, and the mode stays.
    button("cmdHelp")->click();
    // This button has no help context, so its refusal box appears at once and the mode stays on.
    // The next cmdHelp click turns the mode off.
    button("ImageLibrarian")->click();
    QCOMPARE(MessageBox::lastText(), QStringLiteral("All Librarian Functionality has been de-activated."));
    QVERIFY(HelpPointerMode);
    button("cmdHelp")->click();
    QVERIFY(!HelpPointerMode);
    QVERIFY(HelpTopics::takeRecorded().isEmpty());

    // Popup-menu items that share a button's command show its topic in the mode.
    const QList<std::pair<const char*, int>> menuTopics = {{"mnZoom", 2}, {"mnSrch", 3}, {"mnDAS", 8}, {"mnDasEnq", 9}};
    MessageBox::takeShown();
    // Every pass enters the mode, triggers one action, and checks that exactly its topic was
    // recorded and that the mode and cursor are back to normal.
    for (const auto& [item, context] : menuTopics) {
        button("cmdHelp")->click();
        main.findChild<QAction*>(QLatin1String(item))->trigger();
        QCOMPARE(HelpTopics::takeRecorded(), QList<int>{context});
        QVERIFY(!HelpPointerMode);
        QCOMPARE(main.cursor().shape(), Qt::ArrowCursor);
    }
    QVERIFY(MessageBox::takeShown().isEmpty());

    // The Help menu item records topic 0 even outside the mode.
    main.findChild<QAction*>(QStringLiteral("Help1"))->trigger();
    QCOMPARE(HelpTopics::takeRecorded(), QList<int>{0});
    HelpTopics::setRecording(false);

    // The routes have their menu item; the GAF windows' pages, details and
    // pictures and the remote user's set-up have their windows.
    QCOMPARE(main.findChild<QAction*>(QStringLiteral("mnGafRoutes"))->text(), QStringLiteral("GAF &Routes"));
    QVERIFY(GafWindowJoins().librarianPages && GafWindowJoins().headerDetails && GafWindowJoins().pictureViewer);
    QVERIFY(Joins().remoteUserSetup);

    // The user has no home GAF and the system no main-menu GAF.
    QVERIFY(button("Image4")->isVisible());
    // With no home GAF, the button stays visible and answers with a refusal.
    button("Image4")->click();
    QCOMPARE(MessageBox::lastText(), QStringLiteral("You can only view MQX GAF's "));
    main.Commands().LflowClick();
    QCOMPARE(MessageBox::lastText(), QStringLiteral("There is no global or home GAF defined. Contact your administrator."));

    // Level 5 does not see the expiry summary of all users, nor may it open it.
    QVERIFY(!button("sbExpirySummary")->isVisible());
    main.Commands().sbExpirySummaryClick();
    QCOMPARE(MessageBox::lastText(), MainToolbar::ExpirySummaryRefusal);

    // The buttons that a logon shows or hides keep their room: the others
    // stay under the pointer.
    const auto places = [&main, &button] {
        // Forces the toolbar layout to be recomputed before the four buttons' x positions are read
        // in the main window's coordinates.
        main.Commands().Toolbar->layout()->invalidate();
        main.Commands().Toolbar->layout()->activate();
        QList<int> x;
        for (const char* name : {"cmdZoom", "SpeedButton16", "SpeedButton15", "cmdExit"})
            x << button(name)->mapTo(&main, QPoint()).x();
        return x;
    };
    const QList<int> before = places();
    // Flips four visibility flags of the current state. The four measured buttons must keep their
    // positions, and the state from the logon is then applied back.
    ToolbarState others = main.Toolbar();
    others.mainMenuGafVisible = !others.mainMenuGafVisible;
    others.clientEditionVisible = !others.clientEditionVisible;
    others.expiredDocumentsVisible = !others.expiredDocumentsVisible;
    others.companyVisible = !others.companyVisible;
    main.Commands().Toolbar->apply(others);
    QCOMPARE(button("Image4")->isVisible(), others.mainMenuGafVisible);
    QCOMPARE(places(), before);
    main.Commands().Toolbar->apply(main.Toolbar());

    // The forms workflow button and the unread timer's join open the lists made at start-up.
    MessageBox::takeShown();
    // The globals point at windows owned here, which are deleted when the function returns.
    const std::unique_ptr<TfrmListFormsOnline> campaigns(frmListFormsOnline = new TfrmListFormsOnline);
    const std::unique_ptr<TfrmUnread> unread(frmUnread = new TfrmUnread);
    QStringList listsShown;
    // Each answer is registered before the call that opens its list modally, so the titles arrive
    // in call order.
    whenShown<TfrmListFormsOnline>([&](TfrmListFormsOnline* list) {
        listsShown << list->windowTitle();
        list->Exit->click();
    });
    main.Commands().SpeedButton15Click();
    whenShown<TfrmUnread>([&](TfrmUnread* list) {
        listsShown << list->windowTitle();
        list->reject();
    });
    Joins().showUnreadList();
    QCOMPARE(listsShown, (QStringList {"Available Forms Online", "Unread Documents"}));
    // Closing the unread list leaves its join reporting it closed.
    QVERIFY(!Joins().unreadListOpen());
    QVERIFY(MessageBox::takeShown().isEmpty());

    // Macro Print opens from its button, the popup menu and a GAF window.
    const std::unique_ptr<TfrmMprnt> macroPrint(frmMprnt = new TfrmMprnt);
    QStringList macroPrints;
    const auto closeMacroPrint = [&](TfrmMprnt* w) {
        // Records the title and the first division entry, then rejects so the next route can open
        // it again.
        macroPrints << w->windowTitle() + QLatin1Char(' ') + w->cmbDiv->itemText(0);
        w->reject();
    };
    whenShown<TfrmMprnt>(closeMacroPrint);
    button("cmdMprt")->click();
    whenShown<TfrmMprnt>(closeMacroPrint);
    main.findChild<QAction*>(QStringLiteral("mnMprt"))->trigger();
    whenShown<TfrmMprnt>(closeMacroPrint);
    GafWindowJoins().macroPrint(&main);
    // All three routes show the same title and the seeded user's only division.
    QCOMPARE(macroPrints, QStringList(3, QStringLiteral("Macro Print Production")));
    QVERIFY(MessageBox::takeShown().isEmpty());
}

// The program's own application object, as main.cpp makes it.
JUVA_TEST_MAIN(TestReadingSession)
#include "tst_readingsession.moc"
