// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include <QCalendarWidget>
#include <QLabel>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QThread>

#include "core/CurrentUser.h"
#include "core/FrequencyCalendar.h"
#include "core/GridScheme.h"
#include "core/JCommon.h"
#include "core/ModalWindow.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "gaf/CalendarHeading.h"
#include "gaf/FrameColours.h"
#include "gaf/TFrameCalendar.h"
#include "gaf/TfrmCalendar.h"
#include "gaf/TfrmShowCalendarItem.h"
#include "gaf/TfrmUserCalendar.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "support/GridTexts.h"
#include "support/JuvaTestMain.h"
#include "support/ModalScript.h"
#include "support/TestDatabase.h"

namespace {

const QString kGaf = QStringLiteral("OPSMNTTDK");
const QString kUser = QStringLiteral("JSMITH");

// Flattens the day grid into one string per row, joining the texts of columns 1 onward with '|'
// and skipping the narrow column 0; an entry at 08:15 titled "Stand-up" with no comments reads
// "08:15|Stand-up|". Every cell from column 1 on must hold an item.
QStringList gridRows(const QTableWidget* grid)
{
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c < grid->columnCount(); ++c)
            cells << grid->item(r, c)->text();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// A double click on the month calendar's chosen day.
void doubleClickChosenDay(QCalendarWidget* calendar)
{
    // The month grid of QCalendarWidget is an inner QTableView; on failure QVERIFY records it and
    // returns from this helper only, not from the calling test.
    auto* view = calendar->findChild<QTableView*>();
    QVERIFY(view);
    // The view's current index is the day the calendar has chosen, so the double click lands at
    // the centre of that day's cell.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->currentIndex()).center());
}

void selectRow(QTableWidget* grid, int row)
{
    // Column 1 is used because column 0 is the 2-pixel strip that columnWidths checks.
    grid->setCurrentCell(row, 1);
}

} // namespace

// QtTest runs each private slot as a test, with init before and cleanup after every one, and
// initTestCase and cleanupTestCase once around them all.
class TestFrameCalendar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void entryAtNineOFiveKeepsItsLeadingZero();
    void cancelAddsNothingAndEachShowingStartsAfresh();
    void userCalendarMonths_data();
    void userCalendarMonths();
    void opensAs_data();
    void opensAs();
    void dayAfterTheLastOfJanuary();
    void columnWidths_data();
    void columnWidths();
    void reminderEntryAddedOnce();
    void reminderEntryOnceUnderTwoClients();
    void monthNavigation();
    void monthHeadingFollowsThePage();
    void entryAddedShowsAtOnce();
    void dayViewShowsItsEntriesWhole();
    void dayEntriesInTimeOrder();
    void longCommentsWrapInsideTheFrame();
    void entryIsWrittenForEveryClientWhenTheDialogCloses();
    void detailsOfAnEntry();
    void doubleClickOnAnEntry();
    void stayOnTop();
    void panelTones();

private:
    void exec(const QString& sql, const QVariantList& values = {}) { m_db->exec(sql, values); }
    // Counts the rows of M_CC_USER_CALENDAR matching the given condition, binding the values in
    // order to its '?' marks.
    int count(const QString& where, const QVariantList& values = {});
    void addEntry(const QString& date, const QString& time, const QString& title, const QString& comments,
                  const QString& user = kUser);
    void addDailyReminder(int freqNo);
    // Builds a calendar frame on a fresh host widget and returns it, or nullptr when the frame
    // creator refuses the inputs.
    TFrameCalendar* make(const QString& paramText, int frameWidth = 470);

    // Created once in initTestCase and released last in cleanupTestCase, after GlobalParms.
    std::unique_ptr<TestDatabase> m_db;
    // Hosts of the frames made by make; cleared in cleanup so each test's frames are destroyed
    // before the next test.
    std::vector<std::unique_ptr<QWidget>> m_panels;
};

void TestFrameCalendar::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    // The global wrapper lets DataWrapper, which count and JCommon use, reach the test database.
    m_db->installGlobalWrapper();
    // Scheme 3 is the default that panelTones expects when a frame has no colour switch.
    m_db->seedParameters({{"GRIDCOLORSCHEME", 3}});
    GlobalParms = new CParm;
    // Tests that switch to another user set this back to kUser themselves.
    CurrentUserID = kUser;
}

void TestFrameCalendar::init()
{
    MessageBox::setTestMode(true);
    // Drops any message left from before, so the check in cleanup concerns this test alone.
    MessageBox::takeShown();
    // Every test starts on 7 March 2026 at 09:00; headings such as "March 2026" and the dates
    // "2026/03/07" in the tests follow from this.
    Clock::setFixed(QDateTime(QDate(2026, 3, 7), QTime(9, 0)));
    // The three tables are emptied so counts such as count("1=1") see only what this test wrote.
    exec("DELETE FROM M_CC_USER_CALENDAR");
    exec("DELETE FROM J_FREQUENCY_V4");
    exec("DELETE FROM J_FREQDAILY");
}

