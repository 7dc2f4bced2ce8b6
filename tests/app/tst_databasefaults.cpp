// JUVA_DB_TEST: runs on SQLite and on MariaDB.
// Windows whose action writes to the database, while the audit table refuses
// rows or another client holds the lock: each action ends in a message, the
// program goes on.
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "../library/Level3Fixture.h"
#include "core/CurrentUser.h"
#include "core/TfrmChgPswd.h"
#include "core/TfrmJLogon.h"
#include "library/TfrmLevel3.h"
#include "platform/MessageBox.h"
#include "platform/WorkFolder.h"
#include "support/JuvaTestMain.h"

using namespace Level3Fixture;

namespace {

// Each data-driven case runs once per fault. AuditRefused installs a trigger on the program's own
// connection. LockHeld opens a second connection that holds a write lock until clearFaults rolls
// it back.
enum class Fault { AuditRefused, LockHeld };

// This is the text the dialogs are expected to append to their usual message when the audit row
// cannot be written. The engine's own cause follows it, and causeOf matches that cause.
const QString AuditNotRecorded = QStringLiteral("\n\nThe attempt could not be recorded in the audit trail: ");

} // namespace

class TestDatabaseFaults : public QObject
{
    Q_OBJECT

private:
    // It is created once in initTestCase and shared by every case. init empties its tables before
    // each case.
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_temp;
    // The other client: a connection of its own that holds the lock.
    std::unique_ptr<TJUVAConnection> m_other;

    // On failure the SQL text becomes the test message. QVERIFY2 returns only from this helper, so
    // the caller's remaining steps still run.
    void exec(TJUVAConnection& connection, const QString& sql)
    {
        QSqlQuery q(connection.database());
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }

    // The audit table refuses every row, or another client holds the lock on
    // table (SQLite locks the whole file for writing).
    void makeFault(Fault fault, const QString& table = QStringLiteral("J_SYSTEM_AUDIT"))
    {
        // The trigger goes through the program's own connection, so the program's next insert into
        // J_SYSTEM_AUDIT fails with the trigger's text.
        TJUVAConnection& own = DataWrapper->Connection(1);
        if (fault == Fault::AuditRefused) {
            // MariaDB raises a user-defined error with SIGNAL SQLSTATE '45000', and SQLite aborts
            // the statement with RAISE(ABORT). Both carry the same text, so one causeOf string
            // serves both engines.
            exec(own, m_db->isMySQL()
                          ? QStringLiteral("CREATE TRIGGER audit_refused BEFORE INSERT ON J_SYSTEM_AUDIT FOR EACH ROW "
                                           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'The audit trail is closed'")
                          : QStringLiteral("CREATE TRIGGER audit_refused BEFORE INSERT ON J_SYSTEM_AUDIT "
                                           "BEGIN SELECT RAISE(ABORT, 'The audit trail is closed'); END"));
            return;
        }
        // The second client is a separate named connection built from the same type, server,
        // database and user as the test database.
        m_other = std::make_unique<TJUVAConnection>(QStringLiteral("other-client"));
        m_other->SetupConnection(m_db->dbType(), m_db->server(), m_db->database(), m_db->user());
        m_other->Connect();
        // On MariaDB, SELECT ... FOR UPDATE inside an open transaction keeps locks on the table
        // until ROLLBACK. The program's write then waits lockSeconds and fails.
        if (m_db->isMySQL()) {
            exec(*m_other, QStringLiteral("START TRANSACTION"));
            exec(*m_other, QStringLiteral("SELECT * FROM %1 FOR UPDATE").arg(table));
        } else {
            // SQLite takes the write lock on the whole file, so the table argument is not used
            // here and every write by the program is refused.
            exec(*m_other, QStringLiteral("BEGIN IMMEDIATE"));
        }
    }

    // It is safe to call twice, as the test body and cleanup may both do. The lock is released
    // before the DROP, because the DROP is itself a write and would meet the held lock.
    void clearFaults()
    {
        if (m_other) {
            exec(*m_other, QStringLiteral("ROLLBACK"));
            m_other.reset();
        }
        exec(DataWrapper->Connection(1), QStringLiteral("DROP TRIGGER IF EXISTS audit_refused"));
    }

    // What the engine says for the fault.
    QString causeOf(Fault fault) const
    {
        // The tests only check that the message contains this text, since each engine wraps its
        // cause in more text.
        if (fault == Fault::AuditRefused)
            return QStringLiteral("The audit trail is closed");
        return m_db->isMySQL() ? QStringLiteral("Lock wait timeout") : QStringLiteral("database is locked");
    }

    void addUser(const QString& id, const QString& password)
    {
        // The nine values are bound in column order. The stored password is "PW", and the stored
        // ID is "BOB", as init also sets for CurrentUserID.
        m_db->exec(QStringLiteral("INSERT INTO J_USER_V4 (TheUserID, ThePassword, DisplayName, SecLvl, Email, AUTOLOGON, "
                                  "UserNetworkID, LogFlowKey, RemoteUser) VALUES (?,?,?,?,?,?,?,?,?)"),
                   {id, password, QStringLiteral("Bob Jones"), 3, QStringLiteral("bob@example.com"), QStringLiteral("N"),
                    QString(), QString(), QStringLiteral("N")});
    }

    static void submit(TfrmJLogon& dialog, const QString& code, const QString& password)
    {
        // This fills the fields and clicks btnOK, as a user would, so the dialog's own click
        // handler does the work.
        dialog.eUser()->setText(code);
        dialog.ePassword()->setText(password);
        dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    }

    static QString onlyMessage()
    {
        // takeShown also clears the record. Anything other than exactly one message comes back as,
        // for example, "2 messages", so a failing startsWith prints the count.
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        return shown.size() == 1 ? shown.first().text : QStringLiteral("%1 messages").arg(shown.size());
    }

    static void addFaults()
    {
        // This is shared by the three data-driven tests. Each row's name appears in the test
        // output.
        QTest::addColumn<Fault>("fault");
        QTest::newRow("audit table refuses rows") << Fault::AuditRefused;
        QTest::newRow("another writer holds the lock") << Fault::LockHeld;
    }

private slots:
    void initTestCase()
    {
        // A held lock is waited for one second only.
        DatabaseTimeouts timeouts;
        // The one-second limit is set before the TestDatabase exists, and it keeps each LockHeld
        // attempt short.
        timeouts.lockSeconds = 1;
        DatabaseTimeouts::set(timeouts);
        MessageBox::setTestMode(true);
        QVERIFY(WorkFolder::create({m_temp.path()}));
        m_db = std::make_unique<TestDatabase>();
    }

    void cleanupTestCase()
    {
        // The default timeouts are restored after the database is gone.
        m_db.reset();
        DatabaseTimeouts::set(DatabaseTimeouts());
    }

    void init()
    {
        // Each case starts with BOB as the only user, logged off and not cancelled, with no
        // leftover messages.
        setUp(*m_db);
        emptyTables(*m_db);
        m_db->exec(QStringLiteral("DELETE FROM J_USER_V4"));
        addUser(QStringLiteral("BOB"), QStringLiteral("PW"));
        CurrentUserID = QStringLiteral("BOB");
        LoggedOn = false;
        LogonCancelled = false;
        MessageBox::takeShown();
    }

    // This runs even after a failed case, so no trigger or lock reaches the next case.
    void cleanup() { clearFaults(); }

    void wrongPasswordsCountThoughUnrecorded_data() { addFaults(); }
    // Wrong passwords still count when the audit write fails. The first two attempts each get the
    // audit note and leave the dialog open, and the third ends the dialog without logging on.
    void wrongPasswordsCountThoughUnrecorded()
    {
        QFETCH(Fault, fault);
        makeFault(fault);
        TfrmJLogon dialog(nullptr, 1);
        for (int attempt = 1; attempt <= 2; ++attempt) {
            submit(dialog, QStringLiteral("bob"), QStringLiteral("guess"));
            const QString told = onlyMessage();
            QVERIFY2(told.startsWith(QStringLiteral("Incorrect password!") + AuditNotRecorded), qPrintable(told));
            QVERIFY2(told.contains(causeOf(fault)), qPrintable(told));
            QVERIFY(!dialog.EndRequested());
        }
        submit(dialog, QStringLiteral("bob"), QStringLiteral("guess"));
        QVERIFY(onlyMessage().startsWith(QStringLiteral("Sorry - more than three attempts at guessing a password!")
                                         + AuditNotRecorded));
        QVERIFY(dialog.EndRequested());
        QVERIFY(!LoggedOn);
    }

    void rightPasswordLogsOnOnlyWhenRecorded_data() { addFaults(); }
    // A correct password with the audit write failing is rejected without ending the dialog.
    void rightPasswordLogsOnOnlyWhenRecorded()
    {
        QFETCH(Fault, fault);
        makeFault(fault);
        TfrmJLogon dialog(nullptr, 1);
        submit(dialog, QStringLiteral("bob"), QStringLiteral("pw"));
        const QString told = onlyMessage();
        QVERIFY2(told.startsWith(QStringLiteral("Your logon could not be recorded in the audit trail, so you are not "
                                                "logged on: ")),
                 qPrintable(told));
        QVERIFY2(told.contains(causeOf(fault)), qPrintable(told));
        QVERIFY(!LoggedOn);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.EndRequested());

        // Once the database takes the row again, the same dialog logs on.
        clearFaults();
        submit(dialog, QStringLiteral("bob"), QStringLiteral("pw"));
        // After the fault is cleared there is no message at all. Exactly one Logon row shows that
        // the refused attempt left none.
        QCOMPARE(MessageBox::takeShown().size(), 0);
        QVERIFY(LoggedOn);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(countRows(QStringLiteral("SELECT COUNT(*) FROM J_SYSTEM_AUDIT WHERE WhatWasDone = 'Logon'")), 1);
    }

