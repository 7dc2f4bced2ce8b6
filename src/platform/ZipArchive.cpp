/*
 * Builds a zip archive in memory: QuaZip writes through a QBuffer into a QByteArray and adds the
 * entries as files in list order. write() passes the finished bytes to NamedFile::write. On any
 * failure, pack returns an empty array and sets *error when one is given.
 */
#include "platform/ZipArchive.h"

#include <QBuffer>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include "platform/NamedFile.h"

QByteArray ZipArchive::pack(const QList<Entry>& entries, QString* error)
{
    QByteArray archive;
    QBuffer buffer(&archive);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate)) {
        if (error)
            *error = QStringLiteral("The archive cannot be created.");
        return QByteArray();
    }
    for (const Entry& entry : entries) {
        QuaZipFile file(&zip);
        const bool ok = file.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.name))
                        && file.write(entry.data) == entry.data.size();
        file.close();
        // close() runs even after a failed write, and its error counts too, because the entry is
        // finished on close.
        if (!ok || file.getZipError() != ZIP_OK) {
            if (error)
                *error = QStringLiteral("The part %1 cannot be added to the archive.").arg(entry.name);
            return QByteArray();
        }
    }
    // Closing writes the archive's directory, and only after that do the bytes form a valid zip.
    zip.close();
    if (zip.getZipError() != ZIP_OK) {
        if (error)
            *error = QStringLiteral("The archive cannot be completed.");
        return QByteArray();
    }
    return archive;
}

bool ZipArchive::write(const QString& fileName, const QList<Entry>& entries, QString* error)
{
    const QByteArray archive = pack(entries, error);
    // An empty result means pack failed and has already set the error, so nothing is written.
    if (archive.isEmpty())
        return false;
    return NamedFile::write(fileName, archive, error);
}