void TestFrameCalendar::cleanup()
{
    // The frames go first, before the stay-on-top window; deleting frmCalendar when it is null
    // does nothing.
    m_panels.clear();
    delete frmCalendar;
    Clock::setFixed(QDateTime());
    // Any message box shown during the test and not taken by it fails the test here.
    QCOMPARE(MessageBox::takeShown().size(), 0);
    MessageBox::setTestMode(false);
}

void TestFrameCalendar::cleanupTestCase()
{
    delete GlobalParms;
    GlobalParms = nullptr;
    m_db.reset();
}

int TestFrameCalendar::count(const QString& where, const QVariantList& values)
{
    // Query slot 3 is closed first, so a query left open by earlier code does not get in the way.
    TJUVAQuery& q = DataWrapper->Query(3);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM M_CC_USER_CALENDAR WHERE ") + where);
    q.PrepareSQL();
    // Parameters are numbered from 1, and every value is bound as a string, so dates and times are
    // passed as text like "2026/04/07" and "09:05".
    for (int i = 0; i < values.size(); ++i)
        q.SetParamString(i + 1, values.at(i).toString());
    q.Execute();
    // -1 marks that no row came back, which keeps it apart from a real count of 0.
    const int n = q.Fetch() ? q.GetFieldInteger(1) : -1;
    q.CloseQuery();
    return n;
}

void TestFrameCalendar::addEntry(const QString& date, const QString& time, const QString& title,
                                 const QString& comments, const QString& user)
{
    // Adds a type "G" entry for the user, linked to kGaf; the title and comments are what the day
    // grid shows in its second and third columns.
    JCommon::AddCalendarItem("G", date, time, user, kGaf, "Team notes", title, "Text Editor", comments);
}

