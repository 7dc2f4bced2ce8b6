#include "platform/WorkFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryFile>

#include "platform/PathResolver.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Current
{
    QString userFolder; // "JReadV4-<uid>/"
    QString path;       // this program's own folder in it
    int lock = -1;      // its lock file, held with flock() while the program runs
};

Current& current()
{
    static Current c;
    return c;
}

const QString LockName = QStringLiteral(".lock");
const QString RunPrefix = QStringLiteral("run-");
const QString DictionaryFolder = QStringLiteral("JDictionary");

QString withSlash(QString p)
{
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

// Makes the folder with mode 0700, or accepts it when it exists already as a
// real folder of this user (its mode is then set to 0700). The name has no
// trailing "/", which would let a link pass for the folder it points to.
bool ensurePrivateFolder(const QString& folder, QString* reason)
{
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        *reason = QStringLiteral("%1 cannot be created.").arg(folder);
        return false;
    }
    struct stat st = {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *reason = QStringLiteral("%1 is not a folder.").arg(folder);
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        *reason = QStringLiteral("%1 belongs to another user.").arg(folder);
        return false;
    }
    if ((st.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        *reason = QStringLiteral("%1 cannot be made private.").arg(folder);
        return false;
    }
    return true;
}

int openLock(const QString& file, int flags)
{
    return ::open(QFile::encodeName(file).constData(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// True when no running program holds the lock in the run folder. The lock is
// an flock() on a file (SQLite's POSIX locks are not disturbed by it) that a
// program takes as it makes its folder and holds until it ends: a process id
// that the system gave again to another process does not keep a folder alive.
bool abandoned(const QString& runFolder)
{
    const int fd = openLock(runFolder + LockName, O_RDONLY);
    if (fd < 0)
        return true;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// Under the user folder's lock (so that two programs starting at once do not
// take each other's new folder for an abandoned one): removes the run folders
// of programs that no longer run and makes this program's own, locked.
bool makeRunFolder(const QString& userFolder, QString* reason)
{
    const int userLock = openLock(userFolder + LockName, O_RDWR | O_CREAT);
    if (userLock < 0 || ::flock(userLock, LOCK_EX) != 0) {
        if (userLock >= 0)
            ::close(userLock);
        *reason = QStringLiteral("%1 cannot be locked.").arg(userFolder);
        return false;
    }
    const QDir user(userFolder);
    for (const QString& name : user.entryList({RunPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoSymLinks)) {
        const QString folder = user.filePath(name) + QLatin1Char('/');
        if (abandoned(folder))
            QDir(folder).removeRecursively();
    }
    const QString name = RunPrefix + QString::number(::getpid());
    bool ok = ensurePrivateFolder(userFolder + name, reason);
    const QString folder = userFolder + name + QLatin1Char('/');
    for (int i = 0; ok && i < WorkFolder::SubFolders().size(); ++i)
        ok = ensurePrivateFolder(folder + WorkFolder::SubFolders().at(i), reason);
    int lock = ok ? openLock(folder + LockName, O_RDWR | O_CREAT) : -1;
    if (ok && (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0)) {
        *reason = QStringLiteral("%1 cannot be locked.").arg(folder);
        ok = false;
    }
    if (ok) {
        current().path = folder;
        current().lock = lock;
    } else if (lock >= 0) {
        ::close(lock);
    }
    ::close(userLock);
    return ok;
}

// Lets go of this program's folder (its lock, and the folder itself when asked).
void release(bool removeFolder)
{
    Current& c = current();
    if (removeFolder && !c.path.isEmpty())
        QDir(c.path).removeRecursively();
    if (c.lock >= 0)
        ::close(c.lock);
    c = Current();
}

} // namespace

bool WorkFolder::ensurePrivate(const QString& folder, QString* reason)
{
    QString why;
    const bool ok = ensurePrivateFolder(folder, &why);
    if (!ok && reason)
        *reason = why;
    return ok;
}

const QStringList& WorkFolder::SubFolders()
{
    static const QStringList folders = {
        QStringLiteral("HEPROC_files"), QStringLiteral("DAS"),  QStringLiteral("DAS/HEPROC_files"),
        QStringLiteral("DAS2"),         QStringLiteral("DAS2/HEPROC_files"), QStringLiteral("MPRT"),
        QStringLiteral("MPRT/HEPROC_files")};
    return folders;
}

QString WorkFolder::fileIn(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || !PathResolver::isPlainName(name))
        return QString();
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QFileInfo file(withSlash(folder) + name);
    const QString canonical = file.canonicalFilePath();
    if (canonicalFolder.isEmpty() || canonical.isEmpty() || !QFileInfo(canonical).isFile()
        || QFileInfo(canonical).absolutePath() != canonicalFolder)
        return QString();
    return canonical;
}

bool WorkFolder::isWritable(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(withSlash(folder) + QStringLiteral("TESTTEMP-XXXXXX.TXT"));
    return probe.open() && probe.write("TEST\n") == 5;
}

bool WorkFolder::create(const QStringList& roots, QString* error)
{
    release(false);
    QStringList reasons;
    for (const QString& root : roots) {
        if (!isWritable(root)) {
            if (!root.isEmpty())
                reasons.append(QStringLiteral("%1 cannot be written.").arg(root));
            continue;
        }
        const QString leaf = withSlash(root) + QStringLiteral("JReadV4-%1").arg(::geteuid());
        const QString userFolder = leaf + QLatin1Char('/');
        QString reason;
        if (ensurePrivateFolder(leaf, &reason)
            && ensurePrivateFolder(userFolder + DictionaryFolder, &reason)
            && makeRunFolder(userFolder, &reason)) {
            current().userFolder = userFolder;
            return true;
        }
        reasons.append(reason);
    }
    if (error)
        *error = reasons.join(QLatin1Char('\n'));
    return false;
}

void WorkFolder::remove()
{
    release(true);
}

QString WorkFolder::userFolder()
{
    return current().userFolder;
}

QString WorkFolder::path()
{
    return current().path;
}

QString WorkFolder::subFolder(const QString& name)
{
    return path().isEmpty() ? QString() : withSlash(path() + name);
}
