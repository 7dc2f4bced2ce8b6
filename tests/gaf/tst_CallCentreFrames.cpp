// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include "app/GafCommandHandler.h"
#include "app/StartupSequence.h"
#include "app/StartupWindows.h"
#include "core/CurrentUser.h"
#include "core/ModalWindow.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "gaf/CallCentreFrames.h"
#include "gaf/CallCentreScripts.h"
#include "gaf/FrameParams.h"
#include "gaf/GafJoins.h"
#include "gaf/TFrameCallCentre.h"
#include "gaf/TFrameCallCentreGraphical.h"
#include "gaf/TFrameCallCentreHistory.h"
#include "gaf/TFrameUserSetup.h"
#include "gaf/TGAFFlowList.h"
#include "gaf/TfrmGAF.h"
#include "gaf/TfrmUserSetup.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "support/JuvaTestMain.h"
#include "support/TestDatabase.h"

namespace {

const QString kGaf = QStringLiteral("OPSMNTSDK");

// Answers the next modal window once it is open.
void whenModal(std::function<void(QWidget*)> answer, int tries = 100)
{
    // Waits by polling through the event loop every 20 ms instead of blocking, because the modal's
    // own event loop is what runs these timers. It must be armed before the click that opens the
    // window, since that click does not return until the window closes. With the default of 100
    // tries it checks 101 times, about two seconds, and then drops the answer without any sign.
    QTimer::singleShot(20, qApp, [answer, tries] {
        // While no modal window is active yet, the timer is re-armed with one fewer try. At zero
        // tries nothing more happens.
        if (QWidget* w = ModalWindow::Active())
            answer(w);
        else if (tries > 0)
            whenModal(answer, tries - 1);
    });
}

// A click on the answer's circle (a radio button takes clicks on its circle and text only).
void choose(QRadioButton* radio)
{
    // Unlike setChecked, a real click goes through the button's click handling, so whatever the
    // frame does on a chosen answer runs. The graphical frame records a result on a click, for
    // example. The x offset of 6 stays inside the circle at the left edge.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

// Drains the record of message boxes and keeps only their texts. Each call empties the record, so
// a comparison covers exactly the messages shown since the previous take.
QStringList shownTexts()
{
    QStringList texts;
    for (const MessageBox::Shown& s : MessageBox::takeShown())
        texts << s.text;
    return texts;
}

} // namespace

// Drives the plain, graphical, history and user-setup call-centre frames against the test
// database, one QtTest slot per behaviour. The script tables are seeded once and shared, while
// result rows are cleared before each test.
class TestCallCentreFrames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pickerLevels_data();
    void pickerLevels();
    void pickerStartsTheChosenScript();
    void plainWalk();
    void plainNineAnswersAndHiddenButtons();
    void plainWithoutAuditing();
    void plainFailedWriteKeepsTheChoice();
    void graphicalGroups();
    void graphicalRunAndSessions();
    void graphicalNotesAndFollowUpScript();
    void graphicalCancelBlankAndNoAudit();
    void graphicalCalendarEntry();
    void graphicalFailedWrite();
    void history_data();
    void history();
    void historyNotesAndFilter();
    void userSetup();
    void sessionsOfManyClients();
    void gafWindow();

private:
    // The values are bound to the statement's '?' markers in order.
    void exec(const QString& sql, const QVariantList& values = {}) { m_db->exec(sql, values); }
    // The clause is appended to the SQL as written, so it must be valid SQL. The default counts
    // every result row.
    int count(const QString& where = QStringLiteral("1=1"));
    QList<QStringList> results();
    // The start script text names the script by number, padded as in these tests: "00005" starts
    // script 5 and "00042" names none.
    GafFrameInputs inputs(int kind, const QString& paramText, const QString& script = QStringLiteral("00001"));
    // Builds a frame of the given kind inside a new shown panel, reports the creator's result
    // through ok when given, and keeps the panel alive until cleanup.
    template <class Frame>
    Frame* make(int kind, const QString& paramText, const QString& script = QStringLiteral("00001"),
                bool* ok = nullptr);
    // Installs or drops a trigger that makes every insert into M_CC_SCRIPT_RESULT fail, to
    // exercise failed writes.
    void refuseResults(bool on);
    void seedScripts();

    // Owns the test database and its global wrapper; it is released last in cleanupTestCase, after
    // the globals that use it.
    std::unique_ptr<TestDatabase> m_db;
    // Owns each panel made by make() so that frames outlive the test function's locals. Clearing
    // it in cleanup destroys the frames between tests.
    std::vector<std::unique_ptr<QWidget>> m_panels;
    // Ends with a slash so that file names can be appended directly, as in IconFile.
    QString m_bmp;
};

void TestCallCentreFrames::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    m_db->installGlobalWrapper();
    // The grid colour scheme 3 seeded here is the one historyNotesAndFilter expects the history
    // grid to keep, whatever colour its frame asks for.
    m_db->seedParameters({{"GRIDCOLORSCHEME", 3}});
    GlobalParms = new CParm;
    IniSettings = new CIni;
    // The icon folder lives under the database's temporary path; tests write and remove
    // UserSetup.bmp in it.
    m_bmp = m_db->tempPath() + QStringLiteral("/FLOWBMP/");
    QVERIFY(QDir().mkpath(m_bmp));
    // JSMITH is expected in TheUserID of written rows and in the history frame's user edit. "Jane
    // Smith" is what the greeting macros show.
    CurrentUserID = QStringLiteral("JSMITH");
    CurrentUserName = QStringLiteral("Jane Smith");
    // Seeded once for all tests. Tests that change the script tables put them back themselves.
    seedScripts();
}

