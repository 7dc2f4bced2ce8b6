// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include <QDir>
#include <QFile>

#include "core/JCommon.h"
#include "core/TfrmSystemInfo.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "core/data/TAsteriskValue.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "support/TestDatabase.h"

class TestConfig : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void iniFallbacks_data();
    void iniFallbacks();
    void iniSwitchesAndRawValues();
    void iniMissing();
    void databaseTimeouts_data();
    void databaseTimeouts();
    void parmLoadsSeededRow();
    void parmEmptyTable();
    void parmMissingTableFails();
    void asterisk_data();
    void asterisk();

private:
    CIni loadIni(const QString& text);
    std::unique_ptr<TestDatabase> m_db;
    QString m_root; // stands for drive C:
};

void TestConfig::initTestCase()
{
    MessageBox::setTestMode(true);
    m_db = std::make_unique<TestDatabase>();
    m_db->installGlobalWrapper();
    m_root = m_db->tempPath() + QStringLiteral("/drives");
    for (const char* dir : {"c/JUVA/DATA", "c/JUVA/FLOW", "c/JUVA/IMAGES", "srv/Flow"})
        QVERIFY(QDir().mkpath(m_root + QLatin1Char('/') + QLatin1String(dir)));
}

void TestConfig::cleanupTestCase()
{
    m_db.reset();
}

CIni TestConfig::loadIni(const QString& text)
{
    IniFileName = m_db->tempPath() + QStringLiteral("/JUVA.INI");
    QFile f(IniFileName);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write((QStringLiteral("[Linux]\nDriveRoot=") + m_root + QLatin1Char('\n') + text).toUtf8());
    f.close();
    CIni ini;
    ini.Load();
    return ini;
}

void TestConfig::iniFallbacks_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected"); // relative to the drive root
    const QString flowOnly = QStringLiteral("[DataPaths]\nFLOWpath=C:\\JUVA\\FLOW\n");
    QTest::newRow("no DataPaths: default folder exists") << "[Database]\nDBtype=MYSQL\n" << "DataPath" << "/c/JUVA/DATA/";
    QTest::newRow("no DataPaths: missing default folder is C:") << "" << "IMPpath" << "/c/";
    QTest::newRow("empty ArchivePath takes DataPath") << "[DataPaths]\nArchivePath=\n" << "ArchivePath" << "/c/JUVA/DATA/";
    QTest::newRow("no Badgepath line takes FLOWpath") << flowOnly << "Badgepath" << "/c/JUVA/FLOW/";
    QTest::newRow("no DictionaryPath line is C:") << flowOnly << "DictionaryPath" << "/c/";
    QTest::newRow("empty DictionaryPath takes FLOWpath") << flowOnly + "DictionaryPath=\n" << "DictionaryPath"
                                                         << "/c/JUVA/FLOW/";
    QTest::newRow("LibrarianPath defaults to FLOWpath as read") << flowOnly << "LibrarianPath" << "/c/JUVA/FLOW/";
    QTest::newRow("keys without regard to case, path case looked up")
        << "[datapaths]\nflowPATH=c:\\juva\\flow\n" << "FLOWpath" << "/c/JUVA/FLOW/";
    QTest::newRow("UNC under the drive root") << "[DataPaths]\nBMPpath=\\\\srv\\flow\n" << "BMPpath" << "/srv/Flow/";
}

void TestConfig::iniFallbacks()
{
    QFETCH(QString, ini);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    const CIni s = loadIni(ini);
    QVERIFY(s.Loaded());
    const QHash<QString, QString> fields = {
        {"DataPath", s.DataPath},         {"IMPpath", s.IMPpath},       {"ArchivePath", s.ArchivePath},
        {"Badgepath", s.Badgepath},       {"DictionaryPath", s.DictionaryPath}, {"LibrarianPath", s.LibrarianPath},
        {"FLOWpath", s.FLOWpath},         {"BMPpath", s.BMPpath}};
    QCOMPARE(fields.value(field), m_root + expected);
}

