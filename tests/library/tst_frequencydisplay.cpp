// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include <QLabel>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableWidget>

#include "core/CurrentUser.h"
#include "core/FrequencyCalendar.h"
#include "core/PendingWork.h"
#include "core/TJreadMessageHandler.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/FrequencyView.h"
#include "library/Level3Document.h"
#include "library/TfrmFrequencyDisplay.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "support/TestDatabase.h"

namespace {
// Owns every reminder inserted here and, after init, holds division Quality only.
const QString kUser = QStringLiteral("O'NEIL");

// Reminders on GAFs "QA1GAF0nn" of division QA1, one rule each, so that a
// rule hits at most once a day and the three readers can be compared.
struct Rule
{
    // Reminder number written as FreqNo, FreqType of its J_FREQUENCY_V4 row, rule table, comma
    // list of columns, and values bound to those columns in the same order.
    int no;
    const char* type;
    const char* table;
    const char* columns;
    QVariantList values;
};
const QList<Rule>& reminderSet()
{
    // Number 13 appears twice: one daily reminder with two weekday rules, which seedReminderSet
    // inserts only once.
    static const QList<Rule> rules = {
        {1, "Monthly", "J_FREQMONTHLY", "WeekNo, TheWeekDay", {1, "Monday"}},
        {2, "Monthly", "J_FREQMONTHLY", "FirstDay", {"Y"}},
        {3, "Monthly", "J_FREQMONTHLY", "LastDay", {"Y"}},
        {4, "Monthly", "J_FREQMONTHLY", "WeekNo, TheWeekDay", {1, "Sunday"}},
        {5, "Yearly", "J_FREQYEARLY", "WeekNo, TheWeekDay, TheMonth", {1, "Monday", "October"}},
        {6, "Yearly", "J_FREQYEARLY", "FirstDay, TheMonth, UseYears, YearInterval, StartYear",
         {"Y", "January", "Y", 1, 2024}},
        {7, "Monthly", "J_FREQMONTHLY", "DayOfMonth", {29}},
        {8, "Yearly", "J_FREQYEARLY", "DayOfMonth, TheMonth", {29, "February"}},
        {9, "Yearly", "J_FREQYEARLY", "DayOfMonth, TheMonth", {31, "February"}},
        {10, "Monthly", "J_FREQMONTHLY", "WeekNo, TheWeekDay", {4, "Friday"}},
        {11, "Monthly", "J_FREQMONTHLY", "WeekNo, TheWeekDay", {5, "Friday"}},
        {12, "Monthly", "J_FREQMONTHLY", "WeekNo, TheWeekDay", {1, "Saturday"}},
        {13, "Daily", "J_FREQDAILY", "TheWeekDay", {"Monday"}},
        {13, "Daily", "J_FREQDAILY", "TheWeekDay", {"Friday"}},
        {14, "Weekly", "J_FREQWEEKLY", "TheWeekDay", {"Wednesday"}},
    };
    return rules;
}

QString gafKey(int no)
{
    // Zero-pads to two digits: 7 gives "QA1GAF007" and 13 gives "QA1GAF013". stars uses the last
    // two characters to get the number back.
    return QStringLiteral("QA1GAF0%1").arg(no, 2, 10, QLatin1Char('0'));
}
} // namespace