void TestCallCentreFrames::seedScripts()
{
    // Scripts: id, name, first script question, levels.
    const QList<QVariantList> scripts = {
        {1, "Orders", 10, 1, 5, 0},    {2, "Returns", 20, 2, 5, 9}, {3, "Complaints", 30, 1, 0, 0},
        {5, "Service", 50, 0, 0, 0},   {6, "Follow-up", 60, 0, 0, 0},
    };
    // Each entry's six values bind in order to the six columns.
    for (const QVariantList& s : scripts)
        exec("INSERT INTO M_CC_SCRIPT (ScriptID, ScriptName, ScriptQuestionID, Level1, Level2, Level3) "
             "VALUES (?,?,?,?,?,?)",
             s);
    // Script questions and their questions.
    const QList<QVariantList> questions = {
        {10, 100, "Good >>GREETINGTYPE<<, >>USERDISPLAYNAME<<. >>YOURNAME<<?"},
        {11, 101, "Which colour?"},
        {12, 102, "Ten answers?"},
        {20, 200, "Returns question"},
        {50, 500, "Hello >>YOURNAME<< of >>YOURCOMPANYNAME<<, >>GREETINGTYPE<<. Is this >>name<<?"},
        {51, 501, "Group three only"},
        {60, 600, "First question of the follow-up"},
        {61, 601, "Second question of the follow-up"},
    };
    // Every script question gets its own question row, so the two inserts always come in pairs.
    for (const QVariantList& q : questions) {
        // The script question id links to its question id here; the text itself goes into
        // M_CC_QUESTION on the next line.
        exec("INSERT INTO M_CC_SCRIPT_QUESTION (ScriptQuestionID, QuestionID) VALUES (?,?)", {q[0], q[1]});
        exec("INSERT INTO M_CC_QUESTION (QuestionID, TheQuestion) VALUES (?,?)", {q[1], q[2]});
    }
    // Answers: script answer id, question, follow question, function, sequence, group, follow script, notes, text.
    int answerId = 1000;
    // Maps its parameters to ScriptAnswerID, ScriptQuestionID, FollowScriptQuestionID,
    // AnswerFunction, AnswerSequence, AnswerWeatherPattern (which holds the group), FollowScriptID
    // and NotesMandatory. The answer's text goes into M_CC_ANSWER.
    const auto answer = [&](int id, int sq, int followSq, const QString& function, int seq, int group, int followScript,
                            const QString& notes, const QString& text) {
        // TheAction is the same for every answer; the tests read the function column through
        // ActionText instead.
        exec("INSERT INTO M_CC_ANSWER (AnswerID, TheAnswer, TheAction) VALUES (?,?,?)", {++answerId, text, "act"});
        exec("INSERT INTO M_CC_SCRIPT_ANSWER (ScriptAnswerID, AnswerID, ScriptQuestionID, FollowScriptQuestionID, "
             "AnswerFunction, AnswerSequence, AnswerWeatherPattern, FollowScriptID, NotesMandatory) "
             "VALUES (?,?,?,?,?,?,?,?,?)",
             {id, answerId, sq, followSq, function, seq, group, followScript, notes});
    };
    // Question 10: seven answers, stored out of sequence.
    for (int i = 7; i >= 1; --i)
        answer(100 + i, 10, i == 1 ? 11 : 12, QStringLiteral("Function %1").arg(i), i, 1, 0, "N",
               QStringLiteral("Seven %1").arg(i));
    // Question 11: Red leads to 12, Blue ends, Green leads to a script question without a row.
    answer(111, 11, 12, "Paint", 1, 1, 0, "N", "Red");
    // A follow question of 0 ends the run; plainWalk expects "Script is finished." after choosing
    // Blue.
    answer(112, 11, 0, "", 2, 1, 0, "N", "Blue");
    answer(113, 11, 99, "", 3, 1, 0, "N", "Green");
    // Question 12: ten answers.
    for (int i = 1; i <= 10; ++i)
        answer(120 + i, 12, 0, "", i, 1, 0, "N", QStringLiteral("Ten %1").arg(i));
    // Graphical question 50: four answers in group 1 (the fourth is not offered), one in 2 and 4.
    answer(501, 50, 51, "", 1, 1, 0, "N", "To group three");
    // Combines a follow-up script (6) with a mandatory note. graphicalNotesAndFollowUpScript
    // checks both: the choice is refused without a note, then script 6 starts in the same session.
    answer(502, 50, 0, "", 2, 1, 6, "Y", "Follow-up script");
    answer(503, 50, 0, "", 3, 1, 0, "N", "The end");
    // Its sequence is 4 in group 1, but a group offers three buttons, so it never shows.
    answer(504, 50, 0, "", 4, 1, 0, "N", "Fourth of group one");
    // Group 2 starts at button index 3. Each group g takes indices 3(g−1) to 3(g−1)+2.
    answer(505, 50, 0, "", 1, 2, 0, "Y", "Needs a note");
    // Group 4 takes indices 9 to 11, so this answer lands on button index 9.
    answer(506, 50, 51, "", 1, 4, 0, "N", "Bottom right");
    // Question 51: all in group 3.
    answer(511, 51, 0, "", 2, 3, 0, "N", "Three b");
    answer(512, 51, 0, "", 1, 3, 0, "N", "Three a");
    // Follow-up script 6.
    answer(601, 60, 61, "", 1, 2, 0, "N", "Go on");
    // Follow question 0, so answering it ends the follow-up script's run.
    answer(611, 61, 0, "", 1, 1, 0, "N", "Done");
}

void TestCallCentreFrames::init()
{
    // In test mode the message boxes are recorded for takeShown instead of being shown.
    MessageBox::setTestMode(true);
    // Discards messages left over from a previous test.
    MessageBox::takeShown();
    // The fixed clock, one minute before 17:00, gives the greeting "afternoon" and the EnterTime
    // 16:59. It also sets the day that history frames start from.
    Clock::setFixed(QDateTime(QDate(2026, 3, 7), QTime(16, 59)));
    // Result ids restart at 1 in each test, because a new id follows the largest present:
    // graphicalRunAndSessions inserts row 40 and expects 41 next.
    exec("DELETE FROM M_CC_SCRIPT_RESULT");
}

void TestCallCentreFrames::cleanup()
{
    // Dropped here too, so a test that fails while writes are refused does not break the tests
    // after it.
    refuseResults(false);
    m_panels.clear();
    // Resets the joins so that the userCalendar hook set in graphicalCalendarEntry does not reach
    // other tests.
    GafFrameJoins() = FrameJoins();
    // An invalid date-time lets the clock run again.
    Clock::setFixed(QDateTime());
    MessageBox::setTestMode(false);
}

void TestCallCentreFrames::cleanupTestCase()
{
    // The user-setup dialog is deleted while the globals and the database still exist. The
    // database goes last.
    delete frmUserSetup;
    frmUserSetup = nullptr;
    delete GlobalParms;
    GlobalParms = nullptr;
    delete IniSettings;
    IniSettings = nullptr;
    m_db.reset();
}

int TestCallCentreFrames::count(const QString& where)
{
    // Uses query slot 3 of the global wrapper, the same slot results() uses.
    return TestDatabase::count(DataWrapper->Query(3),
                               QStringLiteral("SELECT COUNT(*) FROM M_CC_SCRIPT_RESULT WHERE ") + where);
}

// Every result row: id, script, question, answer, notes, user, GAF, date, time, session.
QList<QStringList> TestCallCentreFrames::results()
{
    TJUVAQuery& q = DataWrapper->Query(3);
    // Closes first, in case the slot was left open by count() or a frame.
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT ScriptResultID, ScriptID, ScriptQuestion, ScriptAnswer, ScriptInserted, "
                                "TheUserID, TheGAFFlwKey, EnterDate, EnterTime, SessionID FROM M_CC_SCRIPT_RESULT "
                                "ORDER BY ScriptResultID"));
    q.PrepareSQL();
    q.Execute();
    QList<QStringList> rows;
    while (q.Fetch()) {
        QStringList row;
        // Fields are numbered from 1 and follow the SELECT order given in the comment above
        // results().
        for (int c = 1; c <= 10; ++c)
            row << q.GetFieldString(c);
        rows << row;
    }
    q.CloseQuery();
    return rows;
}

// Fills the frame inputs the same way for every test; callers override fields such as FlwKey
// afterwards.
GafFrameInputs TestCallCentreFrames::inputs(int kind, const QString& paramText, const QString& script)
{
    GafFrameInputs in;
    in.Kind = kind;
    // "Desk" becomes the history frame's heading and is the frame named in gafWindow's error
    // message.
    in.FrameTitle = QStringLiteral("Desk");
    in.FlwKey = kGaf;
    in.GafFlwKey = kGaf;
    in.UserID = QStringLiteral("JSMITH");
    in.ParamText = paramText;
    in.StartScriptText = script;
    // Only the user-setup frame (kind 19) needs this file; userSetup checks what happens when it
    // is missing, unreadable or valid.
    in.IconFile = m_bmp + QStringLiteral("UserSetup.bmp");
    return in;
}

template <class Frame>
Frame* TestCallCentreFrames::make(int kind, const QString& paramText, const QString& script, bool* ok)
{
    auto panel = std::make_unique<QWidget>();
    // Kind 18, the history frame, gets a larger panel. The picker's grid columns of 28 and 551 are
    // measured in the 650 by 220 panel.
    panel->resize(kind == 18 ? QSize(700, 400) : QSize(650, 220));
    // The creator builds the frame inside the panel; its result is false when the frame cannot
    // start, such as with an unknown start script or a bad icon.
    const bool started = GafFrames::CreatorOf<Frame>()(panel.get(), inputs(kind, paramText, script));
    if (ok)
        *ok = started;
    // Shown before any check, because isVisible on a child is true only when its ancestors are
    // shown.
    panel->show();
    Frame* frame = panel->findChild<Frame*>();
    // The panel moves into m_panels, so the returned frame pointer stays valid until cleanup.
    m_panels.push_back(std::move(panel));
    return frame;
}

