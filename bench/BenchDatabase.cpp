/*
 * Turns the benchmark's command-line options into one or two database descriptions. Each
 * description can be turned back into options, into a connection of the data-access layer, into a
 * direct Qt SQL connection or into a JUVA.INI section. takeFromArguments comes first: it consumes
 * its options from the argument list so that the caller sees only what is left, and the other
 * methods work on the fields it filled. The MariaDB password is not kept in the struct; openDirect
 * reads it from DatabasePasswords, which takeFromArguments may set from the environment
 * beforehand.
 */
#include "BenchDatabase.h"

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

#include "core/data/DataMod.h"

namespace {

// Removes the option and the value after it from args and returns the value. Only the first
// occurrence is taken. An absent option gives an empty string, so an option given an empty value
// reads as missing. It throws when the option is the last word, e.g. {"--sqlite"} has i = 0 and
// size 1.
QString takeValue(QStringList& args, const QString& option)
{
    const int i = int(args.indexOf(option));
    if (i < 0)
        return QString();
    if (i + 1 >= args.size())
        throw std::invalid_argument(qPrintable(option + QStringLiteral(" needs a value")));
    const QString value = args.at(i + 1);
    args.remove(i, 2);
    return value;
}

} // namespace

QList<BenchDatabase> BenchDatabase::takeFromArguments(QStringList& args)
{
    // Set before any option is read, so that openDirect later finds the password from the
    // environment.
    if (qEnvironmentVariableIsSet("JUVA_DB_PASSWORD"))
        DatabasePasswords::set(qEnvironmentVariable("JUVA_DB_PASSWORD"), DatabasePasswords::defaultFile());
    QList<BenchDatabase> result;
    const QString file = takeValue(args, QStringLiteral("--sqlite"));
    if (!file.isEmpty())
        result.append({QStringLiteral("SQLITE"), QString(), file, QString()});
    const QString server = takeValue(args, QStringLiteral("--mariadb"));
    // --database and --user are removed even without --mariadb, so they never stay in args for the
    // caller.
    const QString database = takeValue(args, QStringLiteral("--database"));
    QString user = takeValue(args, QStringLiteral("--user"));
    if (!server.isEmpty()) {
        if (database.isEmpty())
            throw std::invalid_argument("--mariadb needs --database NAME");
        // An absent --user becomes JUVAI.
        result.append({QStringLiteral("MYSQL"), server, database, user.isEmpty() ? QStringLiteral("JUVAI") : user});
    }
    // Both --sqlite and --mariadb may be given; the list then holds the SQLite database first.
    if (result.isEmpty())
        throw std::invalid_argument("name a database: --sqlite FILE and/or --mariadb HOST:PORT --database NAME");
    return result;
}

QStringList BenchDatabase::arguments() const
{
    // Any type other than MYSQL is written back as --sqlite, with the file taken from database.
    // --user is always written, already holding the default if it was absent, so takeFromArguments
    // reads the same values back.
    if (!isMySQL())
        return {QStringLiteral("--sqlite"), database};
    return {QStringLiteral("--mariadb"), server, QStringLiteral("--database"), database, QStringLiteral("--user"), user};
}

void BenchDatabase::connect(TJUVAConnection& connection) const
{
    connection.SetupConnection(type, server, database, user);
    connection.Connect();
}

QSqlDatabase BenchDatabase::openDirect(const QString& connectionName) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(isMySQL() ? QStringLiteral("QMYSQL") : QStringLiteral("QSQLITE"),
                                                connectionName);
    if (isMySQL()) {
        // HOST:PORT is split at the last colon: "dbhost:3306" gives host "dbhost" and port 3306. A
        // server without a colon, or one whose only colon is at position 0, is used whole as the
        // host name, and the driver's default port stays. A port that is not a number gives toInt
        // 0.
        const int colon = int(server.lastIndexOf(QLatin1Char(':')));
        db.setHostName(colon > 0 ? server.left(colon) : server);
        if (colon > 0)
            db.setPort(server.mid(colon + 1).toInt());
        db.setUserName(user);
        db.setPassword(DatabasePasswords::login());
    }
    db.setDatabaseName(database);
    if (!db.open())
        throw DatabaseError(db.lastError().text());
    // The same engine settings as the program's connections, so that a
    // baseline differs from the program only by the program's own work.
    if (!isMySQL())
        QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    return db;
}

QString BenchDatabase::iniSection() const
{
    // Fields may be empty, e.g. Host and User for SQLite.
    return QStringLiteral("[Database]\nDBtype=%1\nHost=%2\nDatabase=%3\nUser=%4\n").arg(type, server, database, user);
}
