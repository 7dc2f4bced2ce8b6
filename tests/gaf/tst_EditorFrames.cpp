// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QThread>

#include "app/GafCommandHandler.h"
#include "core/CurrentUser.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "gaf/CallCentreFrames.h"
#include "gaf/EditorFrames.h"
#include "gaf/EditorRecords.h"
#include "gaf/FrameParams.h"
#include "gaf/GafJoins.h"
#include "gaf/TFrameCallCentreGraphical.h"
#include "gaf/TFrameGridEditor.h"
#include "gaf/TFrameTextEditor.h"
#include "gaf/TGAFFlowList.h"
#include "gaf/TfrmGAF.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "support/JuvaTestMain.h"
#include "support/TestDatabase.h"

namespace {

// GAF key used throughout. gafHeader splits its nine letters into division "OPS", department "MNT"
// and workflow "SDK". The saved records and the log entries in the tests show these three parts.
const QString kGaf = QStringLiteral("OPSMNTSDK");
// Grid layout passed as the second parameter text. Grids built from it show headings Name and
// Phone with column widths 120 and 80. layout() checks that the number of widths, not the number
// of headings, sets the column count.
const QString kLayout = QStringLiteral("1234567890123Name;Phone;GRIDWIDTHS=120;80;");

// Drains every message MessageBox recorded in test mode and keeps only the texts. Because it also
// empties the record, tests call it with the result ignored to drop messages from earlier steps
// before the step they check.
QStringList shownTexts()
{
    QStringList texts;
    for (const MessageBox::Shown& s : MessageBox::takeShown())
        texts << s.text;
    return texts;
}

// Lists the items of a combo box in order, including the empty entry at index 0 that every record
// log starts with.
QStringList entries(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Empties the screen through "Clear", the question answered Yes.
void clearScreen(TFrameEditorBase* f)
{
    // The answer must be set before the click, because the question is asked while the click is
    // handled. Without it, the default No keeps the screen as it is.
    MessageBox::setNextAnswer(MessageBox::Yes);
    QTest::mouseClick(f->bClear, Qt::LeftButton);
    // Drops the question so the caller's next shownTexts sees only its own messages.
    shownTexts();
}

// Chooses entry index of the log as the user does.
void choose(TFrameEditorBase* f, int index)
{
    // setCurrentIndex alone does not emit QComboBox::activated, which Qt emits only for a user's
    // choice. The signal is emitted by hand so the frame's handler runs as it would for a click.
    f->cbAvailable->setCurrentIndex(index);
    emit f->cbAvailable->activated(index);
}

} // namespace

using IdList = QList<int>;

// Runs the text and grid editor frames against a real database. The database and the globals are
// set up once. Each test builds its frames into panels that are destroyed in cleanup. Messages go
// to MessageBox's test record, and the clock is fixed, so dates and times in saved records can be
// compared exactly.
class TestEditorFrames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void setupShowsWhatTheSwitchesAllow_data();
    void setupShowsWhatTheSwitchesAllow();
    void textSaveAndReload();
    void gridSaveAndReload();
    void savesOfManyClients();
    void logFilters_data();
    void logFilters();
    void entryTexts();
    void deleteAndSaveAfterDelete();
    void chosenRecordThatCannotBeRead();
    void samePickKeepsTyping();
    void savesAddUntilARecordIsChosen();
    void clearAndLoseChanges();
    void layout();
    void preload_data();
    void preload();
    void rowDoubleClick();
    void addToCalendar();
    void gafWindowHandsRowToScript();

private:
    // Runs one statement on the test database with positional values bound to the "?" marks.
    void exec(const QString& sql, const QVariantList& values = {}) { m_db->exec(sql, values); }
    // Every record of a table ("TEXT" or "GRID"): id, division, department, workflow, user, date, time,
    // title, text.
    QList<QStringList> records(const QString& table);
    // Builds the frame inputs common to all tests for a given kind and parameter texts.
    GafFrameInputs inputs(int kind, const QString& paramText, const QString& paramText2 = QString());
    template <class Frame>
    Frame* make(const QString& paramText, const QString& paramText2 = QString(), const QString& user = "JSMITH");
    // Adds a J_FLOW_V4 header row, so records of that key's workflow get a GAF title in the log.
    void gafHeader(const QString& key, const QString& title);

    // Owns the test database. It is reset last in cleanupTestCase, after the globals that may use
    // it are deleted.
    std::unique_ptr<TestDatabase> m_db;
    // Owns every panel made by make(). Clearing it in cleanup destroys the frames, so a frame
    // pointer is valid only within the test that made it.
    std::vector<std::unique_ptr<QWidget>> m_panels;
    // Working folder ending in a slash, so file names can be appended directly.
    QString m_work;
};

void TestEditorFrames::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    m_db->installGlobalWrapper();
    // Seeds the GRIDCOLORSCHEME parameter before CParm is created below, so the parameter is in
    // place when the globals are built.
    m_db->seedParameters({{"GRIDCOLORSCHEME", 1}});
    GlobalParms = new CParm;
    IniSettings = new CIni;
    // The same user as in inputs(), so SEEOWN filters and saved records name JSMITH unless a test
    // passes another user.
    CurrentUserID = QStringLiteral("JSMITH");
    m_work = m_db->tempPath() + QStringLiteral("/work/");
    QVERIFY(QDir().mkpath(m_work));
    // Four workflows get headers. The workflow NOG used in logFilters gets none, which is why its
    // record is never listed there.
    gafHeader(kGaf, QStringLiteral("Service Desk"));
    gafHeader(QStringLiteral("OPSMNTABC"), QStringLiteral("Other desk"));
    gafHeader(QStringLiteral("OPSXYZDEF"), QStringLiteral("Division desk"));
    gafHeader(QStringLiteral("QUAAAABBB"), QStringLiteral("Quality"));
}

void TestEditorFrames::gafHeader(const QString& key, const QString& title)
{
    // The image name 'desk.bmp' is the file that gafWindowHandsRowToScript later writes into the
    // FLOW folder as the window's background.
    exec("INSERT INTO J_FLOW_V4 (FlwKey, TheImage, Title, Div, Dep, Wfl, GafAnimate, RevNo, LinNo, AdjustResolution) "
         "VALUES (?, 'desk.bmp', ?, ?, ?, ?, 'N', 1, 0, 'N')",
         {key, title, key.mid(0, 3), key.mid(3, 3), key.mid(6, 3)});
}

void TestEditorFrames::init()
{
    // In test mode, messages are recorded rather than shown. takeShown then drops anything left
    // from an earlier test.
    MessageBox::setTestMode(true);
    MessageBox::takeShown();
    // At 09:05:30, a save records CaptureTime "09:05": textSaveAndReload shows the seconds are
    // dropped.
    Clock::setFixed(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 30)));
    // Both tables are emptied before every test. The tests that compare ids expect the first
    // record saved in a test to be 1.
    exec("DELETE FROM M_CC_GAF_TEXT");
    exec("DELETE FROM M_CC_GAF_GRID");
}

void TestEditorFrames::cleanup()
{
    m_panels.clear();
    // Resets the joins, so a calendar handler installed by addToCalendar does not reach later
    // tests.
    GafFrameJoins() = FrameJoins();
    // Hands Clock a null QDateTime, the counterpart of the fixed time set in init.
    Clock::setFixed(QDateTime());
    MessageBox::setTestMode(false);
}

void TestEditorFrames::cleanupTestCase()
{
    // The globals go before the database is reset, in the reverse order of initTestCase.
    delete GlobalParms;
    GlobalParms = nullptr;
    delete IniSettings;
    IniSettings = nullptr;
    m_db.reset();
}