// Uses connection 1's database directly, because a trigger is set up outside the frames' queries.
void TestCallCentreFrames::refuseResults(bool on)
{
    TJUVAConnection& c = DataWrapper->Connection(1);
    QSqlQuery q(c.database());
    // IF EXISTS lets cleanup turn the trigger off even when it was never installed.
    if (!on) {
        q.exec(QStringLiteral("DROP TRIGGER IF EXISTS result_refused"));
        return;
    }
    // MariaDB raises the error with SIGNAL and SQLite with RAISE(ABORT). Both carry the same text,
    // which the failed-write tests look for in the shown message.
    QVERIFY(q.exec(m_db->isMySQL()
                       ? QStringLiteral("CREATE TRIGGER result_refused BEFORE INSERT ON M_CC_SCRIPT_RESULT FOR EACH ROW "
                                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'The results are closed'")
                       : QStringLiteral("CREATE TRIGGER result_refused BEFORE INSERT ON M_CC_SCRIPT_RESULT "
                                        "BEGIN SELECT RAISE(ABORT, 'The results are closed'); END")));
}

void TestCallCentreFrames::pickerLevels_data()
{
    QTest::addColumn<QString>("paramText");
    QTest::addColumn<bool>("picker");
    QTest::addColumn<QStringList>("listed");
    // With no LEV keys the start script runs at once, and its heading shows "Orders".
    QTest::newRow("no levels: the start script at once") << "" << false << QStringList();
    // The picker appears only when all three LEV keys are present; two are not enough.
    QTest::newRow("two of three: no picker") << "LEV1=1;LEV2=5;" << false << QStringList();
    // An empty level value matches any script, so only Level2 = 5 filters: scripts 1 and 2.
    QTest::newRow("second level 5") << "LEV1=;LEV2=5;LEV3=;" << true << QStringList {"1 Orders", "2 Returns"};
    // Shows that the keys may come in any order.
    QTest::newRow("first level 1") << "LEV2=;LEV3=;LEV1=1;" << true << QStringList {"1 Orders", "3 Complaints"};
    QTest::newRow("all three") << "LEV1=2;LEV2=5;LEV3=9;" << true << QStringList {"2 Returns"};
    // The picker still appears even when no script matches, with an empty grid.
    QTest::newRow("none match") << "LEV1=7;LEV2=;LEV3=;" << true << QStringList();
}

void TestCallCentreFrames::pickerLevels()
{
    QFETCH(QString, paramText);
    QFETCH(bool, picker);
    QFETCH(QStringList, listed);
    bool ok = false;
    auto* f = make<TFrameCallCentre>(13, paramText, QStringLiteral("00001"), &ok);
    QVERIFY(ok);
    QCOMPARE(f->PickerMode, picker);
    QCOMPARE(f->PickerPanel->isVisible(), picker);
    QCOMPARE(f->DetailPanel->isVisible(), !picker);
    if (!picker) {
        QCOMPARE(f->HeadingPanel->text(), QStringLiteral("Orders"));
        return;
    }
    QCOMPARE(f->HeadingPanel->text(), QStringLiteral("Please Select a Script"));
    QCOMPARE(f->ScriptGrid->horizontalHeaderItem(1)->text(), QStringLiteral("Scripts"));
    QCOMPARE(f->ScriptGrid->columnWidth(0), 28);
    QCOMPARE(f->ScriptGrid->columnWidth(1), 551);
    QStringList shown;
    for (int r = 0; r < f->ScriptGrid->rowCount(); ++r)
        shown << f->ScriptGrid->item(r, 0)->text() + " " + f->ScriptGrid->item(r, 1)->text();
    shown.sort();
    QCOMPARE(shown, listed);
}

void TestCallCentreFrames::pickerStartsTheChosenScript()
{
    auto* f = make<TFrameCallCentre>(13, "LEV1=;LEV2=5;LEV3=;");
    // Execute without a row does nothing.
    f->ScriptGrid->setCurrentCell(-1, -1);
    QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
    QVERIFY(f->PickerPanel->isVisible());
    QVERIFY(MessageBox::takeShown().isEmpty());
    // A picked script that no longer exists: the picker stays, nothing changes.
    exec("UPDATE M_CC_SCRIPT SET ScriptID = 9 WHERE ScriptID = 2");
    // The grid's row order is not fixed, so the row is found by its id.
    int row = f->ScriptGrid->item(0, 0)->text() == "2" ? 0 : 1;
    f->ScriptGrid->setCurrentCell(row, 1);
    QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
    // Restored before the checks, so a failing check that leaves the function early cannot leave
    // script 2 renumbered for later tests.
    exec("UPDATE M_CC_SCRIPT SET ScriptID = 2 WHERE ScriptID = 9");
    QCOMPARE(shownTexts(), QStringList {"Error with script"});
    QVERIFY(f->PickerPanel->isVisible());
    QCOMPARE(f->CurrentScriptID, 0);
    QCOMPARE(f->HeadingPanel->text(), QStringLiteral("Please Select a Script"));
    // The existing one starts.
    row = f->ScriptGrid->item(0, 0)->text() == "1" ? 0 : 1;
    f->ScriptGrid->setCurrentCell(row, 1);
    QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
    QVERIFY(f->DetailPanel->isVisible() && !f->PickerPanel->isVisible());
    QCOMPARE(f->CurrentScriptID, 1);
    QCOMPARE(f->HeadingPanel->text(), QStringLiteral("Orders"));
    // Cancel returns to the picker, read afresh.
    QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
    QVERIFY(f->PickerPanel->isVisible());
    QCOMPARE(f->ScriptGrid->rowCount(), 2);
}

void TestCallCentreFrames::plainWalk()
{
    bool ok = false;
    // ObjColor names map to schemes: Pink gives 5 here, Green gives 2 and Red gives 4 in the tests
    // below.
    auto* f = make<TFrameCallCentre>(13, "ObjColor=Pink;", QStringLiteral("00001"), &ok);
    QVERIFY(ok);
    QCOMPARE(f->ColourScheme, 5);
    QCOMPARE(f->HeadingPanel->palette().color(QPalette::Window), f->MediumColour);
    QCOMPARE(f->DetailPanel->palette().color(QPalette::Window), f->LightColour);
    // Macros: the plain frame knows the greeting and the user's name only.
    QCOMPARE(f->QuestionText->text(), QStringLiteral("Good afternoon, Jane Smith. >>YOURNAME<<?"));
    QVERIFY(f->NoAuditing->isHidden());
    // Next Question with nothing chosen and no next question: the message, no row.
    QVERIFY(!f->NextScriptPanel->isEnabled());
    f->NextScriptPanelClick();
    QCOMPARE(shownTexts(), QStringList {"Script is finished."});
    QCOMPARE(count(), 0);

    // Index 0 shows "Seven 1", though the answers were stored from 7 down, because answers are
    // ordered by sequence.
    choose(f->RadioAnswer[0]);
    QVERIFY(f->NextScriptPanel->isEnabled());
    QCOMPARE(f->NextQuestionText->text(), QStringLiteral("Which colour?"));
    // ActionText shows the chosen answer's AnswerFunction.
    QCOMPARE(f->ActionText->text(), QStringLiteral("Function 1"));
    // The % checks that the note is stored literally into ScriptInserted.
    f->InfoEdit->setText(QStringLiteral("It's 50% off"));
    QTest::mouseClick(f->NextScriptPanel, Qt::LeftButton);
    QCOMPARE(f->QuestionText->text(), QStringLiteral("Which colour?"));
    // The next-question text is empty until an answer to the new question is chosen.
    QCOMPARE(f->NextQuestionText->text(), QString());
    // Blue ends the script: "Script is finished.", the row still written, the question stays without answers.
    choose(f->RadioAnswer[1]);
    QCOMPARE(f->RadioAnswer[1]->text(), QStringLiteral("Blue"));
    QTest::mouseClick(f->NextScriptPanel, Qt::LeftButton);
    QCOMPARE(shownTexts(), QStringList {"Script is finished."});
    QCOMPARE(f->QuestionText->text(), QStringLiteral("Which colour?"));
    // After the finish every answer button is hidden, while the last question stays shown.
    for (QRadioButton* radio : f->RadioAnswer)
        QVERIFY(radio->isHidden());

    const QList<QStringList> rows = results();
    QCOMPARE(rows.size(), 2);
    // The plain frame stores the question text with its macros already replaced.
    QCOMPARE(rows[0].mid(0, 5),
             (QStringList {"1", "1", "Good afternoon, Jane Smith. >>YOURNAME<<?", "Seven 1", "It's 50% off"}));
    // The "Info:" text goes into every row until changed; the plain frame writes five columns.
    QCOMPARE(rows[1].mid(0, 5), (QStringList {"2", "1", "Which colour?", "Blue", "It's 50% off"}));
    QCOMPARE(rows[1].mid(5).join(QString()).trimmed(), QString());
    // Cancel starts the script again from its first question.
    QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
    QCOMPARE(f->QuestionText->text(), QStringLiteral("Good afternoon, Jane Smith. >>YOURNAME<<?"));
    QVERIFY(!f->RadioAnswer[6]->isHidden());
}

// Checks the nine-button limit and that a checked but hidden button is not taken as the answer.
void TestCallCentreFrames::plainNineAnswersAndHiddenButtons()
{
    auto* f = make<TFrameCallCentre>(13, "");
    // Seven answers in their sequence.
    for (int i = 0; i < 9; ++i)
        QCOMPARE(f->RadioAnswer[i]->isHidden(), i >= 7);
    QCOMPARE(f->RadioAnswer[6]->text(), QStringLiteral("Seven 7"));
    // The seventh leads to ten answers: only nine are read and offered.
    choose(f->RadioAnswer[6]);
    QTest::mouseClick(f->NextScriptPanel, Qt::LeftButton);
    QCOMPARE(f->QuestionText->text(), QStringLiteral("Ten answers?"));
    // Question 12 has ten answers, but AnswerSlots and the buttons stop at nine.
    QCOMPARE(f->AnswerSlots.size(), 9);
    QCOMPARE(f->RadioAnswer[8]->text(), QStringLiteral("Ten 9"));
    // Back to seven, then one with three: a button chosen before and now hidden is not the answer.
    QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
    choose(f->RadioAnswer[0]);
    QTest::mouseClick(f->NextScriptPanel, Qt::LeftButton);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(f->RadioAnswer[i]->isHidden(), i >= 3);
    // setChecked on a hidden button runs no click handling, so the button is checked but not
    // chosen.
    f->RadioAnswer[5]->setChecked(true);
    const int before = count();
    f->NextScriptPanelClick();
    // No row is written and the question stays, because the hidden checked button does not count
    // as the answer.
    QCOMPARE(count(), before);
    QCOMPARE(f->QuestionText->text(), QStringLiteral("Which colour?"));
}

void TestCallCentreFrames::plainWithoutAuditing()
{
    auto* f = make<TFrameCallCentre>(13, "AUDIT=NO;");
    // AUDIT=NO turns AuditOn off and shows the NoAuditing notice; the walk goes on but writes no
    // rows.
    QVERIFY(!f->AuditOn);
    QVERIFY(!f->NoAuditing->isHidden());
    choose(f->RadioAnswer[0]);
    QTest::mouseClick(f->NextScriptPanel, Qt::LeftButton);
    QCOMPARE(f->QuestionText->text(), QStringLiteral("Which colour?"));
    QCOMPARE(count(), 0);
    // A start script that does not exist: false, the texts stay empty.
    bool ok = true;
    // "00042" names no script, so the creator returns false and the frame keeps no script.
    auto* missing = make<TFrameCallCentre>(13, "", QStringLiteral("00042"), &ok);
    QVERIFY(!ok);
    QCOMPARE(missing->QuestionText->text(), QString());
    QCOMPARE(missing->CurrentScriptID, 0);
}

void TestCallCentreFrames::plainFailedWriteKeepsTheChoice()
{
    auto* f = make<TFrameCallCentre>(13, "");
    choose(f->RadioAnswer[0]);
    // From here every insert into the result table fails with the trigger's message.
    refuseResults(true);
    QTest::mouseClick(f->NextScriptPanel, Qt::LeftButton);
    const QStringList shown = shownTexts();
    QCOMPARE(shown.size(), 1);
    // The single message carries the database's error text.
    QVERIFY(shown[0].contains("The results are closed"));
    QCOMPARE(f->QuestionText->text(), QStringLiteral("Good afternoon, Jane Smith. >>YOURNAME<<?"));
    // After a failed write the choice, the question and the next-question text all stay, so the
    // same click can be repeated.
    QVERIFY(f->RadioAnswer[0]->isChecked());
    QCOMPARE(f->NextQuestionText->text(), QStringLiteral("Which colour?"));
    // Once the database takes rows again the same click goes on.
    refuseResults(false);
    QTest::mouseClick(f->NextScriptPanel, Qt::LeftButton);
    QCOMPARE(f->QuestionText->text(), QStringLiteral("Which colour?"));
    QCOMPARE(count(), 1);
}

void TestCallCentreFrames::graphicalGroups()
{
    bool ok = false;
    // Kind 14 is the graphical frame; ObjColor=Green gives scheme 2.
    auto* f = make<TFrameCallCentreGraphical>(14, "ObjColor=Green;", QStringLiteral("00005"), &ok);
    QVERIFY(ok);
    QCOMPARE(f->ColourScheme, 2);
    QCOMPARE(f->Divider1->palette().color(QPalette::Window), f->MediumColour);
    QVERIFY(f->QuestionPanel->isVisible() && !f->AnswerPanel->isVisible() && !f->AwaitPanel->isVisible());
    // Group 1 offers its first three, group 2 one, group 4 one.
    QStringList offered;
    // Twelve buttons, in four groups of three. Group 1 fills 0 to 2, group 2 fills 3, group 4
    // fills 9, and group 3 is empty for question 50.
    for (int i = 0; i < 12; ++i)
        offered << (f->RadioAnswer[i]->isHidden() ? QString("-") : f->RadioAnswer[i]->text());
    QCOMPARE(offered, (QStringList {"To group three", "Follow-up script", "The end", "Needs a note", "-", "-", "-", "-",
                                    "-", "Bottom right", "-", "-"}));
    // iNextScriptQuestion switches to the answer panel; clicking Image1 switches back to the
    // question panel.
    QTest::mouseClick(f->iNextScriptQuestion, Qt::LeftButton);
    QVERIFY(f->AnswerPanel->isVisible() && !f->QuestionPanel->isVisible());
    QTest::mouseClick(f->Image1, Qt::LeftButton);
    QVERIFY(f->QuestionPanel->isVisible());
    // All answers in group 3: buttons 7 to 9 only.
    QTest::mouseClick(f->iNextScriptQuestion, Qt::LeftButton);
    // In the graphical frame choosing an answer records it and moves on at once; no Next click is
    // needed.
    choose(f->RadioAnswer[0]);
    QCOMPARE(f->QuestionBox->toPlainText(), QStringLiteral("Group three only"));
    for (int i = 0; i < 12; ++i)
        QCOMPARE(f->RadioAnswer[i]->isHidden(), i < 6 || i > 7);
    QCOMPARE(f->RadioAnswer[6]->text(), QStringLiteral("Three a"));
}

void TestCallCentreFrames::graphicalRunAndSessions()
{
    // Reuses the dialog if userSetup already made it. SetTexts supplies company, name and
    // telephone for the YOURCOMPANYNAME and YOURNAME macros.
    frmUserSetup = frmUserSetup ? frmUserSetup : new TfrmUserSetup;
    frmUserSetup->SetTexts(QStringLiteral("Acme"), QStringLiteral("Jane"), QStringLiteral("555"));
    auto* f = make<TFrameCallCentreGraphical>(14, "", QStringLiteral("00005"));
    // ShowGridRow supplies >>name<< from the [COL…COL]=[VAL…VAL] pair; the apostrophe passes
    // through unchanged.
    f->ShowGridRow(QStringLiteral("[COLNameCOL]=[VALAnn O'BrienVAL]"));
    QCOMPARE(f->QuestionBox->toPlainText(), QStringLiteral("Hello Jane of Acme, afternoon. Is this Ann O'Brien?"));
    // A row with session 7 from elsewhere: the next session taken is 8, one more than the largest,
    // and the next result id is 41.
    exec("INSERT INTO M_CC_SCRIPT_RESULT (ScriptResultID, SessionID) VALUES (40, 7)");

    // A further question of the same script, then the end of the run.
    QTest::mouseClick(f->iNextScriptQuestion, Qt::LeftButton);
    choose(f->RadioAnswer[0]);
    // The session is taken when the first answer of a run is recorded.
    QCOMPARE(f->SessionID, 8);
    QTest::mouseClick(f->iNextScriptQuestion, Qt::LeftButton);
    // Button 6 is "Three a", whose follow question is 0. The run ends, the session returns to 0,
    // and script 5 starts again.
    choose(f->RadioAnswer[6]);
    QCOMPARE(shownTexts(), QStringList {"Script is finished."});
    QCOMPARE(f->SessionID, 0);
    QCOMPARE(f->CurrentScriptID, 5);
    QVERIFY(f->QuestionBox->toPlainText().startsWith("Hello Jane"));
    // "Next Question" with nothing chosen ends the next run with an empty answer.
    QTest::mouseClick(f->iNextScriptQuestion, Qt::LeftButton);
    // iNextScriptAnswer with nothing chosen records an empty answer and ends the run. The new run
    // takes session 9.
    QTest::mouseClick(f->iNextScriptAnswer, Qt::LeftButton);
    QCOMPARE(shownTexts(), QStringList {"Script is finished."});

    const QList<QStringList> rows = results();
    // Four rows: the inserted row 40 plus three written by the frame.
    QCOMPARE(rows.size(), 4);
    // The graphical frame fills all ten columns: user, flow key, and the fixed clock's day (as
    // yyyy/MM/dd) and minute.
    QCOMPARE(rows[1], (QStringList {"41", "5", "Hello Jane of Acme, afternoon. Is this Ann O'Brien?", "To group three",
                                    "", "JSMITH", kGaf, "2026/03/07", "16:59", "8"}));
    QCOMPARE(rows[2].mid(2, 3), (QStringList {"Group three only", "Three a", ""}));
    QCOMPARE(rows[2][9], QString("8"));
    QCOMPARE(rows[3][3], QString());
    QCOMPARE(rows[3][9], QString("9"));
}

void TestCallCentreFrames::graphicalNotesAndFollowUpScript()
{
    auto* f = make<TFrameCallCentreGraphical>(14, "", QStringLiteral("00005"));
    QTest::mouseClick(f->iNextScriptQuestion, Qt::LeftButton);
    // A note is demanded and missing: the choice is undone, the next text shows the follow-up's first question.
    choose(f->RadioAnswer[1]);
    QVERIFY(!f->RadioAnswer[1]->isChecked());
    QCOMPARE(f->NextQuestionText->text(), QStringLiteral("First question of the follow-up"));
    QCOMPARE(count(), 0);
    QVERIFY(MessageBox::takeShown().isEmpty());
    f->NotesMemo->setPlainText(QStringLiteral("Called back"));
    // With a note given, the same choice is recorded. Follow-up script 6 starts in the same
    // session, and the note field is cleared.
    choose(f->RadioAnswer[1]);
    // One row; the follow-up script's first question under its own heading, in the same run.
    QCOMPARE(f->HeadingPanel->text(), QStringLiteral("Follow-up"));
    QCOMPARE(f->QuestionBox->toPlainText(), QStringLiteral("First question of the follow-up"));
    QCOMPARE(f->NotesMemo->toPlainText(), QString());
    const int session = f->SessionID;
    QTest::mouseClick(f->iNextScriptQuestion, Qt::LeftButton);
    // Button 3 is the first slot of group 2, "Go on" in the follow-up script.
    choose(f->RadioAnswer[3]);
    QCOMPARE(f->QuestionBox->toPlainText(), QStringLiteral("Second question of the follow-up"));
    QCOMPARE(f->SessionID, session);
    const QList<QStringList> rows = results();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0][3], QString("Follow-up script"));
    QCOMPARE(rows[0][4], QString("Called back"));
    QCOMPARE(rows[1][1], QString("6"));
    // Both scripts' rows share one session, because the follow-up continues the same run.
    QCOMPARE(rows[0][9], rows[1][9]);
}

