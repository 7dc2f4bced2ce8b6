#include "printing/FilePrinter.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "platform/SaveFile.h"

// The save a print feeds, and the pipe it comes through.
struct FilePrinter::Feed
{
    explicit Feed(const QString& target)
        : save(target)
    {
    }

    SaveFile save;
    int readEnd = -1;
    int writeEnd = -1;
    int readError = 0;
    std::thread reader;

    // Reads what the engine writes until it has closed the pipe. A save that
    // failed reads on, so that the engine never waits on a full pipe.
    void read()
    {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(readEnd, buffer, sizeof buffer);
            if (got > 0) {
                save.write(buffer, got);
            } else if (got == 0 || errno != EINTR) {
                readError = got < 0 ? errno : 0;
                return;
            }
        }
    }
};

namespace {
// Where a printer whose print has ended would write a further print: a name
// that cannot be opened, so that no further print starts (the number of the
// pipe's descriptor may belong to another file by then).
const QString NoFurtherPrint = QStringLiteral("/proc/self/fd/ended");
} // namespace

FilePrinter::FilePrinter(PrinterMode mode)
    : QPrinter(mode)
{
}

FilePrinter::~FilePrinter()
{
    stop();
}

bool FilePrinter::SaveTo(const QString& target, QString* error)
{
    auto feed = std::make_unique<Feed>(target);
    if (!feed->save.open()) {
        *error = feed->save.errorString();
        return false;
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        *error = QStringLiteral("The file %1 could not be written: %2.")
                     .arg(target, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    stop();
    feed->readEnd = ends[0];
    feed->writeEnd = ends[1];
    feed->reader = std::thread([f = feed.get()] { f->read(); });
    m_feed = std::move(feed);
    m_target = target;
    setOutputFormat(QPrinter::PdfFormat);
    setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(m_feed->writeEnd));
    return true;
}

void FilePrinter::stop()
{
    if (!m_feed)
        return;
    ::close(m_feed->writeEnd);
    m_feed->reader.join();
    ::close(m_feed->readEnd);
    setOutputFileName(NoFurtherPrint);
}

bool FilePrinter::Finish(QString* error)
{
    if (m_target.isEmpty())
        return true;
    if (m_feed) {
        stop();
        const std::unique_ptr<Feed> feed = std::move(m_feed);
        m_finished = true;
        m_saved = feed->readError == 0 && feed->save.written() > 0 && feed->save.commit();
        const QString reason = feed->readError ? QString::fromLocal8Bit(std::strerror(feed->readError))
                                               : QStringLiteral("nothing was printed");
        if (!m_saved)
            m_error = feed->save.errorString().isEmpty()
                ? QStringLiteral("The file %1 could not be written: %2.").arg(m_target, reason)
                : feed->save.errorString();
    }
    if (!m_saved)
        *error = m_error;
    return m_saved;
}