// Reads every record straight from the table, bypassing the frames, so tests see what was actually
// stored.
QList<QStringList> TestEditorFrames::records(const QString& table)
{
    // Uses query slot 3 of the global wrapper. The query is closed first in case a frame left it
    // open.
    TJUVAQuery& q = DataWrapper->Query(3);
    q.CloseQuery();
    // %1 fills in both the id column and the table name, e.g. "TEXT" gives GAFTEXT_ID from
    // M_CC_GAF_TEXT.
    q.SetSQLText(QStringLiteral("SELECT GAF%1_ID, Division, Department, WorkFlow, TheUser, CaptureDate, CaptureTime, "
                                "TheTitle, MaintDesc FROM M_CC_GAF_%1 ORDER BY GAF%1_ID")
                     .arg(table));
    q.PrepareSQL();
    q.Execute();
    QList<QStringList> rows;
    while (q.Fetch()) {
        QStringList row;
        // Fields are numbered from 1. Columns 1 to 8 are read as strings; the ninth, MaintDesc, is
        // a blob decoded as UTF-8. A row's indexes therefore run 0 to 8, with the text at 8.
        for (int c = 1; c <= 8; ++c)
            row << q.GetFieldString(c);
        row << QString::fromUtf8(q.GetFieldBlob(9));
        rows << row;
    }
    q.CloseQuery();
    return rows;
}

GafFrameInputs TestEditorFrames::inputs(int kind, const QString& paramText, const QString& paramText2)
{
    GafFrameInputs in;
    in.Kind = kind;
    // This title is shown in the frame's heading and stored as TheTitle of each save.
    in.FrameTitle = QStringLiteral("Call notes");
    // FlwKey and GafFlwKey both carry kGaf, whose three parts end up in Division, Department and
    // WorkFlow.
    in.FlwKey = kGaf;
    in.GafFlwKey = kGaf;
    in.UserID = QStringLiteral("JSMITH");
    in.ParamText = paramText;
    in.ParamText2 = paramText2;
    in.WorkDir = m_work;
    return in;
}

template <class Frame>
Frame* TestEditorFrames::make(const QString& paramText, const QString& paramText2, const QString& user)
{
    // Decided at compile time. Grids are built as kind 16 and text editors as kind 15, matching
    // the kinds used elsewhere in these tests.
    constexpr bool grid = std::is_same_v<Frame, TFrameGridEditor>;
    auto panel = std::make_unique<QWidget>();
    // 470 by 260 is also the size gafWindowHandsRowToScript expects a GAF window to give a frame
    // drawn from (20, 64) to (490, 324).
    panel->resize(470, 260);
    GafFrameInputs in = inputs(grid ? 16 : 15, paramText, paramText2);
    in.UserID = user;
    // On refusal the panel is dropped here and destroyed with the unique_ptr. A creator that
    // throws, as layout() expects for bad parameters, leaves m_panels unchanged too.
    if (!GafFrames::CreatorOf<Frame>()(panel.get(), in))
        return nullptr;
    panel->show();
    // The creator builds the frame inside the panel, so it is found as a child rather than
    // returned.
    Frame* frame = panel->findChild<Frame*>();
    // Ownership moves to m_panels only after the frame was found, because the unique_ptr is empty
    // after the move.
    m_panels.push_back(std::move(panel));
    return frame;
}

void TestEditorFrames::setupShowsWhatTheSwitchesAllow_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("paramText");
    // Save, Delete, Clear, record log, add row.
    QTest::addColumn<QList<bool>>("shown");
    // A text editor with no switches still shows Delete and Clear. Save and the log need ALLOWSAVE
    // and ALLOWRETRIEVE.
    QTest::newRow("text, nothing") << 15 << "" << QList<bool> {false, true, true, false, false};
    QTest::newRow("text, save and log") << 15 << "ALLOWRETRIEVE=YES;ALLOWSAVE=YES;"
                                        << QList<bool> {true, true, true, true, false};
    // Switch names are matched case-sensitively: "allowsave" in lower case leaves Save hidden.
    QTest::newRow("text, lower case") << 15 << "allowsave=yes;" << QList<bool> {false, true, true, false, false};
    // A grid with no switches hides all five. With ALLOWSAVE it shows Save, Delete and Clear
    // together.
    QTest::newRow("grid, nothing") << 16 << "DEFAULTROWS=1;" << QList<bool> {false, false, false, false, false};
    QTest::newRow("grid, save") << 16 << "DEFAULTROWS=1;ALLOWSAVE=YES;" << QList<bool> {true, true, true, false, false};
    // Only ROWCHANGE brings the add-row panel.
    QTest::newRow("grid, all") << 16 << "ROWCHANGE=YES;DEFAULTROWS=1;ALLOWRETRIEVE=YES;ALLOWSAVE=YES;"
                               << QList<bool> {true, true, true, true, true};
}

void TestEditorFrames::setupShowsWhatTheSwitchesAllow()
{
    QFETCH(int, kind);
    QFETCH(QString, paramText);
    QFETCH(QList<bool>, shown);
    // ObjColor=Red is appended to every row, so the colour checks below hold for each case.
    const QString text = paramText + QStringLiteral("ObjColor=Red;");
    // The cast is needed because the two branches of the conditional return different frame types.
    TFrameEditorBase* f = kind == 15 ? static_cast<TFrameEditorBase*>(make<TFrameTextEditor>(text))
                                     : make<TFrameGridEditor>(text, kLayout);
    QVERIFY(f);
    QCOMPARE(f->HeadingLabel->text(), QStringLiteral("Call notes"));
    // No record is chosen at start: SelectedID 0 means the next save adds a record.
    QCOMPARE(f->Records.SelectedID, 0);
    auto* grid = qobject_cast<TFrameGridEditor*>(f);
    QCOMPARE((QList<bool> {!f->sbSave->isHidden(), !f->sbDelete->isHidden(), !f->bClear->isHidden(),
                           !f->RecordLogPanel->isHidden(), grid && !grid->AddRowPanel->isHidden()}),
             shown);
    QCOMPARE(f->bClear->toolTip(), QStringLiteral("Clear contents without saving"));
    QCOMPARE(f->iQuestionOutlook->text(), QStringLiteral("Add to Calendar"));
    // Before any log is loaded, the record log holds only the empty entry.
    QCOMPARE(entries(f->cbAvailable), QStringList {QString()});
    // Red: heading and left margin medium, the others light; the add-row panel medium.
    QCOMPARE(f->ColourScheme, 4);
    // Heading and left margin take the medium colour; the record log panel and the other three
    // margins take the light colour.
    for (QWidget* w : {f->HeadingPanel, f->LeftMargin})
        QCOMPARE(w->palette().color(QPalette::Window), f->MediumColour);
    for (QWidget* w : {f->RecordLogPanel, f->RightMargin, f->TopMargin, f->BottomMargin})
        QCOMPARE(w->palette().color(QPalette::Window), f->LightColour);
    if (grid) {
        QCOMPARE(grid->AddRowPanel->palette().color(QPalette::Window), f->MediumColour);
        QCOMPARE(grid->Button1->toolTip(), QStringLiteral("Add another row at the bottom of the grid"));
    }
}

