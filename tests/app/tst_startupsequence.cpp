// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QSqlQuery>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

#include "app/Startup.h"
#include "app/StartupSequence.h"
#include "core/Branding.h"
#include "core/CurrentUser.h"
#include "core/LogonRules.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/ProcessLauncher.h"
#include "support/TestDatabase.h"

using Outcome = StartupSequence::Outcome;

namespace {

// Records what the sequence asks of the main window.
class FakeHost : public StartupHost
{
public:
    // The tests read panels 1, 2 and 3: the user ID, the security level and the progress line.
    // Each setStatusText call overwrites its panel, so a test sees only the last text written
    // there.
    QString status[4];
    QString caption;
    QString logo;
    // Each requested delay in milliseconds, kept in call order, so commandLineDocument can compare
    // the whole list.
    QList<int> pauses;
    ToolbarState toolbar;
    // Counts calls to showLogonDialog. Zero means the user was logged on without the dialog.
    int logonDialogs = 0;
    std::function<bool()> onLogon; // the dialog's work; answers "end the program"
    bool ending = false;           // the main window was closed

    void setStatusText(int panel, const QString& text) override { status[panel] = text; }
    void repaintNow() override {}
    void pause(int ms) override { pauses.append(ms); }
    void setCaption(const QString& c) override { caption = c; }
    void showBrandLogo(const QString& f) override { logo = f; }
    void applyToolbar(const ToolbarState& s) override { toolbar = s; }
    bool showLogonDialog() override
    {
        ++logonDialogs;
        // When no onLogon is set, the dialog answers false ("don't end the program") and changes
        // nothing. Whether someone is logged on is then left to the globals LoggedOn and
        // LogonCancelled.
        return onLogon ? onLogon() : false;
    }
    // Tests set ending from inside onLogon or countPendingWork to act out the main window closing
    // partway through the sequence.
    bool programEnding() const override { return ending; }
};

// Step names in the order that StartupSequence::Steps() reports them when a run goes to the end.
// Tests that stop early compare against a prefix: mid(0, 5) ends at ConnectDatabase, mid(0, 9) at
// ReadParameters, and mid(0, 13) at LogonAndStartSession.
const QStringList AllSteps = {"ResetSessionState", "ConfigureConnections", "ResolveServer", "RunStartCommands",
                              "ConnectDatabase", "ReadModules", "CheckScratchTables", "SetHelpFile", "ReadParameters",
                              "RegisterAsteriskDivisions", "ForceGafResNo", "ParseCommandLine", "LogonAndStartSession",
                              "OpenCommandLineDocument", "FinishToolbar"};

} // namespace

// Each test gets a fresh FakeHost and StartupSequence from init(), while one TestDatabase serves
// the whole case. The sequence reads and writes globals (CurrentUserID, LoggedOn, LogonDue,
// Joins(), IniSettings, GlobalParms), so init() resets them before every test.
class TestStartupSequence : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase and released last in cleanupTestCase, after the globals that use its
    // connections are deleted.
    std::unique_ptr<TestDatabase> m_db;
    // Reassigned in init() before the sequence is built, and the sequence is constructed with this
    // member.
    FakeHost m_host;
    std::unique_ptr<StartupSequence> m_seq;
    // Keys passed to Joins().openDocument and Joins().openGaf during a run.
    QStringList m_opened;
    QStringList m_gafs;

    // Writes the INI through the test database, with the extra lines added, and points IniFileName
    // at it. It then replaces the global IniSettings, so it must run before Run() for the sequence
    // to see the new settings. A failing QVERIFY here returns only from this helper, not from the
    // test.
    void loadIni(const QString& extra = QString())
    {
        IniFileName = m_db->writeIni(extra);
        delete IniSettings;
        IniSettings = new CIni;
        QVERIFY(IniSettings->Load());
    }
    // Runs work with the standard error going into a file; answers what it wrote.
    static QString standardError(const std::function<void()>& work)
    {
        // If the temporary file can't be opened, work is never run and an empty string comes back.
        // In connectionFailureHalts that leaves outcome at Completed, so its first compare fails.
        QTemporaryFile file;
        if (!file.open())
            return QString();
        // Flushing first keeps text that was already buffered out of the file.
        std::fflush(stderr);
        // Descriptor 2 is saved so it can be restored once work has run.
        const int saved = ::dup(STDERR_FILENO);
        ::dup2(file.handle(), STDERR_FILENO);
        work();
        // Flushing again pushes what work wrote into the file before descriptor 2 is pointed back.
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        // The writes moved the file offset, so rewind before reading everything back.
        file.seek(0);
        return QString::fromLocal8Bit(file.readAll());
    }
    // Only the text of each recorded box is kept. init() discards earlier boxes through the same
    // takeShown call, so a test sees only its own boxes.
    QStringList messages()
    {
        QStringList texts;
        for (const MessageBox::Shown& s : MessageBox::takeShown())
            texts.append(s.text);
        return texts;
    }
    // The dialog logs the user on with the password given.
    std::function<bool()> typed(const QString& code, const QString& password)
    {
        // The code and password are captured by value, so the lambda can be stored in
        // FakeHost::onLogon. It reads DataWrapper and GlobalParms->DasLvl when called, which is
        // during the logon step, after ReadParameters has run. It answers true only for an
        // EndProgram result, which matches the contract of onLogon.
        return [code, password] {
            LogonRules::LogonAttempts dialog(1);
            return dialog.Submit(*DataWrapper, code, password, GlobalParms->DasLvl).result
                == LogonRules::LogonAttempts::Result::EndProgram;
        };
    }

