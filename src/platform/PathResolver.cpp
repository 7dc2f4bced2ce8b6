/*
 * Turns paths stored in Windows form into paths on this machine, using one process-wide state: a
 * drive root, an ordered UNC prefix table and a drive-letter table. The static setters change that
 * state, and toLocal reads it on every call, so a change affects later calls only. toLocal picks a
 * UNC mapping, a drive mapping or the drive root, and joins the rest of the path with slashes.
 * matchCase then repairs letter case against the file system, one component at a time.
 */
#include "platform/PathResolver.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPair>

namespace {
struct PathResolverState
{
    QString driveRoot = QStringLiteral("/mnt");
    // Searched in insertion order and the first match wins, so a longer prefix added after a
    // shorter one for the same share is never reached.
    QList<QPair<QString, QString>> unc; // prefix in stored form (with backslashes), local folder
    QHash<QChar, QString> drives;       // drive letter in capitals, local folder
};

PathResolverState& pathResolverState()
{
    static PathResolverState s;
    return s;
}

bool hasDriveLetter(const QString& p)
{
    return p.size() >= 2 && p.at(1) == QLatin1Char(':') && p.at(0).isLetter();
}

// Leading slashes are dropped so the rest never restarts at the root: base "/mnt/c" with rest
// "\JUVA\DATA" gives "/mnt/c/JUVA/DATA".
QString joinLocal(const QString& base, QString rest)
{
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    QString b = base;
    if (!b.endsWith(QLatin1Char('/')))
        b += QLatin1Char('/');
    return b + rest;
}
} // namespace

void PathResolver::setDriveRoot(const QString& root)
{
    // cleanPath drops a trailing slash ("/mnt/" becomes "/mnt"), so toLocal's root + "/" + letter
    // gets no double slash.
    pathResolverState().driveRoot = root.isEmpty() ? QStringLiteral("/mnt") : QDir::cleanPath(root);
}

QString PathResolver::driveRoot()
{
    return pathResolverState().driveRoot;
}

void PathResolver::addUncMapping(const QString& uncPrefix, const QString& localFolder)
{
    QString prefix = uncPrefix;
    prefix.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // Keeps at least the two leading backslashes; "//srv/share/" is stored as "\\srv\share".
    while (prefix.endsWith(QLatin1Char('\\')) && prefix.size() > 2)
        prefix.chop(1);
    pathResolverState().unc.append({prefix, localFolder});
}

void PathResolver::clearUncMappings()
{
    pathResolverState().unc.clear();
}

void PathResolver::mapDrive(QChar letter, const QString& localFolder)
{
    pathResolverState().drives.insert(letter.toUpper(), localFolder);
}

void PathResolver::unmapDrive(QChar letter)
{
    pathResolverState().drives.remove(letter.toUpper());
}

bool PathResolver::isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'));
}

bool PathResolver::isWindowsPath(const QString& path)
{
    return hasDriveLetter(path) || path.contains(QLatin1Char('\\'));
}

bool PathResolver::isFullPath(const QString& stored)
{
    return hasDriveLetter(stored) || stored.startsWith(QLatin1String("\\\\")) || stored.startsWith(QLatin1Char('/'));
}

QString PathResolver::toLocal(const QString& stored)
{
    if (stored.isEmpty())
        return stored;
    const PathResolverState& s = pathResolverState();
    QString local;
    if (stored.startsWith(QLatin1String("\\\\"))) {
        for (const auto& [prefix, folder] : s.unc) {
            // The prefix must end at a component boundary: "\\srv\sh" matches "\\srv\sh\x" but not
            // "\\srv\share\x".
            if (stored.startsWith(prefix, Qt::CaseInsensitive)
                && (stored.size() == prefix.size() || stored.at(prefix.size()) == QLatin1Char('\\')))
                return matchCase(joinLocal(folder, stored.mid(prefix.size())));
        }
        // With no mapping, "\\srv\share\x" becomes "/mnt/srv/share/x" under the default root.
        local = joinLocal(s.driveRoot, stored.mid(2));
    } else if (hasDriveLetter(stored)) {
        const QChar letter = stored.at(0).toUpper();
        // With D unmapped, "d:\docs" becomes "/mnt/d/docs"; everything after the colon is kept, so
        // "C:x" gives "/mnt/c/x".
        local = s.drives.contains(letter) ? joinLocal(s.drives.value(letter), stored.mid(2))
                                          : joinLocal(s.driveRoot + QLatin1Char('/') + letter.toLower(), stored.mid(2));
    } else {
        // Local or relative paths only get their separators turned into slashes.
        local = stored;
        local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    return matchCase(local);
}

QString PathResolver::toLocalFolder(const QString& stored)
{
    QString local = toLocal(stored);
    if (!local.isEmpty() && !local.endsWith(QLatin1Char('/')))
        local += QLatin1Char('/');
    return local;
}

QString PathResolver::matchCase(const QString& localPath)
{
    // An existing path is returned as is, without listing any directory.
    if (localPath.isEmpty() || QFileInfo::exists(localPath))
        return localPath;
    const bool absolute = localPath.startsWith(QLatin1Char('/'));
    const bool trailing = localPath.endsWith(QLatin1Char('/'));
    const QStringList parts = localPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        QString next = current.isEmpty() ? part : QDir(current).filePath(part);
        // If no entry matches even without regard to case, the part keeps its given spelling. If
        // several entries differ only in case, the first one in listing order wins.
        if (!QFileInfo::exists(next)) {
            const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    next = current.isEmpty() ? entry : dir.filePath(entry);
                    break;
                }
            }
        }
        current = next;
    }
    // split removed the trailing slash, so it is put back here for folder paths.
    if (trailing && !current.endsWith(QLatin1Char('/')))
        current += QLatin1Char('/');
    return current;
}