void TestEditorFrames::textSaveAndReload()
{
    auto* f = make<TFrameTextEditor>("ALLOWSAVE=YES;ALLOWRETRIEVE=YES;");
    // An apostrophe, a tab and a line break test the text's round trip through the database.
    const QString typed = QStringLiteral("Caller: Ann O'Brien\tref 7\nCalls back at 10");
    f->TextBox->setPlainText(typed);
    QTest::mouseClick(f->sbSave, Qt::LeftButton);
    // A save reports "Saved." and nothing else.
    QCOMPARE(shownTexts(), QStringList {"Saved."});
    // The record saved is not chosen: the log shows none, and the next save adds another.
    QCOMPARE(f->Records.SelectedID, 0);
    QCOMPARE(f->cbAvailable->currentIndex(), 0);
    // At 09:06:59, the second record is stored at "09:06", one minute after the first, so it sorts
    // ahead of record 1 in the log.
    Clock::setFixed(QDateTime(QDate(2026, 3, 7), QTime(9, 6, 59)));
    QTest::mouseClick(f->sbSave, Qt::LeftButton);
    shownTexts();
    QCOMPARE(records("TEXT"),
             (QList<QStringList> {
                 {"1", "OPS", "MNT", "SDK", "JSMITH", "2026/03/07", "09:05", "Call notes",
                  "Caller: Ann O'Brien\tref 7\r\nCalls back at 10"},
                 {"2", "OPS", "MNT", "SDK", "JSMITH", "2026/03/07", "09:06", "Call notes",
                  "Caller: Ann O'Brien\tref 7\r\nCalls back at 10"}}));
    QCOMPARE(f->Records.SelectedID, 0);
    // Log entries map to record ids through RecordIDs. Index 0 is the empty entry, then the newest
    // record. Entry 1 is record 2 and entry 2 is record 1.
    QCOMPARE(f->Records.RecordIDs, (IdList {0, 2, 1}));
    QCOMPARE(f->cbAvailable->currentIndex(), 0);
    QCOMPARE(entries(f->cbAvailable).at(1),
             QStringLiteral("Service Desk[Call notes] - 2026/03/07 - 09:06 [OPS-MNT-SDK]"));

    // Cleared, then loaded back from the log: the same text, and saves now overwrite it.
    MessageBox::setNextAnswer(MessageBox::Yes);
    QTest::mouseClick(f->bClear, Qt::LeftButton);
    QCOMPARE(shownTexts(), QStringList {EditorRecords::ClearQuestion});
    QCOMPARE(f->TextBox->toPlainText(), QString());
    // Entry 2 is record 1. The screen is empty after Clear, so no question is asked.
    choose(f, 2);
    QVERIFY(shownTexts().isEmpty()); // nothing on the screen to lose
    QCOMPARE(f->TextBox->toPlainText(), typed);
    QCOMPARE(f->Records.SelectedID, 1);
    f->TextBox->appendPlainText(QStringLiteral("Done."));
    // Changing FrameTitle shows that an overwrite also replaces TheTitle, not only the text.
    f->Inputs.FrameTitle = QStringLiteral("Renamed");
    // Record 1 is chosen, so this save overwrites record 1: the row count stays 2.
    QTest::mouseClick(f->sbSave, Qt::LeftButton);
    const QList<QStringList> saved = records("TEXT");
    QCOMPARE(saved.size(), 2);
    QCOMPARE(saved.at(0).at(7), QStringLiteral("Renamed"));
    QCOMPARE(saved.at(0).at(8), QStringLiteral("Caller: Ann O'Brien\tref 7\r\nCalls back at 10\r\nDone."));
    QCOMPARE(f->Records.SelectedID, 1);
    // After the overwrite, the log still shows record 1's entry at index 2.
    QCOMPARE(f->cbAvailable->currentIndex(), 2);
}

void TestEditorFrames::gridSaveAndReload()
{
    auto* f = make<TFrameGridEditor>("DEFAULTROWS=3;ALLOWSAVE=YES;ALLOWRETRIEVE=YES;", kLayout);
    // DEFAULTROWS=3 gives three empty rows below the heading row, four rows in all.
    QCOMPARE(f->Cells(), (QList<QStringList> {{"Name", "Phone"}, {"", ""}, {"", ""}, {"", ""}}));
    // The heading row cannot be edited.
    QVERIFY(!(f->pgFrame->item(0, 0)->flags() & Qt::ItemIsEditable));
    QVERIFY(!f->DoesGridHaveValues());
    f->pgFrame->setItem(1, 0, new QTableWidgetItem(QStringLiteral("Ann\tO'Brien")));
    // "\r\n" inside a cell becomes two blanks, giving "555  0101" with two spaces.
    f->pgFrame->setItem(1, 1, new QTableWidgetItem(QStringLiteral("555\r\n0101")));
    f->pgFrame->setItem(3, 1, new QTableWidgetItem(QStringLiteral("last")));
    QVERIFY(f->DoesGridHaveValues());
    QTest::mouseClick(f->sbSave, Qt::LeftButton);
    QCOMPARE(shownTexts(), QStringList {"Saved."});
    // A tab or line break in a cell is a blank: each cell keeps its place.
    const QString stored = QStringLiteral("Name\tPhone\r\nAnn O'Brien\t555  0101\r\n\t\r\n\tlast\r\n");
    QCOMPARE(records("GRID").value(0).value(8), stored);
    QCOMPARE(entries(f->cbAvailable).at(1),
             QStringLiteral("Service Desk[Call notes] - 2026/03/07 - 09:05 [OPS-MNT-SDK]"));

    // Another grid of one column and two rows, holding a value below: the
    // record brings its headings, columns and rows; rows below it keep theirs.
    auto* other = make<TFrameGridEditor>("DEFAULTROWS=5;ALLOWRETRIEVE=YES;", "1234567890123Only;GRIDWIDTHS=50;");
    other->pgFrame->setItem(5, 0, new QTableWidgetItem(QStringLiteral("kept")));
    // The grid holds "kept", and no answer is set, so the default No declines the lose-changes
    // question and nothing is loaded.
    choose(other, 1);
    QCOMPARE(shownTexts(), QStringList {EditorRecords::LoseChangesQuestion}); // answered No
    QCOMPARE(other->Records.SelectedID, 0);
    QCOMPARE(other->pgFrame->columnCount(), 1);
    MessageBox::setNextAnswer(MessageBox::Yes);
    choose(other, 1);
    QCOMPARE(other->Records.SelectedID, 1);
    // The record replaces the headings and rows 0 to 3 and brings back a second column. Rows 4 and
    // 5 are not in the record, so they keep their cells, including "kept".
    QCOMPARE(other->Cells(), (QList<QStringList> {{"Name", "Phone"},
                                                  {"Ann O'Brien", "555  0101"},
                                                  {"", ""},
                                                  {"", "last"},
                                                  {"", ""},
                                                  {"kept", ""}}));
    // Column 0 keeps the width 50 set for this grid rather than taking 120 from the first grid's
    // layout.
    QCOMPARE(other->pgFrame->columnWidth(0), 50);
    QVERIFY(!(other->pgFrame->item(0, 1)->flags() & Qt::ItemIsEditable));
    // Choosing the record shown again asks nothing and changes nothing: what was typed stays.
    shownTexts();
    other->pgFrame->item(2, 1)->setText(QStringLiteral("typed"));
    // Entry 1 is the record already shown.
    choose(other, 1);
    QVERIFY(shownTexts().isEmpty());
    QCOMPARE(other->Cell(2, 1), QStringLiteral("typed"));
}

