#pragma once

#include <QString>

// The demo installation: a SQLite database with a small, realistic company
// (two divisions, their departments and workflows, some twenty documents of the
// three shown types, users at several security levels, a committee), the
// folders the INI file names, and a JUVA.INI of type "ACCESS" pointing at it.
namespace DemoDatabase {

// Creates it all in folder (made if missing; an earlier demo there is replaced).
// Throws DatabaseError when the database cannot be written.
void create(const QString& folder);

} // namespace DemoDatabase
