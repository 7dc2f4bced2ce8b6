/*
 * Checks that steps run between the constructor and finish keep the program's SQLite locks. The
 * constructor creates TST_NOTE, writes the program's row (inside a transaction for UnderWay),
 * checks the -wal exists, records the locks on the database and its -shm, and starts sqlite3
 * writing twenty rows. Any setup failure goes into m_wrong, stops the setup there and is returned
 * first by finish. finish compares the locks, commits, waits for the other client, writes again
 * and counts the rows by writer. The destructor rolls back an UnderWay change and kills a client
 * still running.
 */
#include "support/LockWitness.h"

#include <QFileInfo>

#include "core/data/DataMod.h"
#include "support/DatabaseLocks.h"
#include "support/TestDatabase.h"

namespace {

// Rows the other client writes.
constexpr int OtherRows = 20;

// The tag as a literal of the other client's SQL.
QString literal(QString tag)
{
    // Doubles any single quote: a'b becomes 'a''b'.
    return QLatin1Char('\'') + tag.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString changed(const QString& file, const QStringList& before, const QStringList& after)
{
    return QStringLiteral("the program's locks on %1 changed: (%2) became (%3)")
        .arg(file, before.join(QStringLiteral(", ")), after.join(QStringLiteral(", ")));
}

} // namespace

LockWitness::LockWitness(const TestDatabase& db, const QString& tag, Change change)
    : m_db(db), m_tag(tag), m_connection(DataWrapper->Connection(1)), m_change(change)
{
    try {
        db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS TST_NOTE (Tag VARCHAR(40), Writer VARCHAR(10))"));
        if (change == Change::UnderWay)
            m_connection.StartTransaction();
        write();
    } catch (const DatabaseError& e) {
        m_wrong = QStringLiteral("the program could not write its row: ") + e.message();
        return;
    }
    // Checked after the program's write, when a database in WAL mode has its -wal beside it.
    if (!QFileInfo::exists(db.database() + QStringLiteral("-wal"))) {
        m_wrong = QStringLiteral("no -wal beside %1: the database is not in WAL mode").arg(db.database());
        return;
    }
    m_databaseLocks = DatabaseLocks::held(db.database());
    m_shmLocks = DatabaseLocks::held(db.database() + QStringLiteral("-shm"));
    // An empty list would make the later comparison prove nothing, so it counts as a setup
    // failure.
    if (m_databaseLocks.isEmpty() || m_shmLocks.isEmpty()) {
        m_wrong = QStringLiteral("the program holds no lock on %1 or its -shm").arg(db.database());
        return;
    }
    startOtherClient();
}

LockWitness::~LockWitness()
{
    if (m_change == Change::UnderWay)
        m_connection.Rollback();
    if (m_other.state() != QProcess::NotRunning) {
        m_other.kill();
        m_other.waitForFinished();
    }
}

void LockWitness::write()
{
    m_db.exec(QStringLiteral("INSERT INTO TST_NOTE (Tag, Writer) VALUES (?, 'program')"), {m_tag});
}

void LockWitness::startOtherClient()
{
    m_other.start(QStringLiteral("/usr/bin/sqlite3"), {m_db.database()});
    if (!m_other.waitForStarted()) {
        m_wrong = QStringLiteral("sqlite3 did not start: ") + m_other.errorString();
        return;
    }
    const QByteArray insert =
        QStringLiteral("INSERT INTO TST_NOTE (Tag, Writer) VALUES (%1, 'other');\n").arg(literal(m_tag)).toUtf8();
    // .timeout makes sqlite3 wait up to 60 seconds on a busy database, so its inserts wait on the
    // program's locks instead of failing.
    QByteArray script = ".timeout 60000\n";
    for (int row = 0; row < OtherRows; ++row)
        script += insert;
    // All of it now: the steps under test may run no event loop.
    m_other.write(script);
    m_other.waitForBytesWritten();
    // Closing its input makes sqlite3 exit once the script is done.
    m_other.closeWriteChannel();
}

QString LockWitness::finish()
{
    if (!m_wrong.isEmpty())
        return m_wrong;
    const QString database = m_db.database();
    const QString shm = database + QStringLiteral("-shm");
    const QStringList databaseLocks = DatabaseLocks::held(database);
    // The locks are compared before the commit, which changes what the program holds.
    if (databaseLocks != m_databaseLocks)
        return changed(database, m_databaseLocks, databaseLocks);
    const QStringList shmLocks = DatabaseLocks::held(shm);
    if (shmLocks != m_shmLocks)
        return changed(shm, m_shmLocks, shmLocks);

    try {
        m_connection.Commit();
    } catch (const DatabaseError& e) {
        return QStringLiteral("the program could not commit its change: ") + e.message();
    }
    // Waited on only after the commit, since the other client's inserts could be held back until
    // then.
    if (!m_other.waitForFinished(60000))
        return QStringLiteral("the other client did not finish");
    const QString otherErrors = QString::fromUtf8(m_other.readAllStandardError());
    if (m_other.exitCode() != 0 || !otherErrors.isEmpty())
        return QStringLiteral("the other client failed (exit code %1): %2").arg(m_other.exitCode()).arg(otherErrors);
    if (!QFileInfo::exists(database + QStringLiteral("-wal")))
        return QStringLiteral("the other client removed the -wal on closing");

    // The program writes again once the other client is done and gone.
    try {
        write();
    } catch (const DatabaseError& e) {
        return QStringLiteral("the program could not write again: ") + e.message();
    }
    const QString rows = DatabaseLocks::sqlite3(
        database, QStringLiteral("SELECT Writer, COUNT(*) FROM TST_NOTE WHERE Tag = %1 GROUP BY Writer ORDER BY Writer")
                      .arg(literal(m_tag)));
    // sqlite3 joins columns with "|" and the rows come sorted by Writer, so with 20 rows this is
    // "other|20\nprogram|2", the 2 being the constructor's row and the one just written.
    const QString expected = QStringLiteral("other|%1\nprogram|2").arg(OtherRows);
    if (rows != expected)
        return QStringLiteral("rows for the tag: \"%1\", expected \"%2\"").arg(rows, expected);
    const QString integrity = DatabaseLocks::sqlite3(database, QStringLiteral("PRAGMA integrity_check"));
    if (integrity != QLatin1String("ok"))
        return QStringLiteral("integrity check: ") + integrity;
    return QString();
}
