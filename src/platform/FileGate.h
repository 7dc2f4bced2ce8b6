#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

class QWidget;

// The program's own database files are never opened, read or written as a
// file the user chose (or typed, or that data names). SQLite's locks are
// POSIX locks: closing any descriptor of the database file, its -wal, -shm
// or -journal drops every lock the process holds on it, and a write over one
// of them destroys the database under every client.
//
// The data-access layer registers each SQLite database file while a
// connection holds it open; every reader and writer of a file that does not
// belong to the program asks the gate first.
namespace FileGate {

// Registry: a connection opened (closed) on the database file. Counted, so
// that several connections may hold one file.
void databaseOpened(const QString& file);
void databaseClosed(const QString& file);
// True while a connection of this process holds the database file open.
bool databaseOpen(const QString& file);

// The gate on a name, for callers that hand a name on (dialogs, programs
// started) or make a new file. False, with the reason for the user in
// *refusal, when path is (or names through a link) the main file, -wal, -shm
// or -journal of a database that a connection of this process holds open.
// Files are compared by device and inode (stat opens nothing) and, for files
// that do not exist yet, by their resolved path.
bool allows(const QString& path, QString* refusal = nullptr);
// The same, showing the refusal as an error box over parent.
bool allows(QWidget* parent, const QString& path);
// The gate on the file an open descriptor refers to, as fstat tells it (an
// O_PATH descriptor, whose close drops no lock, will do): false, with the
// reason naming it as path, when it is one of those files.
bool allowsOpened(const struct stat& opened, const QString& path, QString* refusal = nullptr);

// Where path leads, whether or not the file exists yet: links followed (a
// link to a file still to be written too), the folder resolved.
QString resolved(const QString& path);

} // namespace FileGate
