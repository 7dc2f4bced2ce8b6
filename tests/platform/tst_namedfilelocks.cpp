// A file named from outside is checked on the file that is then read or
// written: a name that comes to lead to the program's database, or to a pipe
// no one writes to, between the check and the open changes nothing. The file
// checked is the one read or written, the program keeps its SQLite locks
// (POSIX locks, dropped by the close of any descriptor on the database), and
// nothing waits on the pipe.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/NamedFile.h"
#include "support/JuvaTestMain.h"
#include "support/LockWitness.h"
#include "support/TestDatabase.h"

namespace {

// What the name comes to lead to once the file it named has been checked.
enum class Swap { LinkToDatabase, LinkToWal, Pipe };

QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Should anything open the pipe and wait for the other end, this opens both
// ends after a few seconds and closes them again, so that the test goes on to
// fail (a reader finds the end, a writer an error) rather than hang. Made for
// a pipe only.
class PipeRelease
{
public:
    explicit PipeRelease(const QString& pipe)
        : m_pipe(QFile::encodeName(pipe))
        , m_thread([this] { run(); })
    {
    }

    ~PipeRelease()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    bool released() const { return m_released; }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, std::chrono::seconds(5), [this] { return m_done; }))
            return;
        const int ends = ::open(m_pipe.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        m_released = true;
        if (ends >= 0)
            ::close(ends);
    }

    QByteArray m_pipe;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};

} // namespace

Q_DECLARE_METATYPE(Swap)

class TestNamedFileLocks : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_files;

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(QStringLiteral("/usr/bin/sqlite3")).isExecutable(), "sqlite3 is not installed");
        // A writer that a pipe's release leaves without a reader gets an error, not the end of the test.
        std::signal(SIGPIPE, SIG_IGN);
    }

    // A database of its own for each case: locks once lost stay lost.
    void init()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
    }

    void cleanup()
    {
        NamedFile::setCheckedHook({});
        m_db.reset();
    }

    void nameSwappedAfterCheck_data()
    {
        QTest::addColumn<Swap>("swap");
        QTest::addColumn<bool>("append");
        QTest::newRow("read: a link to the database") << Swap::LinkToDatabase << false;
        QTest::newRow("read: a link to its -wal") << Swap::LinkToWal << false;
        QTest::newRow("read: a pipe") << Swap::Pipe << false;
        QTest::newRow("append: a link to the database") << Swap::LinkToDatabase << true;
        QTest::newRow("append: a pipe") << Swap::Pipe << true;
    }

    void nameSwappedAfterCheck()
    {
        QFETCH(Swap, swap);
        QFETCH(bool, append);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const QString name = m_files.filePath(QString(tag).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("-")));
        const QString checked = name + QStringLiteral(".checked");
        {
            QFile picture(name);
            QVERIFY(picture.open(QIODevice::WriteOnly));
            picture.write("picture bytes");
        }
        // The file checked is moved aside, and the name made to lead elsewhere.
        NamedFile::setCheckedHook([&](const QString& path) {
            QFile::rename(path, checked);
            switch (swap) {
            case Swap::LinkToDatabase:
                QFile::link(m_db->database(), path);
                break;
            case Swap::LinkToWal:
                QFile::link(m_db->database() + QStringLiteral("-wal"), path);
                break;
            case Swap::Pipe:
                ::mkfifo(QFile::encodeName(path).constData(), 0600);
                break;
            }
        });
        LockWitness witness(*m_db, tag);
        std::optional<PipeRelease> release;
        if (swap == Swap::Pipe)
            release.emplace(name);

        if (append) {
            QString error;
            QVERIFY2(NamedFile::append(name, " and more", &error), qPrintable(error));
            QCOMPARE(contents(checked), QByteArray("picture bytes and more"));
        } else {
            QByteArray data;
            QString error;
            QCOMPARE(int(NamedFile::read(name, &data, &error)), int(NamedFile::Outcome::Done));
            QCOMPARE(data, QByteArray("picture bytes"));
        }
        QVERIFY2(!release || !release->released(), "the pipe was opened and waited on");
        const QString wrong = witness.finish();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // A name that leads to the database, or to a pipe, from the start is
    // refused unopened.
    void refusedUnopened_data()
    {
        QTest::addColumn<Swap>("named");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a link to the database") << Swap::LinkToDatabase << "is the program's database.";
        QTest::newRow("a link to its -wal") << Swap::LinkToWal << "is part of the program's database";
        QTest::newRow("a pipe no one writes to") << Swap::Pipe << "is not a file.";
    }

    void refusedUnopened()
    {
        QFETCH(Swap, named);
        QFETCH(QString, refusal);
        const QString name = m_files.filePath(QStringLiteral("named-%1").arg(QTest::currentDataTag()));
        switch (named) {
        case Swap::LinkToDatabase:
            QVERIFY(QFile::link(m_db->database(), name));
            break;
        case Swap::LinkToWal:
            QVERIFY(QFile::link(m_db->database() + QStringLiteral("-wal"), name));
            break;
        case Swap::Pipe:
            QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
            break;
        }
        LockWitness witness(*m_db, QString::fromLatin1(QTest::currentDataTag()));
        std::optional<PipeRelease> release;
        if (named == Swap::Pipe)
            release.emplace(name);

        QByteArray data;
        QString error;
        QVERIFY(NamedFile::read(name, &data, &error) != NamedFile::Outcome::Done);
        QVERIFY2(error.startsWith(name) && error.contains(refusal), qPrintable(error));
        QVERIFY(!NamedFile::append(name, "more", &error));
        QVERIFY2(error.contains(refusal), qPrintable(error));
        QVERIFY2(!release || !release->released(), "the pipe was opened and waited on");
        const QString wrong = witness.finish();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
};

JUVA_TEST_MAIN(TestNamedFileLocks)
#include "tst_namedfilelocks.moc"
