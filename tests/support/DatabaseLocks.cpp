#include "support/DatabaseLocks.h"

#include <QFile>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

namespace DatabaseLocks {

QStringList held(const QString& file)
{
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return {QStringLiteral("no file")};
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return {QStringLiteral("no /proc/locks")};
    const QString pid = QString::number(::getpid());
    const QString inode = QString::number(info.st_ino);
    QStringList held;
    // "1: POSIX  ADVISORY  READ 1234 08:01:5678 128 128"
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QStringList f = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
        if (f.size() >= 8 && f.at(4) == pid && f.at(5).section(QLatin1Char(':'), 2) == inode)
            held << QStringList{f.at(1), f.at(3), f.at(6), f.at(7)}.join(QLatin1Char(' '));
    }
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
