// A file named from outside is written whole or not at all: into a new file
// beside the file the name leads to, every write checked, and renamed over
// the earlier file with that file's mode only once whole. A write that fails
// part-way (a file size limit stands in for a full disk) leaves the earlier
// file byte for byte, and nothing beside it.
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/SaveFile.h"
#include "support/FileSizeLimit.h"
#include "support/FileState.h"

using namespace FileState;

namespace {

void put(const QString& file, const QByteArray& data, mode_t mode)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
    f.close();
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode), 0);
}

} // namespace

class TestSaveFile : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString& name) const { return m_dir->filePath(name); }

    static bool save(const QString& file, const QByteArray& data, QString* error = nullptr)
    {
        SaveFile saved(file);
        const bool done = saved.open() && saved.write(data) && saved.commit();
        if (error)
            *error = saved.errorString();
        return done;
    }

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void modes_data()
    {
        QTest::addColumn<int>("earlier"); // the earlier file's mode; -1: none
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("saved");
        QTest::newRow("a private file stays private") << 0600 << 022 << 0600;
        QTest::newRow("a group's file stays the group's") << 0640 << 077 << 0640;
        QTest::newRow("a file for all stays so") << 0644 << 077 << 0644;
        QTest::newRow("a new file, the usual umask") << -1 << 022 << 0644;
        QTest::newRow("a new file, a private umask") << -1 << 077 << 0600;
    }

    void modes()
    {
        QFETCH(int, earlier);
        QFETCH(int, umask);
        QFETCH(int, saved);
        const QString file = path(QStringLiteral("report.pdf"));
        if (earlier >= 0)
            put(file, "earlier", mode_t(earlier));
        const mode_t before = ::umask(mode_t(umask));
        const bool done = save(file, "saved");
        ::umask(before);
        QVERIFY(done);
        QCOMPARE(contents(file), QByteArray("saved"));
        QCOMPARE(int(modeOf(file)), saved);
        QCOMPARE(entries(m_dir->path()), QStringList{QStringLiteral("report.pdf")});
    }

    void throughLink_data()
    {
        QTest::addColumn<bool>("targetThere");
        QTest::newRow("a link to a file") << true;
        QTest::newRow("a link to a file not there yet") << false;
    }

    // The file the link leads to is written, with its mode; the link stays a
    // link to it.
    void throughLink()
    {
        QFETCH(bool, targetThere);
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("kept")));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("links")));
        const QString target = path(QStringLiteral("kept/report.pdf"));
        if (targetThere)
            put(target, "earlier", 0600);
        const QString link = path(QStringLiteral("links/report.pdf"));
        QVERIFY(QFile::link(QStringLiteral("../kept/report.pdf"), link));

        QVERIFY(save(link, "saved"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFile::symLinkTarget(link), target);
        QCOMPARE(contents(target), QByteArray("saved"));
        if (targetThere)
            QCOMPARE(int(modeOf(target)), 0600);
        QCOMPARE(entries(path(QStringLiteral("kept"))), QStringList{QStringLiteral("report.pdf")});
        QCOMPARE(entries(path(QStringLiteral("links"))), QStringList{QStringLiteral("report.pdf")});
    }

    // A write past the limit fails: the save says so, naming the file, and
    // the earlier file keeps its bytes and mode.
    void failedWriteKeepsEarlierFile()
    {
        const QString file = path(QStringLiteral("report.pdf"));
        QByteArray earlier(3000, Qt::Uninitialized);
        for (char& byte : earlier)
            byte = char(QRandomGenerator::global()->bounded(256));
        put(file, earlier, 0640);
        const QByteArray longer(64 * 1024, 'x');

        QString error;
        bool done = true;
        {
            const FileSizeLimit fullDisk(16 * 1024);
            done = save(file, longer, &error);
        }
        QVERIFY(!done);
        QVERIFY2(error.contains(file) && error.contains(QStringLiteral("File too large"))
                     && error.contains(QStringLiteral("left as it was")),
                 qPrintable(error));
        QCOMPARE(contents(file), earlier);
        QCOMPARE(int(modeOf(file)), 0640);
        QCOMPARE(entries(m_dir->path()), QStringList{QStringLiteral("report.pdf")});

        // Once there is room again, the same save goes through.
        QVERIFY(save(file, longer));
        QCOMPARE(contents(file), longer);
    }
};

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