void TestCallCentreFrames::graphicalCancelBlankAndNoAudit()
{
    // STARTUPBLANK=YES opens on the await panel; AUDIT=NO shows NoLabel and stops all writes.
    auto* f = make<TFrameCallCentreGraphical>(14, "STARTUPBLANK=YES;AUDIT=NO;", QStringLiteral("00005"));
    QVERIFY(f->AwaitPanel->isVisible() && !f->QuestionPanel->isVisible());
    QVERIFY(!f->NoLabel->isHidden());
    // Any grid row, even an empty one, leaves the await panel for the question panel.
    f->ShowGridRow(QString());
    QVERIFY(f->QuestionPanel->isVisible());
    // Cancel with No changes nothing; with Yes the start script's first question, not the await panel.
    QTest::mouseClick(f->iNextScriptQuestion, Qt::LeftButton);
    choose(f->RadioAnswer[0]);
    QCOMPARE(f->QuestionBox->toPlainText(), QStringLiteral("Group three only"));
    // The next confirmation is answered No, so the cancel changes nothing.
    MessageBox::setNextAnswer(MessageBox::No);
    QTest::mouseClick(f->iCancelScriptQuestion, Qt::LeftButton);
    QCOMPARE(f->QuestionBox->toPlainText(), QStringLiteral("Group three only"));
    MessageBox::setNextAnswer(MessageBox::Yes);
    // Answered Yes, the cancel returns to the start script's first question and not to the await
    // panel.
    QTest::mouseClick(f->iCancelScriptQuestion, Qt::LeftButton);
    QCOMPARE(shownTexts(), (QStringList {"Are you sure you wish to cancel this script?",
                                         "Are you sure you wish to cancel this script?"}));
    QVERIFY(f->QuestionPanel->isVisible() && !f->AwaitPanel->isVisible());
    QVERIFY(f->QuestionBox->toPlainText().startsWith("Hello"));
    // A finished run returns to the await panel; nothing was written, no session taken.
    QTest::mouseClick(f->iNextScriptQuestion, Qt::LeftButton);
    // Button 2 is "The end". The finished run returns to the await panel, since the frame started
    // blank.
    choose(f->RadioAnswer[2]);
    QCOMPARE(shownTexts(), QStringList {"Script is finished."});
    QVERIFY(f->AwaitPanel->isVisible() && !f->QuestionPanel->isVisible());
    QCOMPARE(count(), 0);
    // Without auditing no session is taken.
    QCOMPARE(f->SessionID, 0);
}

