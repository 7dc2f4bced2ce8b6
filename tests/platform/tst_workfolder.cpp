#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/WorkFolder.h"

class TestWorkFolder : public QObject
{
    Q_OBJECT

private:
    static int modeOf(const QString& path)
    {
        struct stat st = {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        return int(st.st_mode & 07777);
    }
    static QString leaf() { return QStringLiteral("JReadV4-%1").arg(::geteuid()); }

private slots:
    void createsPrivateTree()
    {
        QTemporaryDir root;
        QVERIFY(WorkFolder::create({root.path()}));
        const QString folder = root.path() + QLatin1Char('/') + leaf() + QLatin1Char('/');
        QCOMPARE(WorkFolder::path(), folder);
        QCOMPARE(modeOf(folder), 0700);
        for (const QString& sub : WorkFolder::SubFolders()) {
            QVERIFY2(QFileInfo(folder + sub).isDir(), qPrintable(sub));
            QCOMPARE(modeOf(folder + sub), 0700);
        }
        QCOMPARE(WorkFolder::subFolder(QStringLiteral("DAS/HEPROC_files")), folder + QStringLiteral("DAS/HEPROC_files/"));
        // A second start finds the tree and tightens a loosened mode.
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        QVERIFY(WorkFolder::create({root.path()}));
        QCOMPARE(modeOf(folder), 0700);
    }

    void fallsBackToNextRoot()
    {
        QTemporaryDir second;
        QVERIFY(WorkFolder::create({QString(), QStringLiteral("/no/such/root"), second.path()}));
        QVERIFY(WorkFolder::path().startsWith(second.path()));
    }

    void refusesFolderThatIsALink()
    {
        QTemporaryDir first;
        QTemporaryDir elsewhere;
        QTemporaryDir second;
        QVERIFY(QFile::link(elsewhere.path(), first.filePath(leaf())));
        QVERIFY(WorkFolder::create({first.path(), second.path()}));
        QVERIFY(WorkFolder::path().startsWith(second.path()));
    }

    void failsWhenNoRootServes()
    {
        QTemporaryDir first;
        QFile blocker(first.filePath(leaf()));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        QString error;
        QVERIFY(!WorkFolder::create({first.path(), QStringLiteral("/no/such/root")}, &error));
        QVERIFY(error.contains(QStringLiteral("is not a folder")));
        QVERIFY(error.contains(QStringLiteral("/no/such/root cannot be written")));
    }
};

QTEST_GUILESS_MAIN(TestWorkFolder)
#include "tst_workfolder.moc"
