#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Packs named parts into a zip archive (deflated), the container of the
// Office Open XML files that the program writes.
namespace ZipArchive {

struct Entry
{
    QString name; // path inside the archive, '/' separated
    QByteArray data;
};

QByteArray pack(const QList<Entry>& entries, QString* error = nullptr);
// Writes the archive in one step (NamedFile::write): the file is either
// complete or untouched.
bool write(const QString& fileName, const QList<Entry>& entries, QString* error = nullptr);

} // namespace ZipArchive
