/*
 * Tests of the Workstation helpers: picking a server and its start and end commands from the
 * JUVASVR.INI section that matches the computer name, reading the database type and environment
 * settings, and running start and end commands with drive mappings. Nothing is actually launched,
 * because init puts ProcessLauncher into recording mode and tests read the recorded launches with
 * takeRecorded. cleanup drops unread launches and unmaps drive S so the next test starts clean.
 * All INI text is written to one file in a temporary directory shared by every test.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/Workstation.h"
#include "core/data/CIni.h"
#include "platform/PathResolver.h"
#include "platform/ProcessLauncher.h"

using namespace Workstation;

class TestWorkstation : public QObject
{
    Q_OBJECT

private:
    // Shared by every test slot and removed together with the test object.
    QTemporaryDir m_dir;
    // Each call overwrites the same JUVASVR.INI with the given text and returns its path. The open
    // result is not checked, so a failed write shows up only in the lookup results.
    QString svrIni(const QByteArray& text)
    {
        const QString path = m_dir.filePath(QStringLiteral("JUVASVR.INI"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        return path;
    }

private slots:
    // init and cleanup run around every test slot, and around every data row of a data-driven
    // slot.
    void init() { ProcessLauncher::setRecording(true); }
    void cleanup()
    {
        // Discards launches a test did not read, so they cannot appear in the next test's
        // recording.
        ProcessLauncher::takeRecorded();
        ProcessLauncher::setRecording(false);
        PathResolver::unmapDrive(QLatin1Char('S'));
    }

    void serverLookup_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("computer");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");

        // The whole computer name matches first. Otherwise a section named by its first seven
        // characters beats one named by six: WORKST1234 tries WORKST1, then WORKST. A section
        // whose Server is NOSERVER is skipped, and the shorter match supplies both server and
        // commands. When no section yields a server, the default passed in is used and found is
        // false, yet DOSEnd=e6 from [WORKST] is still reported.
        QTest::newRow("whole name") << QByteArray("[WORKST1234]\nServer=SRVA\nDOSStart=a\nDOSEnd=b\n")
                                    << "WORKST1234" << "SRVA" << true << "a" << "b";
        QTest::newRow("seven characters win over six")
            << QByteArray("[WORKST1]\nServer=SRV7\nDOSStart=s7\n[WORKST]\nServer=SRV6\nDOSStart=s6\n")
            << "WORKST1234" << "SRV7" << true << "s7" << "";
        QTest::newRow("NOSERVER section does not count")
            << QByteArray("[WORKST1]\nServer=NOSERVER\nDOSStart=s7\n[WORKST]\nServer=SRV6\nDOSStart=s6\n")
            << "WORKST1234" << "SRV6" << true << "s6" << "";
        QTest::newRow("no section: INI server, last section's commands")
            << QByteArray("[OTHER]\nServer=X\n[WORKST]\nDOSEnd=e6\n") << "WORKST1234" << "INISERVER" << false << ""
            << "e6";
        QTest::newRow("section names without regard to case")
            << QByteArray("[workst1234]\nServer=SRVA\n") << "WORKST1234" << "SRVA" << true << "" << "";
    }
    void serverLookup()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, computer);
        const ServerLookup r = LookupWorkstationServer(svrIni(ini), computer, QStringLiteral("INISERVER"));
        QTEST(r.server, "server");
        QTEST(r.serverFound, "found");
        QTEST(r.startCommand, "start");
        QTEST(r.endCommand, "end");
        // hasStartCommand must agree with startCommand being non-empty in every row.
        QCOMPARE(r.hasStartCommand(), !r.startCommand.isEmpty());
    }

    // A missing file gives the same result as one without a match: the default server, not found,
    // and no commands.
    void serverLookupWithoutFile()
    {
        const ServerLookup r = LookupWorkstationServer(m_dir.filePath(QStringLiteral("NONE.INI")),
                                                       QStringLiteral("PC"), QStringLiteral("INISERVER"));
        QCOMPARE(r.server, QStringLiteral("INISERVER"));
        QVERIFY(!r.serverFound);
        QVERIFY(!r.hasStartCommand());
        QVERIFY(!r.hasEndCommand());
    }

    void databaseType()
    {
        // The type comes from the Database key in [DATABASETYPE]; a missing section or a missing
        // file gives UNSPECIFIED.
        QCOMPARE(GetDatabaseType(svrIni("[DATABASETYPE]\nDatabase=ACCESS\n")), QStringLiteral("ACCESS"));
        QCOMPARE(GetDatabaseType(svrIni("[X]\n")), QStringLiteral("UNSPECIFIED"));
        QCOMPARE(GetDatabaseType(m_dir.filePath(QStringLiteral("NONE.INI"))), QStringLiteral("UNSPECIFIED"));
    }

    void environment()
    {
        // Names are matched with case, and the last duplicate wins: LITE gives "two", not "one" or
        // the lower-case "small". An entry with an empty name is ignored. tempRoot is the
        // canonical TEMP folder with a trailing slash, and it is empty when that folder does not
        // exist.
        const QStringList env = {QStringLiteral("TEMP=") + m_dir.path(), QStringLiteral("LITE=one"),
                                 QStringLiteral("lite=small"), QStringLiteral("SHARE=srv\\docs"),
                                 QStringLiteral("LITE=two"), QStringLiteral("=hidden")};
        const EnvironmentSettings s = ReadEnvironmentSettings(env, QStringLiteral("LITE"), QStringLiteral("SHARE"));
        QCOMPARE(s.liteServerVariable, QStringLiteral("two"));
        QCOMPARE(s.shareVariable, QStringLiteral("srv\\docs"));
        QCOMPARE(s.tempRoot, QFileInfo(m_dir.path()).canonicalFilePath() + QLatin1Char('/'));

        const EnvironmentSettings none = ReadEnvironmentSettings(
            {QStringLiteral("TEMP=/no/such/folder"), QStringLiteral("=hidden")}, QString(), QString());
        QVERIFY(none.tempRoot.isEmpty());
        QVERIFY(none.liteServerVariable.isEmpty());
    }

    void startCommandPrecedence_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("svrStart");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        // The INI's DOSStartScript takes precedence over the server's start command. The chosen
        // text is split into a program and its arguments, and double quotes keep a path with
        // spaces as one program. When both are empty, nothing is launched.
        QTest::newRow("INI script wins") << "/opt/juva/start.sh --fast" << "svrstart" << "/opt/juva/start.sh"
                                         << QStringList{QStringLiteral("--fast")};
        QTest::newRow("JUVASVR start when no script") << "" << "\"/opt/my tools/go\" a b" << "/opt/my tools/go"
                                                      << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("nothing") << "" << "" << "" << QStringList();
    }
    void startCommandPrecedence()
    {
        QFETCH(QString, script);
        QFETCH(QString, svrStart);
        QFETCH(QString, program);
        CIni ini;
        ini.DOSStartScript = script;
        ServerLookup lookup;
        lookup.startCommand = svrStart;
        // Default EnvironmentSettings, so no share drive is mapped and only the start command is
        // recorded.
        RunStartCommands(ini, lookup, EnvironmentSettings());
        const auto launches = ProcessLauncher::takeRecorded();
        if (program.isEmpty()) {
            QVERIFY(launches.isEmpty());
            return;
        }
        QCOMPARE(launches.size(), 1);
        QCOMPARE(launches.first().program, program);
        QTEST(launches.first().arguments, "arguments");
    }

    void windowsProgramPathIsResolved()
    {
        // With a drive root set, C:\JUVA\START.EXE resolves to <root>/c/JUVA/START.EXE: the drive
        // letter is lower-cased and backslashes become slashes. The root is cleared at the end so
        // other tests resolve paths without it.
        PathResolver::setDriveRoot(m_dir.path());
        QVERIFY(RunHidden(QStringLiteral("C:\\JUVA\\START.EXE /x")));
        const auto launches = ProcessLauncher::takeRecorded();
        QCOMPARE(launches.size(), 1);
        QCOMPARE(launches.first().program, m_dir.path() + QStringLiteral("/c/JUVA/START.EXE"));
        QCOMPARE(launches.first().arguments, QStringList{QStringLiteral("/x")});
        PathResolver::setDriveRoot(QString());
    }

    void driveMapping()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("shares/docs/A"));
        // The share variable srv\docs joined with the lower-case drive "s:" lets RunStartCommands
        // map S: to this local folder, so S:\A resolves to shares/docs/A. Because UnmapDriveOn is
        // set, RunEndCommands removes the mapping, after which S:\A no longer resolves inside the
        // temporary directory.
        PathResolver::addUncMapping(QStringLiteral("\\\\srv\\docs"), m_dir.filePath(QStringLiteral("shares/docs")));
        CIni ini;
        ini.PathShareDrive = QStringLiteral("s:");
        ini.UnmapDriveOn = true;
        EnvironmentSettings env;
        env.shareVariable = QStringLiteral("srv\\docs");
        const DriveMapping drive = RunStartCommands(ini, ServerLookup(), env);
        QVERIFY(drive.isSet());
        QCOMPARE(PathResolver::toLocal(QStringLiteral("S:\\A")), m_dir.filePath(QStringLiteral("shares/docs/A")));
        RunEndCommands(ini, ServerLookup(), drive);
        QVERIFY(!PathResolver::toLocal(QStringLiteral("S:\\A")).startsWith(m_dir.path()));
        PathResolver::clearUncMappings();
    }

    void noMappingWithoutShareVariable()
    {
        CIni ini;
        ini.PathShareDrive = QStringLiteral("S:");
        // Without a share variable no mapping is made, even though a drive letter is set.
        QVERIFY(!DriveMappingFor(ini, EnvironmentSettings()).isSet());
    }

    void endCommandPrecedence()
    {
        CIni ini;
        ServerLookup lookup;
        lookup.endCommand = QStringLiteral("/bin/svrend");
        // With no INI end script, the server's end command runs. Once DOSEndScript is set it takes
        // over and is split into program and arguments, so the two calls record two launches in
        // order.
        RunEndCommands(ini, lookup, DriveMapping());
        ini.DOSEndScript = QStringLiteral("/bin/iniend now");
        RunEndCommands(ini, lookup, DriveMapping());
        const auto launches = ProcessLauncher::takeRecorded();
        QCOMPARE(launches.size(), 2);
        QCOMPARE(launches.at(0).program, QStringLiteral("/bin/svrend"));
        QCOMPARE(launches.at(1).program, QStringLiteral("/bin/iniend"));
        QCOMPARE(launches.at(1).arguments, QStringList{QStringLiteral("now")});
    }
};

QTEST_GUILESS_MAIN(TestWorkstation)
#include "tst_workstation.moc"