private slots:
    void initTestCase()
    {
        // Puts MessageBox in test mode so that takeShown has boxes for messages() to return.
        MessageBox::setTestMode(true);
        m_db = std::make_unique<TestDatabase>();
        // Installs the global DataWrapper used by typed() and readModules().
        m_db->installGlobalWrapper();
    }
    void cleanupTestCase()
    {
        // Joins are reset before anything is deleted, and the pointers are nulled after deletion.
        // The database goes last because the globals above use it.
        Joins() = SessionJoins();
        delete GlobalParms;
        GlobalParms = nullptr;
        delete IniSettings;
        IniSettings = nullptr;
        m_db.reset();
    }

    void init()
    {
        // Empties the tables the tests fill. J_SYSTEM_AUDIT is cleared so the remote-user test
        // finds exactly one audit row.
        m_db->exec(QStringLiteral("DELETE FROM J_USER_V4"));
        m_db->exec(QStringLiteral("DELETE FROM J_SYSTEM_AUDIT"));
        m_db->exec(QStringLiteral("DELETE FROM M_MODULE_V4"));
        m_db->exec(QStringLiteral("DELETE FROM M_BADGE"));
        m_db->exec(QStringLiteral("DELETE FROM J_DIV"));
        // The one user. Security level 1 shows up in status panel 2, AUTOLOGON Y allows logon
        // without the dialog, LogFlowKey becomes HomeGafKey, and RemoteUser N is flipped by
        // remoteUserWithoutLocalDatabaseWorksCentrally.
        m_db->exec(QStringLiteral("INSERT INTO J_USER_V4 (TheUserID, ThePassword, DisplayName, SecLvl, Email, AUTOLOGON, "
                                  "UserNetworkID, LogFlowKey, RemoteUser) VALUES (?,?,?,?,?,?,?,?,?)"),
                   {"ANNA", "SECRET", "Anna Smith", 1, "anna@example.com", "Y", "ANNASMITH", "HOMDEPWFL", "N"});
        // Together with Librarian_DIV = LIB, this row gives LibrarianDivisionName "Library" in
        // fullSequence.
        m_db->exec(QStringLiteral("INSERT INTO J_DIV (Abbr, Division) VALUES ('LIB', 'Library')"));
        // A later seedParameters call replaces this set. Tests that seed {} or leave out AutoLogon
        // therefore get the logon dialog (dialogLogonAndLibrarian expects one).
        m_db->seedParameters({{QStringLiteral("AutoLogon"), QStringLiteral("Y")},
                              {QStringLiteral("Librarian_DIV"), QStringLiteral("LIB")},
                              {QStringLiteral("Company"), QStringLiteral("Acme")}});
        loadIni();

        // A fresh host, so counters and recorded state don't carry over. The sequence is built on
        // it right after.
        m_host = FakeHost();
        m_seq = std::make_unique<StartupSequence>(m_host);
        // The server INI is removed, so ResolveServer finds nothing unless a test writes the file,
        // as serverAndStartCommand does.
        m_seq->SvrIniPath = m_db->tempPath() + QStringLiteral("/JUVASVR.INI");
        QFile::remove(m_seq->SvrIniPath);
        m_seq->ComputerName = QStringLiteral("WORKSTATION01");
        // fullSequence logs this account's user on without the dialog.
        // commandLineUserOfAnotherAccountGetsTheDialog changes it to show the opposite case.
        m_seq->AccountName = QStringLiteral("anna smith");

        CurrentUserID.clear();
        CurrentGafKey.clear();
        CurrentSecLvl = 0;
        LoggedOn = false;
        // LogonDue true makes the logon step run. ReLogonRunning false makes it a first logon, and
        // the re-logon tests set it back to true.
        LogonDue = true;
        LogonCancelled = false;
        ReLogonRunning = false;
        m_opened.clear();
        m_gafs.clear();
        Joins() = SessionJoins();
        // The lambdas capture this, which lives for the whole test case.
        Joins().openDocument = [this](const QString& key) { m_opened.append(key); };
        Joins().openGaf = [this](const QString& key) { m_gafs.append(key); };
        // Recording makes each launch request available to takeRecorded. cleanup() drains the list
        // and turns recording off.
        ProcessLauncher::setRecording(true);
        // Discards boxes left from the previous test.
        MessageBox::takeShown();
    }
    void cleanup()
    {
        // Drains launches that a test didn't take before turning recording off, so none reach the
        // next test.
        ProcessLauncher::takeRecorded();
        ProcessLauncher::setRecording(false);
    }

    void fullSequence()
    {
        // With no arguments and the default rows, the run goes through every step. There is no
        // server INI or RUNLIBRARIAN, so nothing is launched, and LogonFlow is unset, so no GAF
        // opens.
        QCOMPARE(m_seq->Run({}), Outcome::Completed);
        QCOMPARE(m_seq->Steps(), AllSteps);
        QCOMPARE(m_host.logonDialogs, 0); // logged on by the account name
        QCOMPARE(CurrentUserID, QStringLiteral("ANNA"));
        QCOMPARE(messages(), QStringList{QStringLiteral("Greetings, Anna Smith, Welcome to JUVA HVN version 5")});
        QCOMPARE(m_host.status[1], QStringLiteral("ANNA"));
        QCOMPARE(m_host.status[2], QStringLiteral("1"));
        QCOMPARE(m_host.status[3], QStringLiteral("JUVA HVN Read Module Ready!"));
        QCOMPARE(LibrarianDivisionName, QStringLiteral("Library"));
        QCOMPARE(HomeGafKey, QStringLiteral("HOMDEPWFL"));
        QVERIFY(!LogonDue);
        QVERIFY(m_host.toolbar.commandsEnabled);
        QVERIFY(m_host.toolbar.companyVisible);
        QCOMPARE(m_host.toolbar.companyCaption, QStringLiteral("Acme"));
        QVERIFY(!m_host.toolbar.homeGafEnabled); // LogonFlow off
        QVERIFY(m_host.toolbar.expiredDocumentsVisible);
        QVERIFY(GlobalParms->AsteriskValues.IsKnownCode(QStringLiteral("*C*")));
        QVERIFY(!GlobalParms->GAFRES.Value);
        QVERIFY(m_gafs.isEmpty());
        QVERIFY(ProcessLauncher::takeRecorded().isEmpty());
    }

    // The session's timer and count joins: the interval in 64 bits (TimeProc
    // minutes beyond what an int holds in milliseconds), the dashboard asked
    // for without a command-line document.
    void timerAndCountJoins_data()
    {
        QTest::addColumn<QString>("timeOn");
        QTest::addColumn<int>("timeProc");
        QTest::addColumn<bool>("on");
        QTest::addColumn<qint64>("interval");
        QTest::newRow("one minute") << "Y" << 1 << true << qint64(60000);
        // 50000 minutes × 60000 ms = 3,000,000,000 ms, which is above the int limit of
        // 2,147,483,647.
        QTest::newRow("50000 minutes") << "Y" << 50000 << true << qint64(3000000000);
        // With the timer off, the interval is still worked out (10 × 60000 = 600000) and passed
        // along with false.
        QTest::newRow("off") << "N" << 10 << false << qint64(600000);
        // A zero TimeProc gives a zero interval, with the timer still on.
        QTest::newRow("zero") << "Y" << 0 << true << qint64(0);
    }
    void timerAndCountJoins()
    {
        QFETCH(QString, timeOn);
        QFETCH(int, timeProc);
        QFETCH(bool, on);
        QFETCH(qint64, interval);
        m_db->seedParameters({{QStringLiteral("AutoLogon"), QStringLiteral("Y")},
                              {QStringLiteral("TimeOn"), timeOn},
                              {QStringLiteral("TimeProc"), timeProc}});
        QList<QPair<bool, qint64>> timers;
        QList<bool> counts;
        int hourly = 0;
        Joins().setNewDocumentsTimer = [&timers](bool timerOn, qint64 ms) { timers.append({timerOn, ms}); };
        Joins().countPendingWork = [&counts](bool showDashboard) { counts.append(showDashboard); };
        Joins().startHourlyTimer = [&hourly] { ++hourly; };
        QCOMPARE(m_seq->Run({}), Outcome::Completed);
        QCOMPARE(timers, (QList<QPair<bool, qint64>> {{on, interval}}));
        // true means the dashboard was asked for; no command-line document was given.
        QCOMPARE(counts, QList<bool> {true});
        QCOMPARE(hourly, 1);
        Joins() = SessionJoins();
    }

    void serverAndStartCommand()
    {
        QFile svr(m_seq->SvrIniPath);
        QVERIFY(svr.open(QIODevice::WriteOnly));
        // The section holds the server, a start command with an argument and an end command. Only
        // the start command is launched during start-up.
        svr.write("[WORKSTA]\nServer=DBSRV7\nDOSStart=/opt/juva/login.sh --quiet\nDOSEnd=/opt/juva/logout.sh\n");
        svr.close();
        QCOMPARE(m_seq->Run({}), Outcome::Completed);
        QCOMPARE(IniSettings->ServerName, QStringLiteral("DBSRV7"));
        QVERIFY(m_seq->Server.serverFound);
        const auto launches = ProcessLauncher::takeRecorded();
        QCOMPARE(launches.size(), 1);
        QCOMPARE(launches.first().program, QStringLiteral("/opt/juva/login.sh"));
        // The DOSStart line is split at the space into the program and its arguments.
        QCOMPARE(launches.first().arguments, QStringList{QStringLiteral("--quiet")});
    }

    // The five lines, then the cause, which goes to the standard error too.
    void connectionFailureHalts_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("cause");
        // MariaDB gets two failure rows and SQLite one, because a missing file is how SQLite fails
        // to connect.
        if (TestDatabase::engineFromEnvironment() == QLatin1String("MYSQL")) {
            QTest::newRow("unknown database") << QStringLiteral("no_such_database_x") << QString()
                                              << QStringLiteral("Unknown database");
            QTest::newRow("wrong password") << QString() << QStringLiteral("wrong") << QStringLiteral("Access denied");
        } else {
            QTest::newRow("missing file") << QStringLiteral("missing.db") << QString()
                                          << QStringLiteral("missing.db does not exist.");
        }
    }
    void connectionFailureHalts()
    {
        QFETCH(QString, database);
        QFETCH(QString, password);
        QFETCH(QString, cause);
        loadIni();
        if (!database.isEmpty())
            IniSettings->Database = m_db->isMySQL() ? database : m_db->tempPath() + QLatin1Char('/') + database;
        if (!password.isEmpty())
            DatabasePasswords::set(password, DatabasePasswords::defaultFile());
        Outcome outcome = Outcome::Completed;
        const QString written = standardError([&] { outcome = m_seq->Run({}); });
        // The default login is restored straight after the run, before any compare can return
        // early, so later tests connect normally.
        DatabasePasswords::set(DatabasePasswords::defaultLogin(), DatabasePasswords::defaultFile());
        QCOMPARE(outcome, Outcome::Halt);
        QCOMPARE(m_seq->Steps(), AllSteps.mid(0, 5));
        QVERIFY(m_seq->HaltRequested);
        const QStringList shown = messages();
        QCOMPARE(shown.size(), 1);
        // Lines are separated by "\n\r". There are seven parts: the five lines of
        // connectFailedMessage, a line holding one space, and the cause.
        const QStringList lines = shown.first().split(QStringLiteral("\n\r"));
        QCOMPARE(lines.size(), 7);
        QVERIFY(shown.first().startsWith(Startup::connectFailedMessage() + QStringLiteral("\n\r \n\r")));
        QVERIFY(Startup::connectFailedMessage().contains(QStringLiteral("HALT.\n\rPlease contact")));
        QVERIFY2(lines.last().contains(cause), qPrintable(lines.last()));
        QVERIFY2(written.startsWith(QStringLiteral("There was an error while connecting to the database: ")),
                 qPrintable(written));
        // The same cause line also reaches the standard error, after the fixed prefix.
        QVERIFY2(written.contains(lines.last()), qPrintable(written));
        // Put the connections back for the next tests.
        m_db->connect(*DataWrapper);
    }

    void modulesUnreadableDisablesToolbar()
    {
        // Renaming the table makes ReadModules fail. It is renamed back before the compares, so a
        // failure here can't leave later tests without it.
        m_db->exec(QStringLiteral("ALTER TABLE M_MODULE_V4 RENAME TO M_MODULE_AWAY"));
        const Outcome outcome = m_seq->Run({});
        m_db->exec(QStringLiteral("ALTER TABLE M_MODULE_AWAY RENAME TO M_MODULE_V4"));
        // An unreadable module table doesn't stop the run. It shows the conversion message and
        // turns the toolbar commands off.
        QCOMPARE(outcome, Outcome::Completed);
        QCOMPARE(m_seq->Steps(), AllSteps);
        QCOMPARE(messages().value(0),
                 QStringLiteral("Your Database is still running V4. Please convert it first. Contact Juva."));
        QVERIFY(!m_host.toolbar.commandsEnabled);
    }

    // A database that an earlier version made: start-up names the script that
    // mends it and goes on.
    void scratchTablesOfAnEarlierVersionNameTheScript_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("expected");
        QTest::newRow("run table missing")
            << "ALTER TABLE J_SREP_RUN RENAME TO J_SREP_AWAY" << "ALTER TABLE J_SREP_AWAY RENAME TO J_SREP_RUN"
            << "The database lacks tables that this version needs: J_SREP_RUN. The reports and the structure listing "
               "cannot run until the upgrade script schema/upgrade-%1.sql has been run on the database (it adds the "
               "tables and changes no other table).";
        // An extra RunID column on J_DREP2 stands for a table of the earlier version. The expected
        // message names the script that drops it.
        QTest::newRow("shared table with run columns")
            << "ALTER TABLE J_DREP2 ADD COLUMN RunID VARCHAR(38)" << "ALTER TABLE J_DREP2 DROP COLUMN RunID"
            << "The shared tables J_DREP2 still carry the RunID and RunStarted columns of an earlier version of this "
               "program, so the suite's other programs cannot write to them. Once no machine runs that version, run the "
               "script schema/drop-run-columns-%1.sql on the database (it drops those columns and keeps every row).";
    }
    void scratchTablesOfAnEarlierVersionNameTheScript()
    {
        QFETCH(QString, change);
        QFETCH(QString, undo);
        QFETCH(QString, expected);
        m_db->exec(change);
        const Outcome outcome = m_seq->Run({});
        m_db->exec(undo);
        QCOMPARE(outcome, Outcome::Completed);
        QCOMPARE(m_seq->Steps(), AllSteps);
        // %1 is the engine's script suffix, taken from the database the test runs on.
        QCOMPARE(messages().value(0), expected.arg(m_db->isMySQL() ? QStringLiteral("mariadb") : QStringLiteral("sqlite")));
    }

    void parametersUnreadableHalt()
    {
        m_db->exec(QStringLiteral("ALTER TABLE J_PARM RENAME TO J_PARM_AWAY"));
        const Outcome outcome = m_seq->Run({});
        m_db->exec(QStringLiteral("ALTER TABLE J_PARM_AWAY RENAME TO J_PARM"));
        // Without J_PARM the run halts right after ReadParameters, before any logon.
        QCOMPARE(outcome, Outcome::Halt);
        QCOMPARE(m_seq->Steps(), AllSteps.mid(0, 9));
        QVERIFY(messages().value(0).startsWith(QStringLiteral("There was a critical error reading Global Parameters.")));
        QVERIFY(!LoggedOn);
    }

    void databaseLevel399Closes()
    {
        m_db->seedParameters({{QStringLiteral("AutoLogon"), QStringLiteral("Y")}, {QStringLiteral("DBVer"), 399}});
        // The user is logged on and greeted first, and then the run closes after the logon step.
        // Panel 3 is never moved past "Getting global parameters...".
        QCOMPARE(m_seq->Run({}), Outcome::CloseWindow);
        QCOMPARE(m_seq->Steps(), AllSteps.mid(0, 13));
        const QStringList shown = messages();
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown.at(0).startsWith(QStringLiteral("Greetings, Anna Smith")));
        QVERIFY(shown.at(1).startsWith(QStringLiteral("Your database is not at the correct level for Version 5.")));
        QCOMPARE(m_host.status[1], QStringLiteral("ANNA"));
        QCOMPARE(m_host.status[3], QStringLiteral("Getting global parameters..."));
    }

    void dialogLogonAndLibrarian()
    {
        // RUNLIBRARIAN is seeded without AutoLogon, so the dialog logs the user on.
        m_db->seedParameters({{QStringLiteral("RUNLIBRARIAN"), QStringLiteral("Y")}});
        // The lowercase code and password still match the stored ANNA/SECRET, since CurrentUserID
        // comes out as ANNA.
        m_host.onLogon = typed(QStringLiteral("anna"), QStringLiteral("secret"));
        QCOMPARE(m_seq->Run({}), Outcome::Completed);
        QCOMPARE(m_host.logonDialogs, 1);
        QCOMPARE(CurrentUserID, QStringLiteral("ANNA"));
        const auto launches = ProcessLauncher::takeRecorded();
        QCOMPARE(launches.size(), 1);
        QVERIFY(launches.first().program.endsWith(QStringLiteral("JLIBRARIAN.EXE")));
        // The launched program gets the logged-on user ID in upper case.
        QCOMPARE(launches.first().arguments, QStringList{QStringLiteral("/USERID=ANNA")});
    }

    void cancelledFirstLogonCloses()
    {
        // Seeding no parameters removes AutoLogon, so the dialog is shown and is then cancelled.
        m_db->seedParameters({});
        m_host.onLogon = [] {
            LogonCancelled = true;
            return false;
        };
        QCOMPARE(m_seq->Run({}), Outcome::CloseWindow);
        QCOMPARE(m_seq->Steps(), AllSteps.mid(0, 13));
        // A cancelled first logon closes the window without any box.
        QVERIFY(messages().isEmpty());
    }

    void cancelledReLogonKeepsTheUser()
    {
        m_db->seedParameters({{QStringLiteral("LogonFlow"), QStringLiteral("Y")}});
        CurrentUserID = QStringLiteral("ANNA");
        LoggedOn = true;
        CurrentGafKey = QStringLiteral("OLDDEPWFL"); // from an earlier Home GAF click
        // A re-logon, as from the Logon command, while a session is already open.
        ReLogonRunning = true;
        m_host.onLogon = [] {
            LogonCancelled = true;
            return false;
        };
        QCOMPARE(m_seq->Run({}), Outcome::Completed);
        // The sequence ends with the logon step: the session and its windows stay as they were.
        QCOMPARE(m_seq->Steps(), AllSteps.mid(0, 13));
        QCOMPARE(CurrentUserID, QStringLiteral("ANNA"));
        // LogonDue stays true, and LogonFlow opens no GAF because the logon step ends the run.
        QVERIFY(LogonDue); // the logon is still due
        QVERIFY(m_gafs.isEmpty());
    }

    // The main window closed while the logon dialog or the dashboard was up:
    // the sequence stops there and opens no GAF.
    void closedMainWindowEndsTheSequence_data()
    {
        QTest::addColumn<QString>("closedDuring");
        QTest::newRow("logon dialog") << "logon";
        QTest::newRow("dashboard") << "dashboard";
    }
    void closedMainWindowEndsTheSequence()
    {
        QFETCH(QString, closedDuring);
        m_db->seedParameters({{QStringLiteral("LogonFlow"), QStringLiteral("Y")},
                              {QStringLiteral("LogFlowKey"), QStringLiteral("GLBDEPWFL")}});
        const auto logOn = typed(QStringLiteral("anna"), QStringLiteral("secret"));
        m_host.onLogon = [this, logOn, closedDuring] {
            // The window "closes" only after the dialog's logon has been done.
            const bool end = logOn();
            m_host.ending = closedDuring == QLatin1String("logon");
            return end;
        };
        int closedSessions = 0;
        Joins().closeEarlierSession = [&closedSessions] { ++closedSessions; };
        Joins().countPendingWork = [this, closedDuring](bool) {
            // The || keeps true the flag that the dialog may already have set.
            m_host.ending = m_host.ending || closedDuring == QLatin1String("dashboard");
        };
        QCOMPARE(m_seq->Run({}), Outcome::Ended);
        QCOMPARE(m_seq->Steps(), AllSteps.mid(0, 13));
        QVERIFY(m_gafs.isEmpty());
        const QStringList shown = messages();
        if (closedDuring == QLatin1String("logon")) {
            QVERIFY(shown.isEmpty()); // no greeting
            // Closing during the dialog stops the run before closeEarlierSession is called.
            QCOMPARE(closedSessions, 0);
        } else {
            QCOMPARE(shown, QStringList{QStringLiteral("Greetings, Anna Smith, Welcome to JUVA HVN version 5")});
            QCOMPARE(m_host.status[3], QStringLiteral("Getting global parameters...")); // nothing after the counts
        }
    }

    // Each logon closes what the earlier session left on the screen; a
    // cancelled re-logon keeps it.
    void logonClosesTheEarlierSession_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<int>("closed");
        QTest::newRow("logged on") << false << 1;
        QTest::newRow("cancelled re-logon") << true << 0;
    }
    void logonClosesTheEarlierSession()
    {
        QFETCH(bool, cancelled);
        m_db->seedParameters({});
        CurrentUserID = QStringLiteral("ANNA");
        LoggedOn = true;
        ReLogonRunning = true;
        const auto logOn = typed(QStringLiteral("anna"), QStringLiteral("secret"));
        m_host.onLogon = [cancelled, logOn] {
            // When cancelled, the lambda returns false without submitting, so nobody is logged on
            // anew.
            LogonCancelled = cancelled;
            return cancelled ? false : logOn();
        };
        int closedSessions = 0;
        Joins().closeEarlierSession = [&closedSessions] { ++closedSessions; };
        QCOMPARE(m_seq->Run({}), Outcome::Completed);
        QTEST(closedSessions, "closed");
    }

    void dialogEndsTheProgram()
    {
        m_db->seedParameters({});
        m_host.onLogon = [] { return true; };
        // The dialog answering "end the program" halts the run after the logon step.
        QCOMPARE(m_seq->Run({}), Outcome::Halt);
        QCOMPARE(m_seq->Steps(), AllSteps.mid(0, 13));
    }

    void notLoggedOnCloses()
    {
        m_db->seedParameters({});
        // A wrong password leaves nobody logged on, and the run closes the window.
        m_host.onLogon = typed(QStringLiteral("anna"), QStringLiteral("wrong"));
        QCOMPARE(m_seq->Run({}), Outcome::CloseWindow);
        QVERIFY(!LoggedOn);
    }

    void commandLineDocument()
    {
        // /DOCUMENT and /USERID log the account's user on without the dialog, open that document
        // and then halt the program.
        QCOMPARE(m_seq->Run({QStringLiteral("/DOCUMENT=DIVDEPWFL00000001"), QStringLiteral("/USERID=anna")}),
                 Outcome::Halt);
        QCOMPARE(m_seq->Steps(), AllSteps);
        QCOMPARE(m_host.logonDialogs, 0);
        QVERIFY(messages().isEmpty()); // no greeting
        QCOMPARE(m_opened, QStringList{QStringLiteral("DIVDEPWFL00000001")});
        // The delays in the order the sequence asks for them before halting.
        QCOMPARE(m_host.pauses, (QList<int>{1000, 1000, 5500, 1500}));
        QCOMPARE(m_host.status[3], QStringLiteral("Halting application. Please wait..."));
    }

    void commandLineUserOfAnotherAccountGetsTheDialog()
    {
        m_db->seedParameters({});
        // The account doesn't belong to the /USERID user, so the dialog is shown instead.
        m_seq->AccountName = QStringLiteral("mallory");
        m_host.onLogon = typed(QStringLiteral("anna"), QStringLiteral("secret"));
        m_seq->Run({QStringLiteral("/DOCUMENT=DIVDEPWFL00000001"), QStringLiteral("/USERID=anna")});
        QCOMPARE(m_host.logonDialogs, 1);
    }

    void logonGaf_data()
    {
        QTest::addColumn<QString>("userGaf");
        QTest::addColumn<QString>("globalGaf");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("shown");
        // The user's own GAF comes before the global one. An empty user GAF falls back to the
        // global one.
        QTest::newRow("home GAF") << "HOMDEPWFL" << "GLBDEPWFL" << QStringList{"HOMDEPWFL"} << QStringList();
        QTest::newRow("global GAF") << "" << "GLBDEPWFL" << QStringList{"GLBDEPWFL"} << QStringList();
        // A GAF whose asterisk division isn't registered is not opened, and a box is shown
        // instead.
        QTest::newRow("asterisk division not registered")
            << "" << "*X*DEPWFL" << QStringList() << QStringList{"You can only view Pellor Content."};
    }
    void logonGaf()
    {
        QFETCH(QString, userGaf);
        QFETCH(QString, globalGaf);
        // No WHERE clause is needed; init() leaves exactly one user row.
        m_db->exec(QStringLiteral("UPDATE J_USER_V4 SET LogFlowKey = ?"), {userGaf});
        m_db->seedParameters({{QStringLiteral("AutoLogon"), QStringLiteral("Y")},
                              {QStringLiteral("LogonFlow"), QStringLiteral("Y")},
                              {QStringLiteral("LogFlowKey"), globalGaf}});
        QCOMPARE(m_seq->Run({}), Outcome::Completed);
        QTEST(m_gafs, "opened");
        QStringList shown = messages();
        // AutoLogon is seeded, so the first box is always the greeting.
        shown.removeFirst(); // the greeting
        QTEST(shown, "shown");
        QVERIFY(m_host.toolbar.homeGafEnabled);
    }

    void branding()
    {
        // Both module flags are on, and the badge row supplies the brand, the logo file and the
        // title.
        m_db->exec(QStringLiteral("INSERT INTO M_MODULE_V4 (BADGING, MQXCLIENT) VALUES ('Y', 'Y')"));
        m_db->exec(QStringLiteral("INSERT INTO M_BADGE (BrandName, BrandLogoFile, ProductTitleText) VALUES (?,?,?)"),
                   {"ACME", "logo.png", "Document Control"});
        // An empty file is enough for the logo to be found in the Badgepath folder given below.
        QFile logo(m_db->tempPath() + QStringLiteral("/logo.png"));
        QVERIFY(logo.open(QIODevice::WriteOnly));
        logo.close();
        loadIni(QStringLiteral("Badgepath=%1\n").arg(m_db->tempPath()));
        QCOMPARE(m_seq->Run({}), Outcome::Completed);
        QVERIFY(BrandingOn);
        QVERIFY(ClientEditionOn);
        QCOMPARE(m_host.caption, QStringLiteral("ACME Document Control     Read Module     Version 5.0      Build 241012"));
        QCOMPARE(m_host.logo, m_db->tempPath() + QStringLiteral("/logo.png"));
        QCOMPARE(messages().value(0), QStringLiteral("Greetings, Anna Smith, Welcome to ACME HVN version 5"));
        QCOMPARE(m_host.status[3], QStringLiteral("ACME HVN Read Module Ready!"));
        QVERIFY(m_host.toolbar.clientEditionVisible && m_host.toolbar.clientEditionEnabled);
        QVERIFY(GlobalParms->AsteriskValues.IsAllowed(QStringLiteral("*C*")));
        // A second run (Logon command) gives the same caption.
        LogonDue = true;
        // Clearing the caption proves the second run sets it again.
        m_host.caption.clear();
        QCOMPARE(m_seq->Run({}), Outcome::Completed);
        QCOMPARE(m_host.caption, QStringLiteral("ACME Document Control     Read Module     Version 5.0      Build 241012"));
    }

    // Folders of JUVA.INI on a share ("\\\\server\\share\\...") become local
    // folders through J_UNC, read once the database is open.
    void uncFoldersMapThroughTheTable()
    {
        const QString share = m_db->tempPath() + QStringLiteral("/share");
        for (const char* sub : {"images", "redirect"})
            QVERIFY(QDir().mkpath(share + QLatin1Char('/') + QLatin1String(sub)));
        m_db->exec(QStringLiteral("DELETE FROM J_UNC"));
        m_db->exec(QStringLiteral("INSERT INTO J_UNC (PathPrefix, MappedPath, UNC_ID) VALUES (?,?,1)"),
                   {"\\\\FILESRV\\JUVA", share});
        // The prefixes differ in case and one ends in a backslash. The expected values show that
        // the match ignores case and that each folder comes back with its on-disk case and a
        // trailing slash.
        loadIni(QStringLiteral("BMPpath=\\\\filesrv\\juva\\IMAGES\nRedirectPath=\\\\FileSrv\\Juva\\Redirect\\\n"));
        QCOMPARE(m_seq->Run({}), Outcome::Completed);
        // The table and the cached mappings are cleared before the compares, so a failure can't
        // leave the mapping for later tests.
        m_db->exec(QStringLiteral("DELETE FROM J_UNC"));
        PathResolver::clearUncMappings();
        QCOMPARE(IniSettings->BMPpath, share + QStringLiteral("/images/"));
        QCOMPARE(IniSettings->RedirectPath, share + QStringLiteral("/redirect/"));
        // DataPath, which is not on the share, keeps the temporary folder.
        QCOMPARE(IniSettings->DataPath, m_db->tempPath() + QLatin1Char('/'));
    }

    // Until a local database is set up, a remote user works on the central
    // database as any user, and the audit trail says why.
    void remoteUserWithoutLocalDatabaseWorksCentrally()
    {
        m_db->exec(QStringLiteral("UPDATE J_USER_V4 SET RemoteUser = 'Y'"));
        QCOMPARE(m_seq->Run({}), Outcome::Completed);
        // The flag stays off because no local database is set up.
        QVERIFY(!RemoteUserOn);
        QSqlQuery q(DataWrapper->Connection(1).database());
        QVERIFY(q.exec(QStringLiteral("SELECT WhatWasDone, MoreDetails FROM J_SYSTEM_AUDIT "
                                      "WHERE WhatWasDone = 'Remote Logon'")));
        QVERIFY(q.next());
        QVERIFY(q.value(1).toString().startsWith(
            QStringLiteral("User ANNA logged on as Remote. Remote Functionality Switched OFF for this session")));
        // init() cleared the audit table, so exactly one Remote Logon row is expected.
        QVERIFY(!q.next());
    }

    void readModules_data()
    {
        QTest::addColumn<QString>("module"); // BADGING/MQXCLIENT, empty for no row
        QTest::addColumn<bool>("badgeRow");
        QTest::addColumn<bool>("branding");
        QTest::addColumn<bool>("client");
        // Without a module row both flags stay off, even when a badge row exists.
        QTest::newRow("no module row") << "" << true << false << false;
        QTest::newRow("badging without a badge row") << "Y/N" << false << false << false;
        QTest::newRow("badging with a badge row") << "Y/N" << true << true << false;
        // Only an upper-case Y switches a flag on.
        QTest::newRow("small y is off") << "y/y" << true << false << false;
        QTest::newRow("client edition") << "N/Y" << true << false << true;
    }
    void readModules()
    {
        QFETCH(QString, module);
        QFETCH(bool, badgeRow);
        if (!module.isEmpty())
            m_db->exec(QStringLiteral("INSERT INTO M_MODULE_V4 (BADGING, MQXCLIENT) VALUES (?, ?)"),
                       {module.section(QLatin1Char('/'), 0, 0), module.section(QLatin1Char('/'), 1)});
        if (badgeRow)
            m_db->exec(QStringLiteral("INSERT INTO M_BADGE (BrandName) VALUES ('ACME')"));
        // Calls ReadModules directly on query 1, without running the sequence.
        QVERIFY(Branding::ReadModules(DataWrapper->Query(1)));
        QTEST(BrandingOn, "branding");
        QTEST(ClientEditionOn, "client");
    }

    void caption_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        const QString rest = QStringLiteral("     Read Module     Version 5.0      Build 241012");
        // An empty brand gives "JUVA", and an empty title gives "Quality Records Coordinator". The
        // same suffix is appended in every case.
        QTest::newRow("designed") << "" << "" << QStringLiteral("JUVA Quality Records Coordinator") + rest;
        QTest::newRow("four-letter brand") << "ACME" << "" << QStringLiteral("ACME Quality Records Coordinator") + rest;
        QTest::newRow("longer brand") << "Globex Corp" << ""
                                      << QStringLiteral("Globex Corp Quality Records Coordinator") + rest;
        QTest::newRow("brand and title") << "ACME" << "Procedures" << QStringLiteral("ACME Procedures") + rest;
        QTest::newRow("title only") << "" << "Procedures" << QStringLiteral("JUVA Procedures") + rest;
    }
    void caption()
    {
        QFETCH(QString, brand);
        QFETCH(QString, title);
        QTEST(Branding::MainCaption(brand, title), "caption");
    }
};

// Creates the application object and runs every private slot of the class in declaration order,
// with init() and cleanup() around each test.
QTEST_MAIN(TestStartupSequence)
#include "tst_startupsequence.moc"
