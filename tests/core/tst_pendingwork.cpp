// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include "core/CurrentUser.h"
#include "core/PendingWork.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "support/TestDatabase.h"

namespace {
// The apostrophe in kUser means any query that puts the user id into SQL text must escape it for
// the expected counts to hold; kOther owns rows that must never count for kUser.
const QString kUser = QStringLiteral("O'NEIL");
const QString kOther = QStringLiteral("OTHER");
} // namespace

// Tests PendingWork's counters, which write their results to globals such as UnreadCount and
// PendingDasCount. init empties every table they read and resets the current user, so no test
// depends on another's rows.
class TestPendingWork : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;

    // Values bind in order to the ? placeholders of sql.
    void exec(const QString& sql, const QVariantList& values = {}) { m_db->exec(sql, values); }

    // Drains the recorded messages and keeps only each one's first line, so the engine-specific
    // error detail after the first newline does not affect comparisons.
    QStringList shownTexts()
    {
        QStringList texts;
        for (const MessageBox::Shown& s : MessageBox::takeShown())
            texts.append(s.text.section(QLatin1Char('\n'), 0, 0));
        return texts;
    }

    // PrcKey is div + dep + wfl, e.g. "D1E1W1". RefNo comes from a function-static counter that
    // keeps rising across all tests, so it stays unique even though init empties the table. fixed
    // fills ShelfDateStatic.
    void addDocument(const QString& key, const QString& div, const QString& dep, const QString& wfl,
                     const QString& shelf, const QString& fixed = QStringLiteral("Y"))
    {
        static int refNo = 0;
        exec(QStringLiteral("INSERT INTO J_PROC_V4 (PrcKey, RefNo, FullKey, Div, Dep, Wfl, Shelf, ShelfDateStatic, "
                            "Title) VALUES (?,?,?,?,?,?,?,?,'T')"),
             {div + dep + wfl, ++refNo, key, div, dep, wfl, shelf, fixed});
    }

