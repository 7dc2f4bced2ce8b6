// JUVA_DB_TEST: juva-dbtool's create commands on a SQLite file and on the MariaDB server.
#include <QSqlQuery>
#include <QTextStream>
#include <QtTest>

#include "DbToolCommands.h"
#include "core/data/DataMod.h"
#include "support/TestDatabase.h"

// An existing database is dropped only with --force; without it the command
// refuses and leaves every row where it was.
class TestDbTool : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void createRefusesToDropWithoutForce_data();
    void createRefusesToDropWithoutForce();

private:
    QStringList createCommand() const;
    // The rows of J_COMM in the database the command creates; -1 when it cannot be read.
    int committees();
    void addCommittee();

    std::unique_ptr<TestDatabase> m_db;
    QString m_target;
    std::unique_ptr<TJUVAConnection> m_connection;
};

void TestDbTool::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    // The target sits beside the shared test database: on the server it is that database's name
    // plus "_tool", otherwise tool.db in the temporary folder. Every create command and every
    // connection in this test uses it.
    m_target = m_db->isMySQL() ? m_db->database() + QStringLiteral("_tool")
                               : m_db->tempPath() + QStringLiteral("/tool.db");
}

void TestDbTool::cleanupTestCase()
{
    // committees() keeps its connection open when it returns -1, so it is closed here before the
    // target is dropped.
    m_connection.reset();
    if (m_db->isMySQL()) {
        TJUVAConnection server(QStringLiteral("dbtool-test-server"));
        // The server connection gets an empty database name, so it does not depend on the target
        // database that it is about to drop.
        server.SetupConnection(m_db->dbType(), m_db->server(), QString(), m_db->user());
        server.Connect();
        QSqlQuery(server.database()).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_target));
    }
    m_db.reset();
}

QStringList TestDbTool::createCommand() const
{
    // The MariaDB form takes server, database and user in that order; the SQLite form takes only
    // the file path.
    if (m_db->isMySQL())
        return {QStringLiteral("create-mariadb"), m_db->server(), m_target, m_db->user()};
    return {QStringLiteral("create-sqlite"), m_target};
}

int TestDbTool::committees()
{
    // Each call replaces m_connection. A failed connect or query returns -1 with the connection
    // still open, and only a successful count resets it.
    m_connection = std::make_unique<TJUVAConnection>(QStringLiteral("dbtool-test"));
    m_connection->SetupConnection(m_db->dbType(), m_db->server(), m_target, m_db->user());
    try {
        m_connection->Connect();
    } catch (const DatabaseError&) {
        return -1;
    }
    QSqlQuery q(m_connection->database());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM J_COMM")) || !q.next())
        return -1;
    const int count = q.value(0).toInt();
    // The result set is released before the connection is destroyed.
    q.finish();
    m_connection.reset();
    return count;
}

void TestDbTool::addCommittee()
{
    TJUVAConnection c(QStringLiteral("dbtool-test-add"));
    c.SetupConnection(m_db->dbType(), m_db->server(), m_target, m_db->user());
    c.Connect();
    QSqlQuery q(c.database());
    // A single row, so the table holds exactly 1 row before the second create runs.
    QVERIFY(q.exec(QStringLiteral("INSERT INTO J_COMM (Comm, Descr) VALUES ('C1', 'kept')")));
}

void TestDbTool::createRefusesToDropWithoutForce_data()
{
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("rowsAfter");
    // Without --force the second create exits with 1 and the row stays. With it the command exits
    // with 0 and the recreated table is empty.
    QTest::newRow("without --force") << false << 1 << 1;
    QTest::newRow("with --force") << true << 0 << 0;
}

void TestDbTool::createRefusesToDropWithoutForce()
{
    QFETCH(bool, force);
    QFETCH(int, exitCode);
    QFETCH(int, rowsAfter);
    QString messages;
    QTextStream err(&messages);

    // A fresh database to start from, with one row of its own.
    QCOMPARE(DbToolCommands::run(createCommand() << QStringLiteral("--force"), err), 0);
    QCOMPARE(committees(), 0);
    addCommittee();
    QCOMPARE(committees(), 1);

    QStringList again = createCommand();
    // Here the flag is prepended, while the first run appends it. Both runs must succeed, so the
    // command has to accept --force before the command name as well as after its arguments.
    if (force)
        again.prepend(QStringLiteral("--force"));
    // Only the second run's messages are checked.
    messages.clear();
    QCOMPARE(DbToolCommands::run(again, err), exitCode);
    QCOMPARE(committees(), rowsAfter);
    // QTextStream buffers its writes, so it is flushed before the string is read.
    err.flush();
    // The refusal names --force, and the forced run writes nothing that mentions it.
    QCOMPARE(messages.contains(QStringLiteral("--force")), !force);
}

QTEST_MAIN(TestDbTool)
#include "tst_dbtool.moc"
