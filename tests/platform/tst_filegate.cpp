// The gate before every file the program reads or writes for the user: the
// files of a database that a connection holds open are told by device and
// inode, and by their resolved path when they do not exist yet.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include "platform/FileGate.h"

// The fixture is a temporary folder holding a database, its -wal, a document, and symbolic and
// hard links to the database, with the database registered as open in FileGate until
// cleanupTestCase.
class TestFileGate : public QObject
{
    Q_OBJECT

private:
    // QTemporaryDir deletes the folder and everything in it when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_database;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A failed QVERIFY here records the failure but returns only from this helper, so the calling
    // test goes on.
    static void touch(const QString& file)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("data");
    }

private slots:
    void initTestCase()
    {
        // The folder exists so that "other/../juva.db" resolves back to the database and links can
        // sit away from it.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("other")));
        m_database = path(QStringLiteral("juva.db"));
        touch(m_database);
        // Only -wal is created; -shm and -journal stay absent, so those rows show the gate
        // matching by resolved path when no inode exists.
        touch(m_database + QStringLiteral("-wal"));
        touch(path(QStringLiteral("notes.rtf")));
        QVERIFY(QFile::link(m_database, path(QStringLiteral("other/link.db"))));
        // The target of this link does not exist, so the gate has to resolve the link's path
        // rather than compare device and inode.
        QVERIFY(QFile::link(m_database + QStringLiteral("-journal"), path(QStringLiteral("other/journal-link"))));
        // A hard link is another name for the same device and inode, so resolving the path alone
        // would not tie it to the database; ::link returns 0 on success.
        QCOMPARE(::link(QFile::encodeName(m_database).constData(),
                        QFile::encodeName(path(QStringLiteral("other/hard.db"))).constData()),
                 0);
        // Registration comes after every file exists.
        FileGate::databaseOpened(m_database);
    }

    void cleanupTestCase() { FileGate::databaseClosed(m_database); }

    void refuses_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("named"); // what the refusal says the file is

        QTest::newRow("the database") << "juva.db" << false << "is the program's database.";
        QTest::newRow("its -wal") << "juva.db-wal" << false << "is part of the program's database";
        QTest::newRow("its -shm, not there yet") << "juva.db-shm" << false << "is part of the program's database";
        QTest::newRow("its -journal, not there yet") << "juva.db-journal" << false << "is part of the program's database";
        QTest::newRow("through another folder") << "other/../juva.db" << false << "is the program's database.";
        QTest::newRow("a link to it") << "other/link.db" << false << "is the program's database.";
        QTest::newRow("a hard link to it") << "other/hard.db" << false << "is the program's database.";
        QTest::newRow("a link to its -journal") << "other/journal-link" << false << "is part of the program's database";
        // "juva.db.pdf" and "juva" share the database's name as a prefix yet are allowed, so the
        // gate must not match by prefix.
        QTest::newRow("a document beside it") << "notes.rtf" << true << "";
        QTest::newRow("a new file beside it") << "juva.db.pdf" << true << "";
        QTest::newRow("a name it starts") << "juva" << true << "";
    }

    void refuses()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, allowed);
        QFETCH(QString, named);
        QString refusal;
        QCOMPARE(FileGate::allows(path(chosen), &refusal), allowed);
        // Every string contains the empty string, so for allowed rows this check always passes.
        QVERIFY2(refusal.contains(named), qPrintable(refusal));
        // The refusal opens with the path as chosen, not its target, so "other/link.db" is named
        // as the link.
        if (!allowed)
            QVERIFY(refusal.startsWith(QDir::toNativeSeparators(path(chosen))));
    }

    // Two connections on one file: the file stays registered until both close.
    void countsConnections()
    {
        const QString second = path(QStringLiteral("second.db"));
        touch(second);
        // Opened twice, closed once: one connection remains, so the file must still count as open
        // and its -wal still be refused.
        FileGate::databaseOpened(second);
        FileGate::databaseOpened(second);
        FileGate::databaseClosed(second);
        QVERIFY(FileGate::databaseOpen(second));
        QVERIFY(!FileGate::allows(second + QStringLiteral("-wal")));
        FileGate::databaseClosed(second);
        QVERIFY(!FileGate::databaseOpen(second));
        // Once the last connection closes, the -wal beside second.db is an ordinary file again.
        QVERIFY(FileGate::allows(second + QStringLiteral("-wal")));
    }

    // A file named from outside is read whole, once, and only when the gate
    // lets it through.
    void read_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("told");

        // "data" is 4 bytes, so a limit of 4 is met exactly; the row with a limit of 3 is refused
        // as too large.
        QTest::newRow("a document") << "notes.rtf" << qint64(4) << QByteArray("data") << "";
        QTest::newRow("the database") << "juva.db" << qint64(100) << QByteArray() << "is the program's database.";
        QTest::newRow("a link to it") << "other/link.db" << qint64(100) << QByteArray()
                                      << "is the program's database.";
        QTest::newRow("its -wal") << "juva.db-wal" << qint64(100) << QByteArray() << "is part of the program's database";
        QTest::newRow("a missing file") << "gone.png" << qint64(100) << QByteArray() << "does not exist.";
        QTest::newRow("a folder") << "other" << qint64(100) << QByteArray() << "is not a file.";
        QTest::newRow("larger than asked") << "notes.rtf" << qint64(3) << QByteArray() << "is too large to be read.";
    }

    void read()
    {
        QFETCH(QString, chosen);
        QFETCH(qint64, maxBytes);
        QFETCH(QByteArray, data);
        QFETCH(QString, told);
        QByteArray read;
        QString error;
        // read returns true exactly when no message is expected, and leaves the buffer empty when
        // it refuses.
        QCOMPARE(FileGate::read(path(chosen), maxBytes, &read, &error), told.isEmpty());
        QCOMPARE(read, data);
        if (told.isEmpty())
            QVERIFY(error.isEmpty());
        else
            QVERIFY2(error.contains(told) && error.contains(QDir::toNativeSeparators(path(chosen))), qPrintable(error));
    }
};

// The tests need no widgets, so they run under a QCoreApplication.
QTEST_GUILESS_MAIN(TestFileGate)
#include "tst_filegate.moc"