void TestEditorFrames::savesOfManyClients()
{
    constexpr int clients = 6;
    constexpr int saves = 20;
    QMutex lock;
    QStringList errors;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back(QThread::create([&, c] {
            try {
                // Each thread opens its own wrapper and connection rather than sharing the global
                // one.
                TJUVADataWrapper wrapper;
                m_db->connect(wrapper);
                EditorRecords records(EditorRecords::Table::Grid);
                // The user names USER0 to USER5 let the check below recover the client number from
                // each row.
                records.Start(kGaf, QStringLiteral("USER%1").arg(c));
                for (int s = 0; s < saves; ++s)
                    records.Write(wrapper.Query(1), QStringLiteral("Client %1").arg(c),
                                  QStringLiteral("A\tB\r\nclient %1\tsave %2\r\n").arg(c).arg(s),
                                  QDateTime(QDate(2026, 3, 7), QTime(9, 0)));
            } catch (const DatabaseError& e) {
                // The mutex guards the error list, which all threads append to.
                QMutexLocker locked(&lock);
                errors << e.message();
            }
        }));
    for (auto& t : threads)
        t->start();
    for (auto& t : threads)
        QVERIFY(t->wait(180000));
    QCOMPARE(errors, QStringList());
    const QList<QStringList> rows = records("GRID");
    QCOMPARE(rows.size(), clients * saves);
    QSet<QString> texts;
    for (int i = 0; i < rows.size(); ++i) {
        // Ids must run 1 to 120 with no gap or repeat, whatever order the clients' writes landed
        // in.
        QCOMPARE(rows[i][0], QString::number(i + 1));
        // mid(4) drops "USER" from TheUser, e.g. "USER3" gives "3".
        const QString client = rows[i][4].mid(4);
        QCOMPARE(rows[i][7], QStringLiteral("Client ") + client);
        QVERIFY2(rows[i][8].startsWith(QStringLiteral("A\tB\r\nclient %1\tsave ").arg(client)), qPrintable(rows[i][8]));
        texts << rows[i][8];
    }
    // 120 distinct texts show that no save overwrote another.
    QCOMPARE(texts.size(), clients * saves);
}

void TestEditorFrames::logFilters_data()
{
    QTest::addColumn<QString>("paramText");
    QTest::addColumn<QString>("user");
    QTest::addColumn<IdList>("ids");
    // By date, then the latest time first; the record of a workflow without a GAF is never listed.
    QTest::newRow("no switch: every GAF and user") << "" << "JSMITH" << IdList {3, 4, 2, 1};
    QTest::newRow("workflow") << "RETRIEVEFLOW=YES;" << "JSMITH" << IdList {1};
    // RETRIEVEDIVDEP keeps OPS-MNT records, which are 1 and 2; ABC shares the division and
    // department.
    QTest::newRow("department") << "RETRIEVEDIVDEP=YES;" << "JSMITH" << IdList {2, 1};
    // RETRIEVEDIV keeps OPS records 1, 2 and 3. Record 4 is in division QUA.
    QTest::newRow("division") << "RETRIEVEDIV=YES;" << "JSMITH" << IdList {3, 2, 1};
    QTest::newRow("own") << "SEEOWN=YES;" << "JSMITH" << IdList {3, 4, 1};
    // A user name with an apostrophe must still match in the SEEOWN filter; only record 2 is
    // O'NEIL's.
    QTest::newRow("own, a quote in the user") << "SEEOWN=YES;" << "O'NEIL" << IdList {2};
    QTest::newRow("quote user, all") << "" << "O'NEIL" << IdList {3, 4, 2, 1};
    // Switches combine: division OPS and user JSMITH leave records 3 and 1.
    QTest::newRow("division and own") << "SEEOWN=YES;RETRIEVEDIV=YES;" << "JSMITH" << IdList {3, 1};
    QTest::newRow("lower case is no switch") << "seeown=yes;" << "O'NEIL" << IdList {3, 4, 2, 1};
}

void TestEditorFrames::logFilters()
{
    QFETCH(QString, paramText);
    QFETCH(QString, user);
    QFETCH(IdList, ids);
    // Five records with fixed ids: the same rows are stored in both tables, so both listings must
    // agree.
    const QList<QVariantList> rows = {
        {1, "OPS", "MNT", "SDK", "JSMITH", "2026/03/07", "09:00"},
        {2, "OPS", "MNT", "ABC", "O'NEIL", "2026/03/07", "10:00"},
        {3, "OPS", "XYZ", "DEF", "JSMITH", "2026/03/06", "11:00"},
        {4, "QUA", "AAA", "BBB", "JSMITH", "2026/03/07", "12:00"},
        {5, "OPS", "MNT", "NOG", "JSMITH", "2026/03/07", "13:00"},
    };
    for (const QString& table : {QStringLiteral("M_CC_GAF_TEXT"), QStringLiteral("M_CC_GAF_GRID")}) {
        // The id column name depends on the table: GAFTEXT_ID or GAFGRID_ID.
        const QString id = table.endsWith(QLatin1String("TEXT")) ? QStringLiteral("GAFTEXT_ID")
                                                                  : QStringLiteral("GAFGRID_ID");
        for (const QVariantList& r : rows)
            exec(QStringLiteral("INSERT INTO %1 (%2, Division, Department, WorkFlow, TheUser, CaptureDate, "
                                "CaptureTime, TheTitle, MaintDesc) VALUES (?,?,?,?,?,?,?,'','x')")
                     .arg(table, id),
                 r);
    }
    for (const EditorRecords::Table table : {EditorRecords::Table::Text, EditorRecords::Table::Grid}) {
        EditorRecords records(table);
        records.Start(kGaf, user);
        const FrameParams::FrameSettings settings =
            FrameParams::parse(table == EditorRecords::Table::Text ? 15 : 16, paramText + "DEFAULTROWS=1;", QString());
        const QStringList shown = records.LoadRecordLog(DataWrapper->Query(1), settings);
        // The log always starts with one empty entry whose id is 0, ahead of the listed records.
        QCOMPARE(shown.size(), ids.size() + 1);
        QCOMPARE(shown.first(), QString());
        QCOMPARE(records.RecordIDs, IdList {0} + ids);
    }
}

void TestEditorFrames::entryTexts()
{
    struct Case
    {
        EditorRecords::Table table;
        QString gafTitle, theTitle, text;
    };
    using T = EditorRecords::Table;
    // The entry text reads: GAF title, then the record title in brackets, then " - date - time
    // [division-department-workflow]". The cases below show how the two tables treat empty titles
    // differently.
    const QList<Case> cases = {
        {T::Text, "Service Desk", "Notes", "Service Desk[Notes] - 2026/03/07 - 09:05 [OPS-MNT-SDK]"},
        {T::Text, "Service Desk", "", "Service Desk - 2026/03/07 - 09:05 [OPS-MNT-SDK]"},
        {T::Text, "", "Notes", "[Notes] - 2026/03/07 - 09:05 [OPS-MNT-SDK]"},
        {T::Grid, "Service Desk", "", "Service Desk[] - 2026/03/07 - 09:05 [OPS-MNT-SDK]"},
        {T::Grid, "Service Desk", "Notes", "Service Desk[Notes] - 2026/03/07 - 09:05 [OPS-MNT-SDK]"},
        {T::Grid, "", "Notes", " - 2026/03/07 - 09:05 [OPS-MNT-SDK]"},
    };
    for (const Case& c : cases) {
        EditorRecords::LogRow row;
        row.CaptureDate = QStringLiteral("2026/03/07");
        row.CaptureTime = QStringLiteral("09:05");
        row.Division = QStringLiteral("OPS");
        row.Department = QStringLiteral("MNT");
        row.Workflow = QStringLiteral("SDK");
        row.GafTitle = c.gafTitle;
        row.TheTitle = c.theTitle;
        QCOMPARE(EditorRecords(c.table).EntryText(row), c.text);
    }
}

