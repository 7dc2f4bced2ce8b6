#include "platform/NamedFile.h"

#include <QFile>
#include <QLocale>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileGate.h"
#include "platform/SaveFile.h"

namespace NamedFile {

namespace {

std::function<void(const QString&)>& checkedHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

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

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A file made new where path leads (never one that is there), once the gate
// has looked at that name.
Outcome createNew(const QString& path, int access, int* descriptor, QString* error)
{
    QString refusal;
    if (!FileGate::allows(path, &refusal))
        return failed(error, Outcome::Refused, refusal);
    *descriptor = ::open(QFile::encodeName(FileGate::resolved(path)).constData(),
                         access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (*descriptor < 0)
        return failed(error, Outcome::Failed,
                      QStringLiteral("The file %1 could not be written: %2.").arg(path, systemError()));
    return Outcome::Done;
}

// Opens the file path names with access (O_RDONLY, or O_WRONLY | O_APPEND),
// checked on a descriptor of its own before it is opened: the name is taken
// once with O_PATH, which opens nothing (it never waits on a pipe, and its
// close drops no lock), that file is checked, and opened through
// /proc/self/fd, so that the file read or written is the file checked. With
// O_CREAT in access, a missing file is made new.
Outcome openChecked(const QString& path, int access, qint64 maxBytes, int* descriptor, QString* error)
{
    const int named = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
    if (named < 0) {
        if (errno == ENOENT && (access & O_CREAT))
            return createNew(path, access & ~O_CREAT, descriptor, error);
        return failed(error, Outcome::Failed, QStringLiteral("The file %1 cannot be opened: %2.").arg(path, systemError()));
    }
    const auto closeNamed = qScopeGuard([named] { ::close(named); });
    struct stat info {};
    if (::fstat(named, &info) != 0)
        return failed(error, Outcome::Failed, QStringLiteral("The file %1 cannot be opened: %2.").arg(path, systemError()));
    if (!S_ISREG(info.st_mode))
        return failed(error, Outcome::Failed, QStringLiteral("%1 is not a file.").arg(path));
    QString refusal;
    if (!FileGate::allowsOpened(info, path, &refusal))
        return failed(error, Outcome::Refused, refusal);
    if (maxBytes != NoLimit && info.st_size > maxBytes)
        return tooLarge(error, path, maxBytes);
    if (checkedHook())
        checkedHook()(path);
    *descriptor = ::open(("/proc/self/fd/" + QByteArray::number(named)).constData(),
                         (access & ~O_CREAT) | O_CLOEXEC | O_NOCTTY);
    if (*descriptor < 0)
        return failed(error, Outcome::Failed, QStringLiteral("The file %1 cannot be opened: %2.").arg(path, systemError()));
    return Outcome::Done;
}

// file on the descriptor opened for it; the descriptor is closed with it.
bool adopt(QFile& file, int descriptor, QIODevice::OpenMode mode)
{
    if (file.open(descriptor, mode, QFileDevice::AutoCloseHandle))
        return true;
    ::close(descriptor);
    return false;
}

} // namespace

Outcome open(QFile& file, const QString& path, QString* error, qint64 maxBytes)
{
    int descriptor = -1;
    if (const Outcome checked = openChecked(path, O_RDONLY, maxBytes, &descriptor, error); checked != Outcome::Done)
        return checked;
    if (!adopt(file, descriptor, QIODevice::ReadOnly))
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
    SaveFile file(path);
    if (file.open() && file.write(contents) && file.commit())
        return true;
    failed(error, Outcome::Failed, file.errorString());
    return false;
}

bool append(const QString& path, const QByteArray& contents, QString* error)
{
    int descriptor = -1;
    if (openChecked(path, O_WRONLY | O_APPEND | O_CREAT, NoLimit, &descriptor, error) != Outcome::Done)
        return false;
    QFile file;
    if (!adopt(file, descriptor, QIODevice::WriteOnly | QIODevice::Append) || file.write(contents) != contents.size()
        || !file.flush()) {
        failed(error, Outcome::Failed, QStringLiteral("The file %1 could not be written: %2.").arg(path, file.errorString()));
        return false;
    }
    return true;
}

void setCheckedHook(std::function<void(const QString& path)> hook)
{
    checkedHook() = std::move(hook);
}

} // namespace NamedFile
