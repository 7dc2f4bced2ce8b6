#pragma once

#include <QString>
#include <QStringList>

class TJUVAConnection;

// Creates the system's tables on a connected database from schema/<engine>.sql.
namespace SchemaLoader {

QString schemaFile(const TJUVAConnection& connection);
// The statements of a DDL file: split at ";" ending a line, "--" comments dropped.
QStringList statements(const QString& ddl);
// Runs every statement; throws DatabaseError on the first that fails.
void create(TJUVAConnection& connection);
// Creates an empty SQLite database file (WAL journal) with every table.
void createSqliteFile(const QString& fileName);

} // namespace SchemaLoader