private slots:
    void initTestCase()
    {
        MessageBox::setTestMode(true);
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        m_db->seedParameters();
        GlobalParms = new CParm;
        // Fixes today at Wednesday 30 April 2025 so date-based counts are deterministic;
        // futureTraining moves it and puts it back.
        Clock::setFixed(QDateTime(QDate(2025, 4, 30), QTime(9, 30)));
    }

    void init()
    {
        // Every table any test here writes to or renames is emptied before each test.
        for (const char* table :
             {"J_LATEST_V4", "J_USRCOM_V4", "J_DASCHK_V4", "J_DAS_V4", "J_DasDraft_V4", "J_PROC_V4", "J_DASCOM",
              "J_USER_EXPIRY", "J_PROC_FORMS", "J_PROC_FORMS_USERS", "M_MODULE_V4", "M_SITE", "M_AUDIT",
              "M_COMPLAINT", "M_INSIDENT1", "M_INSURANCE1", "M_INSURANCE2", "M_INSURANCE3", "M_TRAIN_FUTURE",
              "J_FREQUENCY_V4", "J_FREQDAILY", "J_FREQWEEKLY", "J_FREQMONTHLY", "J_FREQYEARLY",
              "M_TRAIN_COMPULSARY", "M_TRAIN_FREQDAILY", "M_TRAIN_FREQWEEKLY", "M_TRAIN_FREQMONTHLY",
              "M_TRAIN_FREQYEARLY"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // expiredDocuments switches to kOther, so the user is reset for each test.
        CurrentUserID = kUser;
        MessageBox::takeShown();
    }

    void cleanupTestCase()
    {
        delete GlobalParms;
        GlobalParms = nullptr;
        m_db.reset();
        Clock::setFixed(QDateTime());
    }

    void unreadDraftsAndVotes()
    {
        // A and B belong to kUser and C to kOther; UnreadCount comes out 2, so Notified does not
        // matter here.
        exec(QStringLiteral("INSERT INTO J_LATEST_V4 (RefNo, ReadUsr, Notified) VALUES ('A', ?, 0), ('B', ?, 1), "
                            "('C', ?, 0)"),
             {kUser, kUser, kOther});
        // Of kUser's three drafts only the one with FromReqNo 7 is expected to count; 0 and NULL
        // do not, nor does kOther's draft.
        exec(QStringLiteral("INSERT INTO J_DasDraft_V4 (TheUserID, FullKey, SeqNo, FromReqNo) VALUES "
                            "(?, 'K1', 1, 7), (?, 'K1', 2, 0), (?, 'K2', 1, NULL), (?, 'K1', 1, 7)"),
             {kUser, kUser, kUser, kOther});
        exec(QStringLiteral("INSERT INTO J_DAS_V4 (ReqNo, TheUserID) VALUES (1, 'X'), (2, 'X')"));
        // PendingDasCount should be 1: only ReqNo 1 is kUser's, has status 0 and has a J_DAS_V4
        // row. ReqNo 9 has no request, and the status-1 vote and kOther's vote are excluded.
        exec(QStringLiteral("INSERT INTO J_DASCHK_V4 (ReqNo, Comm, TheUserID, Status) VALUES (1, 'C1', ?, 0), "
                            "(2, 'C1', ?, 1), (9, 'C1', ?, 0), (2, 'C1', ?, 0)"),
             {kUser, kUser, kUser, kOther});
        PendingWork::CountUnread();
        QCOMPARE(UnreadCount, 2);
        PendingWork::CountRejectedDrafts();
        QCOMPARE(RejectedDraftCount, 1);

        // Without a committee nothing is waiting, whatever the votes say.
        CurrentUserCommittee = QStringLiteral("EARLIER");
        PendingWork::CountPendingDasChecks();
        QCOMPARE(PendingDasCount, 0);
        // A user with no committee leaves CurrentUserCommittee as it was.
        QCOMPARE(CurrentUserCommittee, QStringLiteral("EARLIER"));
        // Once kUser is in QA, the count also sets CurrentUserCommittee, and the C1 votes now
        // count.
        exec(QStringLiteral("INSERT INTO J_USRCOM_V4 (Comm, TheUserID) VALUES ('QA', ?)"), {kUser});
        PendingWork::CountPendingDasChecks();
        QCOMPARE(PendingDasCount, 1);
        QCOMPARE(CurrentUserCommittee, QStringLiteral("QA"));
        // None of these counts showed a message.
        QCOMPARE(shownTexts(), QStringList());
    }

    // A count whose table cannot be read says so and leaves 0; the unread count keeps its value.
    void failingCounts_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        // Each row names the table renamed away and the first line of the one message expected.
        QTest::newRow("unread") << "J_LATEST_V4" << "Fatal ODBC error fetching NoUnrd";
        QTest::newRow("votes") << "J_DASCHK_V4" << "Error getting count from J_DAS";
        QTest::newRow("drafts") << "J_DasDraft_V4" << "Error getting count from J_DASDraft";
        QTest::newRow("expiry") << "J_USER_EXPIRY" << "Error getting count from Expiry";
        QTest::newRow("forms") << "J_PROC_FORMS_USERS" << "Error getting count from J_PROC_FORMS_USERS";
        QTest::newRow("events") << "M_COMPLAINT" << "Error getting count from M_COMPLAINT";
        QTest::newRow("courses") << "M_TRAIN_FUTURE" << "Error getting count from M_TRAIN_FUTURE";
        QTest::newRow("reminders") << "J_FREQUENCY_V4" << "Error getting count from J_FREQUENCY_V4";
        QTest::newRow("training") << "M_TRAIN_COMPULSARY" << "Error getting count from M_TRAIN_COMPULSARY";
    }

    void failingCounts()
    {
        QFETCH(QString, table);
        QFETCH(QString, message);
        // Committee membership, both modules and the ShowRead and Freq switches make RunCounts
        // perform every count.
        exec(QStringLiteral("INSERT INTO J_USRCOM_V4 (Comm, TheUserID) VALUES ('QA', ?)"), {kUser});
        exec(QStringLiteral("INSERT INTO M_MODULE_V4 (EVENTMANAGER, TRAINING) VALUES ('Y', 'Y')"));
        GlobalParms->ShowRead.Value = true;
        GlobalParms->Freq.Value = true;
        // Non-zero presets tell a count reset to 0 apart from one left untouched.
        UnreadCount = 4;
        PendingDasCount = RejectedDraftCount = ExpiredDocCount = PendingFormsCount = OpenEventCount =
            FutureTrainingCount = FrequencyCount = TrainingFrequencyCount = 5;
        // A rename instead of a drop lets the table come back. It is restored before any check, so
        // a failing comparison cannot leave it missing for later tests.
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO GONE_TABLE").arg(table));
        PendingWork::RunCounts(Clock::today());
        exec(QStringLiteral("ALTER TABLE GONE_TABLE RENAME TO %1").arg(table));
        // Only the failing count shows a message, and only one.
        QCOMPARE(shownTexts(), QStringList {message});
        QCOMPARE(UnreadCount, table == QLatin1String("J_LATEST_V4") ? 4 : 0);
        // The failed count is 0 because of its error, the rest because init left their tables
        // empty.
        for (int n : {PendingDasCount, RejectedDraftCount, ExpiredDocCount, PendingFormsCount, OpenEventCount,
                      FutureTrainingCount, FrequencyCount, TrainingFrequencyCount})
            QCOMPARE(n, 0);
    }

    void expiredDocuments()
    {
        // Before the fixed today of 30 April 2025.
        const QString past = QStringLiteral("2025-01-31");
        // One committee of the user per level, and a second committee at the division.
        exec(QStringLiteral("INSERT INTO J_USRCOM_V4 (Comm, TheUserID) VALUES ('CD', ?), ('CE', ?), ('CW', ?), "
                            "('CK', ?), ('C2', ?), ('NOTMINE', ?)"),
             {kUser, kUser, kUser, kUser, kUser, kOther});
        // Blank levels appear as both ' ' and '' (D2 uses ''), and the expected count needs both
        // to act as unset.
        exec(QStringLiteral("INSERT INTO J_DASCOM (Div, Dep, Wfl, FullKey, Comm) VALUES "
                            "('D1', ' ', ' ', ' ', 'CD'), ('D1', ' ', ' ', ' ', 'C2'), ('D2', 'E1', '', '', 'CE'), "
                            "('D3', 'E1', 'W1', ' ', 'CW'), ('D4', 'E1', 'W1', 'D4-E1-W1-1', 'CK'), "
                            "('D5', ' ', ' ', ' ', 'NOTMINE')"));
        addDocument("D1-E1-W1-1", "D1", "E1", "W1", past);          // division, two committees: once
        addDocument("D2-E1-W9-1", "D2", "E1", "W9", past);          // department
        addDocument("D2-E2-W1-1", "D2", "E2", "W1", past);          // another department: not in scope
        addDocument("D3-E1-W1-1", "D3", "E1", "W1", past);          // workflow
        addDocument("D4-E1-W1-1", "D4", "E1", "W1", past);          // document
        addDocument("D4-E1-W1-2", "D4", "E1", "W1", past);          // its neighbour: not in scope
        addDocument("D5-E1-W1-1", "D5", "E1", "W1", past);          // not a member
        addDocument("D1-E1-W1-2", "D1", "E1", "W1", past, "N");     // shelf date not fixed
        addDocument("D1-E1-W1-3", "D1", "E1", "W1", "2025-05-01");  // not yet expired
        addDocument("D1-E1-W1-4", "D1", "E1", "W1", past);          // acknowledged for this shelf date
        addDocument("D1-E1-W1-5", "D1", "E1", "W1", past);          // acknowledged for an older one
        // kUser acknowledged D1-E1-W1-4 on its shelf date and D1-E1-W1-5 only on an older date;
        // kOther acknowledged D1-E1-W1-1.
        exec(QStringLiteral("INSERT INTO J_USER_EXPIRY (USER_EXPIRY_ID, TheUserID, FullKey, ExpiryDate) VALUES "
                            "(1, ?, 'D1-E1-W1-4', ?), (2, ?, 'D1-E1-W1-5', '2024-01-31'), (3, ?, 'D1-E1-W1-1', ?)"),
             {kUser, past, kUser, kOther, past});
        PendingWork::CountExpiredDocuments();
        // 5 = D1-E1-W1-1 (once, despite CD and C2), D2-E1-W9-1, D3-E1-W1-1, D4-E1-W1-1 and
        // D1-E1-W1-5.
        QCOMPARE(ExpiredDocCount, 5);
        CurrentUserID = kOther;
        PendingWork::CountExpiredDocuments();
        // kOther belongs only to NOTMINE at D5, so only D5-E1-W1-1 counts; their acknowledgement
        // of D1-E1-W1-1 does not matter.
        QCOMPARE(ExpiredDocCount, 1);
    }

    void pendingFormsFirstInLine()
    {
        // Form 3 has status 0, forms 1 and 2 status 1, form 4 status 2.
        exec(QStringLiteral("INSERT INTO J_PROC_FORMS (FORMS_ID, Status) VALUES (1, 1), (2, 1), (3, 0), (4, 2)"));
        exec(QStringLiteral("INSERT INTO J_PROC_FORMS_USERS (FORMS_USERS_ID, FORMS_ID, TheUserId, Seq, Status) VALUES "
                            "(1, 1, ?, 1, 0),"          // first in line: counts
                            "(2, 2, 'A', 1, 1), (3, 2, ?, 2, 0),"  // previous done: counts
                            "(4, 2, 'B', 3, 0), (5, 2, ?, 4, 0),"  // previous open: not yet
                            "(6, 3, ?, 1, 0),"          // prepared circulation
                            "(7, 1, ?, 2, 1)"),         // own step done
             {kUser, kUser, kUser, kUser, kUser});
        exec(QStringLiteral("INSERT INTO J_PROC_FORMS_USERS (FORMS_USERS_ID, FORMS_ID, TheUserId, Seq, Status) "
                            "VALUES (8, 4, ?, 1, 0)"),
             {kUser}); // status 2 is above 0: counted as the original does
        PendingWork::CountPendingForms();
        // 3 = users rows 1, 3 and 8.
        QCOMPARE(PendingFormsCount, 3);
    }

    void openEventItems()
    {
        // EVENTMANAGER 'N' and TRAINING 'Y' give the module flags checked after the count.
        exec(QStringLiteral("INSERT INTO M_MODULE_V4 (EVENTMANAGER, TRAINING) VALUES ('N', 'Y')"));
        // kUser manages sites 1 and 2, whose SiteUserID is MEMBER; site 3 belongs to someone else.
        exec(QStringLiteral("INSERT INTO M_SITE (SITE_ID, SITEMANAGER, SiteUserID) VALUES (1, ?, 'MEMBER'), "
                            "(2, ?, 'MEMBER'), (3, 'X', 'STRANGER')"),
             {kUser, kUser});
        // Audit 4 is marked deleted; audits 3 and 5 are expected to be left out too.
        exec(QStringLiteral("INSERT INTO M_AUDIT (AUDIT_ID, STATUS, Auditee, ActionPerson, ApprovalManager, ISDEL) "
                            "VALUES (1, 'CAPTURED', ?, '', '', 'N'), (2, 'WORK PROG', 'MEMBER', ?, '', ''), "
                            "(3, 'WORK PROG', ?, 'MEMBER', '', 'N'), (4, 'CAPTURED', ?, '', '', 'Y'), "
                            "(5, 'CAPTURED', 'STRANGER', ?, '', 'N')"),
             {kUser, kUser, kUser, kUser, kUser});
        exec(QStringLiteral("INSERT INTO M_COMPLAINT (COMPLAINT_ID, STATUS, InsidentInvestigator, OfficialInCharge, "
                            "ISDEL) VALUES (1, 'WORK PROG', 'MEMBER', ?, 'N'), (2, 'CAPTURED', 'MEMBER', ?, 'N')"),
             {kUser, kUser});
        exec(QStringLiteral("INSERT INTO M_INSIDENT1 (INSIDENT_ID, STATUS, Investigator, OfficialInCharge, ISDEL) "
                            "VALUES (1, 'CAPTURED', ?, '', '')"),
             {kUser});
        exec(QStringLiteral("INSERT INTO M_INSURANCE1 (INSURANCE_ID, STATUS, ISDEL) VALUES (1, 'WORK PROG', 'N')"));
        exec(QStringLiteral("INSERT INTO M_INSURANCE2 (INSURANCE2_ID, INSURANCE_ID, Investigator, OfficialInCharge) "
                            "VALUES (1, 1, 'MEMBER', 'BOSS')"));
        exec(QStringLiteral("INSERT INTO M_INSURANCE3 (INSURANCE3_ID, INSURANCE_ID, NegNameID, NoNegNameID) "
                            "VALUES (1, 1, 'NEG', ?)"),
             {kUser});
        // The open items are still counted with the event module flag off.
        PendingWork::CountOpenSheqItems();
        QVERIFY(ModuleTableRead);
        QVERIFY(!EventModuleOn);
        QVERIFY(TrainingModuleOn);
        // Audits 1 and 2, complaint 1, incident 1, insurance 1.
        QCOMPARE(OpenEventCount, 5);
    }

    void moduleTableUnreadable()
    {
        // With M_MODULE_V4 unreadable, ModuleTableRead and both module flags come out false and
        // OpenEventCount drops from 3 to 0, without any message.
        exec(QStringLiteral("ALTER TABLE M_MODULE_V4 RENAME TO GONE_TABLE"));
        OpenEventCount = 3;
        PendingWork::CountOpenSheqItems();
        // Restored before the checks so later tests find the table.
        exec(QStringLiteral("ALTER TABLE GONE_TABLE RENAME TO M_MODULE_V4"));
        QVERIFY(!ModuleTableRead);
        QVERIFY(!EventModuleOn);
        QVERIFY(!TrainingModuleOn);
        QCOMPARE(OpenEventCount, 0);
        QCOMPARE(shownTexts(), QStringList());
    }

    void futureTraining()
    {
        // TrainNotifyPeriod is 5.
        GlobalParms->TrainNotifyPeriod = 5;
        exec(QStringLiteral("INSERT INTO M_TRAIN_FUTURE (FUTURE_ID, TrainUserID, CourseDate, WarnDate) VALUES "
                            "(1, ?, '2025-05-10', '2025-05-04'),"   // warns from 29 April... within May: 4-5 < 1, stays 4 May
                            "(2, ?, '2025-05-10', '2025-05-06'),"   // from 1 May
                            "(3, ?, '2025/05/10', '2025/04/30'),"   // from 25 April
                            "(4, ?, '2025/04/29', '2025/04/20'),"   // course past
                            "(5, ?, 'soon', '2025/04/20'),"         // unreadable
                            "(6, ?, '2025-05-10', '2025-04-20')"),  // another user
             {kUser, kUser, kUser, kUser, kUser, kOther});
        // On 30 April only course 3 counts, its warning having started 25 April; both '-' and '/'
        // date forms are accepted.
        PendingWork::CheckFutureTraining();
        QCOMPARE(FutureTrainingCount, 1);
        // On 4 May courses 1 and 2 are due as well, making 3; course 4 is past, course 5
        // unreadable and course 6 another user's.
        Clock::setFixed(QDateTime(QDate(2025, 5, 4), QTime(9, 30)));
        PendingWork::CheckFutureTraining();
        // Today is restored before the compare so a failure cannot leave 4 May for later tests.
        Clock::setFixed(QDateTime(QDate(2025, 4, 30), QTime(9, 30)));
        QCOMPARE(FutureTrainingCount, 3);
    }

    void reminderCounts()
    {
        // Reminder 3 is not defined and reminder 5 belongs to kOther, so of the daily ones only
        // reminder 1 counts.
        exec(QStringLiteral("INSERT INTO J_FREQUENCY_V4 (FreqNo, RefNo, TheUserID, FreqType, FreqDefined) VALUES "
                            "(1, 'R1', ?, 'Daily', 'Y'), (2, 'R2', ?, 'Monthly', 'Y'), (3, 'R3', ?, 'Daily', 'N'), "
                            "(4, 'R4', ?, 'Yearly', 'Y'), (5, 'R5', ?, 'Daily', 'Y')"),
             {kUser, kUser, kUser, kUser, kOther});
        for (const char* day : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"})
            exec(QStringLiteral("INSERT INTO J_FREQDAILY (FreqNo, TheWeekDay) VALUES (1, ?), (3, ?), (5, ?)"),
                 {QString::fromLatin1(day), QString::fromLatin1(day), QString::fromLatin1(day)});
        // The week of 30 April 2025: last day (Wed 30), first day (Thu 1 May), NULL and bad columns.
        exec(QStringLiteral("INSERT INTO J_FREQMONTHLY (FreqNo, WeekNo, TheWeekDay, LastDay, FirstDay, DayOfMonth) "
                            "VALUES (2, NULL, NULL, 'Y', NULL, NULL), (2, 1, 'Thursday', 'N', 'Y', 1), "
                            "(2, 6, 'Monday', NULL, NULL, 32)"));
        exec(QStringLiteral("INSERT INTO J_FREQYEARLY (FreqNo, WeekNo, TheWeekDay, TheMonth, LastDay, FirstDay, "
                            "DayOfMonth, UseYears, YearInterval, StartYear) VALUES "
                            "(4, 1, 'Friday', 'May', 'N', 'N', NULL, 'N', NULL, NULL), "
                            "(4, 0, '', 'April', 'Y', 'N', 0, 'Y', 2, 2024)"));
        PendingWork::CountFrequencyReminders(Clock::today());
        // The week is counted from Monday 28 April, the Monday of the week holding today, with
        // dates as yyyy/MM/dd.
        QCOMPARE(WeekTable[1].DateText, QStringLiteral("2025/04/28"));
        // Daily 5, monthly 1 + 3, yearly 1 (April's rule is not due in 2025).
        QCOMPARE(FrequencyCount, 10);

        exec(QStringLiteral("INSERT INTO M_TRAIN_COMPULSARY (CompulsaryID, TrainUserID, FreqType, FREQDEFINED) "
                            "VALUES (1, ?, 'Weekly', 'Y'), (2, ?, 'Monthly', 'Y'), (3, ?, 'Yearly', 'Y')"),
             {kUser, kUser, kUser});
        // Training reminders: Sunday 4 May, day 2 and 3 May fall in the week; 'abc' and '' add
        // nothing, and lowercase 'y' for UseYears is accepted.
        exec(QStringLiteral("INSERT INTO M_TRAIN_FREQWEEKLY (CompulsaryID, TheWeekDay) VALUES (1, 'Sunday')"));
        exec(QStringLiteral("INSERT INTO M_TRAIN_FREQMONTHLY (CompulsaryID, WeekNo, TheWeekDay, LastDay, FirstDay, "
                            "DayOfMonth) VALUES (2, 0, '', 'N', 'N', '2'), (2, 0, '', 'N', 'N', 'abc'), "
                            "(2, 0, '', 'N', 'N', '')"));
        exec(QStringLiteral("INSERT INTO M_TRAIN_FREQYEARLY (CompulsaryID, WeekNo, TheWeekDay, TheMonth, LastDay, "
                            "FirstDay, DayOfMonth, UseYears) VALUES (3, 0, '', 'May', 'N', 'N', '3', 'y')"));
        PendingWork::CountTrainingReminders(Clock::today());
        QCOMPARE(TrainingFrequencyCount, 3);

        // With Freq off RunCounts sets the preset 7 to 0 and still gives a training count, 1
        // instead of the direct call's 3.
        GlobalParms->Freq.Value = false;
        FrequencyCount = 7;
        PendingWork::RunCounts(Clock::today());
        QCOMPARE(FrequencyCount, 0);
        QCOMPARE(TrainingFrequencyCount, 1);
        GlobalParms->Freq.Value = true;
        // With Freq on RunCounts gives 5, not the 10 of the direct call.
        PendingWork::RunCounts(Clock::today());
        QCOMPARE(FrequencyCount, 5);
    }

    void runSkipsAndDashboard()
    {
        exec(QStringLiteral("INSERT INTO J_LATEST_V4 (RefNo, ReadUsr) VALUES ('A', ?)"), {kUser});
        exec(QStringLiteral("INSERT INTO J_DasDraft_V4 (TheUserID, FullKey, SeqNo, FromReqNo) VALUES (?, 'K', 1, 3)"),
             {kUser});
        exec(QStringLiteral("INSERT INTO M_TRAIN_FUTURE (FUTURE_ID, TrainUserID, CourseDate, WarnDate) VALUES "
                            "(1, ?, '2025/05/10', '2025/04/01')"),
             {kUser});
        GlobalParms->Freq.Value = false;
        GlobalParms->ShowRead.Value = false;
        UnreadCount = 0;
        FutureTrainingCount = 0;
        // Drafts do not open the dashboard; the unread count is skipped; the
        // course count is skipped without the training module and keeps its value.
        exec(QStringLiteral("INSERT INTO M_MODULE_V4 (EVENTMANAGER, TRAINING) VALUES ('Y', 'N')"));
        // The one rejected draft is counted but RunCounts returns false.
        QVERIFY(!PendingWork::RunCounts(Clock::today()));
        QCOMPARE(RejectedDraftCount, 1);
        QCOMPARE(UnreadCount, 0);
        FutureTrainingCount = 9;
        // The preset 9 is kept because the training module is off, and a non-zero count makes
        // RunCounts return true.
        QVERIFY(PendingWork::RunCounts(Clock::today()));
        QCOMPARE(FutureTrainingCount, 9);
        FutureTrainingCount = 0;
        GlobalParms->ShowRead.Value = true;
        // With ShowRead on the unread row is counted.
        QVERIFY(PendingWork::RunCounts(Clock::today()));
        QCOMPARE(UnreadCount, 1);
        exec(QStringLiteral("DELETE FROM J_LATEST_V4"));
        exec(QStringLiteral("UPDATE M_MODULE_V4 SET TRAINING = 'Y'"));
        // With the training module on the course count is recomputed: its warning of 1 April has
        // passed and the course is 10 May, so 1.
        QVERIFY(PendingWork::RunCounts(Clock::today()));
        QCOMPARE(FutureTrainingCount, 1);
    }

    // The timers' statements, on a connection of their own.
    void timerCountsAndMarks()
    {
        // Only Notified 0 rows count as new: A and C for kUser, D for kOther.
        exec(QStringLiteral("INSERT INTO J_LATEST_V4 (RefNo, ReadUsr, Notified) VALUES ('A', ?, 0), ('B', ?, 1), "
                            "('C', ?, 0), ('D', ?, 0)"),
             {kUser, kUser, kUser, kOther});
        // Only ReqNo 1 counts as new for kUser: status 3, IsDel 'O', not notified; 2 has IsDel
        // 'N', 3 has status 2, 4 is notified.
        exec(QStringLiteral("INSERT INTO J_DAS_V4 (ReqNo, TheUserID, Status, IsDel, Notified) VALUES "
                            "(1, ?, 3, 'O', 0), (2, ?, 3, 'N', 0), (3, ?, 2, 'O', 0), (4, ?, 3, 'O', 1), "
                            "(5, ?, 3, 'O', 0)"),
             {kUser, kUser, kUser, kUser, kOther});
        // A separate connection built from connection 1's setup, so the timer statements do not
        // run on the main connection.
        TJUVAConnection connection(QStringLiteral("timer test"));
        connection.SetupConnection(DataWrapper->Connection(1).CurrentSetup());
        connection.Connect();
        QCOMPARE(PendingWork::CountNewUnread(connection, kUser), 2);
        QCOMPARE(PendingWork::CountNewRejectedRequests(connection, kUser), 1);
        // Both marks return true when their update succeeds.
        QVERIFY(PendingWork::MarkUnreadNotified(connection, kUser));
        QVERIFY(PendingWork::MarkRejectedNotified(connection, kUser));
        QCOMPARE(PendingWork::CountNewUnread(connection, kUser), 0);
        QCOMPARE(PendingWork::CountNewRejectedRequests(connection, kUser), 0);
        // Marking kUser's rows leaves kOther's untouched.
        QCOMPARE(PendingWork::CountNewUnread(connection, kOther), 1);
        QCOMPARE(PendingWork::CountNewRejectedRequests(connection, kOther), 1);
        // All the user's rejected requests are marked, deleted or not.
        QSqlQuery q(DataWrapper->Connection(1).database());
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM J_DAS_V4 WHERE Notified = 1")));
        QVERIFY(q.next());
        // 3 = ReqNo 4 from before plus 1 and 2; marking skips only status 2 and other users.
        QCOMPARE(q.value(0).toInt(), 3);
        // Releases the result set before the next statements rename the table.
        q.finish();

        exec(QStringLiteral("ALTER TABLE J_LATEST_V4 RENAME TO GONE_TABLE"));
        // With J_LATEST_V4 gone the count returns 0 and the mark returns false, and neither shows
        // a message.
        QCOMPARE(PendingWork::CountNewUnread(connection, kUser), 0);
        QVERIFY(!PendingWork::MarkUnreadNotified(connection, kUser));
        exec(QStringLiteral("ALTER TABLE GONE_TABLE RENAME TO J_LATEST_V4"));
        QCOMPARE(shownTexts(), QStringList());
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_MAIN(TestPendingWork)
#include "tst_pendingwork.moc"
