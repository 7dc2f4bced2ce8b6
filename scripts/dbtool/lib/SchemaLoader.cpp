/*
 * Picks the DDL file for the connection's engine, splits it into statements and runs them one by
 * one. createSqliteFile replaces a file with a fresh empty SQLite database, connects to it,
 * switches it to WAL and loads the schema into it.
 */
#include "SchemaLoader.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlError>

#include "core/data/DataMod.h"

namespace SchemaLoader {

QString schemaFile(const TJUVAConnection& connection)
{
    QString name;
    switch (connection.engine()) {
    case SqlText::Engine::SQLite:
        name = QStringLiteral("sqlite.sql");
        break;
    case SqlText::Engine::MySql:
        name = QStringLiteral("mariadb.sql");
        break;
    case SqlText::Engine::SqlServer:
        name = QStringLiteral("sqlserver.sql");
        break;
    }
    // The JUVA_SCHEMA_DIR environment variable, when set, overrides the folder built in at compile
    // time.
    const QString dir = qEnvironmentVariable("JUVA_SCHEMA_DIR", QStringLiteral(JUVA_SCHEMA_DIR));
    return dir + QLatin1Char('/') + name;
}

// Blank lines, "--" lines and GO lines are dropped after trimming, but kept lines are added
// untrimmed. A statement ends at a line whose trimmed text ends in ";", and that semicolon is
// chopped. For example, "CREATE TABLE T (", "  A INT", ");" gives "CREATE TABLE T (\n  A INT\n)".
// A ";" in mid-line does not split, and text left without a final ";" becomes the last statement.
QStringList statements(const QString& ddl)
{
    QStringList result;
    QString current;
    const QStringList lines = ddl.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("--")))
            continue;
        if (line.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0)
            continue;
        current += raw + QLatin1Char('\n');
        if (line.endsWith(QLatin1Char(';'))) {
            current = current.trimmed();
            current.chop(1);
            result.append(current);
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        result.append(current.trimmed());
    return result;
}

void create(TJUVAConnection& connection)
{
    QFile file(schemaFile(connection));
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("Cannot read the schema file %1").arg(file.fileName()));
    const QStringList list = statements(QString::fromUtf8(file.readAll()));
    QSqlQuery q(connection.database());
    for (const QString& sql : list) {
        // Stops at the first failure, whose message carries the driver's error and the first 200
        // characters of the statement. Statements already run stay applied.
        if (!q.exec(sql))
            throw DatabaseError(QStringLiteral("%1\n%2").arg(q.lastError().text(), sql.left(200)),
                                q.lastError().nativeErrorCode());
    }
}

void createSqliteFile(const QString& fileName)
{
    // Any existing database at that path is deleted first, and the empty file is closed by the end
    // of the block before the connection opens it.
    QFile::remove(fileName);
    {
        QFile f(fileName);
        if (!f.open(QIODevice::WriteOnly))
            throw DatabaseError(QStringLiteral("Cannot create %1").arg(fileName));
    }
    TJUVAConnection connection(QStringLiteral("schema-loader"));
    connection.SetupConnection(QStringLiteral("SQLITE"), QString(), fileName, QString());
    connection.Connect();
    QSqlQuery(connection.database()).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    create(connection);
}

} // namespace SchemaLoader
