// A MariaDB server that stops answering or goes away under the program: a
// server of the test's own (scripts/mariadb-service.sh on a free port in a
// folder of its own), frozen with SIGSTOP or killed and started again. The
// timeouts come from the test's JUVA.INI.
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

#include "SchemaLoader.h"
#include "core/CurrentUser.h"
#include "core/LogonRules.h"
#include "core/data/CIni.h"
#include "core/data/DataMod.h"
#include "library/GlobalSearch.h"
#include "platform/MessageBox.h"

namespace {

// mariadbd of the test's own.
class PrivateServer
{
public:
    explicit PrivateServer(const QString& folder)
        : m_folder(folder)
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
    }

    quint16 port() const { return m_port; }

    bool start() { return service(QStringLiteral("start")); }
    void stop() { service(QStringLiteral("stop")); }

    void signal(int sig) const
    {
        QFile f(m_folder + QStringLiteral("/mysqld.pid"));
        if (f.open(QIODevice::ReadOnly))
            ::kill(pid_t(f.readAll().trimmed().toLongLong()), sig);
    }

    // Freezes the server and waits until every thread of it has stopped, so
    // that no answer already under way still arrives.
    void freeze() const
    {
        signal(SIGSTOP);
        QFile f(m_folder + QStringLiteral("/mysqld.pid"));
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QString tasks = QStringLiteral("/proc/%1/task").arg(QString::fromLatin1(f.readAll().trimmed()));
        for (int i = 0; i < 200; ++i) {
            bool stopped = true;
            for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile stat(tasks + QLatin1Char('/') + task + QStringLiteral("/stat"));
                if (stat.open(QIODevice::ReadOnly)) {
                    const QByteArray line = stat.readAll();
                    const int close = line.lastIndexOf(')');
                    if (close > 0 && line.size() > close + 2 && line.at(close + 2) != 'T')
                        stopped = false;
                }
            }
            if (stopped)
                return;
            QThread::msleep(10);
        }
    }

    // Kills the server and waits until its port is closed.
    bool kill() const
    {
        signal(SIGKILL);
        for (int i = 0; i < 100; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, m_port);
            if (!s.waitForConnected(200))
                return true;
            QTest::qWait(100);
        }
        return false;
    }

private:
    bool service(const QString& command)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("JUVA_MARIADB_DIR"), m_folder);
        env.insert(QStringLiteral("JUVA_MARIADB_PORT"), QString::number(m_port));
        p.setProcessEnvironment(env);
        // The server outlives the script: no pipes that it would keep open.
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(QStringLiteral("bash"), {QStringLiteral(JUVA_SOURCE_DIR "/scripts/mariadb-service.sh"), command});
        return p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString m_folder;
    quint16 m_port = 0;
};

enum class Action { Read, Transaction, Logon };
enum class Expect { Works, RepeatAction };

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Expect)

