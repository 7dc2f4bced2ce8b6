#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileGate.h"

namespace {

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// A name not yet taken beside target: hidden, with a random ending.
QString partialName(const QString& target)
{
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString ending;
    for (int i = 0; i < 8; ++i)
        ending += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))]);
    const QFileInfo info(target);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QLatin1Char('-') + ending);
}

} // namespace

SaveFile::SaveFile(const QString& path)
    : m_path(path)
{
}

SaveFile::~SaveFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (!m_partial.isEmpty())
        ::unlink(encoded(m_partial).constData());
}

bool SaveFile::fail(const QString& reason)
{
    if (m_error.isEmpty()) {
        m_error = QStringLiteral("The file %1 could not be written: %2.").arg(m_path, reason);
        if (m_replaces)
            m_error += QStringLiteral(" The earlier file of that name is left as it was.");
    }
    return false;
}

bool SaveFile::failWithErrno()
{
    return fail(QString::fromLocal8Bit(std::strerror(errno)));
}

bool SaveFile::open()
{
    if (!FileGate::allows(m_path, &m_error))
        return false;
    m_target = FileGate::resolved(m_path);
    struct stat earlier {};
    if (::lstat(encoded(m_target).constData(), &earlier) == 0) {
        if (!S_ISREG(earlier.st_mode)) {
            m_error = QStringLiteral("%1 is not a file.").arg(m_path);
            return false;
        }
        m_replaces = true;
        m_mode = earlier.st_mode & 07777;
    } else if (errno != ENOENT) {
        return failWithErrno();
    }
    // A new file is made with the user's usual mode (the umask applies); one
    // that replaces a file is kept to its owner until it takes that file's mode.
    for (int attempt = 0; attempt < 100 && m_descriptor < 0; ++attempt) {
        const QString partial = partialName(m_target);
        m_descriptor = ::open(encoded(partial).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              m_replaces ? 0600 : 0666);
        if (m_descriptor >= 0)
            m_partial = partial;
        else if (errno != EEXIST)
            return failWithErrno();
    }
    return m_descriptor >= 0 || fail(QStringLiteral("no new file can be made beside it"));
}

bool SaveFile::write(const char* data, qint64 size)
{
    if (m_descriptor < 0 || !m_error.isEmpty())
        return false;
    while (size > 0) {
        const ssize_t done = ::write(m_descriptor, data, size_t(size));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return failWithErrno();
        }
        data += done;
        size -= done;
        m_written += done;
    }
    return true;
}

bool SaveFile::commit()
{
    if (m_descriptor < 0 || !m_error.isEmpty())
        return false;
    struct stat made {};
    if (::fsync(m_descriptor) != 0 || ::fstat(m_descriptor, &made) != 0)
        return failWithErrno();
    if (m_replaces && (made.st_mode & 07777) != m_mode && ::fchmod(m_descriptor, m_mode) != 0)
        return failWithErrno();
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    if (::close(descriptor) != 0
        || ::rename(encoded(m_partial).constData(), encoded(m_target).constData()) != 0)
        return failWithErrno();
    m_partial.clear();
    return true;
}
