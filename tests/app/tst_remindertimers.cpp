// JUVA_DB_TEST: runs on SQLite and on MariaDB.
// The main window's reminder timers against a real database: the count and
// the mark run on a thread of their own, the answer comes back to the window.
#include <QtTest>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <climits>

#include "app/ReminderTimers.h"
#include "app/SessionWorker.h"
#include "app/StartupSequence.h"
#include "app/TfrmJread.h"
#include "core/CurrentUser.h"
#include "core/PendingWork.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"
#include "support/JuvaTestMain.h"
#include "support/TestDatabase.h"

namespace {
// The user name holds an apostrophe; init binds it through placeholders, and every count the tests
// expect comes only from rows that carry exactly this name.
const QString kUser = QStringLiteral("O'NEIL");
// The "< 2 >" matches init's seed: rows A and B belong to kUser with Notified = 0, C is already
// notified and D belongs to OTHER.
const QString kUnreadQuestion =
    QStringLiteral("Warning: there are < 2 > new unread Procedures!. Would you like to review them now?");
} // namespace

class TestReminderTimers : public QObject
{
    Q_OBJECT

private:
    // One database for the whole run, made in initTestCase; init only rewrites the two tables'
    // rows.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QWidget> m_window;
    // Rebuilt in init around a fresh m_window, so every case starts with TimerDAS and TimerDAS2 as
    // a new object leaves them.
    ReminderTimers* m_timers = nullptr;
    // Counts calls of the showUnreadList join that init installs, that is, how often a Yes answer
    // opened the unread list.
    int m_listShown = 0;

    // Reads one integer through connection 1 of the global wrapper, the same database the timers
    // use; a failed query or an empty result gives -1, which never equals an expected count.
    int scalar(const QString& sql)
    {
        QSqlQuery q(DataWrapper->Connection(1).database());
        if (!q.exec(sql) || !q.next())
            return -1;
        return q.value(0).toInt();
    }

    // Runs a tick and waits until its work is over.
    void tick(void (ReminderTimers::*check)())
    {
        (m_timers->*check)();
        // The check returns before its work is done; QTRY_VERIFY keeps the event loop running, so
        // the answer sent back from the worker thread can reach the window and clear busy().
        QTRY_VERIFY(!m_timers->busy());
    }

    // takeShown empties the record, so each call sees only the boxes shown since the previous
    // call.
    QStringList shownTexts()
    {
        QStringList texts;
        for (const MessageBox::Shown& s : MessageBox::takeShown())
            texts.append(s.text);
        return texts;
    }

private slots:
    void initTestCase()
    {
        // In test mode, boxes are recorded for takeShown and answered from setNextAnswer.
        MessageBox::setTestMode(true);
        m_db = std::make_unique<TestDatabase>();
        // Points DataWrapper at this database; scalar and the timers both read it.
        m_db->installGlobalWrapper();
    }

    void init()
    {
        m_db->exec(QStringLiteral("DELETE FROM J_LATEST_V4"));
        m_db->exec(QStringLiteral("DELETE FROM J_DAS_V4"));
        // Same starting rows for every case: A and B are unread and unnotified for kUser, so the
        // unread count is 2 and marking them leaves one unnotified row (D).
        m_db->exec(QStringLiteral("INSERT INTO J_LATEST_V4 (RefNo, ReadUsr, Notified) VALUES ('A', ?, 0), "
                                  "('B', ?, 0), ('C', ?, 1), ('D', 'OTHER', 0)"),
                   {kUser, kUser, kUser});
        // Both kUser rows have status 3 and differ only in IsDel. rejectedRequests expects one
        // reported rejection but two rows with Notified = 1 afterwards, so the count and the mark
        // select these rows differently.
        m_db->exec(QStringLiteral("INSERT INTO J_DAS_V4 (ReqNo, TheUserID, Status, IsDel, Notified) VALUES "
                                  "(1, ?, 3, 'O', 0), (2, ?, 3, 'N', 0), (3, 'OTHER', 3, 'O', 0)"),
                   {kUser, kUser});
        // The user the ticks count for; staleUserDropped and countRunWaitsWithoutFreezing change
        // it while a run is under way.
        CurrentUserID = kUser;
        m_window = std::make_unique<QWidget>();
        m_timers = new ReminderTimers(*m_window);
        m_listShown = 0;
        Joins().showUnreadList = [this] { ++m_listShown; };
        Joins().unreadListOpen = nullptr;
        // Drops any boxes left from earlier steps, so the first shownTexts of a case sees only
        // that case's boxes.
        MessageBox::takeShown();
    }

