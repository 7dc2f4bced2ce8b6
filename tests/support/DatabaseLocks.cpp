#include "support/DatabaseLocks.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>

namespace DatabaseLocks {

QStringList held(const QString& file)
{
    struct stat target {};
    if (::stat(QFile::encodeName(file).constData(), &target) != 0)
        return {QStringLiteral("no file")};
    // Each open file of this process on the file, with the locks taken through
    // it ("lock:\t1: POSIX  ADVISORY  READ 1234 08:01:5678 128 128"). Not
    // /proc/locks: the kernel writes that list in pieces, and a lock another
    // process takes or drops between two pieces shows one of ours twice or
    // not at all.
    QStringList held;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : descriptors.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat info {};
        if (::stat(QFile::encodeName(descriptors.filePath(fd)).constData(), &info) != 0
            || info.st_dev != target.st_dev || info.st_ino != target.st_ino)
            continue;
        QFile fdinfo(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (!fdinfo.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : fdinfo.readAll().split('\n')) {
            if (!line.startsWith("lock:"))
                continue;
            const QStringList f = QString::fromLatin1(line.mid(5)).simplified().split(QLatin1Char(' '));
            if (f.size() >= 8 && f.at(1) == QLatin1String("POSIX"))
                held << QStringList{f.at(1), f.at(3), f.at(6), f.at(7)}.join(QLatin1Char(' '));
        }
    }
    // A descriptor made as a copy of another shows the same locks.
    held.removeDuplicates();
    held.sort();
    return held;
}

QString sqlite3(const QString& database, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/sqlite3"), {database, sql});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace DatabaseLocks
