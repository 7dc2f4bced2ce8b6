#include "platform/NamedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>

#include "platform/FileGate.h"

namespace NamedFile {

namespace {

Outcome failed(QString* error, Outcome outcome, const QString& text)
{
    if (error)
        *error = text;
    return outcome;
}

Outcome tooLarge(QString* error, const QString& path, qint64 maxBytes)
{
    return failed(error, Outcome::TooLarge,
                  QStringLiteral("The file %1 is larger than %2 and is not read.")
                      .arg(path, QLocale::c().formattedDataSize(maxBytes, 0)));
}

// Asks the gate and looks at what path names before anything opens it: a
// folder, a device or a pipe (whose opening waits for the other end) is never
// opened, nor a file larger than maxBytes.
Outcome look(const QString& path, qint64 maxBytes, QString* error)
{
    QString refusal;
    if (!FileGate::allows(path, &refusal))
        return failed(error, Outcome::Refused, refusal);
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return failed(error, Outcome::Failed, QStringLiteral("%1 is not a file.").arg(path));
    if (maxBytes != NoLimit && info.size() > maxBytes)
        return tooLarge(error, path, maxBytes);
    return Outcome::Done;
}

} // namespace

Outcome open(QFile& file, const QString& path, QString* error, qint64 maxBytes)
{
    if (const Outcome looked = look(path, maxBytes, error); looked != Outcome::Done)
        return looked;
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(error, Outcome::Failed,
                      QStringLiteral("The file %1 cannot be opened: %2.").arg(path, file.errorString()));
    return Outcome::Done;
}

Outcome read(const QString& path, QByteArray* contents, QString* error, qint64 maxBytes)
{
    contents->clear();
    QFile file;
    if (const Outcome opened = open(file, path, error, maxBytes); opened != Outcome::Done)
        return opened;
    QByteArray data;
    if (maxBytes == NoLimit) {
        data = file.readAll();
    } else {
        // What the file holds and a byte more, rather than a buffer of the
        // whole limit; a file that grew since it was looked at is read on,
        // and the limit counts what was read.
        const qint64 expected = std::min(file.size(), maxBytes) + 1;
        data = file.read(expected);
        if (data.size() == expected && expected <= maxBytes)
            data += file.read(maxBytes + 1 - expected);
    }
    if (file.error() != QFileDevice::NoError)
        return failed(error, Outcome::Failed,
                      QStringLiteral("The file %1 cannot be read: %2.").arg(path, file.errorString()));
    if (maxBytes != NoLimit && data.size() > maxBytes)
        return tooLarge(error, path, maxBytes);
    *contents = std::move(data);
    return Outcome::Done;
}

bool write(const QString& path, const QByteArray& contents, QString* error)
{
    if (look(path, NoLimit, error) != Outcome::Done)
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit()) {
        failed(error, Outcome::Failed, QStringLiteral("The file %1 could not be written: %2.").arg(path, file.errorString()));
        return false;
    }
    return true;
}

bool append(const QString& path, const QByteArray& contents, QString* error)
{
    if (look(path, NoLimit, error) != Outcome::Done)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::Append) || file.write(contents) != contents.size() || !file.flush()) {
        failed(error, Outcome::Failed, QStringLiteral("The file %1 could not be written: %2.").arg(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace NamedFile
