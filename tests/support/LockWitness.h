#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

class TestDatabase;
class TJUVAConnection;

// Witnesses that what a test runs keeps the program's SQLite locks, which are
// POSIX locks: the close of any descriptor on the database, its -wal or its
// -shm drops them all, and another client then writes over the program's
// pages. Made before the steps under test, on a SQLite test database with the
// global data wrapper: the program writes a row for the tag into TST_NOTE on
// connection 1 (made when missing), the locks it then holds on the database
// and on its -shm are recorded, and another client (the sqlite3 program)
// starts writing rows for the tag, each in a transaction of its own as soon
// as it may.
class LockWitness
{
public:
    enum class Change {
        UnderWay,  // the program's row stays in a transaction until finish()
        Committed, // the program has written and waits
    };

    LockWitness(const TestDatabase& db, const QString& tag, Change change = Change::UnderWay);
    // Rolls back a change still under way and stops the other client.
    ~LockWitness();

    LockWitness(const LockWitness&) = delete;
    LockWitness& operator=(const LockWitness&) = delete;

    // After the steps under test: the locks are the ones recorded; then the
    // change is committed, the other client ends without an error and leaves
    // the -wal in place (it removes it on closing when it takes the program
    // for gone), the program writes again, every row of both is there and the
    // integrity check says ok. Answers what is wrong, empty when all is well.
    QString finish();

private:
    // Writes the program's row for the tag on connection 1.
    void write();
    void startOtherClient();

    const TestDatabase& m_db;
    QString m_tag;
    TJUVAConnection& m_connection;
    Change m_change;
    QStringList m_databaseLocks;
    QStringList m_shmLocks;
    QProcess m_other;
    QString m_wrong; // what went wrong while setting up
};
