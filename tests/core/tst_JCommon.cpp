// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include "core/FrequencyCalendar.h"
#include "core/JCommon.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/Clock.h"
#include "platform/PathResolver.h"
#include "support/TestDatabase.h"

class TestJCommon : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase and reset in cleanupTestCase, after GlobalParms has been deleted.
    std::unique_ptr<TestDatabase> m_db;

    // Runs a scalar query on connection 1 with positional binds and returns its first column. It
    // returns -1 when the query fails or yields no row, so a broken query never matches an
    // expected count of 0 or 1.
    int count(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DataWrapper->Connection(1).database());
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return -1;
        return q.value(0).toInt();
    }

    // Inserts a defined reminder (FreqDefined 'Y') titled "Title <freqNo>", which
    // frequencyCalendar looks for in the generated item; the rule itself goes into the table that
    // matches type.
    void addReminder(int freqNo, const QString& refNo, const QString& type, const QString& user = QStringLiteral("U1"))
    {
        m_db->exec(QStringLiteral("INSERT INTO J_FREQUENCY_V4 (FreqNo, RefNo, Title, TheUserID, FreqType, FreqDefined) "
                                  "VALUES (?,?,?,?,?,'Y')"),
                   {freqNo, refNo, QStringLiteral("Title %1").arg(freqNo), user, type});
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        // The librarian values show up in librarianItemsFillTwoColumns: columns are 120 apart,
        // rows 30 apart, with font size 9 and bold 'Y'.
        m_db->seedParameters({{QStringLiteral("LibrarianColDistance"), 120},
                              {QStringLiteral("LibrarianColHeightDistance"), 30},
                              {QStringLiteral("LibrarianItemSize"), 9},
                              {QStringLiteral("LibrarianItemBold"), QStringLiteral("Y")}});
        // The parameter rows are seeded before CParm is created.
        GlobalParms = new CParm;
        // The fixed time 15 Apr 2024 is a Monday, the day the daily-Monday rows count as a hit.
        Clock::setFixed(QDateTime(QDate(2024, 4, 15), QTime(9, 30)));
    }

    void init()
    {
        // init runs before every slot and every data row, so reusing FreqNo 1 and calendar ids
        // starting at 1 never collide with earlier rows.
        for (const char* table : {"M_CC_USER_CALENDAR", "J_FREQUENCY_V4", "J_FREQDAILY", "J_FREQWEEKLY",
                                  "J_FREQMONTHLY", "J_FREQYEARLY", "J_DASCOM", "J_USRCOM_V4", "J_FLOW_V4",
                                  "J_USER_V4", "J_FLDATA_V4"})
            m_db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }

    void cleanupTestCase()
    {
        delete GlobalParms;
        GlobalParms = nullptr;
        m_db.reset();
        Clock::setFixed(QDateTime());
    }

    void dateTexts()
    {
        // Month and day are zero-padded but the year is not, so 999 stays three digits.
        QCOMPARE(JCommon::DateRecToYMD(TDateParts {2024, 3, 7}), QStringLiteral("2024/03/07"));
        QCOMPARE(JCommon::DateRecToYMD(TDateParts {999, 12, 25}), QStringLiteral("999/12/25"));
        // The time part is dropped even at 23:59.
        QCOMPARE(JCommon::DateToYMD(QDateTime(QDate(2023, 11, 2), QTime(23, 59))), QStringLiteral("2023/11/02"));
        QCOMPARE(JCommon::YMDToDate(QStringLiteral("2024/02/29")), QDate(2024, 2, 29));
        // Impossible dates such as 29 Feb 2023 throw std::invalid_argument, as free text does.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, JCommon::YMDToDate(QStringLiteral("2023/02/29")));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, JCommon::YMDToDate(QStringLiteral("next week")));
    }

    void names()
    {
        QVERIFY(!JCommon::GetComputerNameStr().isEmpty());
        // The computer name is expected without a domain part, so it has no dot.
        QVERIFY(!JCommon::GetComputerNameStr().contains(QLatin1Char('.')));
        QVERIFY(!JCommon::GetWindowsUserName().isEmpty());
        QVERIFY(JCommon::GetWindowsUserName() != QLatin1String("Unknown"));
    }

    void extractTag_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "DT" << "<DT>12</DT>" << "12";
        QTest::newRow("first pair") << "DT" << "x<DT>a</DT><DT>b</DT>" << "a";
        // A closing tag before the first opening one does not count, and no closing tag follows
        // the opening one, so the result is empty.
        QTest::newRow("closing first") << "DT" << "</DT>a<DT>" << "";
        QTest::newRow("no closing") << "DT" << "<DT>a" << "";
        QTest::newRow("no opening") << "DT" << "a</DT>" << "";
        // Tag matching is case-sensitive.
        QTest::newRow("case counts") << "DT" << "<dt>a</dt>" << "";
        QTest::newRow("empty value") << "MAX" << "<MAX></MAX>" << "";
        QTest::newRow("other tags around") << "MAX" << "<MIN>1</MIN><MAX>99</MAX>" << "99";
    }

    void extractTag()
    {
        QFETCH(QString, tag);
        QFETCH(QString, text);
        QFETCH(QString, value);
        QCOMPARE(JCommon::ExtractTag(tag, text), value);
    }

    void wrapPos_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("pos");
        // Without any blank the wrap position is n itself.
        QTest::newRow("no blank") << QString(60, QLatin1Char('x')) << 50 << 50;
        // Blanks sit at positions 12 and 33, counting from 1; with n = 40 the last blank at or
        // before n wins, 33.
        QTest::newRow("blank at 12 and 33") << (QString(11, 'a') + ' ' + QString(20, 'b') + ' ' + QString(12, 'c')) << 40
                                            << 33;
        QTest::newRow("blank beyond n") << (QString(45, 'a') + " b") << 40 << 40;
        // A blank exactly at position n counts, so 40 is returned and not the earlier fallback.
        QTest::newRow("blank at n") << (QString(39, 'a') + " bbbb") << 40 << 40;
        // A leading blank gives position 1, which confirms that positions count from 1.
        QTest::newRow("blank first") << QStringLiteral(" abc") << 3 << 1;
    }

    void wrapPos()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(int, pos);
        QCOMPARE(JCommon::WrapPos(text, n), pos);
    }

    void normalizeDir()
    {
        QTemporaryDir dir;
        const QString fallback = PathResolver::toLocalFolder(QStringLiteral("C:\\"));
        // Empty, blank-only and missing folders all give the fallback from PathResolver; an
        // existing folder gets exactly one trailing slash.
        QCOMPARE(JCommon::NormalizeDir(QString()), fallback);
        QCOMPARE(JCommon::NormalizeDir(QStringLiteral("   ")), fallback);
        QCOMPARE(JCommon::NormalizeDir(dir.path() + QStringLiteral("/missing")), fallback);
        QCOMPARE(JCommon::NormalizeDir(dir.path()), dir.path() + QLatin1Char('/'));
        QCOMPARE(JCommon::NormalizeDir(dir.path() + QLatin1Char('/')), dir.path() + QLatin1Char('/'));
    }

    void isYearlyRecurrenceYear_data()
    {
        QTest::addColumn<QString>("useYears");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("due");
        // Any useYears other than exactly "Y", including lower-case "y", makes every year due.
        QTest::newRow("years not used") << "N" << 3 << 2020 << 2021 << true;
        QTest::newRow("small y is not used") << "y" << 3 << 2020 << 2021 << true;
        // With "Y" a year is due only when it is start + k * interval for k from 1 to 10; the
        // start year itself is not due.
        QTest::newRow("start year itself") << "Y" << 2 << 2020 << 2020 << false;
        QTest::newRow("first step") << "Y" << 2 << 2020 << 2022 << true;
        QTest::newRow("between steps") << "Y" << 2 << 2020 << 2023 << false;
        QTest::newRow("tenth step") << "Y" << 1 << 2000 << 2010 << true;
        // Interval 1 from 2000: 2010 is the tenth step and still due, while 2011 would be the
        // eleventh.
        QTest::newRow("eleventh step") << "Y" << 1 << 2000 << 2011 << false;
        // A zero or negative interval is never due.
        QTest::newRow("no interval") << "Y" << 0 << 2024 << 2024 << false;
        QTest::newRow("backwards interval") << "Y" << -2 << 2026 << 2024 << false;
    }

    void isYearlyRecurrenceYear()
    {
        QFETCH(QString, useYears);
        QFETCH(int, interval);
        QFETCH(int, start);
        QFETCH(int, year);
        QFETCH(bool, due);
        QCOMPARE(JCommon::IsYearlyRecurrenceYear(useYears, interval, start, year), due);
    }

    void addCalendarItem()
    {
        // The result is the new UserCalendar_ID, 1 then 2, which the SELECT below relies on; the
        // type "Gaf" is stored as "G".
        QCOMPARE(JCommon::AddCalendarItem("Gaf", "2024/04/15", "09:30", "U1", "DIVDEPWFL", "info", "A title", "origin",
                                          "extra"),
                 1);
        QCOMPARE(JCommon::AddCalendarItem("G", "2024/04/16", "", "U1", "X", "", "", "", ""), 2);
        QSqlQuery q(DataWrapper->Connection(1).database());
        QVERIFY(q.exec(QStringLiteral("SELECT CalendarType, CalendarDate, TheUserID, LinkToUse, AnySupportInfo, Title, "
                                      "OriginatedFrom, ExtraText, CalendarTime FROM M_CC_USER_CALENDAR "
                                      "WHERE UserCalendar_ID = 1")));
        QVERIFY(q.next());
        const QStringList expected = {"G", "2024/04/15", "U1", "DIVDEPWFL", "info", "A title", "origin", "extra", "09:30"};
        // The expected values follow the SELECT column order, with CalendarTime last.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(q.value(i).toString(), expected.at(i));
    }

    // Which of the calendar rules produce an item on which date.
    void frequencyCalendar_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("ruleSql");
        QTest::addColumn<QVariantList>("ruleValues");
        QTest::addColumn<QStringList>("hits");
        QTest::addColumn<QStringList>("misses");

        // 15 and 22 Apr 2024 are Mondays; the 16th is a Tuesday.
        QTest::newRow("daily on Monday")
            << "Daily" << "INSERT INTO J_FREQDAILY (FreqNo, TheWeekDay) VALUES (1, ?)" << QVariantList {"Monday"}
            << QStringList {"2024/04/15", "2024/04/22"} << QStringList {"2024/04/16"};
        QTest::newRow("weekly on Friday")
            << "Weekly" << "INSERT INTO J_FREQWEEKLY (FreqNo, TheWeekDay) VALUES (1, ?)" << QVariantList {"Friday"}
            << QStringList {"2024/04/19"} << QStringList {"2024/04/18"};
        // The last-day rule hits the leap day 29 Feb 2024, but not 29 April or 30 May.
        QTest::newRow("monthly last day")
            << "Monthly"
            << "INSERT INTO J_FREQMONTHLY (FreqNo, WeekNo, TheWeekDay, LastDay, FirstDay, DayOfMonth) "
               "VALUES (1, 0, '', ?, 'N', 0)"
            << QVariantList {"Y"} << QStringList {"2024/04/30", "2024/05/31", "2024/02/29"}
            << QStringList {"2024/05/30", "2024/04/29"};
        QTest::newRow("monthly first day")
            << "Monthly"
            << "INSERT INTO J_FREQMONTHLY (FreqNo, WeekNo, TheWeekDay, LastDay, FirstDay, DayOfMonth) "
               "VALUES (1, 0, '', 'N', ?, 0)"
            << QVariantList {"Y"} << QStringList {"2024/05/01"} << QStringList {"2024/05/02"};
        QTest::newRow("monthly day 15")
            << "Monthly"
            << "INSERT INTO J_FREQMONTHLY (FreqNo, WeekNo, TheWeekDay, LastDay, FirstDay, DayOfMonth) "
               "VALUES (1, 0, '', 'N', 'N', ?)"
            << QVariantList {15} << QStringList {"2024/04/15", "2024/06/15"} << QStringList {"2024/04/14"};
        // April 2024 starts on a Monday, so its Tuesdays fall on 2, 9 and 16 and only the 9th lies
        // in days 8-14; in May the 14th qualifies but the 7th does not.
        QTest::newRow("monthly second Tuesday")
            << "Monthly"
            << "INSERT INTO J_FREQMONTHLY (FreqNo, WeekNo, TheWeekDay, LastDay, FirstDay, DayOfMonth) "
               "VALUES (1, 2, ?, 'N', 'N', 0)"
            << QVariantList {"Tuesday"} << QStringList {"2024/04/09", "2024/05/14"}
            << QStringList {"2024/04/02", "2024/04/16", "2024/05/07"};
        QTest::newRow("yearly 1 March")
            << "Yearly"
            << "INSERT INTO J_FREQYEARLY (FreqNo, WeekNo, TheWeekDay, TheMonth, LastDay, FirstDay, DayOfMonth, "
               "UseYears, YearInterval, StartYear) VALUES (1, 0, '', ?, 'N', 'N', 1, 'N', 0, 0)"
            << QVariantList {"March"} << QStringList {"2024/03/01", "2025/03/01"}
            << QStringList {"2024/04/01", "2024/03/02"};
        // The first Monday of October, once a year (never the last days of a month whose next week starts October).
        QTest::newRow("yearly October week 1 Monday")
            << "Yearly"
            << "INSERT INTO J_FREQYEARLY (FreqNo, WeekNo, TheWeekDay, TheMonth, LastDay, FirstDay, DayOfMonth, "
               "UseYears, YearInterval, StartYear) VALUES (1, 1, ?, 'October', 'N', 'N', 0, 'N', 0, 0)"
            << QVariantList {"Monday"} << QStringList {"2023/10/02", "2024/10/07", "2026/10/05"}
            << QStringList {"2023/10/30", "2024/09/30", "2024/10/14"};
        // Every second year from 2022 hits 2024 and 2026 but neither 2025 nor the start year 2022.
        QTest::newRow("yearly every second year")
            << "Yearly"
            << "INSERT INTO J_FREQYEARLY (FreqNo, WeekNo, TheWeekDay, TheMonth, LastDay, FirstDay, DayOfMonth, "
               "UseYears, YearInterval, StartYear) VALUES (1, 0, '', 'June', 'N', 'Y', 0, 'Y', 2, ?)"
            << QVariantList {2022} << QStringList {"2024/06/01", "2026/06/01"}
            << QStringList {"2025/06/01", "2022/06/01"};
    }

    void frequencyCalendar()
    {
        QFETCH(QString, type);
        QFETCH(QString, ruleSql);
        QFETCH(QVariantList, ruleValues);
        QFETCH(QStringList, hits);
        QFETCH(QStringList, misses);
        // RefNo becomes the item's LinkToUse, and the type reappears in AnySupportInfo as "<type>
        // Frequency=1".
        addReminder(1, QStringLiteral("DIVDEPWFL"), type);
        m_db->exec(ruleSql, ruleValues);

        for (const QString& date : hits) {
            // Every hit date gets its own call and must produce exactly one matching item.
            QCOMPARE(JCommon::GenerateFrequencyCalendar(QStringLiteral("U1"), date), 1);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM M_CC_USER_CALENDAR WHERE CalendarDate = ? AND "
                                          "LinkToUse = 'DIVDEPWFL' AND CalendarType = 'G' AND Title = 'Title 1' AND "
                                          "AnySupportInfo = ?"),
                           {date, type + QStringLiteral(" Frequency=1")}),
                     1);
        }
        for (const QString& date : misses) {
            QCOMPARE(JCommon::GenerateFrequencyCalendar(QStringLiteral("U1"), date), 0);
            // A miss must leave no item of any kind on that date.
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM M_CC_USER_CALENDAR WHERE CalendarDate = ?"), {date}), 0);
        }
    }

    // Reminders 1 and 2 both fire on Monday for the same flow key, 3 refers to a dashed document
    // key and 4 belongs to another user.
    void frequencyCalendarOneItemPerGafAndSkipsDocuments()
    {
        addReminder(1, QStringLiteral("DIVDEPWFL"), QStringLiteral("Daily"));
        addReminder(2, QStringLiteral("DIVDEPWFL"), QStringLiteral("Weekly"));
        addReminder(3, QStringLiteral("DIV-DEP-WFL-00001"), QStringLiteral("Daily"));
        addReminder(4, QStringLiteral("DIVDEPWFL"), QStringLiteral("Daily"), QStringLiteral("OTHER"));
        m_db->exec(QStringLiteral("INSERT INTO J_FREQDAILY (FreqNo, TheWeekDay) VALUES (1, 'Monday'), (3, 'Monday'), "
                                  "(4, 'Monday')"));
        m_db->exec(QStringLiteral("INSERT INTO J_FREQWEEKLY (FreqNo, TheWeekDay) VALUES (2, 'Monday')"));

        // Only one item is created: one per flow key for U1, with the document reference and the
        // other user left out.
        QCOMPARE(JCommon::GenerateFrequencyCalendar(QStringLiteral("U1"), QStringLiteral("2024/04/15")), 1);
        // A second run on the same date adds nothing and returns 0.
        QCOMPARE(JCommon::GenerateFrequencyCalendar(QStringLiteral("U1"), QStringLiteral("2024/04/15")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM M_CC_USER_CALENDAR")), 1);
        // A date that is not in yyyy/MM/dd form throws std::invalid_argument.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 JCommon::GenerateFrequencyCalendar(QStringLiteral("U1"), QStringLiteral("15.04.2024")));
    }

    void hasChangeCommittee_data()
    {
        QTest::addColumn<QStringList>("committeeRow"); // Div, Dep, Wfl, FullKey, Comm
        QTest::addColumn<bool>("withMember");
        QTest::addColumn<bool>("expected");
        // The key splits into DIV, DEP and WFL; in a committee row a single blank stands for "any"
        // at that level.
        const QString key = QStringLiteral("DIV-DEP-WFL-00001");
        QTest::newRow("none") << QStringList() << false << false;
        QTest::newRow("document") << QStringList {"DIV", "DEP", "WFL", key, "C1"} << true << true;
        QTest::newRow("workflow") << QStringList {"DIV", "DEP", "WFL", " ", "C1"} << true << true;
        QTest::newRow("department") << QStringList {"DIV", "DEP", " ", " ", "C1"} << true << true;
        QTest::newRow("division") << QStringList {"DIV", " ", " ", " ", "C1"} << true << true;
        // A committee counts only if J_USRCOM_V4 lists a member for it.
        QTest::newRow("division without members") << QStringList {"DIV", " ", " ", " ", "C1"} << false << false;
        QTest::newRow("other division") << QStringList {"XYZ", " ", " ", " ", "C1"} << true << false;
        QTest::newRow("other document") << QStringList {"DIV", "DEP", "WFL", "DIV-DEP-WFL-00002", "C1"} << true
                                        << false;
    }

    void hasChangeCommittee()
    {
        QFETCH(QStringList, committeeRow);
        QFETCH(bool, withMember);
        QFETCH(bool, expected);
        // An empty committeeRow means no committee is inserted at all.
        if (!committeeRow.isEmpty())
            m_db->exec(QStringLiteral("INSERT INTO J_DASCOM VALUES (?,?,?,?,?)"),
                       {committeeRow[0], committeeRow[1], committeeRow[2], committeeRow[3], committeeRow[4]});
        if (withMember)
            m_db->exec(QStringLiteral("INSERT INTO J_USRCOM_V4 (Comm, TheUserID) VALUES ('C1', 'U1')"));
        QCOMPARE(JCommon::HasChangeCommittee(QStringLiteral("DIV-DEP-WFL-00001")), expected);
    }

    void narrowCommitteeWithoutMembersFallsBackToWider()
    {
        // The committee for the exact document has no members, while the division-wide one has U1.
        m_db->exec(QStringLiteral("INSERT INTO J_DASCOM VALUES "
                                  "('DIV','DEP','WFL','DIV-DEP-WFL-00001','EMPTY'), ('DIV',' ',' ',' ','FULL')"));
        m_db->exec(QStringLiteral("INSERT INTO J_USRCOM_V4 (Comm, TheUserID) VALUES ('FULL', 'U1')"));
        // The empty narrow committee does not stop the search; the wider one with members makes
        // the result true.
        QVERIFY(JCommon::HasChangeCommittee(QStringLiteral("DIV-DEP-WFL-00001")));
        QVERIFY(!JCommon::CommitteeHasMembers(QStringLiteral("EMPTY")));
    }

    void lookUps()
    {
        m_db->exec(QStringLiteral("INSERT INTO J_FLOW_V4 (FlwKey, Title) VALUES ('DIVDEPWFL', 'Flow title')"));
        m_db->exec(QStringLiteral("INSERT INTO J_USER_V4 (TheUserID, DisplayName) VALUES ('U1', 'User One')"));
        QCOMPARE(JCommon::GetFlowTitle(QStringLiteral("DIVDEPWFL")), QStringLiteral("Flow title"));
        // Unknown keys and unknown users give an empty string rather than an error.
        QCOMPARE(JCommon::GetFlowTitle(QStringLiteral("NOSUCHKEY")), QString());
        QVERIFY(JCommon::UserExists(QStringLiteral("U1")));
        QVERIFY(!JCommon::UserExists(QStringLiteral("U2")));
        QCOMPARE(JCommon::GetUserDisplayName(QStringLiteral("U1")), QStringLiteral("User One"));
        QCOMPARE(JCommon::GetUserDisplayName(QStringLiteral("U2")), QString());
    }

    void librarianItemsFillTwoColumns()
    {
        const QString gaf = QStringLiteral("LIBLBRLBRP1");
        JCommon::AddLibrarianFlowItem(gaf, QStringLiteral("DIVDEPWFL"), QStringLiteral("First"));
        JCommon::AddLibrarianFlowItem(gaf, QStringLiteral("DIVDEPWF2"), QStringLiteral("Second"));
        JCommon::AddLibrarianFlowItem(gaf, QStringLiteral("DIVDEPWF3"), QStringLiteral("Third"));

        QSqlQuery q(DataWrapper->Connection(1).database());
        q.prepare(QStringLiteral("SELECT X, Y, TheType, LnkKey, TextData, Title, FSize, FName, FBold, FItalic "
                                 "FROM J_FLDATA_V4 WHERE FlwKey = ? ORDER BY Y, X"));
        q.addBindValue(gaf);
        QVERIFY(q.exec());
        struct Row
        {
            int x, y, type;
            QString link, text, title;
        };
        const QList<Row> expected = {
            {30, 68, 8, "", "First", "L"},          {150, 68, 8, "", "Second", "L"},
            {5, 70, 1, "DIVDEPWFL", "L", "First"},  {125, 70, 1, "DIVDEPWF2", "L", "Second"},
            {30, 98, 8, "", "Third", "L"},          {5, 100, 1, "DIVDEPWF3", "L", "Third"},
        };
        for (const Row& row : expected) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), row.x);
            QCOMPARE(q.value(1).toInt(), row.y);
            QCOMPARE(q.value(2).toInt(), row.type);
            QCOMPARE(q.value(3).toString(), row.link);
            QCOMPARE(q.value(4).toString(), row.text);
            QCOMPARE(q.value(5).toString(), row.title);
            // Only type 8 rows take the seeded font settings: size 9, Arial, bold 'Y', italic 'N'.
            if (row.type == 8) {
                QCOMPARE(q.value(6).toInt(), 9);
                QCOMPARE(q.value(7).toString(), QStringLiteral("Arial"));
                QCOMPARE(q.value(8).toString(), QStringLiteral("Y"));
                QCOMPARE(q.value(9).toString(), QStringLiteral("N"));
            }
        }
        // Three items must yield exactly six rows.
        QVERIFY(!q.next());
    }
};

QTEST_MAIN(TestJCommon)
#include "tst_JCommon.moc"
