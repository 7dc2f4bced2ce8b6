/*
 * Keeps a process-wide count of the database files that connections hold open, keyed by canonical
 * path and guarded by one mutex, and checks candidate files against each registered database and
 * its -wal, -shm and -journal companions. databaseOpened and databaseClosed keep the count, and
 * databaseOpen reads it. allows and allowsOpened compare a candidate by stat's device and inode,
 * or by resolved path when nothing exists there yet. The widget overload shows the refusal in an
 * error box.
 */
#include "platform/FileGate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <sys/stat.h>

#include "platform/MessageBox.h"

namespace FileGate {

namespace {

// The database files that connections of this process hold open, by their
// canonical path, with the number of connections on each.
struct Registry
{
    QMutex mutex;
    QHash<QString, int> count;
};

Registry& registry()
{
    static Registry r;
    return r;
}

QString canonical(const QString& file)
{
    // canonicalFilePath is empty for a file that does not exist yet, so the cleaned absolute path
    // is the key instead.
    const QString path = QFileInfo(file).canonicalFilePath();
    return path.isEmpty() ? QDir::cleanPath(QFileInfo(file).absoluteFilePath()) : path;
}

// The files SQLite keeps beside a database file.
const QLatin1String Companions[] = {QLatin1String("-wal"), QLatin1String("-shm"), QLatin1String("-journal")};

struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool exists = false;

    bool sameFile(const Identity& other) const
    {
        // Both sides must exist, so two missing files never match even though both hold device 0
        // and inode 0.
        return exists && other.exists && device == other.device && inode == other.inode;
    }
};

Identity identityOf(const QString& path)
{
    struct stat info {};
    // A failed stat gives the default identity, which matches no file.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_dev, info.st_ino, true};
}

// False, with the refusal for path, when the file given by its identity (or,
// for a file not there yet, by its resolved name) is one of a registered
// database's files.
bool allowsFile(const Identity& chosen, const QString& target, const QString& path, QString* refusal)
{
    QStringList databases;
    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        // The paths are copied under the lock so that the stat calls below run without holding the
        // mutex.
        databases = r.count.keys();
    }
    for (const QString& database : std::as_const(databases)) {
        QStringList files{database};
        for (const QLatin1String& companion : Companions)
            files << database + companion;
        for (const QString& file : std::as_const(files)) {
            // A file matches by resolved name or by identity; allowsOpened passes an empty target,
            // so only its identity counts there.
            if (target != file && !chosen.sameFile(identityOf(file)))
                continue;
            if (refusal) {
                const QString shown = QDir::toNativeSeparators(path);
                *refusal = file == database
                    ? QStringLiteral("%1 is the program's database.").arg(shown)
                    : QStringLiteral("%1 is part of the program's database %2.")
                          .arg(shown, QDir::toNativeSeparators(database));
                *refusal += QStringLiteral(" The program never opens, reads or writes its database files as "
                                           "documents: please choose another file.");
            }
            return false;
        }
    }
    return true;
}

} // namespace

QString resolved(const QString& path)
{
    QFileInfo info(path);
    // At most 40 hops, so a loop of links still ends.
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info = QFileInfo(info.symLinkTarget());
    // Only the folder is canonicalised and the file name is kept, so a file not yet written
    // resolves too: "/tmp/l/new" with l linked to /data gives "/data/new".
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : QDir(folder).filePath(info.fileName());
}

void databaseOpened(const QString& file)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    ++r.count[canonical(file)];
}

void databaseClosed(const QString& file)
{
    Registry& r = registry();
    const QString key = canonical(file);
    QMutexLocker lock(&r.mutex);
    const auto it = r.count.find(key);
    // Closing a file that was never registered changes nothing; an entry is removed once its count
    // reaches zero.
    if (it != r.count.end() && --it.value() <= 0)
        r.count.erase(it);
}

bool databaseOpen(const QString& file)
{
    const QString key = canonical(file);
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return r.count.contains(key);
}

bool allows(const QString& path, QString* refusal)
{
    // An empty path names no file and is allowed.
    return path.isEmpty() || allowsFile(identityOf(path), resolved(path), path, refusal);
}

bool allowsOpened(const struct stat& opened, const QString& path, QString* refusal)
{
    return allowsFile({opened.st_dev, opened.st_ino, true}, QString(), path, refusal);
}

bool allows(QWidget* parent, const QString& path)
{
    QString refusal;
    if (allows(path, &refusal))
        return true;
    MessageBox::error(parent, refusal);
    return false;
}

} // namespace FileGate
