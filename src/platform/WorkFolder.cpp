#include "platform/WorkFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryFile>

#include "platform/PathResolver.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString& currentPath()
{
    static QString p;
    return p;
}

QString withSlash(QString p)
{
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

// Makes the folder with mode 0700, or accepts it when it exists already as a
// real folder of this user (its mode is then set to 0700).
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
        QStringLiteral("MPRT/HEPROC_files"), QStringLiteral("JDictionary")};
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

void WorkFolder::removeWorkingCopies()
{
    if (path().isEmpty())
        return;
    for (const QString& sub : {QString(), QStringLiteral("DAS"), QStringLiteral("DAS2"), QStringLiteral("MPRT")}) {
        const QDir dir(path() + sub);
        for (const QString& name :
             dir.entryList({QStringLiteral("*HEPROC.*")}, QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(dir.filePath(name));
    }
}

bool WorkFolder::create(const QStringList& roots, QString* error)
{
    currentPath().clear();
    QStringList reasons;
    for (const QString& root : roots) {
        if (!isWritable(root)) {
            if (!root.isEmpty())
                reasons.append(QStringLiteral("%1 cannot be written.").arg(root));
            continue;
        }
        const QString folder = withSlash(root) + QStringLiteral("JReadV4-%1").arg(::geteuid());
        QString reason;
        bool ok = ensurePrivateFolder(folder, &reason);
        for (int i = 0; ok && i < SubFolders().size(); ++i)
            ok = ensurePrivateFolder(folder + QLatin1Char('/') + SubFolders().at(i), &reason);
        if (ok) {
            currentPath() = withSlash(folder);
            // What an earlier run left (it ended with a document open) is of no use.
            removeWorkingCopies();
            return true;
        }
        reasons.append(reason);
    }
    if (error)
        *error = reasons.join(QLatin1Char('\n'));
    return false;
}

QString WorkFolder::path()
{
    return currentPath();
}

QString WorkFolder::subFolder(const QString& name)
{
    return currentPath().isEmpty() ? QString() : withSlash(currentPath() + name);
}
