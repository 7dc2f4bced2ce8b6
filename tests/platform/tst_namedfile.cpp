// The one way in for files named from outside: every read and write asks the
// file gate first (a refusal opens nothing and names the file as the
// program's database), only regular files are read, a limit is kept, and an
// ordinary file is read and written as it is.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "platform/FileGate.h"
#include "platform/NamedFile.h"

using Outcome = NamedFile::Outcome;

class TestNamedFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_database;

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
        QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe"))).constData(), 0600), 0);
        FileGate::databaseOpened(m_database);
    }

    void cleanupTestCase() { FileGate::databaseClosed(m_database); }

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

    void read()
    {
        QFETCH(QString, name);
        QFETCH(qint64, limit);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        QByteArray data = "stale";
        QString error;
        QCOMPARE(int(NamedFile::read(path(name), &data, &error, limit)), outcome);
        if (outcome == int(Outcome::Done)) {
            QCOMPARE(QString::fromLatin1(data), message);
            QVERIFY(error.isEmpty());
        } else {
            QVERIFY(data.isEmpty());
            QVERIFY2(error.contains(path(name)) && error.contains(message), qPrintable(error));
        }
    }

    void write_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("append");
        QTest::addColumn<bool>("written");
        QTest::newRow("over the database") << "juva.db" << false << false;
        QTest::newRow("over its -shm") << "juva.db-shm" << false << false;
        QTest::newRow("its -journal, not there yet") << "juva.db-journal" << false << false;
        QTest::newRow("through a link") << "link.txt" << false << false;
        QTest::newRow("after the database") << "juva.db" << true << false;
        QTest::newRow("after its -wal") << "juva.db-wal" << true << false;
        QTest::newRow("a new file") << "new.txt" << false << true;
        QTest::newRow("after a new file") << "added.txt" << true << true;
    }

    // A write refused leaves the file as it was (or not there); a write made
    // holds what was written.
    void write()
    {
        QFETCH(QString, name);
        QFETCH(bool, append);
        QFETCH(bool, written);
        const QByteArray before = contents(path(name));
        QString error;
        const bool done = append ? NamedFile::append(path(name), "text", &error)
                                 : NamedFile::write(path(name), "text", &error);
        QCOMPARE(done, written);
        if (written) {
            QCOMPARE(contents(path(name)), QByteArray("text"));
        } else {
            QVERIFY2(error.contains(QStringLiteral("the program's database")), qPrintable(error));
            QCOMPARE(contents(path(name)), before);
        }
    }
};

QTEST_GUILESS_MAIN(TestNamedFile)
#include "tst_namedfile.moc"
