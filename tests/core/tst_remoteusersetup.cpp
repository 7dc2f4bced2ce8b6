// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "core/CurrentUser.h"
#include "core/LocalDatabase.h"
#include "core/RemoteUser.h"
#include "core/RemoteUserSetup.h"
#include "core/TfrmGetServerName.h"
#include "core/data/CIni.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"
#include "support/TestDatabase.h"

namespace {

const QString Prefix = QStringLiteral("User RWEST logged on as Remote. ");

// Runs statements on a SQLite file of the test's own.
void execOnFile(const QString& file, const QStringList& statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test-lite"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString& sql : statements)
            QVERIFY2(q.exec(sql), qPrintable(sql));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test-lite"));
}

} // namespace

class TestRemoteUserSetup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void setUp_data();
    void setUp();
    void secondLogonFindsTheFileCurrent();
    void localFiles_data();
    void localFiles();
    void unusableFolderSwitchesOff_data();
    void unusableFolderSwitchesOff();
    void sessionOnlyOnACheckedLocalFile();
    void rebuildLeavesAFileInUseAlone();
    void serverNamePrompt();

private:
    // The details of the "Remote Logon" rows, in order, without their line ends.
    QStringList auditTexts() const;
    bool runSetUp(const RemoteUserSetup::Workstation& ws, const QString& typed = QString());

    std::unique_ptr<TestDatabase> m_db;
    CIni m_ini;
    QString m_folder;
    int m_prompts = 0;
};

void TestRemoteUserSetup::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    m_db->installGlobalWrapper();
    IniSettings = &m_ini;
    CurrentUserID = QStringLiteral("RWEST");
}

void TestRemoteUserSetup::cleanupTestCase()
{
    IniSettings = nullptr;
    m_db.reset();
}

void TestRemoteUserSetup::init()
{
    static int n = 0;
    m_folder = QDir(m_db->tempPath()).filePath(QStringLiteral("home%1/JuvaLite").arg(++n));
    m_ini = CIni();
    m_ini.LiteFolder = m_folder;
    m_ini.LiteDBtype = QStringLiteral("Access");
    m_ini.ServerName = QStringLiteral("JUVA");
    m_db->exec(QStringLiteral("DELETE FROM J_SYSTEM_AUDIT"));
    MessageBox::setTestMode(true);
    MessageBox::takeShown();
    m_prompts = 0;
    RemoteUserOn = false;
}

void TestRemoteUserSetup::cleanup()
{
    MessageBox::setTestMode(false);
    RemoteUserOn = false;
    // Connections 13 and 14 back on the central database for the next test.
    m_db->connect(*DataWrapper);
}

QStringList TestRemoteUserSetup::auditTexts() const
{
    QSqlQuery q(DataWrapper->Connection(1).database());
    q.exec(QStringLiteral("SELECT MoreDetails FROM J_SYSTEM_AUDIT WHERE WhatWasDone = 'Remote Logon' AND "
                          "TheScreenCode = 'Logon' AND TheModule = 'JReadV4' ORDER BY Audit_ID"));
    QStringList texts;
    while (q.next()) {
        QString text = q.value(0).toString();
        text.chop(text.endsWith(QLatin1String("\r\n")) ? 2 : 0);
        texts << text;
    }
    return texts;
}

bool TestRemoteUserSetup::runSetUp(const RemoteUserSetup::Workstation& ws, const QString& typed)
{
    RemoteUser::StartSession(true, [&] {
        return RemoteUserSetup::Run(ws, [&] {
            ++m_prompts;
            return typed;
        });
    });
    return RemoteUserOn;
}

