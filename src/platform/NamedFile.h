#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QFile;

// The one way in for a file whose name comes from outside the program: typed
// or chosen by the user, stored in a row, named by a document, an INI value
// or a feed. None of the program's database files is ever opened, read or
// written here; the file gate's refusal is the error. The name is taken once,
// without opening anything (O_PATH: it never waits on a pipe, and its close
// drops no lock; links are followed), the file it names is checked (a regular
// file, not the database's, within the limit), and that very file is then
// opened and read or written, whatever the name has come to mean meanwhile.
// A folder, a device or a pipe named as a document is refused unopened.
//
// Libraries are handed the bytes read here (dxflib, hunspell's word list,
// libcurl's certificates) or the device opened here (QuaZip); one that opens
// files only by name itself (hunspell's dictionaries) gets a name only after
// FileGate::allows.
namespace NamedFile {

constexpr qint64 NoLimit = -1;

enum class Outcome {
    Done,
    Refused,  // a file of an open database (the gate's message)
    Failed,   // missing, not a regular file, or the system refused it
    TooLarge, // more than the limit given
};

// Opens the file for reading; one of more than maxBytes is not opened.
Outcome open(QFile& file, const QString& path, QString* error = nullptr, qint64 maxBytes = NoLimit);
// Reads the whole file; one of more than maxBytes is not read.
Outcome read(const QString& path, QByteArray* contents, QString* error = nullptr, qint64 maxBytes = NoLimit);

// Writes contents as the whole file at once (SaveFile): a failure leaves an
// earlier file of that name as it was.
bool write(const QString& path, const QByteArray& contents, QString* error = nullptr);
// Adds contents at the end of the file, creating it when it is not there.
bool append(const QString& path, const QByteArray& contents, QString* error = nullptr);

// ---- Test hook --------------------------------------------------------------
// Called with the name after the file it names has been checked and before
// that file is opened to be read or written; empty: none.
void setCheckedHook(std::function<void(const QString& path)> hook);

} // namespace NamedFile
