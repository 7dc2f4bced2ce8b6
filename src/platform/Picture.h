#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QMovie;
class QObject;

// Pictures and animations named from outside (by data, an INI value or the
// user) are read only through here: the file is opened through the file gate
// (NamedFile::open) and the image reader is handed that open file, so that no
// image reader, QPixmap, QIcon or QMovie ever opens such a file by its name.
// Toolbar icons of the icon theme and the program's own resources are not
// named from outside and do not come here.
namespace Picture {

// The largest picture file opened, and the most memory one decoded picture may take.
constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;
constexpr int MaxDecodedMegabytes = 256;

// The picture in file; null, with the reason for the user in *error, when the
// gate refuses it or it is missing, too large or no picture.
QImage read(const QString& file, QString* error = nullptr);

// The same for a picture already in memory; source names it in the message.
QImage decode(const QByteArray& data, const QString& source, QString* error = nullptr);

// An animation of the given format ("gif") that plays from its own copy of
// the file's bytes; null, with the reason in *error, as read() says, or when
// the bytes are not such an animation.
QMovie* movie(const QString& file, const QByteArray& format, QObject* parent, QString* error = nullptr);

} // namespace Picture
