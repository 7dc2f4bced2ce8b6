// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QFile>
#include <QSet>
#include <QThread>
#include <QtTest>

#include "core/AuditTrail.h"
#include "core/CurrentUser.h"
#include "core/DocumentOpening.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/Clock.h"
#include "platform/ShellOpener.h"
#include "support/TestDatabase.h"

class TestAudit : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;

    QSqlQuery select(const QString& sql) const
    {
        QSqlQuery q(DataWrapper->Connection(1).database());
        q.exec(sql);
        return q;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        Clock::setFixed(QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)));
    }
    void cleanupTestCase()
    {
        delete GlobalParms;
        GlobalParms = nullptr;
        Clock::setFixed(QDateTime());
        m_db.reset();
    }
    void init()
    {
        m_db->exec(QStringLiteral("DELETE FROM J_SYSTEM_AUDIT"));
        delete GlobalParms;
        GlobalParms = nullptr;
        CurrentUserID = QStringLiteral("ANNA");
    }

    void firstRowAndFieldCuts()
    {
        WriteSystemAudit(QStringLiteral("M").repeated(25), QStringLiteral("S").repeated(45), QStringLiteral("W").repeated(40),
                         QStringLiteral("FullKey: DIVDEPWFL00000001"));
        QSqlQuery q = select(QStringLiteral("SELECT Audit_ID, TheModule, TheScreenCode, TheUserID, TheDate, TheTime, "
                                            "WhatWasDone, MoreDetails FROM J_SYSTEM_AUDIT"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toString(), QStringLiteral("M").repeated(20));
        QCOMPARE(q.value(2).toString(), QStringLiteral("S").repeated(40));
        QCOMPARE(q.value(3).toString(), QStringLiteral("ANNA"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("2024/03/07"));
        QCOMPARE(q.value(5).toString(), QStringLiteral("14:05:09"));
        QCOMPARE(q.value(6).toString(), QStringLiteral("W").repeated(35));
        QCOMPARE(q.value(7).toString(), QStringLiteral("FullKey: DIVDEPWFL00000001\r\n"));
        QVERIFY(!q.next());

        WriteSystemAudit(QStringLiteral("JReadV4"), QStringLiteral("Lvl3"), QStringLiteral("View Document"),
                         QStringLiteral("a\nb\r\nc"));
        q = select(QStringLiteral("SELECT Audit_ID, MoreDetails FROM J_SYSTEM_AUDIT WHERE Audit_ID = 2"));
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), QStringLiteral("a\r\nb\r\nc\r\n"));
    }

    void emptyDetails()
    {
        WriteSystemAudit(QStringLiteral("JReadV4"), QStringLiteral("Lvl3"), QStringLiteral("View Document"), QString());
        QSqlQuery q = select(QStringLiteral("SELECT MoreDetails FROM J_SYSTEM_AUDIT"));
        QVERIFY(q.next());
        if (m_db->isMySQL())
            QVERIFY(q.value(0).isNull());
        else
            QCOMPARE(q.value(0).toString(), QString()); // a local file keeps an empty text
    }

    void systemInformationBlock()
    {
        qputenv("JUVA_TEST_PASSWORD", "hunter2");
        qputenv("JUVA_TEST_API_TOKEN", "tok-123");
        qputenv("JUVA_TEST_PLAIN", "visible");
        qputenv("JUVA_TEST_DATABASE_URL", "mysql://u:dburl-secret@db/x");
        qputenv("JUVA_TEST_HTTP_PROXY", "http://bob:proxy-pw@proxy:3128");
        // Values that hold a password the program holds, under ordinary names.
        qputenv("JUVA_TEST_NOTE", ("db " + DatabasePasswords::login()).toUtf8());
        qputenv("JUVA_TEST_MAILER", "relay Smtp-Pw-77");
        m_db->seedParameters({{QStringLiteral("SysInfoForUsers"), QStringLiteral("Y")},
                              {QStringLiteral("SMTPPassword"), QStringLiteral("Smtp-Pw-77")}});
        GlobalParms = new CParm;
        WriteSystemAudit(QStringLiteral("JReadV4"), QStringLiteral("Flow"), QStringLiteral("GAF Viewed"),
                         QStringLiteral("FlwKey: DIVDEPWFL"));
        QSqlQuery q = select(QStringLiteral("SELECT MoreDetails FROM J_SYSTEM_AUDIT"));
        QVERIFY(q.next());
        const QStringList lines = q.value(0).toString().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.mid(0, 5), (QStringList{QStringLiteral("FlwKey: DIVDEPWFL"), QStringLiteral(" "),
                                               QStringLiteral("System Information"), QStringLiteral("=================="),
                                               QStringLiteral(" ")}));
        QVERIFY(lines.at(5).startsWith(QStringLiteral("Memory Load :           ")));
        const int caps = int(lines.indexOf(QRegularExpression(QStringLiteral("^CAPS Lock State:   (ON|OFF|n/a)$"))));
        QCOMPARE(caps, 13);
        QVERIFY(lines.contains(QStringLiteral("Registered Owner :      n/a")));
        const int printers = int(lines.indexOf(QRegularExpression(QStringLiteral("^Printers :              "))));
        QCOMPARE(lines.at(printers + 3), QStringLiteral("Basic Environment Options"));
        QVERIFY(lines.contains(QStringLiteral("JUVA_TEST_PLAIN=visible")));
        const QString all = lines.join(QLatin1Char('\n'));
        QVERIFY(!all.contains(QStringLiteral("hunter2")));
        QVERIFY(!all.contains(QStringLiteral("tok-123")));
        QVERIFY(!all.contains(QStringLiteral("dburl-secret")));
        QVERIFY(!all.contains(QStringLiteral("proxy-pw")));
        QVERIFY(!all.contains(DatabasePasswords::login()));
        QVERIFY(!all.contains(QStringLiteral("Smtp-Pw-77")));
        qunsetenv("JUVA_TEST_NOTE");
        qunsetenv("JUVA_TEST_MAILER");
        qunsetenv("JUVA_TEST_DATABASE_URL");
        qunsetenv("JUVA_TEST_HTTP_PROXY");
        qunsetenv("JUVA_TEST_PASSWORD");
        qunsetenv("JUVA_TEST_API_TOKEN");
        qunsetenv("JUVA_TEST_PLAIN");
    }

    // Two clients writing at the same moment: every row gets its own key and
    // keeps its own details.
    void twoClientsAtOnce()
    {
        if (!m_db->isMySQL())
            QSKIP("one local database file serves one client");
        constexpr int rowsEach = 40;
        auto client = [this](const QString& who) {
            TJUVADataWrapper wrapper;
            m_db->connect(wrapper);
            for (int i = 0; i < rowsEach; ++i)
                WriteSystemAuditAs(wrapper.Query(7), who, QStringLiteral("JReadV4"), QStringLiteral("Lvl3"),
                                   QStringLiteral("View Document"), QStringLiteral("%1 row %2").arg(who).arg(i));
        };
        QThread* a = QThread::create(client, QStringLiteral("ONE"));
        QThread* b = QThread::create(client, QStringLiteral("TWO"));
        a->start();
        b->start();
        QVERIFY(a->wait(120000));
        QVERIFY(b->wait(120000));
        delete a;
        delete b;

        QSqlQuery q = select(QStringLiteral("SELECT Audit_ID, TheUserID, MoreDetails FROM J_SYSTEM_AUDIT"));
        QSet<int> ids;
        QSet<QString> details;
        while (q.next()) {
            ids.insert(q.value(0).toInt());
            const QString text = q.value(2).toString();
            QVERIFY2(text.startsWith(q.value(1).toString() + QStringLiteral(" row ")), qPrintable(text));
            details.insert(text);
        }
        QCOMPARE(ids.size(), 2 * rowsEach);
        QCOMPARE(details.size(), 2 * rowsEach);
        QCOMPARE(*std::max_element(ids.begin(), ids.end()), 2 * rowsEach);
    }

    void redirectedDocuments()
    {
        m_db->exec(QStringLiteral("DELETE FROM J_PROC_V4"));
        const QString insert = QStringLiteral("INSERT INTO J_PROC_V4 (PrcKey, RefNo, FullKey, RedirectOLE) VALUES (?,?,?,?)");
        m_db->exec(insert, {QStringLiteral("DIVDEPWFL"), 1, QStringLiteral("DIVDEPWFL00000001"), QStringLiteral("   ")});
        m_db->exec(insert, {QStringLiteral("DIVDEPWFL"), 2, QStringLiteral("DIVDEPWFL00000002"),
                            QStringLiteral("S:\\DOCS\\A.DOC")});
        QVERIFY(!HasRedirectOLE(QStringLiteral("DIVDEPWFL00000001")));
        QVERIFY(HasRedirectOLE(QStringLiteral("DIVDEPWFL00000002")));
        QVERIFY(!HasRedirectOLE(QStringLiteral("DIVDEPWFL00000009")));
    }

    void shellOpenFile()
    {
        ShellOpener::setRecording(true);
        const QString file = m_db->tempPath() + QStringLiteral("/notes.txt");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        ShellOpenFile(file);
        QCOMPARE(ShellOpener::takeRecorded(), QStringList{file});

        const QString missing = m_db->tempPath() + QStringLiteral("/missing.doc");
        try {
            ShellOpenFile(missing);
            QFAIL("no error");
        } catch (const ShellOpenError& e) {
            QCOMPARE(e.code(), 2);
            QCOMPARE(e.message(), QStringLiteral("ShellExecute error #2: File \"%1\" not found").arg(missing));
        }
        ShellOpener::setRecordedResult(false);
        try {
            ShellOpenFile(file);
            QFAIL("no error");
        } catch (const ShellOpenError& e) {
            QCOMPARE(e.message(), QStringLiteral("ShellExecute error #31: Filename association invalid"));
        }
        const QString script = m_db->tempPath() + QStringLiteral("/run.sh");
        QFile s(script);
        QVERIFY(s.open(QIODevice::WriteOnly));
        s.close();
        try {
            ShellOpenFile(script);
            QFAIL("no error");
        } catch (const ShellOpenError& e) {
            QCOMPARE(e.message(), QStringLiteral("ShellExecute error #5: Access denied"));
        }
        ShellOpener::takeRecorded();
        ShellOpener::setRecording(false);
    }
};

QTEST_MAIN(TestAudit)
#include "tst_audit.moc"