void TestEditorFrames::deleteAndSaveAfterDelete()
{
    auto* f = make<TFrameTextEditor>("ALLOWSAVE=YES;ALLOWRETRIEVE=YES;");
    // With no record chosen, Delete reports "No record was selected." without asking anything.
    QTest::mouseClick(f->sbDelete, Qt::LeftButton);
    QCOMPARE(shownTexts(), QStringList {"No record was selected."});
    f->TextBox->setPlainText(QStringLiteral("first"));
    QTest::mouseClick(f->sbSave, Qt::LeftButton);
    f->TextBox->setPlainText(QStringLiteral("second"));
    // The second save at 09:06 is newer, so the log reads {0, 2, 1}.
    Clock::setFixed(QDateTime(QDate(2026, 3, 7), QTime(9, 6)));
    QTest::mouseClick(f->sbSave, Qt::LeftButton);
    // Yes is needed because the screen holds "second", which choosing a record would replace.
    MessageBox::setNextAnswer(MessageBox::Yes);
    choose(f, 2); // record 1, over a screen that holds text
    QCOMPARE(f->TextBox->toPlainText(), QStringLiteral("first"));
    shownTexts();

    // No keeps the record.
    QTest::mouseClick(f->sbDelete, Qt::LeftButton);
    QCOMPARE(shownTexts(), QStringList {EditorRecords::DeleteQuestion});
    QCOMPARE(records("TEXT").size(), 2);
    MessageBox::setNextAnswer(MessageBox::Yes);
    QTest::mouseClick(f->sbDelete, Qt::LeftButton);
    QCOMPARE(shownTexts(), (QStringList {EditorRecords::DeleteQuestion, "Deleted."}));
    QCOMPARE(f->TextBox->toPlainText(), QString());
    // The deleted record leaves the log, which now holds only the empty entry and record 2.
    QCOMPARE(f->Records.RecordIDs, (IdList {0, 2}));

    // Saving after the delete adds a new record rather than writing nowhere.
    f->TextBox->setPlainText(QStringLiteral("again"));
    // After a delete, the selection returns to 0, so this save adds record 3 rather than writing
    // to record 1.
    QTest::mouseClick(f->sbSave, Qt::LeftButton);
    QCOMPARE(shownTexts(), QStringList {"Saved."});
    QList<QStringList> rows = records("TEXT");
    QCOMPARE(rows.size(), 2);
    QCOMPARE((QStringList {rows[0][0], rows[0][8], rows[1][0], rows[1][8]}),
             (QStringList {"2", "second", "3", "again"}));
    QCOMPARE(f->Records.SelectedID, 0);
    QCOMPARE(f->cbAvailable->currentIndex(), 0);

    // The grid keeps its cells after a delete.
    auto* g = make<TFrameGridEditor>("DEFAULTROWS=1;ALLOWSAVE=YES;ALLOWRETRIEVE=YES;", kLayout);
    g->pgFrame->setItem(1, 0, new QTableWidgetItem(QStringLiteral("Ann")));
    QTest::mouseClick(g->sbSave, Qt::LeftButton);
    MessageBox::setNextAnswer(MessageBox::Yes);
    // Entry 1 is the only record saved in the grid table.
    choose(g, 1);
    QCOMPARE(g->Records.SelectedID, 1);
    shownTexts();
    MessageBox::setNextAnswer(MessageBox::Yes);
    QTest::mouseClick(g->sbDelete, Qt::LeftButton);
    QCOMPARE(shownTexts(), (QStringList {EditorRecords::DeleteQuestion, "Deleted."}));
    // Unlike the text editor, which empties its text, the grid keeps its cells after a delete.
    QCOMPARE(g->Cell(1, 0), QStringLiteral("Ann"));
    QVERIFY(records("GRID").isEmpty());
    // The kept cells can be saved again, which adds a new record.
    QTest::mouseClick(g->sbSave, Qt::LeftButton);
    QCOMPARE(records("GRID").size(), 1);
}

void TestEditorFrames::chosenRecordThatCannotBeRead()
{
    auto* f = make<TFrameTextEditor>("ALLOWSAVE=YES;ALLOWRETRIEVE=YES;");
    int minute = 0;
    for (const char* text : {"one", "two"}) {
        // The pre-increment stamps the saves 09:01 and 09:02, so record 2 is newer and listed
        // first.
        Clock::setFixed(QDateTime(QDate(2026, 3, 7), QTime(9, ++minute)));
        f->TextBox->setPlainText(QLatin1String(text));
        QTest::mouseClick(f->sbSave, Qt::LeftButton);
    }
    // With an empty screen, choosing a record asks no question.
    f->TextBox->clear();
    choose(f, 2); // record 1
    QCOMPARE(f->Records.SelectedID, 1);
    // Another client deletes record 2; choosing it changes nothing, so a save still writes record 1.
    exec("DELETE FROM M_CC_GAF_TEXT WHERE GAFTEXT_ID = 2");
    shownTexts();
    // The screen holds "one", so a question is asked. No answer is set, so the default No declines
    // it.
    choose(f, 1);
    QCOMPARE(shownTexts(), (QStringList {EditorRecords::LoseChangesQuestion}));
    MessageBox::setNextAnswer(MessageBox::Yes);
    choose(f, 1);
    // After Yes, the frame asks, then fails to read record 2 and says why.
    QCOMPARE(shownTexts(), (QStringList {EditorRecords::LoseChangesQuestion,
                                          "The chosen record could not be read.\nIt no longer exists."}));
    // The failed read changes nothing: record 1 stays chosen, its text stays, and the log returns
    // to entry 2.
    QCOMPARE(f->Records.SelectedID, 1);
    QCOMPARE(f->TextBox->toPlainText(), QStringLiteral("one"));
    QCOMPARE(f->cbAvailable->currentIndex(), 2);
    f->TextBox->setPlainText(QStringLiteral("one, edited"));
    QTest::mouseClick(f->sbSave, Qt::LeftButton);
    const QList<QStringList> rows = records("TEXT");
    // One row remains: the save overwrote record 1 rather than adding a new one.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][8], QStringLiteral("one, edited"));

    // A grid record too large for the grid is refused the same way.
    auto* g = make<TFrameGridEditor>("DEFAULTROWS=1;ALLOWRETRIEVE=YES;", kLayout);
    exec("INSERT INTO M_CC_GAF_GRID (GAFGRID_ID, Division, Department, WorkFlow, TheUser, CaptureDate, CaptureTime, "
         "TheTitle, MaintDesc) VALUES (7, 'OPS', 'MNT', 'SDK', 'JSMITH', '2026/03/07', '09:00', 'Big', ?)",
         {QString(QStringLiteral("x\r\n")).repeated(FrameParams::MaxGridCells / 2 + 1)});
    // The record was inserted after the frame loaded its log, so the log is reloaded to list it.
    g->LoadRecordLog();
    shownTexts();
    choose(g, 1);
    QCOMPARE(shownTexts(), (QStringList {QStringLiteral("The chosen record could not be read.\nThe text holds more "
                                                        "than %1 fields.")
                                             .arg(FrameParams::MaxGridCells)}));
    // The refused record leaves the grid untouched: no selection, and the heading plus the one
    // default row.
    QCOMPARE(g->Records.SelectedID, 0);
    QCOMPARE(g->pgFrame->rowCount(), 2);
}

void TestEditorFrames::samePickKeepsTyping()
{
    auto* text = make<TFrameTextEditor>("ALLOWSAVE=YES;ALLOWRETRIEVE=YES;");
    auto* grid = make<TFrameGridEditor>("DEFAULTROWS=1;ALLOWSAVE=YES;ALLOWRETRIEVE=YES;", kLayout);
    // Index 0 types into the text editor and index 1 into the grid, so one loop covers both
    // frames.
    const std::function<void(const QString&)> type[] = {
        [text](const QString& t) { text->TextBox->setPlainText(t); },
        [grid](const QString& t) { grid->pgFrame->setItem(1, 0, new QTableWidgetItem(t)); }};
    const std::function<QString()> typed[] = {[text] { return text->TextBox->toPlainText(); },
                                              [grid] { return grid->Cell(1, 0); }};
    const QList<TFrameEditorBase*> frames {text, grid};
    for (int i = 0; i < frames.size(); ++i) {
        TFrameEditorBase* f = frames[i];
        type[i](QStringLiteral("older"));
        QTest::mouseClick(f->sbSave, Qt::LeftButton);
        type[i](QStringLiteral("saved"));
        QTest::mouseClick(f->sbSave, Qt::LeftButton);
        // Entry 1 is the newer of the two saves, the record holding "saved".
        const int shown = 1;
        // Yes is needed because the screen holds "saved".
        MessageBox::setNextAnswer(MessageBox::Yes);
        choose(f, shown);
        shownTexts();
        QVERIFY(f->Records.SelectedID != 0);
        type[i](QStringLiteral("saved, then typed"));
        // The record on the screen picked again: nothing changes, nothing is asked.
        choose(f, shown);
        QVERIFY(shownTexts().isEmpty());
        QCOMPARE(typed[i](), QStringLiteral("saved, then typed"));
        // Another record asks first; No keeps the typing and the log's entry.
        const int other = shown == 1 ? 2 : 1;
        choose(f, other);
        QCOMPARE(shownTexts(), QStringList {EditorRecords::LoseChangesQuestion});
        QCOMPARE(typed[i](), QStringLiteral("saved, then typed"));
        // After No, the log goes back to the entry of the record on the screen.
        QCOMPARE(f->cbAvailable->currentIndex(), shown);
    }
}