// A reminder on the GAF that is due every day of the week.
void TestFrameCalendar::addDailyReminder(int freqNo)
{
    // The reminder's RefNo is kGaf; the entry the day view makes from it carries 'Daily
    // Frequency=<FreqNo>' as OriginatedFrom, as reminderEntryAddedOnce checks.
    exec("INSERT INTO J_FREQUENCY_V4 (FreqNo, RefNo, Title, TheUserID, FreqType, FreqDefined) "
         "VALUES (?, ?, 'Look at the desk', ?, 'Daily', 'Y')",
         {freqNo, kGaf, kUser});
    // One J_FREQDAILY row for each weekday makes the reminder due on whatever day the fixed clock
    // shows.
    for (const char* day : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"})
        exec("INSERT INTO J_FREQDAILY (FreqNo, TheWeekDay) VALUES (?, ?)", {freqNo, day});
}

TFrameCalendar* TestFrameCalendar::make(const QString& paramText, int frameWidth)
{
    auto panel = std::make_unique<QWidget>();
    // The panel gets the same width that is passed in FrameWidth, so column widths can be checked
    // against it.
    panel->resize(frameWidth, 280);
    GafFrameInputs in;
    in.Kind = TFrameCalendar::Kind;
    in.FrameTitle = QStringLiteral("My calendar");
    in.FlwKey = kGaf;
    in.GafFlwKey = kGaf;
    in.UserID = kUser;
    in.ParamText = paramText;
    in.FrameWidth = frameWidth;
    // On refusal the panel is dropped at once and no frame is kept.
    if (!GafFrames::CreatorOf<TFrameCalendar>()(panel.get(), in))
        return nullptr;
    panel->show();
    // The created frame is a child of the panel; the panel stays alive in m_panels until cleanup.
    auto* frame = panel->findChild<TFrameCalendar*>();
    m_panels.push_back(std::move(panel));
    return frame;
}

void TestFrameCalendar::entryAtNineOFiveKeepsItsLeadingZero()
{
    TfrmUserCalendar dialog;
    // The entry's fields in order become CalendarType, TheUserID, LinkToUse, AnySupportInfo, Title
    // and OriginatedFrom, as the count below checks.
    dialog.Entry = {"G", kUser, kGaf, "Service", "Team desk", "From script: 5"};
    ModalScript script;
    script.then("frmUserCalendar", [](QWidget* w) {
        auto* d = static_cast<TfrmUserCalendar*>(w);
        QCOMPARE(d->pHeading->text(), QStringLiteral("March 2026"));
        QCOMPARE(d->pHeading->Previous->toolTip(), QStringLiteral("Previous month"));
        QCOMPARE(d->pHeading->Next->toolTip(), QStringLiteral("Next month"));
        // Button2 moves one month on, from 7 March to 7 April; the day of the month stays.
        QTest::mouseClick(d->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        QCOMPARE(d->pHeading->text(), QStringLiteral("April 2026"));
        // Hour 9 and minute 5 must be stored as "09:05", with the leading zero on the hour.
        d->seHour->setValue(9);
        d->seMinute->setValue(5);
        d->mComments->setPlainText("Bring the torque table");
        // BitBtn1 saves the entry and accepts the dialog.
        QTest::mouseClick(d->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    });
    // exec runs the modal loop, inside which the script's step is played.
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(script.done());
    QCOMPARE(count("CalendarDate = ? AND CalendarTime = ? AND CalendarType = 'G' AND TheUserID = ? AND "
                   "LinkToUse = ? AND AnySupportInfo = 'Service' AND Title = 'Team desk' AND "
                   "OriginatedFrom = 'From script: 5' AND ExtraText = 'Bring the torque table'",
                   {"2026/04/07", "09:05", kUser, kGaf}),
             1);

    // The clock moves to the entry's day so the new frame opens on 7 April and lists it.
    Clock::setFixed(QDateTime(QDate(2026, 4, 7), QTime(9, 0)));
    TFrameCalendar* f = make("OPENAS=DAY;");
    QCOMPARE(gridRows(f->ProfGrid1), QStringList {"09:05|Team desk|Bring the torque table"});
}

void TestFrameCalendar::cancelAddsNothingAndEachShowingStartsAfresh()
{
    TfrmUserCalendar dialog;
    dialog.Entry = {"G", kUser, kGaf, "Notes", "Team desk", "Text Editor"};
    ModalScript script;
    script.then("frmUserCalendar", [](QWidget* w) {
        auto* d = static_cast<TfrmUserCalendar*>(w);
        // Button1 moves one month back before the fields are filled; BitBtn2 then cancels.
        QTest::mouseClick(d->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        d->seHour->setValue(17);
        d->seMinute->setValue(45);
        d->mComments->setPlainText("Not wanted");
        QTest::mouseClick(d->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
    });
    // The second showing of the same dialog must be back on today, with hour and minute 0 and
    // empty comments, whatever the first showing left.
    script.then("frmUserCalendar", [](QWidget* w) {
        auto* d = static_cast<TfrmUserCalendar*>(w);
        QCOMPARE(d->Calendar1->selectedDate(), QDate(2026, 3, 7));
        QCOMPARE(d->pHeading->text(), QStringLiteral("March 2026"));
        QCOMPARE(d->seHour->value(), 0);
        QCOMPARE(d->seMinute->value(), 0);
        QCOMPARE(d->mComments->toPlainText(), QString());
        QTest::mouseClick(d->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(script.done());
    // Neither cancel may have written anything.
    QCOMPARE(count("1=1"), 0);
}

void TestFrameCalendar::userCalendarMonths_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDate>("chosen");
    QTest::addColumn<QString>("heading");
    // Moving a month keeps the day where it can and otherwise takes the month's last day: 31 March
    // 2024 back gives 29 February (a leap year), 31 January 2023 on gives 28 February.
    QTest::newRow("back from the 31st") << QDate(2024, 3, 31) << "Button1" << QDate(2024, 2, 29) << "February 2024";
    QTest::newRow("on from the 31st") << QDate(2023, 1, 31) << "Button2" << QDate(2023, 2, 28) << "February 2023";
    // Both directions must also cross the turn of the year.
    QTest::newRow("into the next year") << QDate(2024, 12, 15) << "Button2" << QDate(2025, 1, 15) << "January 2025";
    QTest::newRow("into the last year") << QDate(2025, 1, 15) << "Button1" << QDate(2024, 12, 15) << "December 2024";
}

void TestFrameCalendar::userCalendarMonths()
{
    QFETCH(QDate, today);
    QFETCH(QString, button);
    QFETCH(QDate, chosen);
    QFETCH(QString, heading);
    // Noon keeps the fixed time well away from midnight.
    Clock::setFixed(QDateTime(today, QTime(12, 0)));
    TfrmUserCalendar dialog;
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
    QCOMPARE(dialog.Calendar1->selectedDate(), chosen);
    QCOMPARE(dialog.pHeading->text(), heading);
}

void TestFrameCalendar::opensAs_data()
{
    QTest::addColumn<QString>("paramText");
    QTest::addColumn<bool>("month");
    // Only the exact upper-case "OPENAS=MONTH;" with its semicolon, alone or after other switches,
    // opens the month view; both values together, lower case or a missing semicolon give the day
    // view.
    QTest::newRow("neither") << "" << false;
    QTest::newRow("month") << "ObjColor=Red;OPENAS=MONTH;" << true;
    QTest::newRow("day") << "OPENAS=DAY;" << false;
    QTest::newRow("both, month first") << "OPENAS=MONTH;OPENAS=DAY;" << false;
    QTest::newRow("both, day first") << "OPENAS=DAY;OPENAS=MONTH;" << false;
    QTest::newRow("lower case") << "openas=month;" << false;
    QTest::newRow("no semicolon") << "OPENAS=MONTH" << false;
}

void TestFrameCalendar::opensAs()
{
    QFETCH(QString, paramText);
    QFETCH(bool, month);
    // An entry on today's date is listed only when the frame opens in the day view.
    addEntry("2026/03/07", "08:15", "Stand-up", "");
    TFrameCalendar* f = make(paramText);
    QVERIFY(f);
    QCOMPARE(f->MonthView, month);
    QCOMPARE(f->MonthPanel->isVisible(), month);
    QCOMPARE(f->DayPanel->isVisible(), !month);
    // The frame heading shows FrameTitle in both views.
    QCOMPARE(f->lHeading->text(), QStringLiteral("My calendar"));
    // The frame opens on today, 7 March 2026.
    QCOMPARE(f->CalendarDate(), QDate(2026, 3, 7));
    if (month) {
        QCOMPARE(f->pMonthHeading->text(), QStringLiteral("Month Calendar: March 2026"));
    } else {
        QCOMPARE(f->pDayHeading->text(), QStringLiteral("Day Calendar: 7 March 2026"));
        QCOMPARE(gridRows(f->ProfGrid1), QStringList {"08:15|Stand-up|"});
    }
}

void TestFrameCalendar::dayAfterTheLastOfJanuary()
{
    Clock::setFixed(QDateTime(QDate(2026, 1, 31), QTime(9, 0)));
    addEntry("2026/01/31", "16:00", "Month end", "Close the books");
    addEntry("2026/02/01", "10:00", "First of February", "");
    // An entry of another user on the next day must not be listed.
    addEntry("2026/02/01", "11:00", "Someone else's", "", "MBROWN");
    TFrameCalendar* f = make("");
    // The frame's day buttons read "Previous Day" and "Next Day", with capitals unlike the
    // dialog's "Previous month".
    QCOMPARE(f->pDayHeading->Previous->toolTip(), QStringLiteral("Previous Day"));
    QCOMPARE(f->pDayHeading->Next->toolTip(), QStringLiteral("Next Day"));
    QCOMPARE(gridRows(f->ProfGrid1), QStringList {"16:00|Month end|Close the books"});
    // bDayNext crosses from 31 January into February and bDayPrev comes back, each time reloading
    // that day's entries.
    QTest::mouseClick(f->findChild<QPushButton*>("bDayNext"), Qt::LeftButton);
    QCOMPARE(f->pDayHeading->text(), QStringLiteral("Day Calendar: 1 February 2026"));
    QCOMPARE(gridRows(f->ProfGrid1), QStringList {"10:00|First of February|"});
    QTest::mouseClick(f->findChild<QPushButton*>("bDayPrev"), Qt::LeftButton);
    QCOMPARE(f->pDayHeading->text(), QStringLiteral("Day Calendar: 31 January 2026"));
    QCOMPARE(gridRows(f->ProfGrid1), QStringList {"16:00|Month end|Close the books"});
}

void TestFrameCalendar::columnWidths_data()
{
    QTest::addColumn<int>("frameWidth");
    QTest::addColumn<int>("title");
    QTest::addColumn<int>("comments");
    // In each row the two widths add up to the frame width less 87 and split about two to one: 300
    // leaves 213, so 142 and 71; 470 leaves 383, so 255.33 rounds to 255 and 127.67 to 128.
    QTest::newRow("300") << 300 << 142 << 71;
    QTest::newRow("470 rounds both") << 470 << 255 << 128;
    // 88 leaves 1, giving 1 and 0; at 87 or narrower nothing is left and both are 0, never
    // negative.
    QTest::newRow("88") << 88 << 1 << 0;
    QTest::newRow("87") << 87 << 0 << 0;
    QTest::newRow("narrower than the fixed part") << 40 << 0 << 0;
}

void TestFrameCalendar::columnWidths()
{
    QFETCH(int, frameWidth);
    QFETCH(int, title);
    QFETCH(int, comments);
    TFrameCalendar* f = make("", frameWidth);
    // Column 0 stays the 2-pixel strip at every frame width.
    QCOMPARE(f->ProfGrid1->columnWidth(0), 2);
    // The widths given are least widths: a column widens to show its heading
    // whole, and one of a few pixels stays out of sight.
    const int given[] = {2, 40, title, comments};
    for (int c = 1; c < 4; ++c) {
        const int width = f->ProfGrid1->columnWidth(c);
        // JCommon::StripWidth is the limit: a column given no more than it must keep exactly its
        // given width.
        if (given[c] <= JCommon::StripWidth) {
            QCOMPARE(width, given[c]);
            continue;
        }
        QVERIFY(width >= given[c]);
        // A non-empty cut means part of the heading doesn't fit; it is printed as the failure
        // message.
        const QString cut = GridTexts::HeadingCut(f->ProfGrid1, c);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }
    // Columns 1 to 3 are headed Time, Title and Comments.
    QCOMPARE(f->ProfGrid1->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Time"));
    QCOMPARE(f->ProfGrid1->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Title"));
    QCOMPARE(f->ProfGrid1->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Comments"));
}

// The day view turns the day's reminder into an entry, and only once however
// often the day is shown.
void TestFrameCalendar::reminderEntryAddedOnce()
{
    addDailyReminder(1);
    TFrameCalendar* f = make("OPENAS=DAY;");
    // The reminder's entry has no time, so its first cell is empty.
    const QStringList once = {"|Look at the desk|"};
    QCOMPARE(gridRows(f->ProfGrid1), once);
    // Going to the next day and back must not add a second entry for 7 March.
    QTest::mouseClick(f->findChild<QPushButton*>("bDayNext"), Qt::LeftButton);
    QTest::mouseClick(f->findChild<QPushButton*>("bDayPrev"), Qt::LeftButton);
    QCOMPARE(gridRows(f->ProfGrid1), once);
    // A second frame on the same day must not add one either.
    QCOMPARE(make("OPENAS=DAY;")->ProfGrid1->rowCount(), 1);
    QCOMPARE(count("CalendarDate = ? AND OriginatedFrom = 'Daily Frequency=1'", {"2026/03/07"}), 1);
    // Visiting 8 March made that day's entry too.
    QCOMPARE(count("CalendarDate = ?", {"2026/03/08"}), 1);
}

// Two clients open the same days at the same moment: each day gets the
// reminder's entry once.
void TestFrameCalendar::reminderEntryOnceUnderTwoClients()
{
    addDailyReminder(1);
    // Two daily reminders on the same GAF still give each day a single entry, as the counts below
    // check.
    addDailyReminder(2);
    // The days run from 1 to 20 March 2026.
    constexpr int days = 20;
    QMutex lock;
    QStringList errors;
    int added = 0;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int c = 0; c < 2; ++c)
        threads.emplace_back(QThread::create([&] {
            try {
                TJUVADataWrapper wrapper;
                m_db->connect(wrapper);
                int mine = 0;
                for (int d = 0; d < days; ++d)
                    mine += JCommon::GenerateFrequencyCalendar(
                        wrapper.Query(3), kUser, QDate(2026, 3, 1).addDays(d).toString(DateFormats::ShortDate));
                QMutexLocker locked(&lock);
                added += mine;
            } catch (const DatabaseError& e) {
                QMutexLocker locked(&lock);
                errors << e.message();
            }
        }));
    for (auto& t : threads)
        t->start();
    for (auto& t : threads)
        QVERIFY(t->wait(180000));
    QCOMPARE(errors, QStringList());
    QCOMPARE(added, days);
    QCOMPARE(count("1=1"), days);
    for (int d = 0; d < days; ++d)
        QCOMPARE(count("CalendarDate = ? AND LinkToUse = ?",
                       {QDate(2026, 3, 1).addDays(d).toString(DateFormats::ShortDate), kGaf}),
                 1);
}

void TestFrameCalendar::monthNavigation()
{
    addEntry("2026/04/07", "12:00", "Lunch with the auditor", "");
    TFrameCalendar* f = make("OPENAS=MONTH;");
    QCOMPARE(f->pMonthHeading->Previous->toolTip(), QStringLiteral("Previous Month"));
    QCOMPARE(f->pMonthHeading->Next->toolTip(), QStringLiteral("Next Month"));
    // Back to February, then on twice to April; Calendar1 must follow the heading.
    QTest::mouseClick(f->findChild<QPushButton*>("bMonthPrevMonth"), Qt::LeftButton);
    QCOMPARE(f->pMonthHeading->text(), QStringLiteral("Month Calendar: February 2026"));
    QTest::mouseClick(f->findChild<QPushButton*>("bMonthNextMonth"), Qt::LeftButton);
    QTest::mouseClick(f->findChild<QPushButton*>("bMonthNextMonth"), Qt::LeftButton);
    QCOMPARE(f->pMonthHeading->text(), QStringLiteral("Month Calendar: April 2026"));
    QCOMPARE(f->Calendar1->monthShown(), 4);

    // The chosen day is still the 7th, so the double click opens the day view on 7 April with its
    // entry.
    doubleClickChosenDay(f->Calendar1);
    QVERIFY(f->DayPanel->isVisible());
    QVERIFY(!f->MonthPanel->isVisible());
    QCOMPARE(f->pDayHeading->text(), QStringLiteral("Day Calendar: 7 April 2026"));
    QCOMPARE(gridRows(f->ProfGrid1), QStringList {"12:00|Lunch with the auditor|"});

    // Button2 returns to the month view on the same month.
    QTest::mouseClick(f->Button2, Qt::LeftButton);
    QVERIFY(f->MonthPanel->isVisible());
    QVERIFY(!f->DayPanel->isVisible());
    QCOMPARE(f->pMonthHeading->text(), QStringLiteral("Month Calendar: April 2026"));

    doubleClickChosenDay(f->Calendar1);
    QVERIFY(f->DayPanel->isVisible());
    // A double click on the day heading is a second way back to the month view.
    QTest::mouseDClick(f->pDayHeading->Heading, Qt::LeftButton);
    QVERIFY(f->MonthPanel->isVisible());
    QVERIFY(!f->DayPanel->isVisible());
}

// PageDown and a click on a greyed day of the next month turn the page; the
// heading names the month shown.
void TestFrameCalendar::monthHeadingFollowsThePage()
{
    TFrameCalendar* f = make("OPENAS=MONTH;");
    auto* view = f->Calendar1->findChild<QTableView*>();
    QVERIFY(view);
    // The key goes to the inner grid view, which needs focus for PageDown to turn the page.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_PageDown);
    QCOMPARE(f->Calendar1->monthShown(), 4);
    QCOMPARE(f->pMonthHeading->text(), QStringLiteral("Month Calendar: April 2026"));

    // The page's last cell is a day of May.
    const QModelIndex last = view->model()->index(view->model()->rowCount() - 1, view->model()->columnCount() - 1);
    // A click on a day of the next month chosen from the page turns the calendar to that month.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(last).center());
    QCOMPARE(f->Calendar1->monthShown(), 5);
    QCOMPARE(f->pMonthHeading->text(), QStringLiteral("Month Calendar: May 2026"));
}

// An entry added through "User Calendar" is listed at once by the frame that
// shows its day, its time whole; a frame on another day stays as it was.
void TestFrameCalendar::entryAddedShowsAtOnce()
{
    TFrameCalendar* today = make("OPENAS=DAY;");
    TFrameCalendar* tomorrow = make("OPENAS=DAY;");
    // The second frame moves to 8 March before the entry is saved, so it must not list it.
    QTest::mouseClick(tomorrow->pDayHeading->Next, Qt::LeftButton);
    TfrmUserCalendar dialog;
    dialog.Entry = {"G", kUser, kGaf, "Team notes", "Team desk", "Text Editor"};
    // Shown without a modal loop; BitBtn1 saves and hides the dialog.
    dialog.show();
    dialog.seHour->setValue(10);
    dialog.seMinute->setValue(45);
    dialog.mComments->setPlainText("Torque table");
    QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());

    QTableWidget* grid = today->ProfGrid1;
    // The frame on today lists the new entry with its time "10:45" in full, without a reload by
    // the test.
    QCOMPARE(gridRows(grid), QStringList {"10:45|Team desk|Torque table"});
    QCOMPARE(gridRows(tomorrow->ProfGrid1), QStringList());
    // The width the view itself asks for a column whose cells show on one line.
    QVERIFY(grid->columnWidth(1) >= static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(1));
    // Under two line spacings means the row shows on a single line.
    QVERIFY(grid->rowHeight(0) < 2 * grid->fontMetrics().lineSpacing());
}

// The day view takes the room of the month view: at the size the Team desk
// gives the frame, four entries show whole, without a hole where the hidden
// month was.
void TestFrameCalendar::dayViewShowsItsEntriesWhole()
{
    addEntry("2026/03/07", "07:30", "Team desk", "Daily check");
    addEntry("2026/03/07", "08:00", "Team desk", "Shift hand-over");
    // This entry has a different title from the others but the same date and user.
    addEntry("2026/03/07", "10:30", "Service Desk", "Call Mr Jones back");
    addEntry("2026/03/07", "14:00", "Team desk", "Audit preparation");
    TFrameCalendar* f = make("OPENAS=DAY;");
    QTableWidget* grid = f->ProfGrid1;
    QCOMPARE(grid->rowCount(), 4);
    // QTRY_VERIFY waits for the grid to become visible before geometry is read.
    QTRY_VERIFY(grid->isVisible());
    // The day panel starts on the first pixel under the heading panel, with no gap left by the
    // hidden month view.
    QCOMPARE(f->DayPanel->y(), f->HeadingPanel->geometry().bottom() + 1);
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        // Every row must lie inside the grid's viewport, top and bottom.
        QVERIFY2(cell.top() >= 0 && cell.bottom() < grid->viewport()->height(), qPrintable(QString::number(row)));
    }
}

// The day lists the untimed reminder first, then its entries by time,
// whatever order they were added in.
void TestFrameCalendar::dayEntriesInTimeOrder()
{
    // This entry is linked to another key than kGaf and is still listed among the day's entries.
    JCommon::AddCalendarItem("G", "2026/03/07", "10:30", kUser, "OPSMNTSDK", "Service Desk call", "Service Desk",
                             "From script: 1", "Call Mr Jones back");
    addDailyReminder(1);
    TFrameCalendar* f = make("OPENAS=DAY;");
    // Added after the frame was made, so ShowDay must reload for these two to appear; they come
    // before the 10:30 entry although added later.
    addEntry("2026/03/07", "00:00", "Team desk", "Night shift");
    addEntry("2026/03/07", "07:45", "Team desk", "Daily check");
    f->ShowDay();
    QCOMPARE(gridRows(f->ProfGrid1), (QStringList{"|Look at the desk|", "00:00|Team desk|Night shift",
                                                  "07:45|Team desk|Daily check",
                                                  "10:30|Service Desk|Call Mr Jones back"}));
}

// A comment longer than the frame is wide stays inside the frame, wrapped
// over as many lines as it needs.
void TestFrameCalendar::longCommentsWrapInsideTheFrame()
{
    const QString comment = QStringLiteral("Night shift hand-over: the press line stopped twice, the second time "
                                           "for forty minutes; see the maintenance log before the morning meeting");
    addEntry("2026/03/07", "06:00", "Team desk", comment);
    addEntry("2026/03/07", "07:45", "Team desk", "Daily check");
    TFrameCalendar* f = make("OPENAS=DAY;");
    QTableWidget* grid = f->ProfGrid1;
    QTRY_VERIFY(grid->isVisible());
    // The comments column's right edge must not pass the viewport's right edge.
    const int right = grid->columnViewportPosition(3) + grid->columnWidth(3);
    QVERIFY2(right <= grid->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(right).arg(grid->viewport()->width())));
    for (int row = 0; row < grid->rowCount(); ++row) {
        // Time and title (columns 1 and 2) must show whole; the comments column is checked by
        // height instead.
        for (int column = 1; column < 3; ++column) {
            const QString cut = GridTexts::CellCut(grid, row, column);
            QVERIFY2(cut.isEmpty(), qPrintable(cut));
        }
        // The comment wraps within its column, its row as high as its lines.
        const QString text = grid->item(row, 3)->text();
        // The test leaves 8 pixels of the column for cell margins when working out how high the
        // wrapped text is.
        const QRect lines = grid->fontMetrics().boundingRect(QRect(0, 0, grid->columnWidth(3) - 8, 10000),
                                                             Qt::TextWordWrap, text);
        QVERIFY2(lines.height() <= grid->rowHeight(row),
                 qPrintable(QStringLiteral("%1: %2 > %3").arg(text).arg(lines.height()).arg(grid->rowHeight(row))));
    }
}

// Once "User Calendar" closes, the entry is there for every other client: a
// connection of its own that sees only what was committed finds it at once,
// also after the day view made its reminder entries.
void TestFrameCalendar::entryIsWrittenForEveryClientWhenTheDialogCloses()
{
    addDailyReminder(1);
    TJUVADataWrapper other;
    m_db->connect(other);
    // A second connection stands for another client, reading only through its own query.
    TJUVAQuery& reader = other.Query(1);
    // On MariaDB the reader is set to READ COMMITTED, so each count sees rows committed after its
    // earlier reads; under the engine's default REPEATABLE READ it could keep an older snapshot.
    // SQLite needs no setting.
    if (m_db->isMySQL()) {
        reader.SetSQLText(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"));
        reader.PrepareSQL();
        reader.Execute();
        reader.CloseQuery();
    }
    const auto committed = [&] {
        return TestDatabase::count(reader, QStringLiteral("SELECT COUNT(*) FROM M_CC_USER_CALENDAR"));
    };
    TFrameCalendar* f = make("OPENAS=DAY;");
    // Opening the day view wrote the reminder's entry, and the other connection must already see
    // it.
    QCOMPARE(gridRows(f->ProfGrid1).size(), 1); // the reminder's entry
    QCOMPARE(committed(), 1);

    for (int entry = 1; entry <= 2; ++entry) {
        TfrmUserCalendar dialog;
        dialog.Entry = {"G", kUser, kGaf, "Team notes", "Team desk", "Text Editor"};
        ModalScript script;
        // The loop number is captured by value because the step runs later, inside
        // ModalWindow::Run; entries go in at 11 and 12 o'clock.
        script.then("frmUserCalendar", [entry](QWidget* w) {
            auto* d = static_cast<TfrmUserCalendar*>(w);
            d->seHour->setValue(10 + entry);
            QTest::mouseClick(d->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        });
        ModalWindow::Run(dialog);
        QVERIFY(script.done());
        // After each dialog closes, both the frame's grid and the other connection count one more
        // entry.
        QCOMPARE(gridRows(f->ProfGrid1).size(), 1 + entry);
        QCOMPARE(committed(), 1 + entry);
    }
}

void TestFrameCalendar::detailsOfAnEntry()
{
    addEntry("2026/03/07", "08:00", "Early", "");
    addEntry("2026/03/07", "14:30", "Audit preparation", "Bring the findings\nof last year");
    TFrameCalendar* f = make("");
    TfrmShowCalendarItem details;
    frmShowCalendarItem = &details;
    // Without a current row nothing opens.
    f->ProfGrid1->setCurrentCell(-1, -1);
    QTest::mouseClick(f->Button1, Qt::LeftButton);
    QVERIFY(!details.isVisible());

    // Rows are in time order, so row 1 is the 14:30 entry.
    selectRow(f->ProfGrid1, 1);
    QStringList shown;
    ModalScript script;
    script.then("frmShowCalendarItem", [&](QWidget* w) {
        auto* d = static_cast<TfrmShowCalendarItem*>(w);
        // The window title, the ID, the date and time joined by a space, the title and the
        // comments are gathered in that order.
        shown << d->windowTitle() << d->lID->text() << d->lDateTime->text() << d->lTitle->text()
              << d->mComments->toPlainText();
        QTest::mouseClick(d->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    });
    QTest::mouseClick(f->Button1, Qt::LeftButton);
    QVERIFY(script.done());
    // The newline inside the comments must be kept in the details window.
    QCOMPARE(shown, (QStringList {"Calendar Item details", "2", "2026/03/07 14:30", "Audit preparation",
                                  "Bring the findings\nof last year"}));
}

void TestFrameCalendar::doubleClickOnAnEntry()
{
    JCommon::AddCalendarItem("G", "2026/03/07", "10:00", kUser, "QUAAUDPLN", "Audit", "Audit plan", "Grid Editor", "");
    TFrameCalendar* f = make("");
    const auto doubleClickRow = [f] {
        // Column 2 of row 0 is the title cell of the only entry.
        const QRect cell = f->ProfGrid1->visualItemRect(f->ProfGrid1->item(0, 2));
        QTest::mouseDClick(f->ProfGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    };
    // No host: nothing happens.
    doubleClickRow();

    QList<QVariantList> raised;
    f->OnFrameCommand = [&](QWidget* sender, quint8 code, QWidget*, int index, QString& text) {
        raised << QVariantList {sender == f, int(code), index, text};
    };
    doubleClickRow();
    // With a handler it is called once, with the frame as sender, code 13, index -1 and the
    // entry's link key as text.
    QCOMPARE(raised, (QList<QVariantList> {{true, 13, -1, QStringLiteral("QUAAUDPLN")}}));
}

void TestFrameCalendar::stayOnTop()
{
    // No stay-on-top window exists before this test creates one.
    QVERIFY(!frmCalendar);
    frmCalendar = new TfrmCalendar;
    QCOMPARE(frmCalendar->windowTitle(), QStringLiteral("frmCalendar"));
    QCOMPARE(frmCalendar->FrameCalendar1->Button3->text(), QStringLiteral("On Top"));
    // The window is built with the stay-on-top flag but stays hidden until a frame's button shows
    // it.
    QVERIFY(frmCalendar->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!frmCalendar->isVisible());

    addEntry("2026/03/07", "09:30", "Mine", "");
    addEntry("2026/03/07", "09:45", "Mark's", "", "MBROWN");
    // The current user is switched before the frame is made, and the window that opens follows it,
    // not the frame's own UserID.
    CurrentUserID = QStringLiteral("MBROWN");
    TFrameCalendar* f = make("OPENAS=DAY;", 300);
    // On an ordinary frame the button reads "StayOnTop"; inside the window it reads "On Top".
    QCOMPARE(f->Button3->text(), QStringLiteral("StayOnTop"));
    QTest::mouseClick(f->Button3, Qt::LeftButton);
    // Restored right after the click, so the second click below uses kUser.
    CurrentUserID = kUser;

    TFrameCalendar* onTop = frmCalendar->FrameCalendar1;
    QVERIFY(frmCalendar->isVisible());
    // The window opens without a modal loop.
    QVERIFY(!frmCalendar->isModal());
    QVERIFY(!ModalWindow::Active());
    // It takes a fixed size of 435 by 275.
    QCOMPARE(frmCalendar->size(), QSize(435, 275));
    QCOMPARE(onTop->lHeading->text(), QStringLiteral("My calendar"));
    QCOMPARE(onTop->Inputs.UserID, QStringLiteral("MBROWN"));
    QCOMPARE(onTop->Inputs.FlwKey, kGaf);
    // 142 is the title width that columnWidths gives a 300-wide frame, the width of the frame
    // clicked.
    QCOMPARE(onTop->ProfGrid1->columnWidth(2), 142);
    QCOMPARE(gridRows(onTop->ProfGrid1), QStringList {"09:45|Mark's|"});

    // "On Top" sets the same window up again: back to today's day view.
    QTest::mouseClick(onTop->pDayHeading->Next, Qt::LeftButton);
    frmCalendar->resize(600, 400);
    // The second click, after a move to the next day and a resize, keeps the same frame but resets
    // its size, day and user.
    QTest::mouseClick(onTop->Button3, Qt::LeftButton);
    QCOMPARE(frmCalendar->FrameCalendar1, onTop);
    QCOMPARE(frmCalendar->size(), QSize(435, 275));
    QCOMPARE(onTop->pDayHeading->text(), QStringLiteral("Day Calendar: 7 March 2026"));
    QCOMPARE(onTop->Inputs.UserID, kUser);
    QCOMPARE(gridRows(onTop->ProfGrid1), QStringList {"09:30|Mine|"});
}

void TestFrameCalendar::panelTones()
{
    // Scheme 4 is the one "ObjColor=Red;" selects.
    const FrameColours::ColourScheme red = FrameColours::Scheme(4);
    TFrameCalendar* f = make("ObjColor=Red;");
    const auto tone = [](QWidget* w) { return w->palette().color(QPalette::Window); };
    QCOMPARE(f->ColourScheme, 4);
    // Heading panel, day footer and left margin take the medium tone, the two view headings the
    // light tone, and the day panel the dark tone.
    QCOMPARE(tone(f->HeadingPanel), red.MediumColour);
    QCOMPARE(tone(f->pDayHeading), red.LightColour);
    QCOMPARE(tone(f->pMonthHeading), red.LightColour);
    QCOMPARE(tone(f->DayPanel), red.DarkColour);
    QCOMPARE(tone(f->DayFooter), red.MediumColour);
    QCOMPARE(tone(f->LeftMargin), red.MediumColour);
    // Without a switch: the global scheme (3, yellow).
    QCOMPARE(make("")->ColourScheme, 3);
}

JUVA_TEST_MAIN(TestFrameCalendar)
#include "tst_FrameCalendar.moc"
