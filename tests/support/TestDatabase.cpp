/*
 * Creates a database with the full schema for one test run, on SQLite in a temporary folder or on
 * a MariaDB server named by environment variables. It can connect a data wrapper to that database,
 * or install one as the global DataWrapper. exec, count and seedParameters use that global
 * wrapper. The destructor frees a wrapper this object installed and drops a MariaDB database.
 */
#include "support/TestDatabase.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTextStream>
#include <QtTest>

#include "SchemaLoader.h"
#include "SeedData.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"

QString TestDatabase::engineFromEnvironment()
{
    const QString engine = qEnvironmentVariable("JUVA_TEST_ENGINE", QStringLiteral("SQLITE")).toUpper();
    // Only "MYSQL" in any case selects MariaDB. For example, "mysql" gives MYSQL, while "postgres"
    // or an unset variable gives SQLITE.
    return engine == QLatin1String("MYSQL") ? engine : QStringLiteral("SQLITE");
}

TestDatabase::TestDatabase()
    : m_type(engineFromEnvironment())
{
    try {
        create();
    } catch (const DatabaseError& e) {
        // A DatabaseError while setting up aborts the whole test executable.
        qFatal("cannot set up the %s test database: %s", qPrintable(m_type), qPrintable(e.message()));
    }
}

void TestDatabase::create()
{
    if (isMySQL()) {
        m_server = qEnvironmentVariable("JUVA_TEST_MARIADB_HOST", QStringLiteral("127.0.0.1:33306"));
        m_user = qEnvironmentVariable("JUVA_TEST_MARIADB_USER", QStringLiteral("JUVAI"));
        // The process id and a random number below 1,000,000 keep parallel test runs on one server
        // from sharing a database.
        m_database = QStringLiteral("juvatest_%1_%2")
                         .arg(QCoreApplication::applicationPid())
                         .arg(QRandomGenerator::global()->bounded(1000000));
        TJUVAConnection admin(QStringLiteral("testdb-admin"));
        // The admin connection names no database, so it can create the test database.
        admin.SetupConnection(m_type, m_server, QString(), m_user);
        admin.Connect();
        QSqlQuery q(admin.database());
        if (!q.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(m_database)))
            qFatal("cannot create the test database");
        TJUVAConnection db(QStringLiteral("testdb-schema"));
        db.SetupConnection(m_type, m_server, m_database, m_user);
        db.Connect();
        SchemaLoader::create(db);
    } else {
        m_database = m_dir.filePath(QStringLiteral("juva.db"));
        SchemaLoader::createSqliteFile(m_database);
    }
}

TestDatabase::~TestDatabase()
{
    if (m_ownsGlobal) {
        delete DataWrapper;
        DataWrapper = nullptr;
    }
    // The drop runs inside try because a failed connection must not throw out of the destructor.
    // Any DatabaseError is discarded.
    if (isMySQL()) {
        TJUVAConnection admin(QStringLiteral("testdb-admin"));
        admin.SetupConnection(m_type, m_server, QString(), m_user);
        try {
            admin.Connect();
            QSqlQuery(admin.database()).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_database));
        } catch (const DatabaseError&) {
        }
    }
}

void TestDatabase::connect(TJUVADataWrapper& wrapper) const
{
    // All ten connections get the settings, but only the first eight connect. 16 and 17 stay
    // configured and unconnected.
    for (int n : {1, 2, 3, 4, 5, 13, 14, 7, 16, 17})
        wrapper.Connection(n).SetupConnection(m_type, m_server, m_database, m_user);
    for (int n : {1, 2, 3, 4, 5, 13, 14, 7})
        wrapper.Connection(n).Connect();
}

void TestDatabase::installGlobalWrapper()
{
    // Any earlier global wrapper is deleted first, even one this object did not install.
    delete DataWrapper;
    DataWrapper = new TJUVADataWrapper;
    m_ownsGlobal = true;
    connect(*DataWrapper);
}

void TestDatabase::exec(const QString& sql, const QVariantList& values) const
{
    Q_ASSERT(DataWrapper);
    SeedData::exec(DataWrapper->Query(1), sql, values);
}

int TestDatabase::count(const QString& sql) const
{
    return count(DataWrapper->Query(4), sql);
}

int TestDatabase::count(TJUVAQuery& q, const QString& sql)
{
    // The query is closed before and after, so a q left open by a caller still works and is left
    // free for reuse.
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    q.Execute();
    // Reads field 1 of the first row. A statement that returns no row gives -1.
    const int n = q.Fetch() ? q.GetFieldInteger(1) : -1;
    q.CloseQuery();
    return n;
}

void TestDatabase::seedParameters(const QVariantHash& overrides) const
{
    QVariantHash values = overrides;
    // Company defaults to "Test Company" unless the overrides name it.
    if (!values.contains(QStringLiteral("Company")))
        values.insert(QStringLiteral("Company"), QStringLiteral("Test Company"));
    SeedData::insertParameters(DataWrapper->Query(1), values);
}

QString TestDatabase::writeIni(const QString& extraSections) const
{
    const QString path = m_dir.filePath(QStringLiteral("JUVA.INI"));
    QFile f(path);
    // An existing JUVA.INI is overwritten. A file that cannot be opened aborts the test
    // executable.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write JUVA.INI");
    QTextStream out(&f);
    // DataPath and FLOWpath both point at the temporary folder. extraSections is appended verbatim
    // after the DataPaths section.
    out << "[Database]\nDBtype=" << m_type << "\nHost=" << m_server << "\nDatabase=" << m_database
        << "\nUser=" << m_user << "\n\n[DataPaths]\nDataPath=" << m_dir.path() << "\nFLOWpath=" << m_dir.path()
        << "\n" << extraSections;
    return path;
}
