#pragma once

#include <QString>
#include <QStringList>

// What another client of a SQLite database sees, for tests that keep the
// program's locks on its database.
namespace DatabaseLocks {

// The POSIX locks this process holds on a file, as the kernel lists them
// ("POSIX WRITE <start> <end>"), sorted; "no file" when there is none.
QStringList held(const QString& file);

// Runs sql through the sqlite3 program, a client of its own; its output, or
// "sqlite3 failed: " and the reason.
QString sqlite3(const QString& database, const QString& sql);

} // namespace DatabaseLocks
