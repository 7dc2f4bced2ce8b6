// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QScopeGuard>
#include <QtTest>

#include <ctime>

#include "SeedData.h"
#include "core/data/DataMod.h"
#include "core/data/ScratchRun.h"
#include "platform/Clock.h"
#include "support/TestDatabase.h"

namespace {
const QString table = QStringLiteral("J_DREP2_RUN");
const QStringList columns{QStringLiteral("Status"), QStringLiteral("FullKey"), QStringLiteral("RevNo"),
                          QStringLiteral("EffDate"), QStringLiteral("RevDate"), QStringLiteral("Title")};

QVariantList row(const QString& key, int rev)
{
    return {QStringLiteral("Review"), key, rev, QDate(2024, 5, 1), QVariant(), QStringLiteral("It's 100% \"quoted\"")};
}

QStringList keysOf(TJUVAQuery& reader, const ScratchRun& run)
{
    reader.CloseQuery();
    reader.SetSQLText(QStringLiteral("SELECT FullKey, Title, RevDate FROM J_DREP2_RUN WHERE ") + ScratchRun::Condition() +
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
    return TestDatabase::count(DataWrapper->Query(1), QStringLiteral("SELECT COUNT(*) FROM J_DREP2_RUN"));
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
            ScratchRun a(DataWrapper->Query(2), table, columns);
            ScratchRun b(other.Query(2), table, columns);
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
        ScratchRun run(DataWrapper->Query(2), table, columns);
        run.Fill([&] { run.Insert(row(QStringLiteral("KEPT"), 1)); });
        QVERIFY_THROWS_EXCEPTION(DatabaseError, run.Fill([&] {
            run.Insert(row(QStringLiteral("GONE"), 1));
            run.Insert({QStringLiteral("too few")});
        }));
        QCOMPARE(keysOf(DataWrapper->Query(1), run), QStringList{QStringLiteral("KEPT")});
    }

    // A fill removes the rows that a run older than a day by the database's
    // clock left behind (its client crashed); rows of younger runs, a run in
    // progress among them, and rows without a start stay. The client's clock,
    // far off here, plays no part.
    void staleRowsGo_data()
    {
        QTest::addColumn<QVariant>("hoursAgo");
        QTest::addColumn<QDateTime>("clientClock");
        QTest::addColumn<bool>("removed");
        const QDateTime ahead(QDate(2031, 6, 1), QTime(9, 0), Qt::UTC);
        const QDateTime behind(QDate(2001, 6, 1), QTime(9, 0), Qt::UTC);
        QTest::newRow("left two days ago") << QVariant(48) << ahead << true;
        QTest::newRow("left 25 hours ago") << QVariant(25) << behind << true;
        QTest::newRow("started 23 hours ago") << QVariant(23) << ahead << false;
        QTest::newRow("no start") << QVariant() << ahead << false;
    }
    void staleRowsGo()
    {
        QFETCH(QVariant, hoursAgo);
        QFETCH(QDateTime, clientClock);
        QFETCH(bool, removed);
        Clock::setFixed(clientClock);
        const auto release = qScopeGuard([] { Clock::setFixed(QDateTime()); });
        m_db->exec(QStringLiteral("INSERT INTO J_DREP2_RUN (FullKey, RunID) VALUES ('LEFT', 'earlier')"));
        if (hoursAgo.isValid())
            m_db->exec(QStringLiteral("UPDATE J_DREP2_RUN SET RunStarted = DATEADD(hour, %1, GETUTCDATE()) WHERE RunID = "
                                      "'earlier'")
                           .arg(-hoursAgo.toInt()));
        TJUVADataWrapper other;
        m_db->connect(other);
        ScratchRun running(other.Query(2), table, columns);
        running.Fill([&] { running.Insert(row(QStringLiteral("RUNNING"), 1)); });
        {
            ScratchRun run(DataWrapper->Query(2), table, columns);
            run.Fill([&] { run.Insert(row(QStringLiteral("NEW"), 1)); });
            QCOMPARE(allRows(), removed ? 2 : 3);
            // The run's start is the database's clock (in UTC) too.
            QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM J_DREP2_RUN WHERE RunStarted > DATEADD(hour, -1, "
                                                "GETUTCDATE()) AND RunStarted < DATEADD(hour, 1, GETUTCDATE())")),
                     2);
        }
        QCOMPARE(keysOf(other.Query(1), running), QStringList{QStringLiteral("RUNNING")});
        m_db->exec(QStringLiteral("DELETE FROM J_DREP2_RUN WHERE RunID = 'earlier'"));
    }

    // SQLite's clock is the clock of the client it runs in. Clients 25 hours
    // apart (UTC-11 and UTC+14) take neither's fresh rows for stale, and a
    // run that started a day ago is stale for both.
    void clientsInFarTimeZonesAgreeOnStaleRows()
    {
        const QByteArray zone = qgetenv("TZ");
        const auto restore = qScopeGuard([zone] {
            if (zone.isNull())
                qunsetenv("TZ");
            else
                qputenv("TZ", zone);
            tzset();
        });
        const auto inZone = [](const char* tz) {
            qputenv("TZ", tz);
            tzset();
        };
        const char* west = "<-11>11";
        const char* east = "<+14>-14";
        TJUVADataWrapper other;
        m_db->connect(other);
        ScratchRun western(DataWrapper->Query(2), table, columns);
        ScratchRun eastern(other.Query(2), table, columns);

        inZone(west);
        western.Fill([&] { western.Insert(row(QStringLiteral("WEST-1"), 1)); });
        inZone(east);
        eastern.Fill([&] { eastern.Insert(row(QStringLiteral("EAST-1"), 1)); });
        QCOMPARE(western.Count(), 1);
        inZone(west);
        western.Fill([&] { western.Insert(row(QStringLiteral("WEST-2"), 1)); });
        QCOMPARE(eastern.Count(), 1);

        const QString dayAgo =
            QDateTime::currentDateTimeUtc().addSecs(-25 * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        m_db->exec(QStringLiteral("UPDATE J_DREP2_RUN SET RunStarted = ? WHERE RunID = ?"), {dayAgo, eastern.Id()});
        western.Fill([&] { western.Insert(row(QStringLiteral("WEST-3"), 1)); });
        QCOMPARE(eastern.Count(), 0);
        m_db->exec(QStringLiteral("UPDATE J_DREP2_RUN SET RunStarted = ? WHERE RunID = ?"), {dayAgo, western.Id()});
        inZone(east);
        eastern.Fill([&] { eastern.Insert(row(QStringLiteral("EAST-2"), 1)); });
        QCOMPARE(western.Count(), 0);
        QCOMPARE(eastern.Count(), 1);
    }

    // The suite's other clients fill the shared scratch tables by position and
    // empty them whole, while a run of this program is under way: each keeps
    // its own rows.
    void sharedTablesKeepTheirShape_data()
    {
        QTest::addColumn<QString>("shared");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("runColumns");
        QTest::addColumn<QVariantList>("runValues");
        QTest::newRow("change requests")
            << "J_DREP1_V4"
            << QVariantList{"Raised", "DAS-00001", "JSMITH", QDateTime(QDate(2024, 5, 1), QTime(10, 0)), "Reason",
                            "Comment", "QUA-AUD-PLN-00001 - Plan"}
            << QStringList{"Status", "ReqNo", "TheUserid", "Datum", "Reason", "TheComment", "DocDetails"}
            << QVariantList{"Approved", "DAS-00002", "MBROWN", QVariant(), "Mine", "Ours", "MGT - Minutes"};
        QTest::newRow("documents") << "J_DREP2"
                                   << QVariantList{"Review", "QUA-AUD-PLN-00001", 2, QDate(2024, 5, 1), QDate(2024, 1, 1),
                                                   "Plan"}
                                   << columns << row(QStringLiteral("MINE"), 1);
        QTest::newRow("structure") << "J_SREP"
                                   << QVariantList{"Quality", "Audit", "Plans", "QUA-AUD-PLN-00001", "Plan", 0,
                                                   QDate(2024, 5, 1)}
                                   << QStringList{"Division", "Department", "Workflow", "RefNo", "Title", "SeqNo",
                                                  "EffDate"}
                                   << QVariantList{"Mine", " ", " ", QVariant(), QVariant(), 0, QVariant()};
    }
    void sharedTablesKeepTheirShape()
    {
        QFETCH(QString, shared);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, runColumns);
        QFETCH(QVariantList, runValues);
        TJUVADataWrapper other;
        m_db->connect(other);
        ScratchRun run(DataWrapper->Query(2), shared + QStringLiteral("_RUN"), runColumns);
        run.Fill([&] { run.Insert(runValues); });

        // Another client's fill, as it runs it.
        SeedData::exec(other.Query(2), QStringLiteral("DELETE FROM ") + shared + QLatin1Char(' '));
        const QStringList marks(values.size(), QStringLiteral("?"));
        SeedData::exec(other.Query(2), QStringLiteral("INSERT INTO %1 VALUES(%2) ").arg(shared, marks.join(QLatin1Char(','))),
                       values);

        QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM ") + shared), 1);
        QCOMPARE(run.Count(), 1);
        run.Clear();
        QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM ") + shared), 1);
        m_db->exec(QStringLiteral("DELETE FROM ") + shared);
    }

    void rowsGoWhenTheRunEndsByAnError()
    {
        try {
            ScratchRun run(DataWrapper->Query(2), table, columns);
            run.Fill([&] { run.Insert(row(QStringLiteral("X"), 1)); });
            throw DatabaseError(QStringLiteral("source failed"));
        } catch (const DatabaseError&) {
        }
        QCOMPARE(allRows(), 0);
    }
};

QTEST_GUILESS_MAIN(TestScratchRun)
#include "tst_ScratchRun.moc"
