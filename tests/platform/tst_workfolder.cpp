#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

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

    // The working copies a run left behind (it ended with a document, a draft
    // or an evaluation open) are gone when the next run starts, and when
    // removeWorkingCopies runs as the program ends; nothing else is touched.
    void workingCopiesDoNotOutliveTheirRun()
    {
        QTemporaryDir root;
        QVERIFY(WorkFolder::create({root.path()}));
        const QString folder = WorkFolder::path();
        const QStringList copies = {"HEPROC.RVF",      "HEPROC.XLSX",         "HEPROC.DWG",       "DAS/HEPROC.RVF",
                                    "DAS/HEPROC.doc", "DAS/tempHEPROC.RVF",  "DAS2/HEPROC.XLSX", "DAS2/FOHEPROC.RVF",
                                    "MPRT/HEPROC.RVF"};
        const QStringList kept = {"GAFRoute1.BMP", "HEPROC_files/image001.png", "DAS/HEPROC_files/filelist.xml",
                                  "JDictionary/custom.dic", "notes.txt"};
        const auto write = [&](const QStringList& names) {
            for (const QString& name : names) {
                QFile file(folder + name);
                QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(name));
                file.write("x");
            }
        };
        const auto left = [&](const QStringList& names) {
            QStringList found;
            for (const QString& name : names)
                if (QFileInfo::exists(folder + name))
                    found << name;
            return found;
        };
        for (const std::function<void()>& end :
             {std::function<void()>([&] { QVERIFY(WorkFolder::create({root.path()})); }),
              std::function<void()>([] { WorkFolder::removeWorkingCopies(); })}) {
            write(copies);
            write(kept);
            end();
            QCOMPARE(left(copies), QStringList());
            QCOMPARE(left(kept), kept);
        }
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