void TestEditorFrames::savesAddUntilARecordIsChosen()
{
    auto* text = make<TFrameTextEditor>("ALLOWSAVE=YES;ALLOWRETRIEVE=YES;");
    auto* grid = make<TFrameGridEditor>("DEFAULTROWS=1;ALLOWSAVE=YES;ALLOWRETRIEVE=YES;", kLayout);
    struct Case
    {
        TFrameEditorBase* frame;
        QString table;
        std::function<void(const QString&)> type;
        // Maps what was typed to what the table holds. A grid stores its heading row and the empty
        // Phone cell too, e.g. "first" becomes "Name\tPhone\r\nfirst\t\r\n".
        std::function<QString(const QString&)> stored;
    };
    const Case cases[] = {
        {text, "TEXT", [text](const QString& t) { text->TextBox->setPlainText(t); },
         [](const QString& t) { return t; }},
        {grid, "GRID", [grid](const QString& t) { grid->pgFrame->setItem(1, 0, new QTableWidgetItem(t)); },
         [](const QString& t) { return QStringLiteral("Name\tPhone\r\n%1\t\r\n").arg(t); }},
    };
    for (const Case& c : cases) {
        TFrameEditorBase* f = c.frame;
        const auto texts = [&] {
            QStringList saved;
            for (const QStringList& row : records(c.table))
                saved << row.at(0) + QLatin1Char(' ') + row.at(8);
            return saved;
        };
        // The log shows as chosen the record that the next save writes over, none while saves add.
        const auto logShowsNextWrite = [f] {
            // Out of range, value() returns -1, which never equals an id. While SelectedID is 0,
            // the check passes only when index 0, the empty entry, is shown.
            return f->Records.RecordIDs.value(f->cbAvailable->currentIndex(), -1) == f->Records.SelectedID;
        };
        c.type(QStringLiteral("first"));
        QTest::mouseClick(f->sbSave, Qt::LeftButton);
        c.type(QStringLiteral("first, edited"));
        QTest::mouseClick(f->sbSave, Qt::LeftButton);
        QCOMPARE(shownTexts(), (QStringList {"Saved.", "Saved."}));
        QCOMPARE(texts(), (QStringList {"1 " + c.stored("first"), "2 " + c.stored("first, edited")}));
        // No record was chosen, so the second save added record 2 rather than overwriting record
        // 1.
        QCOMPARE(f->Records.SelectedID, 0);
        QCOMPARE(f->cbAvailable->currentIndex(), 0);

        // Record 1 chosen from the log: saves now write over it, also after "Clear".
        MessageBox::setNextAnswer(MessageBox::Yes);
        // Both saves carry the same fixed time, so record 1's position in the log is looked up
        // rather than assumed.
        choose(f, int(f->Records.RecordIDs.indexOf(1)));
        shownTexts();
        QCOMPARE(f->Records.SelectedID, 1);
        c.type(QStringLiteral("first, revised"));
        QTest::mouseClick(f->sbSave, Qt::LeftButton);
        QCOMPARE(texts(), (QStringList {"1 " + c.stored("first, revised"), "2 " + c.stored("first, edited")}));
        QCOMPARE(f->Records.SelectedID, 1);
        QVERIFY(logShowsNextWrite());
        // Clear empties the screen but keeps the selection: the next save still overwrites record
        // 1.
        clearScreen(f);
        QCOMPARE(f->Records.SelectedID, 1);
        QVERIFY(logShowsNextWrite());

        // The empty entry ends the selection without a question and keeps the
        // screen: the next save adds a record and leaves record 1 alone.
        c.type(QStringLiteral("a new one"));
        // Picking the empty entry asks nothing, even with typing on the screen.
        choose(f, 0);
        QVERIFY(shownTexts().isEmpty());
        QCOMPARE(f->Records.SelectedID, 0);
        QCOMPARE(f->cbAvailable->currentIndex(), 0);
        QVERIFY(logShowsNextWrite());
        QTest::mouseClick(f->sbSave, Qt::LeftButton);
        QCOMPARE(shownTexts(), QStringList {"Saved."});
        QCOMPARE(texts(), (QStringList {"1 " + c.stored("first, revised"), "2 " + c.stored("first, edited"),
                                        "3 " + c.stored("a new one")}));
        QVERIFY(logShowsNextWrite());
    }
}

void TestEditorFrames::clearAndLoseChanges()
{
    // A text editor with no switches still offers Clear.
    auto* f = make<TFrameTextEditor>("");
    // An empty screen clears without asking.
    QTest::mouseClick(f->bClear, Qt::LeftButton);
    QVERIFY(shownTexts().isEmpty());
    f->TextBox->setPlainText(QStringLiteral("draft"));
    // No answer is set, so the default No keeps the draft.
    QTest::mouseClick(f->bClear, Qt::LeftButton);
    QCOMPARE(shownTexts(), QStringList {EditorRecords::ClearQuestion});
    QCOMPARE(f->TextBox->toPlainText(), QStringLiteral("draft"));

    auto* g = make<TFrameGridEditor>("DEFAULTROWS=2;ALLOWSAVE=YES;", kLayout);
    QTest::mouseClick(g->bClear, Qt::LeftButton);
    // The grid is empty below the headings, so Clear asks nothing.
    QVERIFY(shownTexts().isEmpty()); // nothing below the headings: no question
    g->pgFrame->setItem(2, 1, new QTableWidgetItem(QStringLiteral("555")));
    // Default No: the cell keeps "555".
    QTest::mouseClick(g->bClear, Qt::LeftButton);
    QCOMPARE(g->Cell(2, 1), QStringLiteral("555"));
    MessageBox::setNextAnswer(MessageBox::Yes);
    QTest::mouseClick(g->bClear, Qt::LeftButton);
    QCOMPARE(shownTexts(), (QStringList {EditorRecords::ClearQuestion, EditorRecords::ClearQuestion}));
    // DEFAULTROWS=2 gives three rows after Clear, heading included.
    QCOMPARE(g->Cells(), (QList<QStringList> {{"Name", "Phone"}, {"", ""}, {"", ""}}));
    // Button1 adds a row at the bottom: three rows become four.
    QTest::mouseClick(g->Button1, Qt::LeftButton);
    QCOMPARE(g->pgFrame->rowCount(), 4);
}