class TestFrequencyDisplay : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;

    void exec(const QString& sql, const QVariantList& values = {}) { m_db->exec(sql, values); }

    // Runs on connection 1 and returns -1 when the statement fails or yields no row, so a failure
    // is not read as a count of 0.
    int count(const QString& sql)
    {
        QSqlQuery q(DataWrapper->Connection(1).database());
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }

    void addReminder(int no, const QString& refNo, const QString& type, const QString& defined = QStringLiteral("Y"),
                     const QString& employee = QString(), const QString& title = QStringLiteral("Title"))
    {
        // Div is the first three characters of refNo: "QA1" for a GAF key, "FIN" for
        // "FIN-ABC-DEF-00001".
        exec(QStringLiteral("INSERT INTO J_FREQUENCY_V4 (FreqNo, RefNo, Title, TheUserID, Div, FreqType, FreqDefined, "
                            "EmployeeUserID) VALUES (?,?,?,?,?,?,?,?)"),
             {no, refNo, title, kUser, refNo.left(3), type, defined, employee});
    }

    void addRule(const Rule& r)
    {
        // One placeholder for FreqNo plus one for each value. Rule 6 has five values, so it gets
        // six marks. The table and column names come from the constant rules.
        const int count = r.values.size() + 1;
        QStringList marks;
        for (int i = 0; i < count; ++i)
            marks.append(QStringLiteral("?"));
        exec(QStringLiteral("INSERT INTO %1 (FreqNo, %2) VALUES (%3)")
                 .arg(QLatin1String(r.table), QLatin1String(r.columns), marks.join(QLatin1Char(','))),
             QVariantList{r.no} + r.values);
    }

    void seedReminderSet()
    {
        // Inserts a reminder only on the first rule with its number, so rule 13's second weekday
        // does not duplicate the reminder.
        QSet<int> added;
        for (const Rule& r : reminderSet()) {
            if (!added.contains(r.no))
                addReminder(r.no, gafKey(r.no), QString::fromLatin1(r.type));
            added.insert(r.no);
            addRule(r);
        }
    }

    // "nn yyyy-MM-dd" for each star of the rows in week.
    static QStringList stars(const FrequencyView::WeekRows& rows, const TWeekTable& week)
    {
        // Day index 0 is Monday, and week dates are 1-based, so d maps to week.date(d+1). A row
        // for QA1GAF013 due Monday 2024-01-01 gives "13 2024-01-01". The result is sorted, so row
        // order does not matter.
        QStringList out;
        for (const FrequencyView::WeekRow& r : rows.rows())
            for (int d = 0; d < 7; ++d)
                if (r.due[size_t(d)])
                    out.append(r.refNo.right(2) + QLatin1Char(' ') + week.date(d + 1).toString(Qt::ISODate));
        out.sort();
        return out;
    }

