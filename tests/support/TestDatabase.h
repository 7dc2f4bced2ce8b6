#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class TJUVADataWrapper;
class TJUVAQuery;

// A fresh database with every table, for one test executable. The engine comes
// from JUVA_TEST_ENGINE (SQLITE, the default, or MYSQL); for MariaDB the server
// is the one scripts/test.sh starts, found through JUVA_TEST_MARIADB_HOST
// ("host:port") and JUVA_TEST_MARIADB_USER, with a database of its own that is
// dropped again at the end.
// Mark a test source with JUVA_DB_TEST to have it run on both engines.
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();

    static QString engineFromEnvironment();
    bool isMySQL() const { return m_type == QLatin1String("MYSQL"); }
    QString dbType() const { return m_type; }
    QString server() const { return m_server; }
    QString database() const { return m_database; }
    QString user() const { return m_user; }
    // A folder that lives as long as this object.
    QString tempPath() const { return m_dir.path(); }

    // Configures and connects connections 1 to 5, 13, 14 and 7 of the wrapper.
    void connect(TJUVADataWrapper& wrapper) const;
    // Sets up the global DataWrapper on this database (and frees it on destruction).
    void installGlobalWrapper();

    // Runs a statement on connection 1 of the global wrapper (for seeding).
    void exec(const QString& sql, const QVariantList& values = {}) const;
    // The first column of the first row a counting statement returns, read on
    // connection 4 of the global wrapper, or on q; -1 without a row.
    int count(const QString& sql) const;
    static int count(TJUVAQuery& q, const QString& sql);
    // Inserts a J_PARM row with sensible values; overrides by column name.
    void seedParameters(const QVariantHash& overrides = {}) const;
    // Writes a JUVA.INI for this database into tempPath() and returns its path.
    QString writeIni(const QString& extraSections = QString()) const;

private:
    void create();

    QTemporaryDir m_dir;
    QString m_type;
    QString m_server;
    QString m_database;
    QString m_user;
    bool m_ownsGlobal = false;
};
