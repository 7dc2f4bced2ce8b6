#include "platform/Picture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMovie>

#include "platform/NamedFile.h"

namespace Picture {

namespace {

QImage decodeFrom(QIODevice* device, const QString& source, QString* error)
{
    QImageReader reader(device);
    reader.setAllocationLimit(MaxDecodedMegabytes);
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = QStringLiteral("The picture %1 cannot be read: %2").arg(source, reader.errorString());
    return image;
}

} // namespace

QImage read(const QString& file, QString* error)
{
    // Decoded from the file as the reader goes: a copy of the whole file
    // first would cost about as much again as the decoding.
    QFile device;
    if (NamedFile::open(device, file, error, MaxFileBytes) != NamedFile::Outcome::Done)
        return QImage();
    return decodeFrom(&device, QDir::toNativeSeparators(file), error);
}

QImage decode(const QByteArray& data, const QString& source, QString* error)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return decodeFrom(&buffer, source, error);
}

QMovie* movie(const QString& file, const QByteArray& format, QObject* parent, QString* error)
{
    // An animation reads its frames as it plays: from a copy of its own,
    // which no later change of the file reaches.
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
