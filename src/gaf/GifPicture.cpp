/*
 * Finds or restores the picture of an animated picture frame. FolderFile looks in the GAF's folder
 * under the pictures folder. CopyFromDatabase writes the stored copy into the working folder. Both
 * refuse names that are not plain before they build any path.
 */
#include "gaf/GifPicture.h"

#include <QFileInfo>
#include <QSaveFile>

#include "core/data/DataMod.h"
#include "platform/FileGate.h"
#include "platform/PathResolver.h"
#include "platform/WorkFolder.h"

namespace GifPicture {

PictureError::PictureError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

QString FolderFile(const QString& picturesFolder, const QString& flwKey, const QString& name)
{
    // Names are tested before any path is built from them.
    if (picturesFolder.isEmpty() || !PathResolver::isPlainName(flwKey) || !PathResolver::isPlainName(name))
        return QString();
    const QString local = PathResolver::toLocalFolder(picturesFolder);
    const QString folder = QFileInfo(local).canonicalFilePath();
    const QFileInfo file(local + flwKey + QStringLiteral("/GIF/") + name);
    const QString canonical = file.canonicalFilePath();
    // The canonical path must lie under the canonical pictures folder. The added '/' stops a
    // folder whose name merely begins the same way.
    if (folder.isEmpty() || canonical.isEmpty() || !QFileInfo(canonical).isFile()
        || !canonical.startsWith(folder + QLatin1Char('/')) || !FileGate::allows(canonical))
        return QString();
    return canonical;
}

QString CopyFromDatabase(TJUVAQuery& q, const QString& flwKey, const QString& name)
{
    if (!PathResolver::isPlainName(flwKey) || !PathResolver::isPlainName(name))
        throw PictureError(QStringLiteral("\"%1\" is not a plain file name.")
                               .arg(PathResolver::isPlainName(flwKey) ? name : flwKey));
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT TheFileBLOB FROM J_FLOW_GIF WHERE FlowKey = ? AND FileName=? "));
    q.PrepareSQL();
    q.SetParamString(1, flwKey);
    q.SetParamString(2, name);
    q.Execute();
    if (!q.Fetch()) {
        q.CloseQuery();
        return QString();
    }
    const QByteArray picture = q.GetFieldBlob(1);
    q.CloseQuery();
    // Only the GIF87a or GIF89a signature is checked; no other bytes are examined here.
    if (!picture.startsWith("GIF87a") && !picture.startsWith("GIF89a"))
        throw PictureError(QStringLiteral("The stored picture \"%1\" is not a GIF picture.").arg(name));
    const QString folder = WorkFolder::path();
    if (folder.isEmpty())
        throw PictureError(QStringLiteral("There is no working folder for the picture \"%1\".").arg(name));
    // The file name is working folder + flwKey + name, joined without separators. QSaveFile
    // replaces the target only on commit, so a failed write leaves no partial picture.
    QSaveFile file(folder + flwKey + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(picture) != picture.size() || !file.commit())
        throw PictureError(QStringLiteral("The picture \"%1\" cannot be written: %2").arg(file.fileName(), file.errorString()));
    return file.fileName();
}

} // namespace GifPicture