void TestCallCentreFrames::graphicalCalendarEntry()
{
    // The flow row's Title becomes the calendar entry's Title.
    exec("DELETE FROM J_FLOW_V4 WHERE FlwKey = ?", {kGaf});
    exec("INSERT INTO J_FLOW_V4 (FlwKey, Title) VALUES (?, ?)", {kGaf, "Service Desk"});
    auto* f = make<TFrameCallCentreGraphical>(14, "", QStringLiteral("00005"));
    // Until the calendar dialog exists, the user is told.
    QTest::mouseClick(f->iQuestionOutlook, Qt::LeftButton);
    QCOMPARE(shownTexts(), QStringList {"The user calendar is not available in this version."});
    QList<CalendarEntry> asked;
    // Captures each entry; cleanup resets the joins afterwards.
    GafFrameJoins().userCalendar = [&](QWidget*, const CalendarEntry& e) { asked << e; };
    QTest::mouseClick(f->iNextScriptQuestion, Qt::LeftButton);
    QTest::mouseClick(f->iAnswerOutlook, Qt::LeftButton);
    QCOMPARE(asked.size(), 1);
    const CalendarEntry& e = asked[0];
    // The type is "G", the link is the flow key, AnySupportInfo holds the script name, and
    // OriginatedFrom names the script number.
    QCOMPARE((QStringList {e.CalendarType, e.TheUserID, e.LinkToUse, e.AnySupportInfo, e.Title, e.OriginatedFrom}),
             (QStringList {"G", "JSMITH", kGaf, "Service", "Service Desk", "From script: 5"}));
}