void TestRemoteUserSetup::setUp_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<int>("answer"); // to "Do you want to work as Remote?"
    QTest::addColumn<QString>("svrType");
    QTest::addColumn<QString>("liteType");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<bool>("serverFound");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QStringList>("audit"); // after the first row, without the remote prefix where it has one

    const QString folder = QStringLiteral("<folder>");
    const QString attempt = QStringLiteral("Attempt to connect to LITE Database.");
    const QString connected = QStringLiteral("Remote User Connected using MS-Access.");
    const QString off = QStringLiteral("Remote Functionality Switched OFF for this session.");
    const QString access = QStringLiteral("<user> logged on as Remote on ACCESS Database. ");
    const QString sql = QStringLiteral("<user> logged on as Remote on SQL Server. ");
    QTest::newRow("set up before") << true << int(MessageBox::No) << "UNSPECIFIED" << "Access" << "" << false << ""
                                   << true
                                   << QStringList{access,
                                                  folder + " exists, assumption was made that LITE was configured for "
                                                           "this Session.",
                                                  attempt, connected};
    QTest::newRow("not set up, No") << false << int(MessageBox::No) << "UNSPECIFIED" << "Access" << "" << false << ""
                                    << false
                                    << QStringList{access,
                                                   " Assumption was made that LITE was NOT configured for this Session.",
                                                   off};
    QTest::newRow("not set up, Yes") << false << int(MessageBox::Yes) << "ACCESS" << "Access" << "" << false << ""
                                     << true
                                     << QStringList{access,
                                                    " Assumption was made that LITE was NOT configured for this Session.",
                                                    " User request to configure automatically.", attempt, connected};
    QTest::newRow("server reached") << true << int(MessageBox::No) << "SQL/SERVER" << "SQLITE" << "SRV1" << false << ""
                                    << true
                                    << QStringList{sql,
                                                   "SRV1 used to Create DSN in ODBC.Create This is the Windows "
                                                   "Environment Variable.",
                                                   "Connection was Successfull.", attempt, connected};
    QTest::newRow("server of JUVASVR.INI") << false << int(MessageBox::No) << "UNSPECIFIED" << "sql/server" << ""
                                           << true << "" << true
                                           << QStringList{sql,
                                                          "JUVA used to Create DSN in ODBC.Create This is the "
                                                          "JuvaSVR.INI Variable.",
                                                          "Connection was NOT Successfull.",
                                                          "Remote Server Name as Found in JuvaSVR.INI will be used.",
                                                          "JUVA used to Create DSN in ODBC.", attempt, connected};
    QTest::newRow("server of the variable") << false << int(MessageBox::No) << "SQL/SERVER" << "BOGUS" << "SRV2"
                                            << false << "" << true
                                            << QStringList{sql,
                                                           "SRV2 used to Create DSN in ODBC.Create This is the Windows "
                                                           "Environment Variable.",
                                                           "Connection was NOT Successfull.",
                                                           "Remote Server name was NOT found in JuvaSVR.INI.",
                                                           "SRV2 used to Create DSN in ODBC.", attempt, connected};
    QTest::newRow("prompt answered") << false << int(MessageBox::No) << "SQL/SERVER" << "BOGUS" << "::=::\\" << false
                                     << "TYPED" << true
                                     << QStringList{sql,
                                                    "JUVA used to Create DSN in ODBC.Create This is the JuvaSVR.INI "
                                                    "Variable.",
                                                    "Connection was NOT Successfull.",
                                                    "Remote Server name was NOT found in JuvaSVR.INI.",
                                                    "User was prompted for ServerName: \"TYPED\" was entered",
                                                    "TYPED used to Create DSN in ODBC.", attempt, connected};
    QTest::newRow("prompt cancelled") << false << int(MessageBox::No) << "SQL/SERVER" << "BOGUS" << "" << false << ""
                                      << false
                                      << QStringList{sql,
                                                     "JUVA used to Create DSN in ODBC.Create This is the JuvaSVR.INI "
                                                     "Variable.",
                                                     "Connection was NOT Successfull.",
                                                     "Remote Server name was NOT found in JuvaSVR.INI.",
                                                     "User was prompted for ServerName: \"\" was entered", off};
}