void TestConfig::iniSwitchesAndRawValues()
{
    const CIni s = loadIni(QStringLiteral("[Database]\nDBtype=MySql\nHost=db1,3306\n[SysEnv]\nUnmapDrive=y\n"
                                          "CreateIcon=Yes\nDOSStartScript=\"C:\\Program Files\\x.bat\" /a,b\n"));
    QCOMPARE(s.DBtype, QStringLiteral("MySql"));
    QCOMPARE(s.Host, QStringLiteral("db1,3306"));
    QCOMPARE(s.Database, QStringLiteral("JUVAI"));
    QCOMPARE(s.LiteDBtype, QStringLiteral("Access"));
    QCOMPARE(s.ServerName, QStringLiteral("JUVA"));
    QVERIFY(s.UnmapDriveOn);
    QVERIFY(!s.CreateIconOn);
    QVERIFY(!s.UnmapDriveBeforeMapOn);
    QCOMPARE(s.DOSStartScript, QStringLiteral("\"C:\\Program Files\\x.bat\" /a,b"));
}

void TestConfig::iniMissing()
{
    MessageBox::takeShown();
    IniFileName = m_db->tempPath() + QStringLiteral("/nothing/JUVA.INI");
    CIni s;
    QVERIFY(!s.Load());
    QVERIFY(s.DBtype.isEmpty());
    const auto shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, MessageBox::Error);
    QCOMPARE(shown.first().text, QStringLiteral("Juva.ini was not found. Aborting."));
}

void TestConfig::databaseTimeouts_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QList<int>>("seconds"); // connect, read, write, lock
    QTest::newRow("defaults") << "[Database]\nDBtype=MYSQL\n" << QList<int>{10, 30, 30, 15};
    QTest::newRow("given") << "[Database]\nConnectTimeout=3\nreadtimeout=7\nWriteTimeout=8\nLockTimeout=2\n"
                           << QList<int>{3, 7, 8, 2};
    QTest::newRow("not a positive number keeps the default")
        << "[Database]\nConnectTimeout=0\nReadTimeout=-4\nWriteTimeout=abc\nLockTimeout=\n" << QList<int>{10, 30, 30, 15};
    QTest::newRow("lowest of each range") << "[Database]\nConnectTimeout=1\nReadTimeout=2\nWriteTimeout=1\nLockTimeout=1\n"
                                          << QList<int>{1, 2, 1, 1};
    QTest::newRow("highest of each range")
        << "[Database]\nConnectTimeout=120\nReadTimeout=300\nWriteTimeout=300\nLockTimeout=150\n"
        << QList<int>{120, 300, 300, 150};
    QTest::newRow("above the range keeps the default")
        << "[Database]\nConnectTimeout=121\nReadTimeout=2147483647\nWriteTimeout=301\nLockTimeout=301\n"
        << QList<int>{10, 30, 30, 15};
    QTest::newRow("below the range keeps the default") << "[Database]\nReadTimeout=1\n" << QList<int>{10, 30, 30, 15};
    QTest::newRow("not a whole number keeps the default")
        << "[Database]\nConnectTimeout=5.5\nReadTimeout=99999999999\nWriteTimeout=2s\nLockTimeout=1e1\n"
        << QList<int>{10, 30, 30, 15};
    QTest::newRow("lock longer than read is lowered to half of read")
        << "[Database]\nReadTimeout=5\nLockTimeout=60\n" << QList<int>{10, 5, 30, 2};
    QTest::newRow("lock as long as read is lowered to half of read")
        << "[Database]\nReadTimeout=10\nLockTimeout=10\n" << QList<int>{10, 10, 30, 5};
    QTest::newRow("default lock beside a short read") << "[Database]\nReadTimeout=4\n" << QList<int>{10, 4, 30, 2};
    QTest::newRow("shortest read keeps a lock wait") << "[Database]\nReadTimeout=3\nLockTimeout=3\n"
                                                     << QList<int>{10, 3, 30, 1};
    QTest::newRow("lock beside a read out of range follows the default read")
        << "[Database]\nReadTimeout=0\nLockTimeout=20\n" << QList<int>{10, 30, 30, 15};
}

