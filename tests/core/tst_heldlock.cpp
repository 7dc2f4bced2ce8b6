// JUVA_DB_TEST: runs on SQLite and on MariaDB.
// A lock that another client holds, with JUVA.INI asking for a LockTimeout
// longer than its short ReadTimeout: the wait ends in the lock message, never
// in a lost connection, and the action works again once the lock is gone.
#include <QSqlQuery>
#include <QtTest>

#include "core/data/CIni.h"
#include "core/data/DataMod.h"
#include "support/TestDatabase.h"

class TestHeldLock : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TJUVADataWrapper> m_data;

    // Renames the one user through query 1; the message it ends in, "" when it worked.
    QString rename()
    {
        TJUVAQuery& q = m_data->Query(1);
        try {
            q.CloseQuery();
            q.SetSQLText(QStringLiteral("UPDATE J_USER_V4 SET DisplayName = ? WHERE TheUserID = ?"));
            q.PrepareSQL();
            q.SetParamString(1, QStringLiteral("Anna Smith"));
            q.SetParamString(2, QStringLiteral("ANNA"));
            q.Execute();
            q.CloseQuery();
            return QString();
        } catch (const DatabaseError& e) {
            q.CloseQuery();
            return e.message();
        }
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        m_db->exec(QStringLiteral("INSERT INTO J_USER_V4 (TheUserID, ThePassword, DisplayName, SecLvl) VALUES (?,?,?,?)"),
                   {QStringLiteral("ANNA"), QStringLiteral("PW"), QStringLiteral("Anna Jones"), 3});
        IniFileName = m_db->writeIni(QStringLiteral("[Database]\nReadTimeout=2\nLockTimeout=30\n"));
        CIni ini;
        QVERIFY(ini.Load());
        QCOMPARE(DatabaseTimeouts::current().lockSeconds, 1);
        // Connections set up after the settings were read.
        m_data = std::make_unique<TJUVADataWrapper>();
        m_db->connect(*m_data);
    }

    void cleanupTestCase()
    {
        m_data.reset();
        m_db.reset();
        DatabaseTimeouts::set(DatabaseTimeouts());
    }

    // MariaDB: a whole table locked (LOCK TABLES) or a row locked in an open
    // transaction. SQLite: the file locked for writing.
    void lockHeldByAnotherClient_data()
    {
        QTest::addColumn<QStringList>("lock");
        QTest::addColumn<QString>("unlock");
        if (TestDatabase::engineFromEnvironment() == QLatin1String("MYSQL")) {
            QTest::newRow("table") << QStringList{QStringLiteral("LOCK TABLES J_USER_V4 WRITE")}
                                   << QStringLiteral("UNLOCK TABLES");
            QTest::newRow("row") << QStringList{QStringLiteral("START TRANSACTION"),
                                                QStringLiteral("SELECT * FROM J_USER_V4 WHERE TheUserID = 'ANNA' FOR UPDATE")}
                                 << QStringLiteral("ROLLBACK");
        } else {
            QTest::newRow("file") << QStringList{QStringLiteral("BEGIN IMMEDIATE")} << QStringLiteral("ROLLBACK");
        }
    }
    void lockHeldByAnotherClient()
    {
        QFETCH(QStringList, lock);
        QFETCH(QString, unlock);
        TJUVAConnection other(QStringLiteral("other-client"));
        other.SetupConnection(m_db->dbType(), m_db->server(), m_db->database(), m_db->user());
        other.Connect();
        QSqlQuery holder(other.database());
        for (const QString& sql : std::as_const(lock))
            QVERIFY2(holder.exec(sql), qPrintable(sql));
        const QString told = rename();
        QVERIFY2(holder.exec(unlock), qPrintable(unlock));
        QVERIFY2(told.startsWith(DatabaseError::LockedMessage + QStringLiteral("\n\n")), qPrintable(told));
        QCOMPARE(rename(), QString());
        QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM J_USER_V4 WHERE DisplayName = 'Anna Smith'")), 1);
    }
};

QTEST_MAIN(TestHeldLock)
#include "tst_heldlock.moc"