void TestCallCentreFrames::graphicalFailedWrite()
{
    auto* f = make<TFrameCallCentreGraphical>(14, "", QStringLiteral("00005"));
    QTest::mouseClick(f->iNextScriptQuestion, Qt::LeftButton);
    refuseResults(true);
    // The write fails, so the choice stays checked, the question stays, and no session is taken.
    choose(f->RadioAnswer[0]);
    const QStringList shown = shownTexts();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].contains("The results are closed"));
    QVERIFY(f->RadioAnswer[0]->isChecked());
    QVERIFY(f->QuestionBox->toPlainText().startsWith("Hello"));
    QCOMPARE(f->SessionID, 0);
    refuseResults(false);
    // The answer still checked is recorded by iNextScriptAnswer. With no other rows, the session
    // taken is 1.
    QTest::mouseClick(f->iNextScriptAnswer, Qt::LeftButton);
    QCOMPARE(f->QuestionBox->toPlainText(), QStringLiteral("Group three only"));
    QCOMPARE(f->SessionID, 1);
}

void TestCallCentreFrames::history_data()
{
    QTest::addColumn<QString>("flwKey");
    QTest::addColumn<QString>("paramText");
    // The sentinel "=" keeps the user edit as the frame set it, the current user.
    QTest::addColumn<QString>("typed"); // "=" leaves the user edit as set up
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QStringList>("sessions");
    const QDate day(2026, 3, 7);
    // Row 7, dated the day after the fixed clock, never appears. Row 6 appears only when the from
    // date goes back a day.
    QTest::newRow("no switch: every GAF and user") << kGaf << "" << "=" << day << QStringList {"1", "2", "3", "4", "5"};
    // RETRIEVEFLOW keeps rows whose key equals the flow key: only row 1 on the day.
    QTest::newRow("workflow") << kGaf << "RETRIEVEFLOW=YES;" << "=" << day << QStringList {"1"};
    // RETRIEVEDIVDEP keeps keys that share the flow key's first six characters: rows 1 and 2.
    QTest::newRow("department") << kGaf << "RETRIEVEDIVDEP=YES;" << "=" << day << QStringList {"1", "2"};
    // RETRIEVEDIV keeps keys that share the first three characters: rows 1, 2 and 3, but not row
    // 5, whose third character differs.
    QTest::newRow("division") << kGaf << "RETRIEVEDIV=YES;" << "=" << day << QStringList {"1", "2", "3"};
    // SEEOWN keeps the current user's rows: 1, 4 and 5.
    QTest::newRow("own rows") << kGaf << "SEEOWN=YES;" << "=" << day << QStringList {"1", "4", "5"};
    // The switches combine: rows in the division, in the department and the user's own, which
    // leaves row 1.
    QTest::newRow("cumulative") << kGaf << "RETRIEVEDIV=YES;SEEOWN=YES;RETRIEVEDIVDEP=YES;" << "=" << day
                                << QStringList {"1"};
    // SEEALL filters on the user edit, which starts as JSMITH, so rows 1, 4 and 5 show.
    QTest::newRow("see all, as set up") << kGaf << "SEEALL=YES;" << "=" << day << QStringList {"1", "4", "5"};
    // An emptied user edit drops the user filter.
    QTest::newRow("see all, emptied") << kGaf << "SEEALL=YES;" << "" << day << QStringList {"1", "2", "3", "4", "5"};
    // The typed user matches O'BRIEN regardless of case, and the quote in it does no harm.
    QTest::newRow("see all, lower case with a quote") << kGaf << "SEEALL=YES;" << "o'brien" << day
                                                       << QStringList {"3"};
    // SEEOWN and a typed user both apply, and no row is both JSMITH's and MBROWN's.
    QTest::newRow("own and another user") << kGaf << "SEEALL=YES;SEEOWN=YES;" << "MBROWN" << day << QStringList();
    // Rows come in date and time order, so the earlier day's session 6 comes first.
    QTest::newRow("two days, by date") << kGaf << "" << "=" << day.addDays(-1)
                                       << QStringList {"6", "1", "2", "3", "4", "5"};
    // With key OP_MNTSDK and the division switch, only row 5 shows; the underscore is not a
    // wildcard that would also match OPS keys.
    QTest::newRow("underscore is literal") << "OP_MNTSDK" << "RETRIEVEDIV=YES;" << "=" << day << QStringList {"5"};
    // The % is taken literally, so no key matches.
    QTest::newRow("percent is literal") << "O%SMNTSDK" << "RETRIEVEDIV=YES;" << "=" << day << QStringList();
}