// The values used, and System Information shows them.
void TestConfig::databaseTimeouts()
{
    QFETCH(QString, ini);
    QFETCH(QList<int>, seconds);
    CIni s = loadIni(ini);
    QVERIFY(s.Loaded());
    const DatabaseTimeouts t = DatabaseTimeouts::current();
    QStringList shown;
    {
        IniSettings = &s;
        TfrmSystemInfo info;
        info.FormShow();
        for (const char* caption : {"ConnectTimeout", "ReadTimeout", "WriteTimeout", "LockTimeout"})
            shown.append(info.valueOf(QString::fromLatin1(caption)));
        IniSettings = nullptr;
    }
    DatabaseTimeouts::set(DatabaseTimeouts());
    QCOMPARE(QList<int>({t.connectSeconds, t.readSeconds, t.writeSeconds, t.lockSeconds}), seconds);
    QStringList used;
    for (int n : seconds)
        used.append(QString::number(n));
    QCOMPARE(shown, used);
}

void TestConfig::parmLoadsSeededRow()
{
    m_db->seedParameters({{"Company", "Acme Ltd"},
                          {"DBVer", 512},
                          {"ShowRead", "Y  "},
                          {"TimeOn", "y"},
                          {"ActivateUserPublic", "Y"},
                          {"ActivateProject", "Y"},
                          {"AdjustGAFResolution", QVariant()},
                          {"AlertOIC", "Y"},
                          {"SMTPPassword", "s3cret"}});
    CParm p;
    QVERIFY(!p.LoadFailed);
    QCOMPARE(p.Company, QStringLiteral("Acme Ltd"));
    QCOMPARE(p.DBVer, 512);
    QVERIFY(p.ShowRead.Value);          // trailing blanks are ignored
    QVERIFY(!p.TimeOn.Value);           // a small y is off
    QCOMPARE(p.TimeOn.Text, QStringLiteral("y"));
    QVERIFY(!p.ActivateUserPublic.Value); // always off, whatever the row says
    QCOMPARE(p.ActivateUserPublic.Text, QStringLiteral("N"));
    QVERIFY(p.ActivateProject.Value);
    QCOMPARE(p.AdjustGAFResolution, QStringLiteral("N"));
    QVERIFY(p.AlertOIC.Value); // the last column
    QCOMPARE(p.SMTPPassword, QStringLiteral("s3cret"));
    QCOMPARE(int(CParm::Columns().size()), 147);
}

void TestConfig::parmEmptyTable()
{
    m_db->exec(QStringLiteral("DELETE FROM J_PARM"));
    CParm p;
    QVERIFY(!p.LoadFailed);
    QCOMPARE(p.DBVer, 0);
    QVERIFY(p.Company.isEmpty());
    QVERIFY(!p.ShowRead.Value);
}

void TestConfig::parmMissingTableFails()
{
    MessageBox::takeShown();
    m_db->exec(QStringLiteral("DROP TABLE J_PARM"));
    CParm p;
    QVERIFY(p.LoadFailed);
    const auto shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().text.startsWith(QStringLiteral("There was a critical error reading Global Parameters.\n\rThis Module will HALT.")));
}

void TestConfig::asterisk_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("plain key") << "ABC" << false << true;
    QTest::newRow("unregistered code") << "*C*" << false << false;
    QTest::newRow("registered code") << "*C*" << true << true;
    QTest::newRow("registered in small letters") << "*c*" << true << true;
    QTest::newRow("empty") << "" << true << false;
}

void TestConfig::asterisk()
{
    QFETCH(QString, key);
    QFETCH(bool, registered);
    QFETCH(bool, allowed);
    TAsteriskValue v;
    if (registered) {
        v.AddValue(QStringLiteral("*C*"), QStringLiteral("Client"));
        v.AddUsedCode(QStringLiteral("*c*"));
        QCOMPARE(v.GetUsedCaption(0), QStringLiteral("*c* - Client"));
    }
    QCOMPARE(v.IsAllowed(key), allowed);
}

QTEST_MAIN(TestConfig)
#include "tst_config.moc"