    void viewerShowsTheDocumentUnrecorded_data() { addFaults(); }
    void viewerShowsTheDocumentUnrecorded()
    {
        QFETCH(Fault, fault);
        // The structure and document are written before the fault is made, so these inserts
        // succeed.
        insertStructure(5, 5);
        insertDocument(1, QStringLiteral("RTF"), QByteArrayLiteral("{\\rtf1\\ansi Shown text\\par}"));
        CurrentDocKey = keyFor(1);
        makeFault(fault);
        TfrmLevel3 viewer;
        viewer.FormActivate();
        const QString told = onlyMessage();
        QVERIFY2(told.startsWith(QStringLiteral("The view of the document %1 could not be recorded: ").arg(keyFor(1))),
                 qPrintable(told));
        QVERIFY2(told.contains(causeOf(fault)), qPrintable(told));
        // The title shows the document was displayed even though recording the view failed.
        QCOMPARE(viewer.findChild<QLineEdit*>(QStringLiteral("dfTitle"))->text(), QStringLiteral("Document 1"));
        CurrentDocKey.clear();
    }

    void changePasswordWhileLocked()
    {
        // Only the second client's lock on J_USER_V4 blocks the password change, and no data rows
        // are used.
        makeFault(Fault::LockHeld, QStringLiteral("J_USER_V4"));
        TfrmChgPswd dialog(nullptr);
        dialog.FormActivate();
        const QStringList names = {QStringLiteral("eCurrent"), QStringLiteral("eNew"), QStringLiteral("eConfirm")};
        const QStringList texts = {QStringLiteral("pw"), QStringLiteral("new"), QStringLiteral("new")};
        for (int i = 0; i < names.size(); ++i)
            dialog.findChild<QLineEdit*>(names.at(i))->setText(texts.at(i));
        dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        const QString told = onlyMessage();
        // The engine's failure surfaces as this message. The later count shows the stored password
        // is still "PW" once the lock is released.
        QVERIFY2(told.startsWith(QStringLiteral("ODBC error\n\n")), qPrintable(told));
        QVERIFY2(told.contains(causeOf(Fault::LockHeld)), qPrintable(told));
        clearFaults();
        QCOMPARE(countRows(QStringLiteral("SELECT COUNT(*) FROM J_USER_V4 WHERE ThePassword = 'PW'")), 1);
    }
};

JUVA_TEST_MAIN(TestDatabaseFaults)
#include "tst_databasefaults.moc"
