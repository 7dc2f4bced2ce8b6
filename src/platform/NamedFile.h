#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// The one way in for a file whose name comes from outside the program: typed
// or chosen by the user, stored in a row, named by a document, an INI value
// or a feed. The file gate (FileGate) is asked before anything is opened, so
// that none of the program's database files is ever opened, read or written
// here; its refusal is the error. Only regular files are read or written (a
// folder, a device or a pipe named as a document is refused before it is
// opened).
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

// Writes contents as the whole file at once (QSaveFile): a failure leaves an
// earlier file of that name as it was.
bool write(const QString& path, const QByteArray& contents, QString* error = nullptr);
// Adds contents at the end of the file, creating it when it is not there.
bool append(const QString& path, const QByteArray& contents, QString* error = nullptr);

} // namespace NamedFile