private slots:
    void initTestCase()
    {
        MessageBox::setTestMode(true);
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        m_db->seedParameters();
        GlobalParms = new CParm;
        // A fixed Wednesday, 2025-04-30, which puts the week view at 2025/04/28 - 2025/05/04 with
        // Wednesday as today.
        Clock::setFixed(QDateTime(QDate(2025, 4, 30), QTime(9, 30)));
    }

    void init()
    {
        // Every reminder, rule, calendar, division and user table is emptied before each test; the
        // user then holds only Quality, so FIN reminders are filtered out.
        for (const char* table : {"J_FREQUENCY_V4", "J_FREQDAILY", "J_FREQWEEKLY", "J_FREQMONTHLY", "J_FREQYEARLY",
                                  "M_CC_USER_CALENDAR", "J_DIV", "J_USRDIV_V4", "J_USER_V4"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        exec(QStringLiteral("INSERT INTO J_DIV (Abbr, Division) VALUES ('QA1', 'Quality'), ('FIN', 'Finance')"));
        exec(QStringLiteral("INSERT INTO J_USRDIV_V4 (TheUserID, Division) VALUES (?, 'Quality')"), {kUser});
        CurrentUserID = kUser;
        MessageBox::takeShown();
    }

    void cleanupTestCase()
    {
        delete frmFrequencyDisplay;
        frmFrequencyDisplay = nullptr;
        delete GlobalParms;
        GlobalParms = nullptr;
        m_db.reset();
        // A null QDateTime clears the fixed time.
        Clock::setFixed(QDateTime());
    }

    // The week view, the calendar and the counter read the same rules: the
    // same due days in every test week. Daily (13) and weekly (14) reminders
    // are due every week on Monday and Friday, and on Wednesday.
    void testWeeks_data()
    {
        // Monday of the test week, and the due stars apart from those of rules 13 and 14, which
        // testWeeks adds itself.
        QTest::addColumn<QDate>("monday");
        QTest::addColumn<QStringList>("due");
        QTest::newRow("Jan starts Mon") << QDate(2024, 1, 1)
                                        << QStringList{"01 2024-01-01", "02 2024-01-01", "04 2024-01-07",
                                                       "12 2024-01-06"};
        QTest::newRow("Oct starts Tue") << QDate(2024, 9, 30)
                                        << QStringList{"02 2024-10-01", "03 2024-09-30", "04 2024-10-06",
                                                       "12 2024-10-05"};
        // 1 October 2023 is a Sunday, so the first day (02) and the first Sunday (04) fall
        // together; rule 07 (29th) and rule 11 (fifth Friday) both hit 29 September.
        QTest::newRow("Oct starts Sun") << QDate(2023, 9, 25)
                                        << QStringList{"02 2023-10-01", "03 2023-09-30", "04 2023-10-01",
                                                       "07 2023-09-29", "11 2023-09-29"};
        QTest::newRow("Nov starts Wed") << QDate(2023, 10, 30)
                                        << QStringList{"02 2023-11-01", "03 2023-10-31", "04 2023-11-05",
                                                       "12 2023-11-04"};
        QTest::newRow("year end") << QDate(2024, 12, 30)
                                  << QStringList{"02 2025-01-01", "03 2024-12-31", "04 2025-01-05", "06 2025-01-01",
                                                 "12 2025-01-04"};
        QTest::newRow("Jan starts Thu") << QDate(2025, 12, 29)
                                        << QStringList{"02 2026-01-01", "03 2025-12-31", "04 2026-01-04",
                                                       "06 2026-01-01", "07 2025-12-29", "12 2026-01-03"};
        // In leap 2024, rules 07 and 08 hit the 29 February itself, and rule 09 (31 February)
        // lands on the same last day.
        QTest::newRow("29 Feb, Mar Fri") << QDate(2024, 2, 26)
                                         << QStringList{"02 2024-03-01", "03 2024-02-29", "04 2024-03-03",
                                                        "07 2024-02-29", "08 2024-02-29", "09 2024-02-29",
                                                        "12 2024-03-02"};
        // February 2025 ends on Friday the 28th: day 29 and day 31 fall back to it, and so do the
        // fourth Friday (10) and the missing fifth Friday (11).
        QTest::newRow("Mar starts Sat") << QDate(2025, 2, 24)
                                        << QStringList{"02 2025-03-01", "03 2025-02-28", "04 2025-03-02",
                                                       "07 2025-02-28", "08 2025-02-28", "09 2025-02-28",
                                                       "10 2025-02-28", "11 2025-02-28", "12 2025-03-01"};
        // August 2025 has Fridays 1, 8, 15, 22 and 29, so rule 11 hits the 29th; the fourth Friday
        // (22nd) lies outside this week.
        QTest::newRow("five Fridays") << QDate(2025, 8, 25)
                                      << QStringList{"03 2025-08-31", "07 2025-08-29", "11 2025-08-29"};
        QTest::newRow("Nov starts Sat") << QDate(2025, 10, 27)
                                        << QStringList{"02 2025-11-01", "03 2025-10-31", "04 2025-11-02",
                                                       "07 2025-10-29", "11 2025-10-31", "12 2025-11-01"};
    }

    // Three readers must agree: the week rows' stars, the calendar items summed over the seven
    // days, and FrequencyCount from the counter.
    void testWeeks()
    {
        QFETCH(QDate, monday);
        QFETCH(QStringList, due);
        seedReminderSet();
        const TWeekTable week = TWeekTable::For(monday);
        FrequencyView::WeekRows rows;
        FrequencyView::CollectDue(week, rows);

        QStringList expected = due;
        // Rule 13 is due Monday and Friday (addDays(4)); rule 14 is due Wednesday (addDays(2)).
        expected << "13 " + monday.toString(Qt::ISODate) << "13 " + monday.addDays(4).toString(Qt::ISODate)
                 << "14 " + monday.addDays(2).toString(Qt::ISODate);
        expected.sort();
        const QStringList shown = stars(rows, week);
        QCOMPARE(shown, expected);

        int calendarItems = 0;
        for (int k = 1; k <= 7; ++k)
            calendarItems += JCommon::GenerateFrequencyCalendar(kUser, week[k].DateText);
        QCOMPARE(calendarItems, shown.size());

        PendingWork::CountFrequencyReminders(monday);
        QCOMPARE(FrequencyCount, shown.size());
        // Halved must equal the integer half; for "five Fridays", 3 + 3 stars give 3.
        QCOMPARE(PendingWork::Halved(FrequencyCount), shown.size() / 2);
    }

    // A row per reference: a second reminder adds its type once and its days.
    void rowsPerReference()
    {
        // The types list keeps first-seen order without repeats, and the title and employee come
        // from the first occurrence. R2's only days are "monday" in lower case and an empty day,
        // so it adds none and produces no row.
        FrequencyView::WeekRows rows;
        rows.AddOccurrence("R1", "First", "Monthly", "Monday", "E1");
        rows.AddOccurrence("R1", "Other", "Daily", "Tuesday", "E2");
        rows.AddOccurrence("R1", "Other", "Daily", "Friday", "E2");
        rows.AddOccurrence("R1", "First", "Monthly", "Friday", "E1");
        rows.AddOccurrence("R2", "Second", "Weekly", "monday", "E1");
        rows.AddOccurrence("R2", "Second", "Weekly", QString(), "E1");
        QCOMPARE(rows.rows().size(), 1);
        const FrequencyView::WeekRow& r = rows.rows().first();
        QCOMPARE(r.types, QStringLiteral("Monthly, Daily"));
        QCOMPARE(r.title, QStringLiteral("First"));
        QCOMPARE(r.employee, QStringLiteral("E1"));
        const std::array<bool, 7> days{true, true, false, false, true, false, false};
        QCOMPARE(r.due, days);
    }

    // Bad rule rows hit nothing; only defined reminders of held divisions count.
    void badRowsAndFilters()
    {
        // Monthly rows with a NULL week, a week of 0 with day 32, a week of 6 and a lower-case
        // weekday; none of them may hit.
        addReminder(1, gafKey(1), "Monthly");
        exec(QStringLiteral("INSERT INTO J_FREQMONTHLY (FreqNo, WeekNo, TheWeekDay, DayOfMonth) VALUES "
                            "(1, NULL, 'Monday', 0), (1, 0, 'Monday', 32), (1, 6, 'Monday', NULL), "
                            "(1, 1, 'monday', NULL)"));
        addReminder(2, gafKey(2), "Yearly");
        // Yearly rows with a lower-case month, and with year intervals of 0, -2 and NULL while
        // UseYears is Y.
        exec(QStringLiteral("INSERT INTO J_FREQYEARLY (FreqNo, FirstDay, TheMonth, UseYears, YearInterval, StartYear) "
                            "VALUES (2, 'Y', 'october', NULL, NULL, NULL), (2, 'Y', 'October', 'Y', 0, 2020), "
                            "(2, 'Y', 'October', 'Y', -2, 2020), (2, 'Y', 'October', 'Y', NULL, 2020)"));
        // Reminder 3 is in division FIN, which the user does not hold; reminder 4 is not defined
        // ("N"); reminder 5 has the type "Hourly". Each has a Monday rule that falls in the week.
        addReminder(3, QStringLiteral("FIN-ABC-DEF-00001"), "Daily");
        addReminder(4, gafKey(4), "Daily", "N");
        addReminder(5, gafKey(5), "Hourly");
        exec(QStringLiteral("INSERT INTO J_FREQDAILY (FreqNo, TheWeekDay) VALUES (3, 'Monday'), (4, 'Monday'), "
                            "(5, 'Monday')"));
        FrequencyView::WeekRows rows;
        FrequencyView::CollectDue(TWeekTable::For(QDate(2024, 9, 30)), rows);
        QCOMPARE(rows.rows().size(), 0);
        QVERIFY(!FrequencyView::UserHasDivisionAccess(QStringLiteral("FIN")));
        QVERIFY(FrequencyView::UserHasDivisionAccess(QStringLiteral("QA1")));
        // All five reminders exist, so the empty result comes from the rules and filters, not from
        // failed inserts.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_FREQUENCY_V4")), 5);
    }

    void employeeRemarkAndTarget()
    {
        exec(QStringLiteral("INSERT INTO J_USER_V4 (TheUserID, DisplayName) VALUES ('MBROWN', 'Mark Brown')"));
        // A user found in J_USER_V4 gives its display name; any other ID comes back unchanged.
        QCOMPARE(FrequencyView::EmployeeRemark("MBROWN"), QStringLiteral("Mark Brown"));
        QCOMPARE(FrequencyView::EmployeeRemark("O'NEIL"), QStringLiteral("O'NEIL"));
        QCOMPARE(FrequencyView::TargetFor(QString()), FrequencyView::Target::Nothing);
        QCOMPARE(FrequencyView::TargetFor("QA1GAF001"), FrequencyView::Target::Gaf);
        // A bare division abbreviation counts as a document target, as a full document key does.
        QCOMPARE(FrequencyView::TargetFor("QA1"), FrequencyView::Target::Document);
        QCOMPARE(FrequencyView::TargetFor("QA1-ABC-DEF-00001"), FrequencyView::Target::Document);
    }

    // The window: caption of the week, one row per reference, today's column
    // lime, a double click on a GAF row sends command 13.
    void offscreenWeekView()
    {
        // Reminders 1 and 2 share one reference and make one grid row, with title and employee
        // taken from reminder 1. Reminder 3 is in FIN and gets no row.
        addReminder(1, gafKey(1), "Monthly", "Y", "MBROWN", "Gaf title");
        addReminder(2, gafKey(1), "Daily", "Y", "OTHER", "Second");
        addReminder(3, QStringLiteral("FIN-ABC-DEF-00001"), "Daily");
        // The last day of April 2025 is Wednesday the 30th; with the daily Monday and Wednesday
        // rules, the row's stars are Mo and We.
        exec(QStringLiteral("INSERT INTO J_FREQMONTHLY (FreqNo, LastDay) VALUES (1, 'Y')"));
        exec(QStringLiteral("INSERT INTO J_FREQDAILY (FreqNo, TheWeekDay) VALUES (2, 'Monday'), (2, 'Wednesday'), "
                            "(3, 'Monday')"));
        PendingWork::CountFrequencyReminders(Clock::today());

        TJreadMessageHandler relay;
        QList<QPair<int, QString>> sent;
        // Code and index are packed as code*100+index, so the expected GafCommand::Open*100 - 1
        // means index -1.
        relay.OnMessage = [&sent](QWidget*, quint8 code, QWidget*, int index, QString& text) {
            sent.append({code * 100 + index, text});
        };
        TJreadMessageHandler* previous = MessageHandler;
        MessageHandler = &relay;

        TfrmFrequencyDisplay view;
        view.show();
        QCOMPARE(view.windowTitle(), QStringLiteral("Frequencies defined for week [2025/04/28 - 2025/05/04]"));
        QTableWidget* grid = view.ProfGrid1;
        QCOMPARE(grid->columnCount(), 12);
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 1)->text(), gafKey(1));
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("Gaf title"));
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("Monthly, Daily"));
        QCOMPARE(grid->item(0, 11)->text(), QStringLiteral("MBROWN"));
        QStringList cells;
        for (int c = 4; c <= 10; ++c)
            cells.append(grid->item(0, c)->text());
        QCOMPARE(cells, QStringList({"*", "", "*", "", "", "", ""}));
        QVERIFY(grid->item(0, 6)->font().bold());
        // Columns 4 to 10 are Mo to Su; only the We column, 6, is green.
        for (int c = 4; c <= 10; ++c) // today is Wednesday
            QCOMPARE(grid->item(0, c)->background().color() == QColor(Qt::green), c == 6);

        // Shown again on another day: only that day's column is lime.
        Clock::setFixed(QDateTime(QDate(2025, 5, 2), QTime(9, 30)));
        view.hide();
        view.show();
        QCOMPARE(grid->rowCount(), 1);
        QVERIFY(grid->item(0, 8)->background().color() == QColor(Qt::green));
        QVERIFY(grid->item(0, 6)->background() == QBrush());
        Clock::setFixed(QDateTime(QDate(2025, 4, 30), QTime(9, 30)));

        // Without a current cell, the double click sends nothing.
        view.ProfGrid1DblClick(); // no row chosen
        QVERIFY(sent.isEmpty());
        grid->setCurrentCell(0, 2);
        view.ProfGrid1DblClick();
        // The double click also sets CurrentGafKey to the row's reference.
        QCOMPARE(sent, (QList<QPair<int, QString>>{{GafCommand::Open * 100 - 1, gafKey(1)}}));
        QCOMPARE(CurrentGafKey, gafKey(1));

        // No due reminder: an empty grid, and nothing to open.
        exec(QStringLiteral("DELETE FROM J_FREQUENCY_V4"));
        view.hide();
        view.show();
        QCOMPARE(grid->rowCount(), 0);
        view.ProfGrid1DblClick();
        QCOMPARE(sent.size(), 1);
        MessageHandler = previous;
        // Building the view writes no rows into M_CC_USER_CALENDAR.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM M_CC_USER_CALENDAR")), 0);
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    void headingsOverColumns_data()
    {
        QTest::addColumn<int>("gridWidth");
        QTest::newRow("as laid out") << 824;
        QTest::newRow("wider") << 850;
        QTest::newRow("narrow, scrolled to the end") << 420;
    }

    // Each heading stands over its column, the first column being a 2 pixel
    // strip, also when a narrow grid is scrolled sideways.
    void headingsOverColumns()
    {
        QFETCH(int, gridWidth);
        TfrmFrequencyDisplay view;
        view.show();
        QTableWidget* grid = view.ProfGrid1;
        // Column 0 is a 2-pixel strip, so Heading1 stands over column 1.
        QCOMPARE(grid->columnWidth(0), 2);
        grid->resize(gridWidth, grid->height());
        // Scrolling to the maximum tests the headings at a sideways scroll when the grid is
        // narrow.
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        const QStringList headings = {"Reference", "Title", "Type", "Mo", "Tu", "We",
                                      "Th",        "Fr",    "Sa",   "Su", "Employee"};
        for (int c = 1; c < grid->columnCount(); ++c) {
            const auto* label = view.findChild<QLabel*>(QStringLiteral("Heading%1").arg(c));
            QVERIFY(label);
            QCOMPARE(label->text(), headings.at(c - 1));
            // The column's left edge is mapped into the grid's parent, where the labels live, so
            // the two x values compare directly.
            const QPoint column
                = grid->viewport()->mapTo(grid->parentWidget(), QPoint(grid->columnViewportPosition(c), 0));
            QCOMPARE(label->x(), column.x());
            QVERIFY(label->geometry().bottom() < column.y());
        }
    }

    // A wide reference is shown whole, the title column giving way, and the
    // headings follow the columns.
    void wideReferenceShownWhole()
    {
        const QString key = QStringLiteral("QA1-MMM-WWW-00003");
        addReminder(1, key, "Daily");
        exec(QStringLiteral("INSERT INTO J_FREQDAILY (FreqNo, TheWeekDay) VALUES (1, 'Wednesday')"));
        PendingWork::CountFrequencyReminders(Clock::today());
        TfrmFrequencyDisplay view;
        view.show();
        QTableWidget* grid = view.ProfGrid1;
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 1)->text(), key);
        const int shown = grid->columnWidth(1);
        // The reference column grows beyond its 137 pixels, yet column 3 still starts at 2 + 137 +
        // 328 = 467, so the title column gives up exactly what the reference gained.
        QVERIFY(shown > 137);
        QCOMPARE(grid->columnViewportPosition(3), 2 + 137 + 328);
        const auto* title = view.findChild<QLabel*>(QStringLiteral("Heading2"));
        const QPoint column = grid->viewport()->mapTo(grid->parentWidget(), QPoint(grid->columnViewportPosition(2), 0));
        QCOMPARE(title->x(), column.x());
        // Resizing to the contents must not need more width than the column already has, so the
        // key is shown whole.
        grid->resizeColumnToContents(1); // what the key needs
        QVERIFY2(grid->columnWidth(1) <= shown, qPrintable(QString::number(grid->columnWidth(1))));
    }

    // A failing statement is shown and leaves the grid empty (the last test:
    // it drops a table).
    void failingBuild()
    {
        // Without J_USRDIV_V4 the division check fails, which gives the single box and the empty
        // grid.
        exec(QStringLiteral("DROP TABLE J_USRDIV_V4"));
        addReminder(1, gafKey(1), "Daily");
        exec(QStringLiteral("INSERT INTO J_FREQDAILY (FreqNo, TheWeekDay) VALUES (1, 'Monday')"));
        TfrmFrequencyDisplay view;
        view.show();
        QCOMPARE(view.ProfGrid1->rowCount(), 0);
        QCOMPARE(MessageBox::takeShown().size(), 1);
    }
};

QTEST_MAIN(TestFrequencyDisplay)
#include "tst_frequencydisplay.moc"
