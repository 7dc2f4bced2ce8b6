#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// A file named from outside written whole or not at all. The gate is asked
// about the name first (a file of the program's database is never replaced).
// The contents go into a new file beside the file the name leads to (a link's
// target: the link stays a link); every write, the flush to disk and the close
// are checked, so that a full disk or a quota is an error the user sees; and
// only a file written whole is renamed over the earlier one, with the earlier
// file's mode (a new file gets the user's usual mode, 0666 less the umask).
// Whatever fails leaves an earlier file byte for byte as it was.
class SaveFile
{
public:
    explicit SaveFile(const QString& path);
    // A new file not put in place is removed.
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Makes the new file; false when the name is refused, leads to something
    // other than a file, or no file can be made beside it.
    bool open();
    // Writes the next bytes; false once a write has failed (nothing more is
    // written then).
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& data) { return write(data.constData(), data.size()); }
    // Puts the new file in place; false when anything failed.
    bool commit();

    qint64 written() const { return m_written; }
    // Why the save failed, for the user, naming the file; empty while all is well.
    QString errorString() const { return m_error; }

private:
    bool fail(const QString& reason);
    bool failWithErrno();

    QString m_path;    // as given
    QString m_target;  // the file the name leads to
    QString m_partial; // the new file beside it
    int m_descriptor = -1;
    bool m_replaces = false; // an earlier file is there
    mode_t m_mode = 0;       // the earlier file's
    qint64 m_written = 0;
    QString m_error;
};
