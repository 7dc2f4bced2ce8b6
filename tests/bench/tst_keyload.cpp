// JUVA_DB_TEST: runs on SQLite and on MariaDB.
// The benchmark's key load, run small: writer processes taking audit keys
// "maximum plus one" at the same moment lose and duplicate nothing.
#include <QtTest>

#include "KeyLoad.h"
#include "support/TestDatabase.h"

class TestKeyLoad : public QObject
{
    Q_OBJECT

private slots:
    void eightWritersLoseNothing();
};

void TestKeyLoad::eightWritersLoseNothing()
{
    TestDatabase db;
    const BenchDatabase target{db.dbType(), db.server(), db.database(), db.user()};
    const KeyLoad load{8, 50};
    const KeyLoad::Result result = load.run(target, QStringLiteral(JUVA_KEY_WRITER));
    QCOMPARE(result.errors, QStringList());
    QCOMPARE(result.lost, 0);
    QCOMPARE(result.duplicates, 0);
    QCOMPARE(result.stored, 8 * 50);
}

QTEST_GUILESS_MAIN(TestKeyLoad)
#include "tst_keyload.moc"
