#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class TJUVAConnection;

// The database a benchmark run works on: a SQLite file or a database on a
// MariaDB server, taken from the command line:
//   --sqlite FILE
//   --mariadb HOST:PORT --database NAME [--user USER]
// The MariaDB password comes from JUVA_DB_PASSWORD or the built-in default.
struct BenchDatabase
{
    QString type; // "SQLITE" or "MYSQL"
    QString server;
    QString database;
    QString user;

    bool isMySQL() const { return type == QLatin1String("MYSQL"); }
    QString label() const { return isMySQL() ? QStringLiteral("MariaDB") : QStringLiteral("SQLite"); }

    // Reads the options above from args (removing them); throws
    // std::invalid_argument with a message when they are incomplete.
    static QList<BenchDatabase> takeFromArguments(QStringList& args);
    // The options that name this database, as takeFromArguments reads them.
    QStringList arguments() const;
    // Sets up and connects a connection of the data-access layer.
    void connect(TJUVAConnection& connection) const;
    // A plain Qt SQL connection to the same database, for the baselines.
    QSqlDatabase openDirect(const QString& connectionName) const;
    // The [Database] section of a JUVA.INI that names this database.
    QString iniSection() const;
};
