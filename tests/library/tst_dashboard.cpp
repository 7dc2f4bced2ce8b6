/*
 * Tests the dashboard window TfrmUnrd through the nine global pending-work counters, the module
 * flags, the J_SYSTEM_AUDIT table, the recorded message boxes and the recorded program launches.
 * initTestCase installs a test database, parameter and ini objects, and creates the sibling
 * program files in a temporary directory that serves as ApplicationPath. init resets the audit
 * table, user, module flags, counters, list joins and recordings, so every test function and data
 * row starts alike. Each test sets counters, builds a TfrmUnrd, activates it directly or by
 * showing it, then compares row labels, row visibility, counters and audit rows. The three name
 * lists share the order of Dashboard::Row, so a row value indexes all of them.
 */
#include <QtTest>

#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>

#include "app/MainWindowCommands.h"
#include "app/TfrmJread.h"
#include "core/CurrentUser.h"
#include "core/ModalWindow.h"
#include "core/PendingWork.h"
#include "core/TfrmJBase.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/Dashboard.h"
#include "library/DashboardJoins.h"
#include "library/TfrmUnrd.h"
#include "platform/MessageBox.h"
#include "platform/ProcessLauncher.h"
#include "support/JuvaTestMain.h"
#include "support/TestDatabase.h"

// JUVA_DB_TEST: the dashboard's audit rows are written on either engine.

namespace {

using Counters = QList<int>; // in the order of the audit details' counters below
// Object names of the eight row frames, indexed by Dashboard::Row; visibleRows reads their
// visibility and clicks on them open the row's list.
const QStringList RowPanels = {QStringLiteral("pMainUnread"),      QStringLiteral("pMainDraftPending"),
                               QStringLiteral("pMainDraftReject"), QStringLiteral("pMainVerodIde"),
                               QStringLiteral("pMainTraining"),    QStringLiteral("pMainExpiry"),
                               QStringLiteral("pMainFormsOnline"), QStringLiteral("pMainFrequency")};
// Picture widgets of the same rows in the same order; the expiry row's picture is named Image4,
// unlike the others.
const QStringList RowPictures = {QStringLiteral("iAlertUnread"),      QStringLiteral("iAlertDraftPending"),
                                 QStringLiteral("iAlertDraftReject"), QStringLiteral("iAlertVerodIde"),
                                 QStringLiteral("iAlertTraining"),    QStringLiteral("Image4"),
                                 QStringLiteral("iAlertFormsOnline"), QStringLiteral("iAlertFrequency")};
// Number labels in row order; numbers() reads them in this order, so each expected "shown" list
// compares position by position.
const QStringList RowNumbers = {QStringLiteral("lUnreadNumber"),      QStringLiteral("lDraftPendingNumber"),
                                QStringLiteral("lDraftRejectNumber"), QStringLiteral("lVerodIdeNumber"),
                                QStringLiteral("lTrainingNumber"),    QStringLiteral("lExpiryNumber"),
                                QStringLiteral("lFormsOnlineNumber"), QStringLiteral("lFrequencyNumber")};

// The eight row counters in row order, then TrainingFrequencyCount.
void setCounters(const Counters& c)
{
    // Entries 0 to 7 follow the row order of RowPanels; entry 8 has no row of its own. Every
    // caller passes nine values, because c[8] is read unchecked.
    UnreadCount = c[0];
    PendingDasCount = c[1];
    RejectedDraftCount = c[2];
    OpenEventCount = c[3];
    FutureTrainingCount = c[4];
    ExpiredDocCount = c[5];
    PendingFormsCount = c[6];
    FrequencyCount = c[7];
    TrainingFrequencyCount = c[8];
}

Counters counters()
{
    // Same order as setCounters, so a "before" list that is set and an "after" list that is read
    // compare directly.
    return {UnreadCount,     PendingDasCount,   RejectedDraftCount, OpenEventCount,        FutureTrainingCount,
            ExpiredDocCount, PendingFormsCount, FrequencyCount,     TrainingFrequencyCount};
}

QStringList numbers(const TfrmUnrd& w)
{
    QStringList texts;
    // Expects every listed label to exist; findChild would otherwise give a null pointer here.
    for (const QString& name : RowNumbers)
        texts << w.findChild<QLabel*>(name)->text();
    return texts;
}

QString visibleRows(const TfrmUnrd& w)
{
    QString rows;
    // isVisibleTo(&w) rather than isVisible, so the answer holds while the window itself is never
    // shown, as in activation. The "every row" case gives "11111111".
    for (const QString& name : RowPanels)
        rows += w.findChild<QFrame*>(name)->isVisibleTo(&w) ? QLatin1Char('1') : QLatin1Char('0');
    return rows;
}

QStringList auditDetails()
{
    // Uses query slot 2 of the global wrapper and closes it before setting new text, so a
    // statement left open by earlier code does not interfere.
    TJUVAQuery& q = DataWrapper->Query(2);
    q.CloseQuery();
    // Ordered by Audit_ID, so rows come back in the order the dashboard wrote them.
    q.SetSQLText(QStringLiteral("SELECT TheModule, TheScreenCode, WhatWasDone, MoreDetails FROM J_SYSTEM_AUDIT "
                                "ORDER BY Audit_ID"));
    q.PrepareSQL();
    q.Execute();
    QStringList rows;
    // Fields are numbered from 1. MoreDetails is trimmed, so trailing blanks stored with the
    // details do not affect the comparison.
    while (q.Fetch())
        rows << QStringList{q.GetFieldString(1), q.GetFieldString(2), q.GetFieldString(3),
                            q.GetFieldString(4).trimmed()}
                    .join(QLatin1Char('|'));
    q.CloseQuery();
    return rows;
}

// The dashboard's audit row as auditDetails() lists it.
QString audited(const QString& details)
{
    // audited("Docs= 4, ...") gives "JReadV4|UnrdPrc|Unread Doc / DAS / Freq|Docs= 4, ...", which
    // matches the four fields that auditDetails joins with '|'.
    return QStringLiteral("JReadV4|UnrdPrc|Unread Doc / DAS / Freq|") + details;
}

void clickOn(QWidget* widget)
{
    // Left click at point (2,2) from the widget's top-left corner, which lies inside any widget at
    // least 3 pixels square.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, 2));
}

} // namespace

class TestDashboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void activation_data();
    void activation();
    void greetingShowsTheWholeName_data();
    void greetingShowsTheWholeName();
    void auditsEachReturnFromAWindowOfTheProgram();
    void rowsOpenTheirLists_data();
    void rowsOpenTheirLists();
    void listWithoutItsJoinKeepsTheCounter();
    void siblingPrograms_data();
    void siblingPrograms();
    void closeAreas();
    void changeNotificationRecountsThenShowsTheDashboard();

private:
    // Owns the test database for the whole run; initTestCase creates it before any other test code
    // touches DataWrapper.
    std::unique_ptr<TestDatabase> m_db;
    // Serves as ApplicationPath and holds the program files that siblingPrograms launches or
    // refuses; it is removed with the test object.
    QTemporaryDir m_programs;
};

void TestDashboard::initTestCase()
{
    // In these modes shown boxes are kept for takeShown and answered from setNextAnswer, and
    // launches are kept for takeRecorded.
    MessageBox::setTestMode(true);
    ProcessLauncher::setRecording(true);
    m_db = std::make_unique<TestDatabase>();
    m_db->installGlobalWrapper();
    m_db->seedParameters();
    GlobalParms = new CParm;
    IniSettings = new CIni;
    // The trailing slash lets a bare program name be appended directly; siblingPrograms expects
    // the launch path m_programs.filePath(name).
    IniSettings->ApplicationPath = m_programs.path() + QLatin1Char('/');
    // Empty files given owner execute permission, so they pass as launchable programs.
    for (const QString& name : {QStringLiteral("EventManager.exe"), QStringLiteral("Training.exe")}) {
        QFile program(m_programs.filePath(name));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.close();
        QVERIFY(program.setPermissions(program.permissions() | QFileDevice::ExeOwner));
    }
    // Plain.exe gets no execute permission added and backs the "not executable" row; the QFile
    // destructor closes it.
    QFile plain(m_programs.filePath(QStringLiteral("Plain.exe")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
}

void TestDashboard::init()
{
    // QtTest calls init before each test function and each data row, so audit counts always start
    // from zero.
    m_db->exec(QStringLiteral("DELETE FROM J_SYSTEM_AUDIT"));
    // The apostrophe in the ID must pass through unchanged, into the greeting and into the launch
    // argument "/USERID=O'NEIL".
    CurrentUserID = QStringLiteral("O'NEIL");
    CurrentUserName = QStringLiteral("Pat O'Neil");
    ModuleTableRead = true;
    EventModuleOn = true;
    TrainingModuleOn = true;
    setCounters({0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Replaces every join with a default-constructed set, so a row has no list to open unless a
    // test assigns one; listWithoutItsJoinKeepsTheCounter depends on this.
    DashboardJoins::Get() = DashboardJoins();
    GlobalParms->EMAPPNAME = QStringLiteral("EventManager.exe");
    GlobalParms->TRNAPPNAME = QStringLiteral("Training.exe");
    // Discards boxes and launches left over from earlier tests, so each takeShown or takeRecorded
    // sees only the current test's.
    MessageBox::takeShown();
    ProcessLauncher::takeRecorded();
}

void TestDashboard::cleanupTestCase()
{
    ProcessLauncher::setRecording(false);
    delete GlobalParms;
    GlobalParms = nullptr;
    delete IniSettings;
    IniSettings = nullptr;
}

void TestDashboard::activation_data()
{
    // Counters before activation, module flags, expected audit details, expected label texts,
    // expected visibility string and counters after activation.
    QTest::addColumn<Counters>("before");
    QTest::addColumn<QList<bool>>("modules"); // ModuleTableRead, EventModuleOn, TrainingModuleOn
    QTest::addColumn<QString>("audit");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("visible");
    QTest::addColumn<Counters>("after");

    // With all counters at 0, every label reads "0" and every row is hidden.
    QTest::newRow("nothing waits") << Counters{0, 0, 0, 0, 0, 0, 0, 0, 0} << QList<bool>{true, true, true}
                                   << "Docs= 0, DAS= 0, Frequency= 0, Train Frequency= 0, Training= 0, EM= 0"
                                   << QStringList{"0", "0", "0", "0", "0", "0", "0", "0"} << "00000000"
                                   << Counters{0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The audit details take Docs from counter 0, DAS from 1, Frequency from 7, Train Frequency
    // from 8, Training from 4 and EM from 3; counters 2, 5 and 6 are not written. Here
    // 4,2,1,7,3,5,6,8,9 gives "Docs= 4, DAS= 2, Frequency= 8, Train Frequency= 9, Training= 3, EM=
    // 7".
    QTest::newRow("every row") << Counters{4, 2, 1, 7, 3, 5, 6, 8, 9} << QList<bool>{true, true, true}
                               << "Docs= 4, DAS= 2, Frequency= 8, Train Frequency= 9, Training= 3, EM= 7"
                               << QStringList{"4", "2", "1", "7", "3", "5", "6", "8"} << "11111111"
                               << Counters{4, 2, 1, 7, 3, 5, 6, 8, 9};
    // Each negative counter is set to 0 both in the globals and in the audit; -3 unread becomes
    // "0", and only the DAS row (2) stays visible.
    QTest::newRow("negatives become 0")
        << Counters{-3, 2, -1, 0, 0, -7, 0, -2, -4} << QList<bool>{true, true, true}
        << "Docs= 0, DAS= 2, Frequency= 0, Train Frequency= 0, Training= 0, EM= 0"
        << QStringList{"0", "2", "0", "0", "0", "0", "0", "0"} << "01000000" << Counters{0, 2, 0, 0, 0, 0, 0, 0, 0};
    // The audit row still carries the counts that the module rule clears.
    QTest::newRow("training module off") << Counters{0, 0, 0, 2, 3, 0, 0, 0, 4} << QList<bool>{true, true, false}
                                         << "Docs= 0, DAS= 0, Frequency= 0, Train Frequency= 4, Training= 3, EM= 2"
                                         << QStringList{"0", "0", "0", "2", "N/A.", "0", "0", "0"} << "00011000"
                                         << Counters{0, 0, 0, 2, 0, 0, 0, 0, 0};
    // With events off, the event row reads "N/A." but stays visible, and OpenEventCount is cleared
    // to 0. TrainingFrequencyCount keeps 4 here, whereas turning training off clears it.
    QTest::newRow("event module off") << Counters{0, 0, 0, 2, 3, 0, 0, 0, 4} << QList<bool>{true, false, true}
                                      << "Docs= 0, DAS= 0, Frequency= 0, Train Frequency= 4, Training= 3, EM= 2"
                                      << QStringList{"0", "0", "0", "N/A.", "3", "0", "0", "0"} << "00011000"
                                      << Counters{0, 0, 0, 0, 3, 0, 0, 0, 4};
    // With the module table unread, both module rows read "N/A." and no counter is cleared: the
    // event row shows (2) and the training row stays hidden (0).
    QTest::newRow("module table unread") << Counters{1, 0, 0, 2, 0, 0, 0, 0, 4} << QList<bool>{false, false, false}
                                         << "Docs= 1, DAS= 0, Frequency= 0, Train Frequency= 4, Training= 0, EM= 2"
                                         << QStringList{"1", "0", "0", "N/A.", "N/A.", "0", "0", "0"} << "10010000"
                                         << Counters{1, 0, 0, 2, 0, 0, 0, 0, 4};
}

void TestDashboard::activation()
{
    QFETCH(Counters, before);
    QFETCH(QList<bool>, modules);
    QFETCH(QString, audit);
    QFETCH(QStringList, shown);
    QFETCH(QString, visible);
    QFETCH(Counters, after);
    setCounters(before);
    ModuleTableRead = modules[0];
    EventModuleOn = modules[1];
    TrainingModuleOn = modules[2];

    // Never shown; FormActivate is called directly, which is why visibleRows uses isVisibleTo.
    TfrmUnrd w;
    w.FormActivate();
    QCOMPARE(w.lblGreetings->text(), QStringLiteral("Pat O'Neil"));
    QCOMPARE(auditDetails(), QStringList{audited(audit)});
    QCOMPARE(numbers(w), shown);
    QCOMPARE(visibleRows(w), visible);
    QCOMPARE(counters(), after);
    QVERIFY(MessageBox::takeShown().isEmpty());

    // A row whose counter the module rule cleared is hidden at the next activation.
    w.FormActivate();
    // Expected visibility after the second activation comes from the cleared counters. For
    // "training module off", after[3]=2 and after[4]=0 give "00010000". The second activation
    // writes a second audit row.
    QString again;
    for (int r = 0; r < Dashboard::RowCount; ++r)
        again += after[r] > 0 ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(visibleRows(w), again);
    QCOMPARE(auditDetails().size(), 2);
}

void TestDashboard::greetingShowsTheWholeName_data()
{
    // Names of growing length; the label must widen for each of them.
    QTest::addColumn<QString>("name");
    QTest::newRow("short") << "Pat";
    QTest::newRow("two words") << "Mark Brown";
    QTest::newRow("long") << "Maria-Theresa Johannesburg-Smythe";
}

// The greeting holds the whole name, centred where the picture leaves room
// for it.
void TestDashboard::greetingShowsTheWholeName()
{
    QFETCH(QString, name);
    CurrentUserName = name;
    TfrmUnrd w;
    w.FormActivate();
    const QLabel* greeting = w.lblGreetings;
    QCOMPARE(greeting->text(), name);
    // The label is at least as wide as its size hint, so no part of the name is cut off.
    QVERIFY(greeting->width() >= greeting->sizeHint().width());
    QVERIFY(greeting->width() >= 100);
    // QRect(334,164,100,24).center().x() is (334+433)/2 = 383; the label's centre must lie within
    // one pixel of it, at a fixed y of 164.
    QVERIFY(qAbs(greeting->geometry().center().x() - QRect(334, 164, 100, 24).center().x()) <= 1);
    QCOMPARE(greeting->y(), 164);
}

void TestDashboard::auditsEachReturnFromAWindowOfTheProgram()
{
    // Here the window is shown and activated, so the first audit row comes from a real activation
    // rather than a direct FormActivate call.
    setCounters({4, 2, 0, 0, 0, 0, 0, 1, 0});
    TfrmUnrd w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QString details = QStringLiteral("Docs= 4, DAS= 2, Frequency= 1, Train Frequency= 0, Training= 0, EM= 0");
    QCOMPARE(auditDetails(), QStringList{audited(details)});

    // Activates another window, hides it, then reactivates the dashboard, waiting until each one
    // is really active.
    auto returnFrom = [&](QWidget* other) {
        other->show();
        other->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(other));
        other->hide();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    };
    // Coming back from a TfrmJBase window writes a second identical audit row, since the counters
    // have not changed.
    TfrmJBase list;
    returnFrom(&list);
    QCOMPARE(auditDetails(), (QStringList{audited(details), audited(details)}));
    // A message box or another plain dialog is no return.
    QDialog box;
    returnFrom(&box);
    QCOMPARE(auditDetails().size(), 2);
}

void TestDashboard::rowsOpenTheirLists_data()
{
    // Row to click, whether to click its picture or its panel, the count the list join writes
    // back, and the counter the row should then hold.
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("byPicture");
    QTest::addColumn<int>("listGives");
    QTest::addColumn<int>("counterAfter");

    // The join is handed 5 and writes back 2, so the counter reads 2; a write of -1 in the next
    // case ends as 0.
    QTest::newRow("unread, panel") << int(Dashboard::Unread) << false << 2 << 2;
    QTest::newRow("unread, picture, lowered below 0") << int(Dashboard::Unread) << true << -1 << 0;
    // For change requests, one row is taken off what the join returns: 3 becomes 2, and 1 or 0
    // becomes 0.
    QTest::newRow("change requests: rows less the heading") << int(Dashboard::DraftPending) << false << 3 << 2;
    QTest::newRow("change requests: heading only") << int(Dashboard::DraftPending) << true << 1 << 0;
    QTest::newRow("change requests: never stored") << int(Dashboard::DraftPending) << false << 0 << 0;
    QTest::newRow("rejected drafts") << int(Dashboard::DraftReject) << true << 1 << 1;
    QTest::newRow("expiry, picture") << int(Dashboard::Expiry) << true << 0 << 0;
    QTest::newRow("forms online") << int(Dashboard::FormsOnline) << false << 4 << 4;
    // FrequencyWeek takes no count, so the frequency counter stays at 5 whatever listGives holds.
    QTest::newRow("frequency keeps its count") << int(Dashboard::Frequency) << true << 0 << 5;
}

void TestDashboard::rowsOpenTheirLists()
{
    QFETCH(int, row);
    QFETCH(bool, byPicture);
    QFETCH(int, listGives);
    QFETCH(int, counterAfter);
    // The six rows with lists start at 5 so they are visible and clickable; the event and training
    // counters are 0.
    setCounters({5, 5, 5, 0, 0, 5, 5, 5, 0});

    QList<int> handed;
    // Records the count it is handed and writes listGives back through the reference; it is shared
    // by four joins.
    auto list = [&](int& count) {
        handed << count;
        count = listGives;
    };
    DashboardJoins& joins = DashboardJoins::Get();
    joins.UnreadList = list;
    joins.PendingApprovals = [&](int& rows) {
        handed << rows;
        rows = listGives;
    };
    joins.RejectedDrafts = list;
    joins.ExpiredList = list;
    joins.FormsOnline = list;
    // Records -100 as a marker that it was called, since it takes no count.
    joins.FrequencyWeek = [&] { handed << -100; };

    TfrmUnrd w;
    w.show();
    // The window must be exposed so the synthetic click reaches the child widget.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.FormActivate();
    const QString name = byPicture ? RowPictures[row] : RowPanels[row];
    clickOn(w.findChild<QWidget*>(name));

    // The unread list is handed the unread count; the others are handed their own.
    QCOMPARE(handed.size(), 1);
    // The change-request join's input is not checked; only the number of calls is.
    if (row == Dashboard::Frequency)
        QCOMPARE(handed.first(), -100);
    else if (row != Dashboard::DraftPending)
        QCOMPARE(handed.first(), 5);
    QCOMPARE(Dashboard::Counter(Dashboard::Row(row)), counterAfter);
    QCOMPARE(numbers(w)[row], QString::number(counterAfter));
    // The counter, its label and the panel's visibility must agree after the list returns.
    QCOMPARE(w.findChild<QFrame*>(RowPanels[row])->isVisible(), counterAfter > 0);
    QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestDashboard::listWithoutItsJoinKeepsTheCounter()
{
    // No joins are set, since init reset them; RowClick is called directly on a window that is
    // never shown.
    setCounters({5, 5, 5, 0, 0, 5, 5, 5, 0});
    TfrmUnrd w;
    w.FormActivate();
    for (int row : {Dashboard::Unread, Dashboard::DraftPending, Dashboard::DraftReject, Dashboard::Expiry,
                    Dashboard::FormsOnline, Dashboard::Frequency}) {
        w.RowClick(Dashboard::Row(row));
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        // Each click shows exactly one box ending " is not available in this version.", and it
        // leaves the counter at 5 and the row visible.
        QVERIFY(shown.first().text.endsWith(QStringLiteral(" is not available in this version.")));
        QCOMPARE(Dashboard::Counter(Dashboard::Row(row)), 5);
        QVERIFY(w.findChild<QFrame*>(RowPanels[row])->isVisibleTo(&w));
    }
}

void TestDashboard::siblingPrograms_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("programName");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("arguments"); // empty: nothing started
    QTest::addColumn<bool>("failureShown");

    // The training launch passes /SHOWCALENDAR before /USERID; the event manager launch passes
    // only /USERID.
    const QString em = QStringLiteral("Do you want to initiate the Event Manager Module?");
    const QString trn = QStringLiteral("Do you want to initiate the Training Module?");
    const QStringList emArgs = {QStringLiteral("/USERID=O'NEIL")};
    const QStringList trnArgs = {QStringLiteral("/SHOWCALENDAR"), QStringLiteral("/USERID=O'NEIL")};
    QTest::newRow("event manager") << int(Dashboard::VerodIde) << "EventManager.exe" << int(MessageBox::Yes) << em
                                   << emArgs << false;
    QTest::newRow("event manager, No") << int(Dashboard::VerodIde) << "EventManager.exe" << int(MessageBox::No) << em
                                       << QStringList() << false;
    QTest::newRow("training") << int(Dashboard::Training) << "Training.exe" << int(MessageBox::Yes) << trn << trnArgs
                              << false;
    QTest::newRow("training, No") << int(Dashboard::Training) << "Training.exe" << int(MessageBox::No) << trn
                                  << QStringList() << false;
    // Names with a path, an empty name, a missing file and a file without execute permission each
    // show an Error box after the confirmation, and nothing starts even though the answer is Yes.
    QTest::newRow("name with a path") << int(Dashboard::VerodIde) << "../../bin/sh" << int(MessageBox::Yes) << em
                                      << QStringList() << true;
    QTest::newRow("Windows path") << int(Dashboard::Training) << "C:\\Windows\\cmd.exe" << int(MessageBox::Yes)
                                  << trn << QStringList() << true;
    QTest::newRow("empty name") << int(Dashboard::Training) << "" << int(MessageBox::Yes) << trn << QStringList()
                                << true;
    QTest::newRow("missing file") << int(Dashboard::VerodIde) << "Gone.exe" << int(MessageBox::Yes) << em
                                  << QStringList() << true;
    QTest::newRow("not executable") << int(Dashboard::VerodIde) << "Plain.exe" << int(MessageBox::Yes) << em
                                    << QStringList() << true;
}

void TestDashboard::siblingPrograms()
{
    QFETCH(int, row);
    QFETCH(QString, programName);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QStringList, arguments);
    QFETCH(bool, failureShown);
    // Both parameters get the same name, so whichever one the clicked row reads, it sees the
    // case's value.
    GlobalParms->EMAPPNAME = programName;
    GlobalParms->TRNAPPNAME = programName;
    // Event and training counters of 3 make those rows visible, so their pictures can be clicked.
    setCounters({0, 0, 0, 3, 3, 0, 0, 0, 0});

    TfrmUnrd w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.FormActivate();
    // Queued before the click; the confirmation box takes it as its answer.
    MessageBox::setNextAnswer(MessageBox::Button(answer));
    clickOn(w.findChild<QWidget*>(RowPictures[row]));

    const auto shown = MessageBox::takeShown();
    // The confirmation always comes first; on failure exactly one Error box follows.
    QCOMPARE(shown.size(), failureShown ? 2 : 1);
    QCOMPARE(shown.first().kind, MessageBox::Confirmation);
    QCOMPARE(shown.first().text, question);
    if (failureShown)
        QCOMPARE(shown.last().kind, MessageBox::Error);
    const auto launches = ProcessLauncher::takeRecorded();
    QCOMPARE(launches.size(), arguments.isEmpty() ? 0 : 1);
    if (!arguments.isEmpty()) {
        // The program path is ApplicationPath followed by the name, which is the file inside the
        // temporary directory.
        QCOMPARE(launches.first().program, m_programs.filePath(programName));
        QCOMPARE(launches.first().arguments, arguments);
    }
    // Starting a program changes no counter and leaves the dashboard open.
    QCOMPARE(OpenEventCount, 3);
    QCOMPARE(FutureTrainingCount, 3);
    QVERIFY(w.isVisible());
}

void TestDashboard::closeAreas()
{
    // Each closer gets a fresh window; clicking the Image2 or Image3 label must hide it.
    for (const char* closer : {"Image2", "Image3"}) {
        TfrmUnrd w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        clickOn(w.findChild<QLabel*>(QLatin1String(closer)));
        QVERIFY(!w.isVisible());
    }
}

void TestDashboard::changeNotificationRecountsThenShowsTheDashboard()
{
    // Negative and nonzero values the recount has to replace; the expected numbers are all "0".
    setCounters({-5, 0, 9, 0, 0, 9, 0, 0, 0});
    TfrmUnrd dashboard;
    // Points the global dashboard at this local one so the main window's command uses it; it is
    // reset before the dashboard goes out of scope.
    frmUnrd = &dashboard;
    QStringList shownNumbers;
    bool modal = false;
    {
        // Destroyed at the closing brace, which makes the wrapper reinstall below necessary.
        TfrmJread window;
        // The recount runs on a worker while the window's event loop goes on:
        // the dashboard is read once it shows.
        QTimer shown;
        // Polls every 10 ms. Once the dashboard is visible, it stops, records whether the
        // dashboard is modal and active, reads its numbers and closes it, so the command's display
        // ends and the block can finish.
        connect(&shown, &QTimer::timeout, &dashboard, [&] {
            if (!dashboard.isVisible())
                return;
            shown.stop();
            // && skips the wait for activation when the dashboard is not modal.
            modal = ModalWindow::IsModal(&dashboard) && QTest::qWaitForWindowActive(&dashboard);
            shownNumbers = numbers(dashboard);
            dashboard.close();
        });
        shown.start(10);
        window.Commands().SpeedButton16Click();
    }
    m_db->installGlobalWrapper(); // the main window frees the data-access wrapper
    frmUnrd = nullptr;
    QVERIFY(modal);
    // Nothing waits in this database and it has no module row: the recount cleared
    // the counters, and the event and training rows read "N/A.".
    QCOMPARE(shownNumbers, (QStringList{"0", "0", "0", "N/A.", "N/A.", "0", "0", "0"}));
    // The dashboard's activation writes exactly one audit row, and the recount shows no box.
    QCOMPARE(auditDetails().size(), 1);
    QVERIFY(MessageBox::takeShown().isEmpty());
}

JUVA_TEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"
