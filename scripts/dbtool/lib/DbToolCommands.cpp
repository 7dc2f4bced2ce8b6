/*
 * Parses the juva-dbtool command line and runs one of three jobs: a SQLite database file, a
 * MariaDB database, or the demo installation. run first strips --force from anywhere in the
 * arguments. It then matches the command name together with its exact count of remaining
 * arguments, and any mismatch falls through to usage. The MariaDB path connects to the server
 * without a database name, looks the name up in information_schema, drops it only under --force,
 * creates it, then opens a second connection on the new database for the schema. A DatabaseError
 * thrown by any step becomes a message and exit code 1.
 */
#include "DbToolCommands.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTextStream>

#include "DemoDatabase.h"
#include "SchemaLoader.h"
#include "core/data/DataMod.h"

namespace DbToolCommands {

namespace {

// Prints the command forms and returns 2, the usage-error code that run hands back whenever no
// command form matches its arguments.
int usage(QTextStream& err)
{
    err << "usage: juva-dbtool create-sqlite FILE [--force]\n"
           "       juva-dbtool create-mariadb HOST[:PORT] DATABASE USER [--force]\n"
           "       juva-dbtool demo FOLDER\n"
           "--force replaces a database that exists already.\n";
    return 2;
}

// Returns 1 and leaves the existing file or database untouched; what is the already formatted
// description, e.g. "The file demo.db".
int refuse(QTextStream& err, const QString& what)
{
    err << "juva-dbtool: " << what << " exists already; give --force to drop it and create it afresh\n";
    return 1;
}

// Answers true when information_schema lists a schema of exactly this name. A failed query throws
// rather than answering false, so a broken connection is never taken for a free name.
bool databaseExists(const TJUVAConnection& server, const QString& name)
{
    QSqlQuery q(server.database());
    q.prepare(QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"));
    q.addBindValue(name);
    if (!q.exec())
        throw DatabaseError(QStringLiteral("Cannot look for database %1").arg(name));
    return q.next();
}

// name arrives with its back-quotes already removed by run, so it cannot end the quoted identifier
// early in the DROP and CREATE statements. The first connection names no database, since the
// target may not exist yet.
int createMariaDb(const QString& host, const QString& name, const QString& user, bool force, QTextStream& err)
{
    TJUVAConnection server(QStringLiteral("dbtool-server"));
    server.SetupConnection(QStringLiteral("MYSQL"), host, QString(), user);
    server.Connect();
    if (databaseExists(server, name)) {
        if (!force)
            return refuse(err, QStringLiteral("The database %1 on %2").arg(name, host));
        // A name cannot be a bound parameter; back-quotes are taken out of it.
        if (!QSqlQuery(server.database()).exec(QStringLiteral("DROP DATABASE `%1`").arg(name)))
            throw DatabaseError(QStringLiteral("Cannot drop database %1").arg(name));
    }
    // Runs whether or not a drop happened; every database this command makes gets the utf8mb4
    // character set.
    if (!QSqlQuery(server.database()).exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(name)))
        throw DatabaseError(QStringLiteral("Cannot create database %1").arg(name));
    TJUVAConnection db(QStringLiteral("dbtool-db"));
    db.SetupConnection(QStringLiteral("MYSQL"), host, name, user);
    db.Connect();
    SchemaLoader::create(db);
    return 0;
}

} // namespace

// Works on a copy so the caller's list is left alone. removeAll lets --force stand anywhere, and a
// repeated --force counts once.
int run(const QStringList& arguments, QTextStream& err)
{
    QStringList args = arguments;
    const bool force = args.removeAll(QStringLiteral("--force")) > 0;
    if (args.isEmpty())
        return usage(err);
    const QString command = args.takeFirst();
    try {
        if (command == QLatin1String("create-sqlite") && args.size() == 1) {
            // An existing file is refused unless --force is given; with --force it goes straight
            // to createSqliteFile.
            if (QFileInfo::exists(args.at(0)) && !force)
                return refuse(err, QStringLiteral("The file %1").arg(args.at(0)));
            SchemaLoader::createSqliteFile(args.at(0));
            return 0;
        }
        if (command == QLatin1String("create-mariadb") && args.size() == 3)
            return createMariaDb(args.at(0), QString(args.at(1)).remove(QLatin1Char('`')), args.at(2), force, err);
        // The demo command takes no --force: with it this test fails and the call ends in usage,
        // exit code 2.
        if (command == QLatin1String("demo") && args.size() == 1 && !force) {
            DemoDatabase::create(args.at(0));
            return 0;
        }
    } catch (const DatabaseError& e) {
        // Only DatabaseError is turned into a message here; any other exception reaches the
        // caller.
        err << "juva-dbtool: " << e.message() << "\n";
        return 1;
    }
    return usage(err);
}

} // namespace DbToolCommands