    void cleanup()
    {
        // The joins are reset here because the lambda installed in init captures this.
        m_window.reset();
        Joins().showUnreadList = nullptr;
        Joins().unreadListOpen = nullptr;
    }

    void cleanupTestCase() { m_db.reset(); }

    void newDocumentsInterval_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<qint64>("interval");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("ms");
        // The interval is given in milliseconds. Off, zero or negative leaves the timer stopped.
        // INT_MAX times 60000 does not fit in QTimer's int, so the timer is expected to run at
        // INT_MAX ms.
        QTest::newRow("one minute") << true << qint64(60000) << true << 60000;
        QTest::newRow("TimeOn off") << false << qint64(60000) << false << 0;
        QTest::newRow("TimeProc 0") << true << qint64(0) << false << 0;
        QTest::newRow("TimeProc negative") << true << qint64(-5 * 60000) << false << 0;
        QTest::newRow("beyond an int") << true << qint64(INT_MAX) * 60000 << true << INT_MAX;
    }

    void newDocumentsInterval()
    {
        QFETCH(bool, on);
        QFETCH(qint64, interval);
        QFETCH(bool, active);
        QFETCH(int, ms);
        QVERIFY(!m_timers->TimerDAS->isActive());
        m_timers->setNewDocumentsTimer(on, interval);
        QCOMPARE(m_timers->TimerDAS->isActive(), active);
        if (active)
            QCOMPARE(m_timers->TimerDAS->interval(), ms);
        // A re-logon sets it again.
        m_timers->setNewDocumentsTimer(false, 60000);
        // False also stops a timer that the row above started with a valid interval.
        QVERIFY(!m_timers->TimerDAS->isActive());
    }

    void unreadNoOffersAgainYesMarks()
    {
        m_timers->setNewDocumentsTimer(true, 60000);
        MessageBox::setNextAnswer(MessageBox::No);
        // No leaves everything unmarked and the timer running, so the next tick asks the same
        // question again.
        tick(&ReminderTimers::CheckNewUnread);
        QCOMPARE(shownTexts(), QStringList {kUnreadQuestion});
        QVERIFY(m_timers->TimerDAS->isActive());
        QCOMPARE(m_listShown, 0);

        MessageBox::setNextAnswer(MessageBox::Yes);
        tick(&ReminderTimers::CheckNewUnread);
        QCOMPARE(shownTexts(), QStringList {kUnreadQuestion});
        QCOMPARE(m_listShown, 1);
        // After Yes, A and B are marked; the one row still unnotified is D, which belongs to
        // OTHER.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM J_LATEST_V4 WHERE Notified = 0")), 1);
        QVERIFY(m_timers->TimerDAS->isActive());

        // Nothing unnotified is left for kUser, so the third tick shows no box at all.
        tick(&ReminderTimers::CheckNewUnread);
        QCOMPARE(shownTexts(), QStringList());
    }

    void unreadListMissingOrOpen()
    {
        // The list is not in this build: the user is told, nothing is marked.
        Joins().showUnreadList = nullptr;
        MessageBox::setNextAnswer(MessageBox::Yes);
        tick(&ReminderTimers::CheckNewUnread);
        QCOMPARE(shownTexts(), (QStringList {kUnreadQuestion,
                                             QStringLiteral("The unread documents list is not available in this version.")}));
        // The list is open already: the tick is passed over.
        Joins().unreadListOpen = [] { return true; };
        tick(&ReminderTimers::CheckNewUnread);
        QCOMPARE(shownTexts(), QStringList());
        // Neither tick marked anything: A, B and D are still unnotified.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM J_LATEST_V4 WHERE Notified = 0")), 3);
    }

    void rejectedRequests()
    {
        m_timers->startHourlyTimer();
        // startHourlyTimer sets TimerDAS2 to HourMs; a tick of its own keeps it running, as the
        // check after it shows.
        QCOMPARE(m_timers->TimerDAS2->interval(), ReminderTimers::HourMs);
        tick(&ReminderTimers::CheckRejectedDas);
        QCOMPARE(shownTexts(), QStringList {QStringLiteral("Warning: you have < 1 > newly rejected DAS requests!")});
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM J_DAS_V4 WHERE Notified = 1")), 2);
        QVERIFY(m_timers->TimerDAS2->isActive());
        tick(&ReminderTimers::CheckRejectedDas);
        // Both kUser rows are now notified, so the second tick reports nothing.
        QCOMPARE(shownTexts(), QStringList());
    }

    // The question waits while the user types and is then asked over the
    // window in use; the main window stays behind and the typing is kept.
    void unreadWaitsForTypingAndAsksOverTheWindowInUse()
    {
        m_window->show();
        QWidget inUse;
        auto* edit = new QLineEdit(&inUse);
        inUse.show();
        inUse.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&inUse));
        MessageBox::setNextAnswer(MessageBox::No);
        QTest::keyClick(edit, Qt::Key_A);
        // One key went in before the check started; typed counts every key, so the final text
        // proves that no keystroke was lost or swallowed by the box.
        int typed = 1;
        m_timers->CheckNewUnread();
        QElapsedTimer typing;
        typing.start();
        // A key every fifth of QuietMs for twice QuietMs (about ten keys), so the input never
        // rests long enough for the question to appear.
        while (typing.elapsed() < 2 * InputWatch::QuietMs) {
            QTest::keyClick(edit, Qt::Key_A);
            ++typed;
            QTest::qWait(InputWatch::QuietMs / 5);
            QVERIFY(MessageBox::takeShown().isEmpty());
        }
        QTRY_VERIFY(!m_timers->busy());
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, kUnreadQuestion);
        // The box is parented to the window the user was typing in, not to m_window, and that
        // window stays active.
        QCOMPARE(shown.first().parent.data(), &inUse);
        QVERIFY(inUse.isActiveWindow());
        QCOMPARE(edit->text(), QString(typed, QLatin1Char('a')));
    }

    // The question waits while the pointer moves (the user is on the way to a
    // click) and is asked once it rests.
    void unreadWaitsWhileThePointerMoves()
    {
        m_window->show();
        MessageBox::setNextAnswer(MessageBox::No);
        m_timers->CheckNewUnread();
        QElapsedTimer moving;
        moving.start();
        // The pointer moves every fifteenth of QuietMs; step % 50 keeps x between 100 and 149, so
        // every move lands on a new position.
        for (int step = 0; moving.elapsed() < 2 * InputWatch::QuietMs; ++step) {
            QCursor::setPos(100 + step % 50, 100);
            QTest::qWait(InputWatch::QuietMs / 15);
            QVERIFY(MessageBox::takeShown().isEmpty());
        }
        QTRY_VERIFY(!m_timers->busy());
        QCOMPARE(shownTexts(), QStringList {kUnreadQuestion});
    }

    // The answer for a user who has logged off meanwhile is dropped.
    void staleUserDropped()
    {
        m_timers->setNewDocumentsTimer(true, 60000);
        m_timers->CheckNewUnread();
        // Switched after the run started but before its answer arrived; the answer then shows no
        // box, and TimerDAS keeps running.
        CurrentUserID = QStringLiteral("OTHER");
        QTRY_VERIFY(!m_timers->busy());
        QCOMPARE(shownTexts(), QStringList());
        QVERIFY(m_timers->TimerDAS->isActive());
    }

    // A failing mark is told; the count's failure is not.
    void failures()
    {
        // With J_DAS_V4 renamed, the rejected count fails, and the empty shownTexts below shows
        // that no box reports it.
        m_db->exec(QStringLiteral("ALTER TABLE J_DAS_V4 RENAME TO GONE_TABLE"));
        tick(&ReminderTimers::CheckRejectedDas);
        m_db->exec(QStringLiteral("ALTER TABLE GONE_TABLE RENAME TO J_DAS_V4"));
        QCOMPARE(shownTexts(), QStringList());
        // The table is renamed only once the list opens, so the unread count succeeds and the mark
        // that follows the Yes answer is the step that fails.
        Joins().showUnreadList = [this] {
            ++m_listShown;
            m_db->exec(QStringLiteral("ALTER TABLE J_LATEST_V4 RENAME TO GONE_TABLE"));
        };
        MessageBox::setNextAnswer(MessageBox::Yes);
        tick(&ReminderTimers::CheckNewUnread);
        // Renamed back at once, so the comparison below and the next case's init find the table.
        m_db->exec(QStringLiteral("ALTER TABLE GONE_TABLE RENAME TO J_LATEST_V4"));
        QCOMPARE(shownTexts(), (QStringList {kUnreadQuestion, QStringLiteral("Update J_LATEST_V4 failed")}));
    }

    // Another session holds a write lock: the window goes on (a 20 ms timer
    // keeps firing) and the work finishes once the lock is released.
    void lockedDatabaseKeepsWindowAlive()
    {
        // A second connection under its own name, so the lock belongs to a different session from
        // the wrapper's connection.
        QSqlDatabase other = QSqlDatabase::cloneDatabase(DataWrapper->Connection(1).database(), QStringLiteral("holder"));
        QVERIFY2(other.open(), qPrintable(other.lastError().text()));
        {
            QSqlQuery lock(other);
            // MariaDB locks the one table; on SQLite BEGIN EXCLUSIVE takes the lock on the whole
            // database file.
            QVERIFY(lock.exec(m_db->isMySQL() ? QStringLiteral("LOCK TABLES J_LATEST_V4 WRITE")
                                              : QStringLiteral("BEGIN EXCLUSIVE")));
            int ticks = 0;
            QTimer beat;
            connect(&beat, &QTimer::timeout, [&ticks] { ++ticks; });
            beat.start(20);
            MessageBox::setNextAnswer(MessageBox::Yes);
            m_timers->CheckNewUnread();
            // Waits for five 20 ms beats, or for the work to end. The check after it requires the
            // work to be still busy, so the beats fired while the work was blocked.
            QTRY_VERIFY(ticks >= 5 || !m_timers->busy());
            QVERIFY(m_timers->busy());
            // Once released, the waiting work completes and marks A and B, which leaves a count of
            // 1 below.
            QVERIFY(lock.exec(m_db->isMySQL() ? QStringLiteral("UNLOCK TABLES") : QStringLiteral("COMMIT")));
            QTRY_VERIFY(!m_timers->busy());
        }
        // The connection is closed and its handle dropped before removeDatabase; Qt warns when a
        // connection is removed while a handle to it still exists.
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
        QCOMPARE(shownTexts(), QStringList {kUnreadQuestion});
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM J_LATEST_V4 WHERE Notified = 0")), 1);
    }

    // The count run of the logon waits for a table that another session
    // holds: the window's timers keep running meanwhile, and the counts come in
    // once the lock is released. A run whose user logged off in the meantime
    // changes no counter.
    void countRunWaitsWithoutFreezing_data()
    {
        QTest::addColumn<bool>("userChanges");
        QTest::newRow("same user") << false;
        QTest::newRow("user logged off meanwhile") << true;
    }

    void countRunWaitsWithoutFreezing()
    {
        if (!m_db->isMySQL())
            QSKIP("On SQLite (WAL) a reader never waits for another session's lock.");
        QFETCH(bool, userChanges);
        m_db->seedParameters({{QStringLiteral("ShowRead"), QStringLiteral("Y")}});
        // Built after the seed so it loads ShowRead = Y; the 7 is a marker that a dropped run must
        // leave untouched.
        GlobalParms = new CParm;
        UnreadCount = 7;
        QSqlDatabase other = QSqlDatabase::cloneDatabase(DataWrapper->Connection(1).database(), QStringLiteral("holder"));
        QVERIFY2(other.open(), qPrintable(other.lastError().text()));
        {
            QSqlQuery lock(other);
            QVERIFY(lock.exec(QStringLiteral("LOCK TABLES J_LATEST_V4 WRITE")));
            int ticks = 0;
            QTimer beat;
            // The lock is released only here, on the fifth beat, so countPendingWork can return
            // only after the event loop has run that long; the user switch comes just before the
            // release.
            connect(&beat, &QTimer::timeout, [&] {
                if (++ticks != 5)
                    return;
                if (userChanges)
                    CurrentUserID = QStringLiteral("OTHER");
                lock.exec(QStringLiteral("UNLOCK TABLES"));
            });
            beat.start(20);
            SessionWorker worker;
            const bool dashboardAsked = worker.countPendingWork(QDate(2025, 4, 30));
            QVERIFY(ticks >= 5);
            QCOMPARE(dashboardAsked, !userChanges);
            // 3 is kUser's three rows, A, B and C, notified or not; a run whose user changed
            // leaves the marker and reports no dashboard.
            QCOMPARE(UnreadCount, userChanges ? 7 : 3);
        }
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
        CurrentUserID = kUser;
        delete GlobalParms;
        GlobalParms = nullptr;
        // Clears the seeded parameters so they do not carry into later cases.
        m_db->exec(QStringLiteral("DELETE FROM J_PARM"));
        QCOMPARE(shownTexts(), QStringList());
    }

    // The main window fills the count and timer joins: the count shows its
    // status text while it runs, takes it down when done and opens the
    // dashboard only when asked to.
    void mainWindowJoins()
    {
        m_db->seedParameters({{QStringLiteral("ShowRead"), QStringLiteral("Y")}});
        GlobalParms = new CParm;
        int dashboards = 0;
        {
            // Building the main window fills the joins used below; the timers are then found among
            // its children by object name.
            TfrmJread window;
            QString statusBehindDashboard;
            Joins().openDashboard = [&] {
                ++dashboards;
                statusBehindDashboard = window.statusPanelText(3);
            };
            window.setStatusPanelText(3, QStringLiteral("Getting global parameters..."));
            QString statusWhileCounting;
            // A zero-delay timer can fire only while countPendingWork runs the event loop, so it
            // captures panel 3 during the count.
            QTimer::singleShot(0, &window, [&] { statusWhileCounting = window.statusPanelText(3); });
            Joins().countPendingWork(false);
            QCOMPARE(statusWhileCounting, QStringLiteral("Checking for unread documents..."));
            QCOMPARE(window.statusPanelText(3), QString());
            QCOMPARE(UnreadCount, 3);
            QCOMPARE(dashboards, 0);
            // True opens the dashboard once; by then the status text is already gone.
            Joins().countPendingWork(true);
            QCOMPARE(dashboards, 1);
            QCOMPARE(statusBehindDashboard, QString());
            Joins().setNewDocumentsTimer(true, 60000);
            Joins().startHourlyTimer();
            QVERIFY(window.findChild<QTimer*>(QStringLiteral("TimerDAS"))->isActive());
            QVERIFY(window.findChild<QTimer*>(QStringLiteral("TimerDAS2"))->isActive());
        }
        m_db->installGlobalWrapper(); // the main window frees the data-access wrapper
        delete GlobalParms;
        GlobalParms = nullptr;
        // Puts default joins back, so none of them points at the destroyed window.
        Joins() = SessionJoins();
        QCOMPARE(shownTexts(), QStringList());
    }
};

JUVA_TEST_MAIN(TestReminderTimers)
#include "tst_remindertimers.moc"