class TestLostConnection : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_temp;
    std::unique_ptr<PrivateServer> m_server;
    std::unique_ptr<TJUVADataWrapper> m_data;
    QString m_ini;

    static QString server(quint16 port) { return QStringLiteral("127.0.0.1:%1").arg(port); }

    void connectAll()
    {
        for (int n : {1, 2, 7})
            m_data->Connection(n).SetupConnection(QStringLiteral("MYSQL"), server(m_server->port()),
                                                  QStringLiteral("juvalost"), QStringLiteral("JUVAI"));
        for (int n : {1, 2, 7})
            m_data->Connection(n).Connect();
    }

    void select(TJUVAQuery& q, const QString& sql)
    {
        q.CloseQuery();
        q.SetSQLText(sql);
        q.PrepareSQL();
        q.Execute();
    }

    int count(const QString& table)
    {
        TJUVAQuery& q = m_data->Query(2);
        select(q, QStringLiteral("SELECT COUNT(*) FROM ") + table);
        const int n = q.Fetch() ? q.GetFieldInteger(1) : -1;
        q.CloseQuery();
        return n;
    }

    void insertNote(TJUVAQuery& q, int id)
    {
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("INSERT INTO J_NOTE (Note_ID, Text) VALUES (?, ?)"));
        q.PrepareSQL();
        q.SetParamInteger(1, id);
        q.SetParamString(2, QStringLiteral("note"));
        q.Execute();
        q.CloseQuery();
    }

    // Empties the notes through query 2 (its read opens the connection again
    // when the server went away).
    void clearNotes()
    {
        count(QStringLiteral("J_NOTE"));
        TJUVAQuery& q = m_data->Query(2);
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("DELETE FROM J_NOTE"));
        q.PrepareSQL();
        q.Execute();
        q.CloseQuery();
    }

    // Runs the action; answers the message it ends in ("" when it worked).
    QString act(Action action)
    {
        try {
            switch (action) {
            case Action::Read:
                return count(QStringLiteral("J_USER_V4")) == 1 ? QString() : QStringLiteral("wrong count");
            case Action::Transaction:
                RunInTransaction(*m_data->Query(1).DBConnection, [this] { insertNote(m_data->Query(1), 100); });
                return QString();
            case Action::Logon: {
                LogonRules::LogonAttempts attempts(1);
                return attempts.Submit(*m_data, QStringLiteral("BOB"), QStringLiteral("PW"), 0).message;
            }
            }
        } catch (const DatabaseError& e) {
            return e.message();
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("mariadbd"), {QStringLiteral("/usr/sbin")}).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("mariadb-install-db")).isEmpty())
            QSKIP("mariadbd is not installed");
        MessageBox::setTestMode(true);
        m_server = std::make_unique<PrivateServer>(m_temp.filePath(QStringLiteral("server")));
        QVERIFY(m_server->start());

        // The schema is made with the usual timeouts, the test runs with short ones.
        {
            TJUVAConnection admin(QStringLiteral("lost-admin"));
            admin.SetupConnection(QStringLiteral("MYSQL"), server(m_server->port()), QString(), QStringLiteral("JUVAI"));
            admin.Connect();
            QVERIFY(QSqlQuery(admin.database()).exec(QStringLiteral("CREATE DATABASE juvalost CHARACTER SET utf8mb4")));
            TJUVAConnection db(QStringLiteral("lost-schema"));
            db.SetupConnection(QStringLiteral("MYSQL"), server(m_server->port()), QStringLiteral("juvalost"),
                               QStringLiteral("JUVAI"));
            db.Connect();
            SchemaLoader::create(db);
            QSqlQuery q(db.database());
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE J_NOTE (Note_ID INT NOT NULL PRIMARY KEY, Text VARCHAR(20))")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO J_USER_V4 (TheUserID, ThePassword, DisplayName, SecLvl) "
                                          "VALUES ('BOB', 'PW', 'Bob Jones', 3)")));
        }

        m_ini = m_temp.filePath(QStringLiteral("JUVA.INI"));
        QFile f(m_ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Database]\nDBtype=MYSQL\nConnectTimeout=1\nReadTimeout=2\nWriteTimeout=2\nLockTimeout=1\n");
        f.close();
        IniFileName = m_ini;
        CIni ini;
        QVERIFY(ini.Load());
        const DatabaseTimeouts t = DatabaseTimeouts::current();
        QCOMPARE(QList<int>({t.connectSeconds, t.readSeconds, t.writeSeconds, t.lockSeconds}), QList<int>({1, 2, 2, 1}));

        m_data = std::make_unique<TJUVADataWrapper>();
        connectAll();
    }

    void cleanupTestCase()
    {
        m_data.reset();
        if (m_server) {
            m_server->signal(SIGCONT);
            m_server->stop();
        }
        DatabaseTimeouts::set(DatabaseTimeouts());
    }

    void init()
    {
        if (!m_data->Connection(2).Connected())
            connectAll();
        clearNotes();
    }

    // A listener that takes the connection and never answers: connecting
    // (as start-up does) fails after the connect timeout.
    void listenerThatNeverAnswers()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        TJUVAConnection connection(QStringLiteral("silent"));
        connection.SetupConnection(QStringLiteral("MYSQL"), server(silent.serverPort()), QStringLiteral("juvalost"),
                                   QStringLiteral("JUVAI"));
        QElapsedTimer waited;
        waited.start();
        QString told;
        try {
            connection.Connect();
        } catch (const DatabaseError& e) {
            told = e.message();
        }
        QVERIFY2(told.startsWith(QStringLiteral("Cannot connect to the database: ")), qPrintable(told));
        QVERIFY2(waited.elapsed() < 30000, qPrintable(QString::number(waited.elapsed())));
    }

    // A frozen server: the action ends in a message once the timeouts ran
    // out, and when the server answers again the next action works.
    void frozenServer_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("message");
        const QString lost = QStringLiteral("The connection to the database was lost and could not be opened again: ");
        QTest::newRow("read") << Action::Read << lost;
        QTest::newRow("transaction") << Action::Transaction << lost;
        QTest::newRow("logon") << Action::Logon << QStringLiteral("Internal error reading J_USER_V4 table: ") + lost;
    }
    void frozenServer()
    {
        QFETCH(Action, action);
        QFETCH(QString, message);
        // The statements are prepared while the server still answers.
        QCOMPARE(act(action), QString());
        clearNotes();

        m_server->freeze();
        QElapsedTimer waited;
        waited.start();
        const QString told = act(action);
        const qint64 seconds = waited.elapsed() / 1000;
        m_server->signal(SIGCONT);
        QVERIFY2(told.startsWith(message), qPrintable(told));
        // Bounded by the timeouts of a few seconds, not by the server.
        QVERIFY2(seconds < 30, qPrintable(QString::number(seconds)));

        QCOMPARE(act(action), QString());
        QCOMPARE(count(QStringLiteral("J_USER_V4")), 1);
    }

    // A server killed and started again: the next action opens the connection
    // again. What may safely run again does; a transaction that was open when
    // the connection broke is not replayed, the user is told to repeat it.
    void restartedServer_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<Expect>("expect");
        QTest::newRow("read") << "read" << Expect::Works;
        QTest::newRow("new transaction") << "new transaction" << Expect::Works;
        QTest::newRow("logon") << "logon" << Expect::Works;
        QTest::newRow("open transaction") << "open transaction" << Expect::RepeatAction;
        QTest::newRow("write outside a transaction") << "write" << Expect::RepeatAction;
    }
    void restartedServer()
    {
        QFETCH(QString, work);
        QFETCH(Expect, expect);
        TJUVAQuery& q = m_data->Query(1);
        TJUVAConnection& connection = *q.DBConnection;
        // Each statement is prepared once before the server goes.
        QCOMPARE(act(Action::Read), QString());
        QCOMPARE(act(Action::Transaction), QString());
        QCOMPARE(act(Action::Logon), QString());
        insertNote(q, 1);
        clearNotes();
        if (work == QLatin1String("open transaction")) {
            connection.StartTransaction();
            insertNote(q, 1);
        }

        QVERIFY(m_server->kill());
        QVERIFY(m_server->start());

        QString told;
        if (work == QLatin1String("read"))
            told = act(Action::Read);
        else if (work == QLatin1String("new transaction"))
            told = act(Action::Transaction);
        else if (work == QLatin1String("logon"))
            told = act(Action::Logon);
        else {
            try {
                insertNote(q, 2);
                if (connection.InTransaction())
                    connection.Commit();
            } catch (const DatabaseError& e) {
                told = e.message();
            }
        }
        QCOMPARE(told, expect == Expect::Works ? QString() : DatabaseError::LostConnectionMessage);
        QVERIFY(!connection.InTransaction());
        if (expect == Expect::RepeatAction) {
            // Nothing of the broken work was stored, and the next action works.
            QCOMPARE(count(QStringLiteral("J_NOTE")), 0);
            insertNote(q, 2);
            QCOMPARE(count(QStringLiteral("J_NOTE")), 1);
        }
    }

    // A search on a server that froze or went away: it stops at the first
    // failure with one message that names the cause, within the bound of any
    // other action (read and connect timeouts), and the next search works.
    void searchOnFailingServer_data()
    {
        QTest::addColumn<bool>("frozen");
        QTest::newRow("frozen") << true;
        QTest::newRow("killed") << false;
    }
    void searchOnFailingServer()
    {
        QFETCH(bool, frozen);
        const auto search = [this] {
            return GlobalSearch::Run(m_data->Query(1), QStringLiteral("torque"), GlobalSearch::Mode::Full, {},
                                     QStringLiteral("BOB"), 3);
        };
        QVERIFY(search().errors.isEmpty());
        if (frozen)
            m_server->freeze();
        else
            QVERIFY(m_server->kill());
        QElapsedTimer waited;
        waited.start();
        const GlobalSearch::Results r = search();
        const qint64 ms = waited.elapsed();
        if (frozen)
            m_server->signal(SIGCONT);
        else
            QVERIFY(m_server->start());
        QCOMPARE(r.errors.size(), 1);
        QVERIFY2(r.errors.first().startsWith(GlobalSearch::ProcError
                                             + QStringLiteral("\n\nThe connection to the database was lost and could "
                                                              "not be opened again: Cannot connect to the database: ")),
                 qPrintable(r.errors.first()));
        const DatabaseTimeouts t = DatabaseTimeouts::current();
        QVERIFY2(ms < (t.readSeconds + t.connectSeconds + 2) * 1000, qPrintable(QString::number(ms)));
        QVERIFY(search().errors.isEmpty());
    }

    // A table that another client locked (LOCK TABLES ... WRITE): an action
    // waits the lock timeout, not the read timeout, and says the data is
    // locked, not that the connection was lost; after the unlock it works.
    void tableLockedByAnotherClient()
    {
        TJUVAConnection other(QStringLiteral("lost-other"));
        other.SetupConnection(QStringLiteral("MYSQL"), server(m_server->port()), QStringLiteral("juvalost"),
                              QStringLiteral("JUVAI"));
        other.Connect();
        QSqlQuery lock(other.database());
        QVERIFY(lock.exec(QStringLiteral("LOCK TABLES J_USER_V4 WRITE")));
        // The lock message can only come before the read timeout ran out.
        const QString told = act(Action::Read);
        QVERIFY(lock.exec(QStringLiteral("UNLOCK TABLES")));
        QVERIFY2(told.startsWith(DatabaseError::LockedMessage + QStringLiteral("\n\n")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("Lock wait timeout")), qPrintable(told));
        QCOMPARE(act(Action::Read), QString());
    }

    // A server that is gone: a message, and the action after its return works.
    void serverDown()
    {
        QCOMPARE(act(Action::Read), QString());
        QVERIFY(m_server->kill());
        const QString told = act(Action::Read);
        QVERIFY2(told.startsWith(QStringLiteral("The connection to the database was lost and could not be opened "
                                                "again: Cannot connect to the database: ")),
                 qPrintable(told));
        QVERIFY(m_data->Connection(2).Lost());
        QVERIFY(m_server->start());
        QCOMPARE(act(Action::Read), QString());
        QVERIFY(!m_data->Connection(2).Lost());
    }
};

QTEST_MAIN(TestLostConnection)
#include "tst_lostconnection.moc"