void TestRemoteUserSetup::setUp()
{
    QFETCH(bool, folderExists);
    QFETCH(int, answer);
    QFETCH(QString, svrType);
    QFETCH(QString, liteType);
    QFETCH(QString, variable);
    QFETCH(bool, serverFound);
    QFETCH(QString, typed);
    QFETCH(bool, on);
    QFETCH(QStringList, audit);
    m_ini.LiteDBtype = liteType;
    if (folderExists)
        QVERIFY(QDir().mkpath(m_folder));
    // A local database file that the remote settings lead to is there already.
    if (liteType == QLatin1String("SQLITE"))
        QVERIFY(LocalDatabase::Rebuild(LocalDatabase::File(),
                                       LocalDatabase::CentralIdentity(DataWrapper->Connection(1))));
    MessageBox::setNextAnswer(MessageBox::Button(answer));

    QCOMPARE(runSetUp({svrType, variable, serverFound}, typed), on);
    QCOMPARE(m_prompts, audit.filter(QStringLiteral("prompted")).size());

    QStringList expected{Prefix};
    for (QString text : audit) {
        text.replace(QStringLiteral("<folder>"), LocalDatabase::Folder());
        expected << (text.startsWith(QLatin1String("<user>")) ? text.replace(QStringLiteral("<user>"),
                                                                             QStringLiteral("User RWEST"))
                                                              : Prefix + text);
    }
    QCOMPARE(auditTexts(), expected);

    const QString file = LocalDatabase::File();
    QCOMPARE(QFileInfo::exists(file), on);
    if (on) {
        QCOMPARE(DataWrapper->Connection(13).database().databaseName(), file);
        QCOMPARE(LocalDatabase::Inspect(file, LocalDatabase::CentralIdentity(DataWrapper->Connection(1))),
                 LocalDatabase::State::Current);
        struct stat st = {};
        QCOMPARE(::stat(QFile::encodeName(m_folder).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
    } else {
        // Back on the central database.
        QCOMPARE(DataWrapper->Connection(13).database().databaseName(),
                 DataWrapper->Connection(1).database().databaseName());
    }
}

void TestRemoteUserSetup::secondLogonFindsTheFileCurrent()
{
    QVERIFY(QDir().mkpath(m_folder));
    QVERIFY(runSetUp({QStringLiteral("ACCESS"), QString(), false}));
    QCOMPARE(MessageBox::takeShown().size(), 1); // the file was not found and is built
    const QFileInfo before(LocalDatabase::File());
    const QByteArray bytes = [&] {
        QFile f(before.filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QVERIFY(runSetUp({QStringLiteral("ACCESS"), QString(), false}));
    QCOMPARE(MessageBox::takeShown().size(), 0);
    QFile after(before.filePath());
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes);
    QVERIFY(!QFileInfo::exists(before.filePath() + QStringLiteral(".old")));
}

void TestRemoteUserSetup::localFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing" << "Your Local LITE Database was not found. It will now be rebuilt. Please wait...";
    QTest::newRow("empty") << "empty" << "Your Local LITE Database was not found. It will now be rebuilt. Please wait...";
    QTest::newRow("garbage") << "garbage" << "Your Local LITE Database is damaged. It will now be rebuilt. Please wait...";
    QTest::newRow("version 3") << "v3"
                               << "Your Local LITE Database is still using version 3. It will now be converted. "
                                  "Please wait...";
    QTest::newRow("older layout") << "older"
                                  << "Your Local LITE Database is older than this program. It will now be rebuilt. "
                                     "Please wait...";
    QTest::newRow("column missing") << "column"
                                    << "Your Local LITE Database is damaged. It will now be rebuilt. Please wait...";
    QTest::newRow("other central") << "central"
                                   << "Your Local LITE Database belongs to another central database. It will now be "
                                      "rebuilt. Please wait...";
}

void TestRemoteUserSetup::localFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QVERIFY(QDir().mkpath(m_folder));
    const QString file = LocalDatabase::File();
    const QString central = LocalDatabase::CentralIdentity(DataWrapper->Connection(1));
    QByteArray old;
    if (kind == QLatin1String("empty") || kind == QLatin1String("garbage")) {
        old = kind == QLatin1String("garbage") ? QByteArray(4096, 'x') : QByteArray();
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    } else if (kind == QLatin1String("v3")) {
        execOnFile(file, {QStringLiteral("CREATE TABLE J_PROC_V4 (PrcKey CHAR(9), RefNo SMALLINT)")});
    } else if (kind != QLatin1String("missing")) {
        QVERIFY(LocalDatabase::Rebuild(file, kind == QLatin1String("central") ? QStringLiteral("elsewhere") : central));
        if (kind == QLatin1String("older"))
            execOnFile(file, {QStringLiteral("PRAGMA user_version = 0")});
        if (kind == QLatin1String("column"))
            execOnFile(file, {QStringLiteral("DROP TABLE J_FLOW_V4"),
                              QStringLiteral("CREATE TABLE J_FLOW_V4 (FlwKey VARCHAR(30), Title VARCHAR(100))")});
    }
    QVERIFY(LocalDatabase::Inspect(file, central) != LocalDatabase::State::Current);

    QVERIFY(runSetUp({QStringLiteral("ACCESS"), QString(), false}));
    QCOMPARE(MessageBox::lastText(), message);
    QCOMPARE(LocalDatabase::Inspect(file, central), LocalDatabase::State::Current);
    if (kind != QLatin1String("missing")) {
        // The old file is kept aside.
        QFile aside(file + QStringLiteral(".old"));
        QVERIFY(aside.exists());
        if (!old.isNull()) {
            QVERIFY(aside.open(QIODevice::ReadOnly));
            QCOMPARE(aside.readAll(), old);
        }
    }
    // The new file takes copies.
    QSqlQuery q(DataWrapper->Connection(13).database());
    QVERIFY(q.exec(QStringLiteral("INSERT INTO J_FLDATA_V4 (FlwKey, PURGEARRAY, TEXTDATA2) VALUES ('A', 'N', 'x')")));
    QVERIFY(q.exec(QStringLiteral("INSERT INTO J_FLOW_V4 (FlwKey, AdjustResolution) VALUES ('A', 'Y')")));
}

void TestRemoteUserSetup::unusableFolderSwitchesOff_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a file, not a folder") << "file";
    QTest::newRow("someone else's folder") << "foreign";
}

