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

// The shared scratch tables and a row for each as the suite's other programs
// write it, by position.
struct SharedTable
{
    QString name;
    QVariantList values;
};
const QList<SharedTable> SharedTables{
    {QStringLiteral("J_DREP1_V4"),
     {QStringLiteral("Raised"), QStringLiteral("DAS-00001"), QStringLiteral("JSMITH"), QDateTime(QDate(2024, 5, 1), QTime(9, 0)),
      QStringLiteral("Reason"), QStringLiteral("Comment"), QStringLiteral("QUA-AUD-PLN-00001 - Plan")}},
    {QStringLiteral("J_DREP2"),
     {QStringLiteral("Review"), QStringLiteral("QUA-AUD-PLN-00001"), 2, QDate(2024, 5, 1), QDate(2024, 1, 1),
      QStringLiteral("Plan")}},
    {QStringLiteral("J_SREP"),
     {QStringLiteral("Quality"), QStringLiteral("Audit"), QStringLiteral("Plans"), QStringLiteral("QUA-AUD-PLN-00001"),
      QStringLiteral("Plan"), 0, QDate(2024, 5, 1)}},
};

QStringList sharedNames()
{
    QStringList names;
    for (const SharedTable& t : SharedTables)
        names << t.name;
    return names;
}

} // namespace

// A database that an earlier version made: either as the suite made it (the
// shared scratch tables only), or as an earlier version of this program left
// it (run columns added to the shared tables). Start-up names the script that
// mends it; the upgrade script adds this program's tables and changes no
// other; the drop script gives the shared tables their own columns back; rows
// are kept; the suite's other programs insert by position throughout, and
// every report that fills a scratch table runs afterwards.
class TestSchemaUpgrade : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    QString engine() const { return m_db->isMySQL() ? QStringLiteral("mariadb") : QStringLiteral("sqlite"); }

    QString message() const
    {
        TJUVAQuery& q = DataWrapper->Query(1);
        return ScratchRun::SchemaMessage(ScratchRun::MissingTables(q), ScratchRun::SharedTablesWithRunColumns(q),
                                         DataWrapper->Connection(1).engine());
    }

    void runScript(const QString& name) const
    {
        const QStringList statements = statementsOf(name);
        QVERIFY2(!statements.isEmpty(), qPrintable(name));
        for (const QString& sql : statements)
            m_db->exec(sql);
    }

    // The insert of the suite's other programs, by position.
    void insertByPosition(const SharedTable& table) const
    {
        const QStringList marks(table.values.size(), QStringLiteral("?"));
        m_db->exec(QStringLiteral("INSERT INTO %1 VALUES(%2) ").arg(table.name, marks.join(QLatin1Char(','))),
                   table.values);
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        m_db->seedParameters({{QStringLiteral("Shelf"), QStringLiteral("Y")}, {QStringLiteral("ShelfNum"), 30}});
        GlobalParms = new CParm;
        m_db->exec(QStringLiteral("INSERT INTO J_DIV (Abbr, Division) VALUES ('QUA', 'Quality')"));
        m_db->exec(QStringLiteral("INSERT INTO J_USRDIV_V4 (TheUserID, Division) VALUES ('ADMIN', 'Quality')"));
    }

    void cleanupTestCase()
    {
        delete GlobalParms;
        GlobalParms = nullptr;
        m_db.reset();
    }

    void upgradeThenReportsRun_data()
    {
        QTest::addColumn<bool>("runColumns");
        QTest::newRow("made by the suite") << false;
        QTest::newRow("left by an earlier version of this program") << true;
    }

    void upgradeThenReportsRun()
    {
        QFETCH(bool, runColumns);
        for (const QString& table : ScratchRun::Tables)
            m_db->exec(QStringLiteral("DROP TABLE ") + table);
        const QString dateTime = m_db->isMySQL() ? QStringLiteral("DATETIME") : QStringLiteral("TEXT");
        for (const SharedTable& table : SharedTables) {
            if (runColumns) {
                m_db->exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN RunID VARCHAR(38)").arg(table.name));
                m_db->exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN RunStarted %2").arg(table.name, dateTime));
                m_db->exec(QStringLiteral("CREATE INDEX IX_%1_RunID ON %1 (RunID)").arg(table.name));
            } else {
                insertByPosition(table);
            }
        }
        m_db->exec(QStringLiteral("INSERT INTO J_DREP2 (Status, FullKey, RevNo, Title) VALUES ('Old', 'OLD-ROW', 3, "
                                  "'Kept')"));

        QCOMPARE(ScratchRun::MissingTables(DataWrapper->Query(1)), ScratchRun::Tables);
        QCOMPARE(ScratchRun::SharedTablesWithRunColumns(DataWrapper->Query(1)), runColumns ? sharedNames() : QStringList());
        QVERIFY(message().contains(QStringLiteral("schema/upgrade-%1.sql").arg(engine())));

        // Twice: what the database has already is left as it is.
        for (int pass = 0; pass < 2; ++pass)
            runScript(QStringLiteral("upgrade-%1.sql").arg(engine()));
        QCOMPARE(ScratchRun::MissingTables(DataWrapper->Query(1)), QStringList());
        // No shared table is altered by the upgrade.
        QCOMPARE(ScratchRun::SharedTablesWithRunColumns(DataWrapper->Query(1)), runColumns ? sharedNames() : QStringList());
        if (runColumns) {
            QVERIFY(message().contains(QStringLiteral("schema/drop-run-columns-%1.sql").arg(engine())));
            runScript(QStringLiteral("drop-run-columns-%1.sql").arg(engine()));
            QCOMPARE(ScratchRun::SharedTablesWithRunColumns(DataWrapper->Query(1)), QStringList());
            for (const SharedTable& table : SharedTables)
                insertByPosition(table);
        }
        QCOMPARE(message(), QString());
        QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM J_DREP2 WHERE FullKey = 'OLD-ROW' AND Title = 'Kept' AND "
                                            "RevNo = 3")),
                 1);

        // Every report that fills a scratch table, and the structure listing.
        const Reports::Rights rights = Reports::Rights::Load(DataWrapper->Query(3), QStringLiteral("ADMIN"), 1);
        for (int number : {Reports::DasRequests, Reports::Review, Reports::DocumentStatus}) {
            std::unique_ptr<Reports::Job> job;
            try {
                job = Reports::Prepare(number, Reports::Filters(), rights);
            } catch (const DatabaseError& e) {
                QFAIL(qPrintable(QStringLiteral("report %1: %2").arg(number).arg(e.message())));
            }
            QVERIFY(job);
        }
        ScratchRun listing(DataWrapper->Query(3), StructureListing::Table, StructureListing::Columns);
        try {
            StructureListing::Fill(listing, ZoomTree(QStringLiteral("ADMIN"), 1), StructureListing::Filter());
        } catch (const DatabaseError& e) {
            QFAIL(qPrintable(e.message()));
        }
        QVERIFY(listing.Count() > 0);

        // The suite's other programs still write by position, and their rows stay.
        for (const SharedTable& table : SharedTables) {
            insertByPosition(table);
            QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM ") + table.name), table.name == QLatin1String("J_DREP2") ? 3 : 2);
            m_db->exec(QStringLiteral("DELETE FROM ") + table.name);
        }
    }
};

QTEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