void TestEditorFrames::layout()
{
    struct Case
    {
        QString paramText, layout;
        int rows;
        QList<int> widths;
        QStringList headings;
        // An empty errorKey means the frame must be built; otherwise FrameParamError must name
        // this key.
        QString errorKey; // a conversion error naming this key instead
    };
    const QString wide = QStringLiteral("1234567890123A;B;GRIDWIDTHS=1;1;");
    const QList<Case> cases = {
        {"DEFAULTROWS=5;", kLayout, 6, {120, 80}, {"Name", "Phone"}, {}},
        {"DEFAULTROWS=5;", "1234567890123Name;Phone;GRIDWIDTHS=120;80", 6, {120}, {"Name"}, {}},
        {"DEFAULTROWS=0;", "1234567890123Name;GRIDWIDTHS=10;20;", 1, {10, 20}, {"Name", ""}, {}},
        {"DEFAULTROWS=2;", "no widths at all", 3, {}, {}, {}},
        {"DEFAULTROWS=49999;", wide, 50000, {1, 1}, {"A", "B"}, {}},
        {"DEFAULTROWS=50000;", wide, 0, {}, {}, "DEFAULTROWS="},
        {"DEFAULTROWS=-1;", kLayout, 0, {}, {}, "DEFAULTROWS="},
        {"DEFAULTROWS=5", kLayout, 0, {}, {}, "DEFAULTROWS="},
        {"DEFAULTROWS=five;", kLayout, 0, {}, {}, "DEFAULTROWS="},
        {"DEFAULTROWS=5;", "1234567890123A;GRIDWIDTHS=-4;", 0, {}, {}, "GRIDWIDTHS"},
        {"DEFAULTROWS=5;", "1234567890123A;GRIDWIDTHS=10001;", 0, {}, {}, "GRIDWIDTHS"},
        {"DEFAULTROWS=5;", "1234567890123A;GRIDWIDTHS=wide;", 0, {}, {}, "GRIDWIDTHS"},
    };
    for (const Case& c : cases) {
        try {
            auto* g = make<TFrameGridEditor>(c.paramText, c.layout);
            // Reaching here with an error expected fails, and the message names the parameters.
            QVERIFY2(c.errorKey.isEmpty(), qPrintable(c.paramText + c.layout));
            QCOMPARE(g->pgFrame->rowCount(), c.rows);
            QList<int> widths;
            QStringList headings;
            for (int col = 0; col < g->pgFrame->columnCount(); ++col) {
                widths << g->pgFrame->columnWidth(col);
                headings << g->Cell(0, col);
            }
            QCOMPARE(widths, c.widths);
            QCOMPARE(headings, c.headings);
            QVERIFY(!g->DoesGridHaveValues());
        } catch (const FrameParams::FrameParamError& e) {
            // An exception where none was expected also fails here, since errorKey is then empty.
            QCOMPARE(e.Key, c.errorKey);
        }
    }
}

void TestEditorFrames::preload_data()
{
    QTest::addColumn<QString>("fromId");
    // The file name is the user id followed by FROMID, e.g. "JSMITH" + "in.csv". A leading "@"
    // writes the file outside the folder and puts a link to it in its place.
    QTest::addColumn<QString>("file");  // written in the working folder (or where it says)
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QStringList>>("cells");
    QTest::addColumn<QString>("message");
    const QList<QStringList> empty = {{"Name", "Phone"}, {"", ""}};
    // Quoted fields may hold commas and doubled quotes. The third line has an extra field, which
    // widens the grid to three columns.
    const QByteArray csv = "Name,Phone\r\n\"Brown, Bob\",\"555 \"\"0101\"\"\"\r\nCy,1,extra\r\n";
    // The file's first line replaces the headings, and short rows are padded with empty cells.
    const QList<QStringList> loaded = {{"Name", "Phone", ""}, {"Brown, Bob", "555 \"0101\"", ""}, {"Cy", "1", "extra"}};
    QTest::newRow("quoted CSV with a UTF-8 BOM") << "in.csv" << "JSMITHin.csv" << QByteArray("\xEF\xBB\xBF") + csv
                                                 << loaded << QString();
    // The same CSV as UTF-16 little-endian, marked by the FF FE BOM.
    QStringEncoder utf16(QStringConverter::Utf16LE);
    QTest::newRow("UTF-16 with its BOM") << "in.csv" << "JSMITHin.csv"
                                         << QByteArray("\xFF\xFE") + QByteArray(utf16.encode(QString::fromUtf8(csv)))
                                         << loaded << QString();
    // Without FROMID, the file named "JSMITH" is written but never read.
    QTest::newRow("no FROMID") << "" << "JSMITH" << csv << empty << QString();
    QTest::newRow("missing file") << "gone.csv" << "JSMITHin.csv" << csv << empty << QString();
    // The file lands under a folder named "JSMITH..", where the frame's read would land, yet the
    // expected cells stay empty.
    QTest::newRow("a path out of the folder") << "../x" << "JSMITH../x" << csv << empty << QString();
    QTest::newRow("a link out of the folder") << "link.csv" << "@JSMITHlink.csv" << csv << empty << QString();
    // "JSMITHdir" is a folder holding x, so FROMID names a folder rather than a file.
    QTest::newRow("a folder") << "dir" << "JSMITHdir/x" << csv << empty << QString();
    const QString tooLarge = QStringLiteral("The text holds more than %1 fields.").arg(FrameParams::MaxGridCells);
    QByteArray many;
    // MaxGridCells/2 + 1 lines of two fields each hold at least MaxGridCells + 1 fields, one more
    // than allowed.
    for (int i = 0; i <= FrameParams::MaxGridCells / 2; ++i)
        many += "a,b\n";
    QTest::newRow("too many cells") << "big.csv" << "JSMITHbig.csv" << many << empty << tooLarge;
    QTest::newRow("rectangle too large") << "wide.csv" << "JSMITHwide.csv"
                                         << QByteArray(60000, ',') + QByteArray("\n") + QByteArray(1000, '\n')
                                         << empty << tooLarge;
}

void TestEditorFrames::preload()
{
    QFETCH(QString, fromId);
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QStringList>, cells);
    QFETCH(QString, message);
    // The folder is rebuilt for each row, so files from earlier rows cannot be read by mistake.
    QDir(m_work).removeRecursively();
    QVERIFY(QDir().mkpath(m_work));
    const QString outside = m_db->tempPath() + QStringLiteral("/outside.csv");
    QString path = m_work + file;
    if (file.startsWith(QLatin1Char('@'))) { // a link in the folder to a file outside it
        path = outside;
        // QFile::link creates the link at m_work + "JSMITHlink.csv", pointing to the file outside.
        QVERIFY(QFile::link(outside, m_work + file.mid(1)));
    }
    // Also creates the subfolder for the "dir" and "../x" rows.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    const QString fromText = fromId.isEmpty() ? QString() : QStringLiteral("FROMID=") + fromId + QLatin1Char(';');
    auto* g = make<TFrameGridEditor>(QStringLiteral("DEFAULTROWS=1;") + fromText, kLayout);
    // FromID keeps the parameter's value even when the file is refused.
    QCOMPARE(g->FromID, fromId);
    QCOMPARE(g->Cells(), cells);
    const QStringList shown = shownTexts();
    if (message.isEmpty()) {
        QCOMPARE(shown, QStringList());
    } else {
        QCOMPARE(shown.size(), 1);
        // The message has a lead-in, so only its ending is compared.
        QVERIFY2(shown.first().endsWith(message), qPrintable(shown.first()));
    }
    QFile::remove(outside);
}