void TestCallCentreFrames::history()
{
    QFETCH(QString, flwKey);
    QFETCH(QString, paramText);
    QFETCH(QString, typed);
    QFETCH(QDate, from);
    QFETCH(QStringList, sessions);
    const QList<QVariantList> rows = {
        {1, "OPSMNTSDK", "JSMITH", "2026/03/07", "09:00", 1, "first notes"},
        {2, "OPSMNTABC", "MBROWN", "2026/03/07", "10:00", 2, ""},
        {3, "OPSXYZDEF", "O'BRIEN", "2026/03/07", "11:00", 3, ""},
        {4, "QUAAAABBB", "JSMITH", "2026/03/07", "12:00", 4, ""},
        {5, "OP_MNTSDK", "JSMITH", "2026/03/07", "13:00", 5, ""},
        {6, "OPSMNTSDK", "JSMITH", "2026/03/06", "08:00", 6, ""},
        {7, "OPSMNTSDK", "JSMITH", "2026/03/08", "08:00", 7, ""},
    };
    // Values are reordered to the column order: id, notes, user, flow key, date, time, session.
    for (const QVariantList& r : rows)
        exec("INSERT INTO M_CC_SCRIPT_RESULT (ScriptResultID, ScriptID, ScriptQuestion, ScriptAnswer, "
             "ScriptInserted, TheUserID, TheGAFFlwKey, EnterDate, EnterTime, SessionID) VALUES (?,1,'Q','A',?,?,?,?,?,?)",
             {r[0], r[6], r[2], r[1], r[3], r[4], r[5]});
    // A row of the plain frame has no date and never shows.
    exec("INSERT INTO M_CC_SCRIPT_RESULT (ScriptResultID, ScriptID, ScriptQuestion) VALUES (8, 1, 'Q')");

    auto panel = std::make_unique<QWidget>();
    panel->resize(700, 400);
    GafFrameInputs in = inputs(18, paramText);
    // Only FlwKey changes; GafFlwKey stays kGaf.
    in.FlwKey = flwKey;
    QVERIFY(GafFrames::CreatorOf<TFrameCallCentreHistory>()(panel.get(), in));
    auto* f = panel->findChild<TFrameCallCentreHistory*>();
    // The user group appears only with SEEALL=YES.
    QCOMPARE(f->UserGroup->isHidden(), !paramText.contains("SEEALL=YES;"));
    // The user edit and the from date start at the current user and the fixed clock's day.
    QCOMPARE(f->UserEdit->text(), QStringLiteral("JSMITH"));
    QCOMPARE(f->FromDate->date(), QDate(2026, 3, 7));
    if (typed != "=")
        f->UserEdit->setText(typed);
    f->FromDate->setDate(from);
    QTest::mouseClick(f->bApplyFilter, Qt::LeftButton);
    QStringList shown;
    for (int r = 0; r < f->pgFrame->rowCount(); ++r)
        shown << f->pgFrame->item(r, 2)->text();
    QCOMPARE(shown, sessions);
}

