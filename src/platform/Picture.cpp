#include "platform/Picture.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QMovie>

#include "platform/NamedFile.h"

namespace Picture {

QImage read(const QString& file, QString* error)
{
    QByteArray data;
    if (NamedFile::read(file, &data, error, MaxFileBytes) != NamedFile::Outcome::Done)
        return QImage();
    return decode(data, QDir::toNativeSeparators(file), error);
}

QImage decode(const QByteArray& data, const QString& source, QString* error)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(MaxDecodedMegabytes);
    const QImage image = reader.read();
    if (image.isNull() && error)
        *error = QStringLiteral("The picture %1 cannot be read: %2").arg(source, reader.errorString());
    return image;
}

QMovie* movie(const QString& file, const QByteArray& format, QObject* parent, QString* error)
{
    QByteArray data;
    if (NamedFile::read(file, &data, error, MaxFileBytes) != NamedFile::Outcome::Done)
        return nullptr;
    auto* bytes = new QBuffer;
    bytes->setData(data);
    bytes->open(QIODevice::ReadOnly);
    auto* movie = new QMovie(bytes, format, parent);
    bytes->setParent(movie);
    if (movie->isValid())
        return movie;
    delete movie;
    if (error)
        *error = QStringLiteral("\"%1\" is not a %2 picture.")
                     .arg(QDir::toNativeSeparators(file), QString::fromLatin1(format).toUpper());
    return nullptr;
}

} // namespace Picture
