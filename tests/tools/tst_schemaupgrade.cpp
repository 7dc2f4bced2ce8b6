// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QFile>
#include <QtTest>

#include "SchemaLoader.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "core/data/ScratchRun.h"
#include "library/StructureListing.h"
#include "library/ZoomTree.h"
#include "printing/Reports.h"
#include "support/TestDatabase.h"

namespace {

// The statements of a schema file of schema/.
QStringList statementsOf(const QString& name)
{
    QFile file(QStringLiteral(JUVA_SCHEMA_DIR) + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return SchemaLoader::statements(QString::fromUtf8(file.readAll()));
}

// A CREATE TABLE statement without its run columns, as an earlier version of
// the suite made the table.
QString withoutRunColumns(const QString& create)
{
    QStringList lines;
    for (const QString& line : create.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("RunID")) || line.contains(QLatin1String("RunStarted")))
            continue;
        if (line.trimmed().startsWith(QLatin1Char(')')) && !lines.isEmpty() && lines.last().endsWith(QLatin1Char(',')))
            lines.last().chop(1);
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// A database whose scratch tables an earlier version of the suite made: start-up
// names the upgrade script of the engine, the script adds the run columns and
// keeps the rows, and every report that fills a scratch table runs afterwards.
class TestSchemaUpgrade : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        m_db->seedParameters({{QStringLiteral("Shelf"), QStringLiteral("Y")}, {QStringLiteral("ShelfNum"), 30}});
        GlobalParms = new CParm;
    }

    void cleanupTestCase()
    {
        delete GlobalParms;
        GlobalParms = nullptr;
        m_db.reset();
    }

    void upgradeThenReportsRun()
    {
        const QString engine = m_db->isMySQL() ? QStringLiteral("mariadb") : QStringLiteral("sqlite");
        for (const QString& table : ScratchRun::Tables) {
            m_db->exec(QStringLiteral("DROP TABLE ") + table);
            for (const QString& sql : statementsOf(engine + QStringLiteral(".sql"))) {
                if (sql.startsWith(QStringLiteral("CREATE TABLE ")) && sql.section(QLatin1Char(' '), 2, 2).contains(table)
                    && sql.section(QLatin1Char(' '), 2, 2).size() == table.size() + 2)
                    m_db->exec(withoutRunColumns(sql));
            }
        }
        m_db->exec(QStringLiteral("INSERT INTO J_DREP2 (Status, FullKey, RevNo, Title) VALUES ('Old', 'OLD-ROW', 3, "
                                  "'Kept')"));

        const QStringList missing = ScratchRun::MissingColumns(DataWrapper->Query(1));
        QCOMPARE(missing, (QStringList{"J_DREP1_V4.RunID", "J_DREP1_V4.RunStarted", "J_DREP2.RunID",
                                       "J_DREP2.RunStarted", "J_SREP.RunID", "J_SREP.RunStarted"}));
        const QString script = QStringLiteral("upgrade-") + engine + QStringLiteral(".sql");
        QVERIFY(ScratchRun::UpgradeMessage(missing, DataWrapper->Connection(1).engine())
                    .contains(QStringLiteral("schema/") + script));

        const QStringList upgrade = statementsOf(script);
        QCOMPARE(upgrade.isEmpty(), false);
        for (const QString& sql : upgrade)
            m_db->exec(sql);
        QCOMPARE(ScratchRun::MissingColumns(DataWrapper->Query(1)), QStringList());
        QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM J_DREP2 WHERE FullKey = 'OLD-ROW' AND Title = 'Kept' AND "
                                      "RevNo = 3")),
                 1);

        // Every report that fills a scratch table, and the structure listing.
        m_db->exec(QStringLiteral("INSERT INTO J_DIV (Abbr, Division) VALUES ('QUA', 'Quality')"));
        m_db->exec(QStringLiteral("INSERT INTO J_USRDIV_V4 (TheUserID, Division) VALUES ('ADMIN', 'Quality')"));
        const Reports::Rights rights = Reports::Rights::Load(DataWrapper->Query(3), QStringLiteral("ADMIN"), 1);
        for (int number : {Reports::DasRequests, Reports::Review, Reports::DocumentStatus}) {
            std::unique_ptr<Reports::Job> job;
            try {
                job = Reports::Prepare(number, Reports::Filters(), rights);
            } catch (const DatabaseError& e) {
                QFAIL(qPrintable(QStringLiteral("report %1: %2").arg(number).arg(e.message())));
            }
            QVERIFY(job && job->scratch);
            QCOMPARE(job->scratch->Count(), 0);
        }
        ScratchRun listing(DataWrapper->Query(3), StructureListing::Table, StructureListing::Columns);
        try {
            StructureListing::Fill(listing, ZoomTree(QStringLiteral("ADMIN"), 1), StructureListing::Filter());
        } catch (const DatabaseError& e) {
            QFAIL(qPrintable(e.message()));
        }
        QVERIFY(listing.Count() > 0);
        QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM J_DREP2 WHERE FullKey = 'OLD-ROW'")), 1);
    }
};

QTEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
