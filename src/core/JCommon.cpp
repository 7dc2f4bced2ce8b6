#include "core/JCommon.h"

#include <QFileInfo>

#include "platform/PathResolver.h"

namespace JCommon {

QString NormalizeDir(const QString& dir)
{
    const QString fallback = PathResolver::toLocalFolder(QStringLiteral("C:\\"));
    if (dir.trimmed().isEmpty())
        return fallback;
    const QString local = PathResolver::toLocalFolder(dir);
    return QFileInfo(local).isDir() ? local : fallback;
}

} // namespace JCommon