void TestRemoteUserSetup::unusableFolderSwitchesOff()
{
    QFETCH(QString, kind);
    QVERIFY(QDir().mkpath(QFileInfo(m_folder).path()));
    if (kind == QLatin1String("file")) {
        QFile f(m_folder);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // No folder there: the user is asked and wants to work as remote.
        MessageBox::setNextAnswer(MessageBox::Yes);
    } else {
        QVERIFY(QDir().mkpath(m_folder));
        if (::geteuid() == 0) {
            QCOMPARE(::chown(QFile::encodeName(m_folder).constData(), 65534, 65534), 0);
        } else {
            // Not root: a folder that cannot be written stands for one that cannot be used.
            QVERIFY(QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner));
        }
    }
    QVERIFY(!runSetUp({QStringLiteral("ACCESS"), QString(), false}));
    QVERIFY(MessageBox::lastText().startsWith(QStringLiteral("There was an Error connecting to the local database.\n"
                                                             "Remote functionality is now switched off.")));
    QVERIFY(auditTexts().last().startsWith(Prefix + QStringLiteral("Remote Functionality Switched OFF")));
    QCOMPARE(DataWrapper->Connection(13).database().databaseName(),
             DataWrapper->Connection(1).database().databaseName());
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A local file that a connection of the program holds open is neither moved
// aside nor stripped of its -wal and -shm: the connection would go on writing
// into removed files.
void TestRemoteUserSetup::rebuildLeavesAFileInUseAlone()
{
    QVERIFY(QDir().mkpath(m_folder));
    const QString file = LocalDatabase::File();
    QVERIFY(LocalDatabase::Rebuild(file, QStringLiteral("first")));
    TJUVAConnection& local = DataWrapper->Connection(13);
    local.SetupConnection(QStringLiteral("SQLITE"), QString(), file, QString());
    local.Connect();
    QString error;
    QVERIFY(!LocalDatabase::Rebuild(file, QStringLiteral("second"), &error));
    QCOMPARE(error, file + QStringLiteral(" is in use by this program and cannot be rebuilt."));
    QVERIFY(!QFileInfo::exists(file + QStringLiteral(".old")));
    QCOMPARE(LocalDatabase::Inspect(file, QStringLiteral("first")), LocalDatabase::State::Current);
    local.Close();
    QVERIFY(LocalDatabase::Rebuild(file, QStringLiteral("second")));
    QCOMPARE(LocalDatabase::Inspect(file, QStringLiteral("second")), LocalDatabase::State::Current);
}

// RemoteUserOn is set only when connections 13 and 14 lead to a local file of
// their own; otherwise they lead to the central database again.
void TestRemoteUserSetup::sessionOnlyOnACheckedLocalFile()
{
    RemoteUser::StartSession(true, [] { return true; }); // says yes, but nothing was opened
    QVERIFY(!RemoteUserOn);
    RemoteUser::StartSession(false, [] { return true; });
    QVERIFY(!RemoteUserOn);
    QVERIFY(auditTexts().isEmpty());

    // Left on a local file by a set-up that then failed: back on the central database.
    QVERIFY(QDir().mkpath(m_folder));
    QVERIFY(LocalDatabase::Rebuild(LocalDatabase::File(), QStringLiteral("x")));
    RemoteUser::StartSession(true, [] {
        for (int n : {13, 14}) {
            DataWrapper->Connection(n).SetupConnection(QStringLiteral("SQLITE"), QString(), LocalDatabase::File(),
                                                       QString());
            DataWrapper->Connection(n).Connect();
        }
        return false;
    });
    QVERIFY(!RemoteUserOn);
    QCOMPARE(DataWrapper->Connection(14).database().databaseName(),
             DataWrapper->Connection(1).database().databaseName());
    QVERIFY(DataWrapper->Connection(14).Connected());
}

void TestRemoteUserSetup::serverNamePrompt()
{
    TfrmGetServerName prompt;
    QCOMPARE(prompt.windowTitle(), QStringLiteral("Please enter the Server Name"));
    for (const char* button : {"OKBtn", "CancelBtn", "ExitImage"}) {
        EnteredServerName = QStringLiteral("stale");
        QTimer::singleShot(0, &prompt, [&prompt, button] {
            QCOMPARE(EnteredServerName, QString());
            QCOMPARE(prompt.EditServer->text(), QString());
            prompt.EditServer->setText(QStringLiteral("SRV9"));
            if (auto* b = prompt.findChild<QAbstractButton*>(QLatin1String(button)))
                b->click();
        });
        prompt.EditServer->setText(QStringLiteral("left over"));
        prompt.exec();
        QCOMPARE(EnteredServerName, QLatin1String(button) == QLatin1String("OKBtn") ? QStringLiteral("SRV9") : QString());
    }
}

QTEST_MAIN(TestRemoteUserSetup)
#include "tst_remoteusersetup.moc"
