// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QScopeGuard>
#include <QtTest>

#include "core/data/DataMod.h"
#include "core/data/ScratchRun.h"
#include "platform/Clock.h"
#include "support/TestDatabase.h"

namespace {
const QStringList columns{QStringLiteral("Status"), QStringLiteral("FullKey"), QStringLiteral("RevNo"),
                          QStringLiteral("EffDate"), QStringLiteral("RevDate"), QStringLiteral("Title")};

QVariantList row(const QString& key, int rev)
{
    return {QStringLiteral("Review"), key, rev, QDate(2024, 5, 1), QVariant(), QStringLiteral("It's 100% \"quoted\"")};
}

QStringList keysOf(TJUVAQuery& reader, const ScratchRun& run)
{
    reader.CloseQuery();
    reader.SetSQLText(QStringLiteral("SELECT FullKey, Title, RevDate FROM J_DREP2 WHERE ") + ScratchRun::Condition() +
                      QStringLiteral(" ORDER BY FullKey"));
    reader.PrepareSQL();
    run.Bind(reader);
    reader.Execute();
    QStringList keys;
    while (reader.Fetch()) {
        keys << reader.GetFieldString(1);
        if (reader.GetFieldString(2) != QStringLiteral("It's 100% \"quoted\"") || !reader.IsFieldNull(3))
            keys << QStringLiteral("(bad values)");
    }
    reader.CloseQuery();
    return keys;
}

int allRows()
{
    return TestDatabase::count(DataWrapper->Query(1), QStringLiteral("SELECT COUNT(*) FROM J_DREP2"));
}
} // namespace

class TestScratchRun : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
    }

    void cleanupTestCase() { m_db.reset(); }

    // Two clients, each with its own data wrapper, fill and read at once.
    void runsSeeOnlyTheirOwnRows()
    {
        TJUVADataWrapper other;
        m_db->connect(other);
        {
            ScratchRun a(DataWrapper->Query(2), QStringLiteral("J_DREP2"), columns);
            ScratchRun b(other.Query(2), QStringLiteral("J_DREP2"), columns);
            QVERIFY(a.Id() != b.Id());
            a.Fill([&] { a.Insert(row(QStringLiteral("A-1"), 1)); });
            b.Fill([&] {
                b.Insert(row(QStringLiteral("B-1"), 1));
                b.Insert(row(QStringLiteral("B-2"), 2));
            });
            a.Fill([&] { a.Insert(row(QStringLiteral("A-2"), 2)); });
            QCOMPARE(keysOf(DataWrapper->Query(1), a), (QStringList{QStringLiteral("A-1"), QStringLiteral("A-2")}));
            QCOMPARE(keysOf(other.Query(1), b), (QStringList{QStringLiteral("B-1"), QStringLiteral("B-2")}));
            QCOMPARE(a.Count(), 2);
            b.Clear();
            QCOMPARE(keysOf(other.Query(1), b), QStringList());
            QCOMPARE(keysOf(DataWrapper->Query(1), a), (QStringList{QStringLiteral("A-1"), QStringLiteral("A-2")}));
        }
        QCOMPARE(allRows(), 0);
    }

    void failedFillLeavesNothing()
    {
        ScratchRun run(DataWrapper->Query(2), QStringLiteral("J_DREP2"), columns);
        run.Fill([&] { run.Insert(row(QStringLiteral("KEPT"), 1)); });
        QVERIFY_THROWS_EXCEPTION(DatabaseError, run.Fill([&] {
            run.Insert(row(QStringLiteral("GONE"), 1));
            run.Insert({QStringLiteral("too few")});
        }));
        QCOMPARE(keysOf(DataWrapper->Query(1), run), QStringList{QStringLiteral("KEPT")});
    }

    // A fill removes the rows that a run older than a day left behind (its
    // client crashed); rows of younger runs, a run in progress among them,
    // and rows without a start stay.
    void staleRowsGo_data()
    {
        QTest::addColumn<QVariant>("hoursAgo");
        QTest::addColumn<bool>("removed");
        QTest::newRow("left two days ago") << QVariant(48) << true;
        QTest::newRow("left 25 hours ago") << QVariant(25) << true;
        QTest::newRow("started 23 hours ago") << QVariant(23) << false;
        QTest::newRow("no start") << QVariant() << false;
    }
    void staleRowsGo()
    {
        QFETCH(QVariant, hoursAgo);
        QFETCH(bool, removed);
        const QDateTime now(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC);
        Clock::setFixed(now);
        const auto release = qScopeGuard([] { Clock::setFixed(QDateTime()); });
        QVariant started;
        if (hoursAgo.isValid())
            started = QVariant(QDateTime(now.addSecs(-3600 * hoursAgo.toInt()).date(),
                                         now.addSecs(-3600 * hoursAgo.toInt()).time()));
        {
            TJUVAQuery& q = DataWrapper->Query(1);
            q.CloseQuery();
            q.SetSQLText(QStringLiteral("INSERT INTO J_DREP2 (FullKey, RunID, RunStarted) VALUES ('LEFT', 'earlier', "
                                        ":Started)"));
            q.PrepareSQL();
            q.SetParamByName(QStringLiteral(":Started"), started);
            q.Execute();
        }
        TJUVADataWrapper other;
        m_db->connect(other);
        ScratchRun running(other.Query(2), QStringLiteral("J_DREP2"), columns);
        running.Fill([&] { running.Insert(row(QStringLiteral("RUNNING"), 1)); });
        {
            ScratchRun run(DataWrapper->Query(2), QStringLiteral("J_DREP2"), columns);
            run.Fill([&] { run.Insert(row(QStringLiteral("NEW"), 1)); });
            QCOMPARE(allRows(), removed ? 2 : 3);
        }
        QCOMPARE(keysOf(other.Query(1), running), QStringList{QStringLiteral("RUNNING")});
        m_db->exec(QStringLiteral("DELETE FROM J_DREP2 WHERE RunID = 'earlier'"));
    }

    void rowsGoWhenTheRunEndsByAnError()
    {
        try {
            ScratchRun run(DataWrapper->Query(2), QStringLiteral("J_DREP2"), columns);
            run.Fill([&] { run.Insert(row(QStringLiteral("X"), 1)); });
            throw DatabaseError(QStringLiteral("source failed"));
        } catch (const DatabaseError&) {
        }
        QCOMPARE(allRows(), 0);
    }
};

QTEST_GUILESS_MAIN(TestScratchRun)
#include "tst_ScratchRun.moc"
