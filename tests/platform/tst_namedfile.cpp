// The one way in for files named from outside: every read and write asks the
// file gate first (a refusal opens nothing and names the file as the
// program's database), only regular files are read or written, a limit is
// kept, and an ordinary file is read and written as it is.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileGate.h"
#include "platform/NamedFile.h"

using Outcome = NamedFile::Outcome;

class TestNamedFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_database;
    // A reader that holds the pipe open, so that a writer opening it would
    // not wait but write into it.
    int m_pipeReader = -1;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    static void put(const QString& file, const QByteArray& data)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }

private slots:
    void initTestCase()
    {
        m_database = path(QStringLiteral("juva.db"));
        put(m_database, "database");
        put(m_database + QStringLiteral("-wal"), "wal");
        put(m_database + QStringLiteral("-shm"), "shm");
        put(path(QStringLiteral("notes.txt")), "0123456789");
        QVERIFY(QFile::link(m_database, path(QStringLiteral("link.txt"))));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
        const QByteArray pipe = QFile::encodeName(path(QStringLiteral("pipe")));
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        m_pipeReader = ::open(pipe.constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(m_pipeReader >= 0);
        FileGate::databaseOpened(m_database);
    }

    void cleanupTestCase()
    {
        FileGate::databaseClosed(m_database);
        ::close(m_pipeReader);
    }

    void read_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message"); // what the error says; the contents for Done

        const QString database = QStringLiteral("is the program's database.");
        const QString part = QStringLiteral("is part of the program's database");
        const qint64 none = NamedFile::NoLimit;
        QTest::newRow("the database") << "juva.db" << none << int(Outcome::Refused) << database;
        QTest::newRow("its -wal") << "juva.db-wal" << none << int(Outcome::Refused) << part;
        QTest::newRow("its -shm") << "juva.db-shm" << none << int(Outcome::Refused) << part;
        QTest::newRow("a link to it") << "link.txt" << none << int(Outcome::Refused) << database;
        QTest::newRow("an ordinary file") << "notes.txt" << none << int(Outcome::Done) << "0123456789";
        QTest::newRow("at the limit") << "notes.txt" << qint64(10) << int(Outcome::Done) << "0123456789";
        QTest::newRow("a byte over the limit") << "notes.txt" << qint64(9) << int(Outcome::TooLarge)
                                               << "is larger than 9 bytes";
        QTest::newRow("missing") << "none.txt" << none << int(Outcome::Failed) << "cannot be opened";
        QTest::newRow("a folder") << "folder" << none << int(Outcome::Failed) << "is not a file";
        // A pipe would keep the reader waiting for a writer: refused before it is opened.
        QTest::newRow("a pipe") << "pipe" << none << int(Outcome::Failed) << "is not a file";
    }

    // read, and open for a reader that takes the device, keep to the same rules.
    void read()
    {
        QFETCH(QString, name);
        QFETCH(qint64, limit);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        QByteArray data = "stale";
        QString error;
        QCOMPARE(int(NamedFile::read(path(name), &data, &error, limit)), outcome);
        QFile opened;
        QString openError;
        QCOMPARE(int(NamedFile::open(opened, path(name), &openError, limit)), outcome);
        if (outcome == int(Outcome::Done)) {
            QCOMPARE(QString::fromLatin1(data), message);
            QCOMPARE(QString::fromLatin1(opened.readAll()), message);
            QVERIFY(error.isEmpty() && openError.isEmpty());
        } else {
            QVERIFY(data.isEmpty());
            QVERIFY(!opened.isOpen());
            QVERIFY2(error.contains(path(name)) && error.contains(message), qPrintable(error));
            QCOMPARE(openError, error);
        }
    }

    void write_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("append");
        QTest::addColumn<QString>("refusal"); // what the error says; empty when written

        const QString database = QStringLiteral("the program's database");
        const QString notAFile = QStringLiteral("is not a file");
        QTest::newRow("over the database") << "juva.db" << false << database;
        QTest::newRow("over its -shm") << "juva.db-shm" << false << database;
        QTest::newRow("its -journal, not there yet") << "juva.db-journal" << false << database;
        QTest::newRow("through a link") << "link.txt" << false << database;
        QTest::newRow("after the database") << "juva.db" << true << database;
        QTest::newRow("after its -wal") << "juva.db-wal" << true << database;
        // Opening a pipe to write waits for a reader: neither is opened.
        QTest::newRow("over a pipe") << "pipe" << false << notAFile;
        QTest::newRow("after a pipe") << "pipe" << true << notAFile;
        QTest::newRow("after a folder") << "folder" << true << notAFile;
        QTest::newRow("a new file") << "new.txt" << false << QString();
        QTest::newRow("after a new file") << "added.txt" << true << QString();
    }

    // A write refused leaves the file as it was (or not there, or the pipe
    // unwritten); a write made holds what was written.
    void write()
    {
        QFETCH(QString, name);
        QFETCH(bool, append);
        QFETCH(QString, refusal);
        const QFileInfo target(path(name));
        const bool regular = target.isFile() || !target.exists();
        const QByteArray before = regular ? contents(path(name)) : QByteArray();
        QString error;
        const bool done = append ? NamedFile::append(path(name), "text", &error)
                                 : NamedFile::write(path(name), "text", &error);
        QCOMPARE(done, refusal.isEmpty());
        if (refusal.isEmpty()) {
            QCOMPARE(contents(path(name)), QByteArray("text"));
            return;
        }
        QVERIFY2(error.contains(path(name)) && error.contains(refusal), qPrintable(error));
        if (regular) {
            QCOMPARE(contents(path(name)), before);
        } else {
            QCOMPARE(QFileInfo(path(name)).isFile(), false);
            char byte = 0;
            QVERIFY(::read(m_pipeReader, &byte, 1) <= 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestNamedFile)
#include "tst_namedfile.moc"