void TestEditorFrames::rowDoubleClick()
{
    auto* g = make<TFrameGridEditor>("DEFAULTROWS=2;", kLayout);
    g->pgFrame->setItem(2, 0, new QTableWidgetItem(QStringLiteral("Ann")));
    g->pgFrame->setItem(2, 1, new QTableWidgetItem(QStringLiteral("555")));
    // Without a handler nothing happens.
    const QPoint cellTwo = g->pgFrame->visualRect(g->pgFrame->model()->index(2, 1)).center();
    QTest::mouseDClick(g->pgFrame->viewport(), Qt::LeftButton, {}, cellTwo);
    QList<QPair<QWidget*, QString>> handed;
    g->Inputs.OnGridRow = [&](QWidget* sender, const QString& rowText) { handed.append({sender, rowText}); };
    // Row 2 is tried first, then the heading row 0. A click before each double-click selects the
    // cell.
    for (int row : {2, 0}) {
        const QRect cell = g->pgFrame->visualRect(g->pgFrame->model()->index(row, 1));
        QTest::mouseClick(g->pgFrame->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(g->pgFrame->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // The heading row is no row to hand over.
    QCOMPARE(handed.size(), 1);
    QCOMPARE(handed[0].first, g->pgFrame);
    // Each column is written as its heading in [COL…COL], "=", and its value in [VAL…VAL], in
    // column order.
    QCOMPARE(handed[0].second, QStringLiteral("[COLNameCOL]=[VALAnnVAL][COLPhoneCOL]=[VAL555VAL]"));
}

void TestEditorFrames::addToCalendar()
{
    auto* t = make<TFrameTextEditor>("");
    QTest::mouseClick(t->iQuestionOutlook, Qt::LeftButton);
    // Without a userCalendar join, the frame reports that the calendar is not available.
    QCOMPARE(shownTexts(), QStringList {"The user calendar is not available in this version."});
    QList<CalendarEntry> proposed;
    QList<QWidget*> from;
    // Installing the join makes the same click propose an entry. cleanup resets the join
    // afterwards.
    GafFrameJoins().userCalendar = [&](QWidget* frame, const CalendarEntry& entry) {
        from << frame;
        proposed << entry;
    };
    QTest::mouseClick(t->iQuestionOutlook, Qt::LeftButton);
    auto* g = make<TFrameGridEditor>("DEFAULTROWS=1;", kLayout);
    QTest::mouseClick(g->iQuestionOutlook, Qt::LeftButton);
    QCOMPARE(from, (QList<QWidget*> {t, g}));
    QCOMPARE(proposed.size(), 2);
    for (const CalendarEntry& e : proposed) {
        // Both frames propose the same fields: type "G", the user, the GAF key as link, the frame
        // title as support info, and the GAF title "Service Desk" as title.
        QCOMPARE((QStringList {e.CalendarType, e.TheUserID, e.LinkToUse, e.AnySupportInfo, e.Title}),
                 (QStringList {"G", "JSMITH", kGaf, "Call notes", "Service Desk"}));
    }
    QCOMPARE(proposed[0].OriginatedFrom, QStringLiteral("Text Editor"));
    QCOMPARE(proposed[1].OriginatedFrom, QStringLiteral("Grid Editor"));
}

void TestEditorFrames::gafWindowHandsRowToScript()
{
    // Registers the frame creators that the GAF window uses to build the objects below.
    EditorFrames::Register();
    CallCentreFrames::Register();
    exec("INSERT INTO M_CC_SCRIPT (ScriptID, ScriptName, ScriptQuestionID, Level1, Level2, Level3) "
         "VALUES (1, 'Callers', 10, 0, 0, 0)");
    exec("INSERT INTO M_CC_SCRIPT_QUESTION (ScriptQuestionID, QuestionID) VALUES (10, 100)");
    // The placeholders ">>name<<" and ">>PHONE<<" are filled from the row by heading whatever
    // their case, as the expected question "Is this Ann on 555 0101?" shows.
    exec("INSERT INTO M_CC_QUESTION (QuestionID, TheQuestion) VALUES (100, 'Is this >>name<< on >>PHONE<<?')");
    const QString folder = m_db->tempPath() + QStringLiteral("/FLOW/");
    QVERIFY(QDir().mkpath(folder));
    // The GAF window looks for its background image in this folder.
    IniSettings->FLOWpath = folder;
    QImage background(1000, 600, QImage::Format_RGB32);
    background.fill(Qt::white);
    QVERIFY(background.save(folder + QStringLiteral("desk.bmp"), "BMP"));
    // Clears objects already stored for this key, so the window shows only the three below.
    exec("DELETE FROM J_FLDATA_V4 WHERE FlwKey = ?", {kGaf});
    // Text editor, grid editor and a graphical script frame waiting for a row.
    const QList<QVariantList> objects = {
        {20, 64, 490, 324, " ", "ALLOWSAVE=YES;", "", 7},
        {510, 64, 980, 324, " ", "DEFAULTROWS=2;ALLOWSAVE=YES;", kLayout, 8},
        {20, 340, 670, 560, "OPSMNTSDK00001", "STARTUPBLANK=YES;", "", 6},
    };
    for (const QVariantList& o : objects)
        exec("INSERT INTO J_FLDATA_V4 (FlwKey, X, Y, X2, Y2, TheType, LnkKey, TextData, TEXTDATA2, Shadow, Fill, "
             "ThreeD, Title, FCol, FSize, FName, FBold, FItalic, FUnderline, FStrike, SecLvl) "
             "VALUES (?,?,?,?,?,12,?,?,?,?,0,0,'Desk',0,8,'Sans','N','N','N','N',0)",
             {kGaf, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]});
    TGAFFlowList flows;
    // Opening a flow asks this factory for its window, so a real TfrmGAF is built.
    flows.CreateWindow = [](int index, const QString& key) -> std::unique_ptr<GafWindow> {
        return std::make_unique<TfrmGAF>(index, key);
    };
    GafCommandHandler handler(flows);
    QString key = kGaf;
    // key is passed as a non-const QString, so it is held in a variable rather than passing kGaf
    // directly.
    handler.HandleGafCommand(nullptr, GafCommand::Open, nullptr, -1, key);
    // The flow just opened is the last in the list.
    TGAFFlow& shown = flows.Flow(flows.Count() - 1);
    QVERIFY(!shown.Closed);
    QCOMPARE(shownTexts(), QStringList());
    auto* w = static_cast<TfrmGAF*>(shown.Window());
    // Pending events are processed so the frames are created and laid out before they are looked
    // up.
    QCoreApplication::processEvents();
    auto* text = w->findChild<TFrameTextEditor*>();
    auto* grid = w->findChild<TFrameGridEditor*>();
    auto* script = w->findChild<TFrameCallCentreGraphical*>();
    QVERIFY(text && grid && script);
    QCOMPARE(text->parentWidget()->size(), QSize(470, 260));
    QCOMPARE(grid->parentWidget()->size(), QSize(470, 260));
    // The frame fills its panel's contents rectangle.
    QCOMPARE(text->geometry(), text->parentWidget()->contentsRect());
    // With STARTUPBLANK, the script frame starts by showing its waiting panel.
    QVERIFY(!script->AwaitPanel->isHidden());

    grid->pgFrame->setItem(1, 0, new QTableWidgetItem(QStringLiteral("Ann")));
    grid->pgFrame->setItem(1, 1, new QTableWidgetItem(QStringLiteral("555 0101")));
    const QRect cell = grid->pgFrame->visualRect(grid->pgFrame->model()->index(1, 0));
    // A click before the double-click selects the cell, as in rowDoubleClick.
    QTest::mouseClick(grid->pgFrame->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->pgFrame->viewport(), Qt::LeftButton, {}, cell.center());
    // The grid's row reaches the script frame through the window, in the same format
    // rowDoubleClick checks.
    QCOMPARE(script->GridRowText, QStringLiteral("[COLNameCOL]=[VALAnnVAL][COLPhoneCOL]=[VAL555 0101VAL]"));
    QVERIFY(script->AwaitPanel->isHidden());
    // The row hides the waiting panel and shows the question with its placeholders filled.
    QVERIFY(!script->QuestionPanel->isHidden());
    QCOMPARE(script->QuestionBox->toPlainText(), QStringLiteral("Is this Ann on 555 0101?"));
    QCOMPARE(shownTexts(), QStringList());
}

JUVA_TEST_MAIN(TestEditorFrames)
#include "tst_EditorFrames.moc"
