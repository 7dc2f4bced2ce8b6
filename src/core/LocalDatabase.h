#pragma once

#include <QString>
#include <QStringList>

class TJUVAConnection;

// The remote user's local database: one SQLite file in a folder private to
// the user, laid out by schema/local-sqlite.sql (compiled in), marked with the
// layout version (PRAGMA user_version) and the central database whose copies
// it keeps. A file that is missing, damaged, of an older layout or of another
// central database is moved aside and built again.
namespace LocalDatabase {

// The version of the layout; a file of another version is rebuilt.
constexpr int SchemaVersion = 1;

// The folder: the INI [Linux] LiteFolder, else "JuvaLite" in the user's data folder.
QString Folder();
// The file in it: the INI LiteDatabase (a bare file name), else "JuvaLite.sqlite".
QString File();
// Makes the folder (and the folders above it) private to this user; false,
// with the reason, when it cannot be had.
bool CreateFolder(QString* error = nullptr);

// The statements of the layout, in order.
QStringList SchemaStatements();

// What a connection leads to, as the file records it.
QString CentralIdentity(const TJUVAConnection& central);

enum class State {
    Current,      // the layout and central database match
    Missing,      // no file, or an empty one
    Damaged,      // not a database, or a table or column missing or different
    Version3,     // the copies of documents without the GAF objects of version 4
    Older,        // another layout version
    OtherCentral, // the copies of another central database
};
// Looks at the file without changing it.
State Inspect(const QString& file, const QString& centralIdentity, QString* detail = nullptr);
// What the user is told before the file is built again.
QString RebuildMessage(State state);
// Builds a new file in one transaction beside the old one, then moves the old
// one aside (to <file>.old) and the new one into its place. False, with the
// reason, when it cannot be built; the old file then stays as it was.
bool Rebuild(const QString& file, const QString& centralIdentity, QString* error = nullptr);

} // namespace LocalDatabase