void TestCallCentreFrames::historyNotesAndFilter()
{
    exec("INSERT INTO M_CC_SCRIPT_RESULT (ScriptResultID, ScriptID, ScriptQuestion, ScriptAnswer, ScriptInserted, "
         "TheUserID, TheGAFFlwKey, EnterDate, EnterTime, SessionID) "
         "VALUES (1, 1, 'Q', 'A', 'Line one', 'JSMITH', 'OPSMNTSDK', '2026/03/07', '09:00', 4)");
    auto* f = make<TFrameCallCentreHistory>(18, "ObjColor=Red;");
    QCOMPARE(f->HeadingPanel->text(), QStringLiteral("Desk"));
    QCOMPARE(f->ColourScheme, 4);
    QCOMPARE(f->NotesPanel->palette().color(QPalette::Window), f->MediumColour);
    QCOMPARE(f->FilterPanel->palette().color(QPalette::Window), f->LightColour);
    QStringList headings;
    QList<int> widths;
    for (int c = 0; c < f->pgFrame->columnCount(); ++c) {
        headings << f->pgFrame->horizontalHeaderItem(c)->text();
        widths << f->pgFrame->columnWidth(c);
    }
    QCOMPARE(headings, (QStringList {"Date", "Time", "Session", "Question", "Answer", "UserID", ""}));
    // The last, unnamed column is 1 pixel wide.
    QCOMPARE(widths, (QList<int> {76, 43, 61, 178, 187, 78, 1}));
    QCOMPARE(f->pgFrame->rowCount(), 1);
    QCOMPARE(f->pgFrame->item(0, 0)->text(), QStringLiteral("2026/03/07"));
    // The grid keeps the global scheme (3), not the frame's.
    QCOMPARE(f->pgFrame->palette().color(QPalette::Base), QColor(255, 255, 210));
    const QRect cell = f->pgFrame->visualItemRect(f->pgFrame->item(0, 3));
    // Clicking a row's Question cell shows that row's ScriptInserted in the notes.
    QTest::mouseClick(f->pgFrame->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(f->NotesMemo->toPlainText(), QStringLiteral("Line one"));
}

void TestCallCentreFrames::userSetup()
{
    // The logon join reaches the dialog made at start-up.
    delete frmUserSetup;
    frmUserSetup = nullptr;
    QList<StartupWindows::Entry> entries;
    // Exactly one start-up entry must create the user-setup dialog.
    for (const StartupWindows::Entry& e : StartupWindows::BehindLoading())
        if (QLatin1String(e.name) == QLatin1String("TfrmUserSetup"))
            entries << e;
    QCOMPARE(entries.size(), 1);
    StartupWindows::Create(entries);
    QVERIFY(frmUserSetup);
    QVERIFY(Joins().setUserSetupTexts);
    // The join sets only the name here; company and telephone are passed empty.
    Joins().setUserSetupTexts(QString(), QStringLiteral("Jane Smith"), QString());
    QCOMPARE(frmUserSetup->YourName, QStringLiteral("Jane Smith"));

    // Missing and unreadable icons: false.
    bool ok = true;
    // Kind 19 with no icon file at IconFile: the creator returns false.
    make<TFrameUserSetup>(19, "", QString(), &ok);
    QVERIFY(!ok);
    QFile bad(m_bmp + QStringLiteral("UserSetup.bmp"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // Starts like a bitmap but cannot be read as one, so the creator still returns false.
    bad.write("BM not really a picture");
    bad.close();
    make<TFrameUserSetup>(19, "", QString(), &ok);
    QVERIFY(!ok);
    QImage icon(57, 57, QImage::Format_RGB32);
    icon.fill(Qt::darkGreen);
    QVERIFY(icon.save(bad.fileName(), "BMP"));
    auto* f = make<TFrameUserSetup>(19, "", QString(), &ok);
    QVERIFY(ok);
    // The frame takes the icon's 57 by 57 size rather than the panel's 650 by 220.
    QCOMPARE(f->size(), QSize(57, 57));
    QCOMPARE(f->Image1->pixmap().size(), QSize(57, 57));
    QCOMPARE(f->Image1->toolTip(), QStringLiteral("User setup"));

    // OK keeps what was typed; Cancel keeps the values as they were.
    whenModal([](QWidget* w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Session User Setup"));
        QCOMPARE(w->findChild<QLineEdit*>("edYourName")->text(), QStringLiteral("Jane Smith"));
        w->findChild<QLineEdit*>("edCompanyName")->setText("Acme");
        w->findChild<QLineEdit*>("edYourTel")->setText("555 0101");
        QTest::mouseClick(w->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    });
    QTest::mouseClick(f->Image1, Qt::LeftButton);
    // Cancel (BitBtn2) discards "Other", so the company stays "Acme".
    whenModal([](QWidget* w) {
        w->findChild<QLineEdit*>("edCompanyName")->setText("Other");
        QTest::mouseClick(w->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
    });
    QTest::mouseClick(f->Image1, Qt::LeftButton);
    QCOMPARE((QStringList {frmUserSetup->CompanyName, frmUserSetup->YourName, frmUserSetup->YourTel}),
             (QStringList {"Acme", "Jane Smith", "555 0101"}));
    // Removed so that later tests start without an icon unless they write their own.
    QFile::remove(bad.fileName());
}

void TestCallCentreFrames::sessionsOfManyClients()
{
    // Six clients, each making ten runs of three answers: 180 rows and 60 sessions in total.
    constexpr int clients = 6;
    constexpr int runs = 10;
    constexpr int answers = 3;
    QMutex lock;
    QStringList errors;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back(QThread::create([&, c] {
            try {
                // Each thread gets its own wrapper and connection.
                TJUVADataWrapper wrapper;
                m_db->connect(wrapper);
                for (int r = 0; r < runs; ++r) {
                    // Reset for each run. RecordResult fills it on the first answer and keeps it
                    // for the next two, as the checks below expect.
                    int session = 0;
                    for (int a = 0; a < answers; ++a) {
                        CallCentreScripts::FullResult result;
                        // Script 5, question "Q", an answer naming the client, and an empty note.
                        // The answer text lets each session be traced to its client.
                        result.Answer = {5, QStringLiteral("Q"), QStringLiteral("client %1").arg(c), QString()};
                        result.UserID = QStringLiteral("USER%1").arg(c);
                        result.FlwKey = kGaf;
                        result.When = QDateTime(QDate(2026, 3, 7), QTime(9, 0));
                        CallCentreScripts::RecordResult(wrapper.Query(1), result, session);
                    }
                }
            } catch (const DatabaseError& e) {
                QMutexLocker locked(&lock);
                errors << e.message();
            }
        }));
    for (auto& t : threads)
        t->start();
    for (auto& t : threads)
        QVERIFY(t->wait(180000));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    const QList<QStringList> rows = results();
    QCOMPARE(rows.size(), clients * runs * answers);
    QHash<QString, QSet<QString>> clientsOfSession;
    QHash<QString, int> rowsOfSession;
    for (int i = 0; i < rows.size(); ++i) {
        // Ids are contiguous from 1 to 180: no id is duplicated or skipped under concurrent
        // writes.
        QCOMPARE(rows[i][0], QString::number(i + 1));
        clientsOfSession[rows[i][9]].insert(rows[i][3]);
        ++rowsOfSession[rows[i][9]];
    }
    // Sixty distinct sessions, each written by one client only and holding exactly three rows.
    QCOMPARE(clientsOfSession.size(), clients * runs);
    for (auto it = clientsOfSession.cbegin(); it != clientsOfSession.cend(); ++it) {
        QCOMPARE(it.value().size(), 1);
        QCOMPARE(rowsOfSession.value(it.key()), answers);
    }
}

void TestCallCentreFrames::gafWindow()
{
    // Registers the call-centre frame kinds so that the GAF window can build them.
    CallCentreFrames::Register();
    const QString folder = m_db->tempPath() + QStringLiteral("/FLOW/");
    QVERIFY(QDir().mkpath(folder));
    // The flow's background image is looked up under FLOWpath; the user-setup icon under
    // BitmapPath.
    IniSettings->FLOWpath = folder;
    IniSettings->BitmapPath = m_bmp;
    QImage background(800, 600, QImage::Format_RGB32);
    background.fill(Qt::white);
    QVERIFY(background.save(folder + QStringLiteral("desk.bmp"), "BMP"));
    QImage icon(57, 57, QImage::Format_RGB32);
    icon.fill(Qt::darkGreen);
    QVERIFY(icon.save(m_bmp + QStringLiteral("UserSetup.bmp"), "BMP"));
    // Replaces the flow and its objects; only the first object's TextData changes between the two
    // opens.
    const auto insertGaf = [&](const QString& pickerText) {
        exec("DELETE FROM J_FLOW_V4 WHERE FlwKey = ?", {kGaf});
        exec("DELETE FROM J_FLDATA_V4 WHERE FlwKey = ?", {kGaf});
        exec("INSERT INTO J_FLOW_V4 (FlwKey, TheImage, Title, GafAnimate, RevNo, LinNo, AdjustResolution) "
             "VALUES (?, 'desk.bmp', 'Service Desk', 'N', 1, 0, 'N')",
             {kGaf});
        // Each object gives x, y, x2, y2, LnkKey, TextData and Shadow. The rectangles give the
        // panel sizes checked below: 660−10 by 230−10 is 650 by 220, 1100−670 by 300−10 is 430 by
        // 290, and 720−670 by 370−320 is 50 by 50.
        const QList<QVariantList> objects = {
            {10, 10, 660, 230, "OPSMNTSDK00001", pickerText, 5},
            {10, 240, 660, 460, "OPSMNTSDK00005", "ObjColor=Green;", 6},
            {670, 10, 1100, 300, " ", "SEEALL=YES;", 10},
            {670, 320, 720, 370, " ", "", 11},
        };
        for (const QVariantList& o : objects)
            exec("INSERT INTO J_FLDATA_V4 (FlwKey, X, Y, X2, Y2, TheType, LnkKey, TextData, Shadow, Fill, ThreeD, "
                 "Title, FCol, FSize, FName, FBold, FItalic, FUnderline, FStrike, SecLvl) "
                 "VALUES (?,?,?,?,?,12,?,?,?,0,0,'Desk',0,8,'Sans','N','N','N','N',0)",
                 {kGaf, o[0], o[1], o[2], o[3], o[4], o[5], o[6]});
    };
    TGAFFlowList flows;
    // The flow list builds its windows through this factory, so the opened window is a TfrmGAF.
    flows.CreateWindow = [](int index, const QString& key) -> std::unique_ptr<GafWindow> {
        return std::make_unique<TfrmGAF>(index, key);
    };
    GafCommandHandler handler(flows);

    const auto open = [&]() -> TGAFFlow& {
        QString key = kGaf;
        // Opening adds a flow to the list, so the newest one is the last.
        handler.HandleGafCommand(nullptr, GafCommand::Open, nullptr, -1, key);
        return flows.Flow(flows.Count() - 1);
    };

    // Kinds 13, 14, 18 and 19 in their panels.
    insertGaf(QStringLiteral("LEV1=1;LEV2=;LEV3=;"));
    TGAFFlow& shown = open();
    QVERIFY(!shown.Closed);
    QVERIFY(shownTexts().isEmpty());
    auto* w = static_cast<TfrmGAF*>(shown.Window());
    auto* picker = w->findChild<TFrameCallCentre*>();
    QVERIFY(picker->PickerMode);
    // The picker fills its 650 by 220 panel from the origin.
    QCOMPARE(picker->parentWidget()->size(), QSize(650, 220));
    QCOMPARE(picker->geometry(), QRect(0, 0, 650, 220));
    QCOMPARE(w->findChild<TFrameCallCentreGraphical*>()->ColourScheme, 2);
    auto* history = w->findChild<TFrameCallCentreHistory*>();
    QCOMPARE(history->parentWidget()->size(), QSize(430, 290));
    // The history frame fills its panel's contents rectangle.
    QCOMPARE(history->geometry(), history->parentWidget()->contentsRect());
    QVERIFY(!history->UserGroup->isHidden());
    auto* setup = w->findChild<TFrameUserSetup*>();
    QCOMPARE(setup->parentWidget()->size(), QSize(50, 50));
    // The user-setup frame keeps the icon's 57 by 57 size, larger than its 50 by 50 panel.
    QCOMPARE(setup->size(), QSize(57, 57));

    // A level that is not a number: the message names GAF, frame, key and value; the GAF is not shown.
    insertGaf(QStringLiteral("LEV1=ab;LEV2=;LEV3=;"));
    TGAFFlow& refused = open();
    QCOMPARE(shownTexts(), QStringList {"The GAF OPSMNTSDK cannot be opened.\nThe frame \"Desk\" of GAF OPSMNTSDK "
                                        "cannot be set up: the value \"ab\" of LEV1= is not a whole number."});
    QVERIFY(refused.Closed);
    // Removes the icon written above, so that no icon file is left for other tests.
    QFile::remove(m_bmp + QStringLiteral("UserSetup.bmp"));
}

JUVA_TEST_MAIN(TestCallCentreFrames)
#include "tst_CallCentreFrames.moc"
