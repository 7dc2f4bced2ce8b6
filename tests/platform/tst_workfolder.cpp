#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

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
    static bool writeFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    }

    // Another copy of the program: this test run again as a child that makes
    // its working folder in the root, names it, and ends when told ("end")
    // or is killed.
    class Program
    {
    public:
        explicit Program(const QString& root)
            : m_root(root)
        {
        }
        ~Program()
        {
            if (m_process.state() != QProcess::NotRunning)
                kill();
        }
        bool start()
        {
            m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--program"), m_root});
            if (!m_process.waitForStarted() || !m_process.waitForReadyRead(10000))
                return false;
            m_folder = QString::fromLocal8Bit(m_process.readLine()).trimmed();
            return !m_folder.isEmpty();
        }
        bool end()
        {
            m_process.write("end\n");
            return m_process.waitForFinished(10000) && m_process.exitCode() == 0;
        }
        void kill()
        {
            m_process.kill();
            m_process.waitForFinished();
        }
        QString folder() const { return m_folder; }

    private:
        QString m_root;
        QString m_folder;
        QProcess m_process;
    };

private slots:
    void createsPrivateTree()
    {
        QTemporaryDir root;
        QVERIFY(WorkFolder::create({root.path()}));
        const QString user = root.path() + QLatin1Char('/') + leaf() + QLatin1Char('/');
        const QString folder = user + QStringLiteral("run-%1/").arg(::getpid());
        QCOMPARE(WorkFolder::userFolder(), user);
        QCOMPARE(WorkFolder::path(), folder);
        for (const QString& sub : QStringList{user, user + "JDictionary", folder})
            QCOMPARE(modeOf(sub), 0700);
        for (const QString& sub : WorkFolder::SubFolders()) {
            QVERIFY2(QFileInfo(folder + sub).isDir(), qPrintable(sub));
            QCOMPARE(modeOf(folder + sub), 0700);
        }
        QCOMPARE(WorkFolder::subFolder(QStringLiteral("DAS/HEPROC_files")), folder + QStringLiteral("DAS/HEPROC_files/"));
        // A second start finds the user's folder and tightens a loosened mode.
        ::chmod(QFile::encodeName(user).constData(), 0755);
        QVERIFY(WorkFolder::create({root.path()}));
        QCOMPARE(modeOf(user), 0700);
        WorkFolder::remove();
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(WorkFolder::path().isEmpty());
        QVERIFY(QFileInfo(user + "JDictionary").isDir());
    }

    // Two programs of one user at once: each has its folder, and one's start
    // and end leave the other's working copies alone. A program's start
    // removes the folders of programs that have ended, whatever process now
    // has their number, and keeps those of programs that run.
    void oneFolderPerRunningProgram()
    {
        QTemporaryDir root;
        Program first(root.path());
        Program second(root.path());
        Program killed(root.path());
        QVERIFY(first.start() && second.start() && killed.start());
        QCOMPARE(QSet<QString>({first.folder(), second.folder(), killed.folder()}).size(), 3);
        const QString user = QFileInfo(first.folder().chopped(1)).path() + QLatin1Char('/');
        for (Program* program : {&first, &second, &killed})
            QVERIFY(writeFile(program->folder() + "DAS/HEPROC.RVF"));
        killed.kill();
        // A folder named after a process that runs (the first one's number
        // given again) without its lock held: its program has ended.
        const QString reused = user + QStringLiteral("run-1/");
        QVERIFY(QDir().mkpath(reused + "DAS"));
        QVERIFY(writeFile(reused + ".lock") && writeFile(reused + "DAS/HEPROC.RVF"));

        QVERIFY(WorkFolder::create({root.path()}));
        QVERIFY(QFileInfo::exists(first.folder() + "DAS/HEPROC.RVF"));
        QVERIFY(QFileInfo::exists(second.folder() + "DAS/HEPROC.RVF"));
        QVERIFY(!QFileInfo::exists(killed.folder()));
        QVERIFY(!QFileInfo::exists(reused));

        QVERIFY(second.end());
        QVERIFY(!QFileInfo::exists(second.folder()));
        QVERIFY(QFileInfo::exists(first.folder() + "DAS/HEPROC.RVF"));
        QVERIFY(QFileInfo(WorkFolder::path() + "DAS").isDir());
        WorkFolder::remove();
        QVERIFY(QFileInfo::exists(first.folder() + "DAS/HEPROC.RVF"));
        QVERIFY(first.end());
        QCOMPARE(QDir(user).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"JDictionary"});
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

// The child of oneFolderPerRunningProgram: "--program <root>".
int runProgram(const QString& root)
{
    if (!WorkFolder::create({root}))
        return 1;
    std::printf("%s\n", qPrintable(WorkFolder::path()));
    std::fflush(stdout);
    char line[16];
    while (std::fgets(line, sizeof line, stdin)) {
        if (qstrcmp(line, "end\n") == 0) {
            WorkFolder::remove();
            return 0;
        }
    }
    return 2;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--program") == 0)
        return runProgram(QString::fromLocal8Bit(argv[2]));
    TestWorkFolder test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_workfolder.moc"
