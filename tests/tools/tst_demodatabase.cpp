#include <QtTest>

#include <QTemporaryDir>
#include <QTextDocument>

#include "DemoDatabase.h"
#include "core/CurrentUser.h"
#include "core/PendingWork.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/IniFile.h"
#include "platform/RichText.h"
#include "platform/Spreadsheet.h"

// The demo installation is what a new user sees first: it must open, and every
// document in it must be readable by the viewer's format layers.
class TestDemoDatabase : public QObject
{
    Q_OBJECT
private slots:
    void createsAReadableInstallation();
    void usersFindTheirPendingWork();
};

void TestDemoDatabase::createsAReadableInstallation()
{
    QTemporaryDir dir;
    DemoDatabase::create(dir.path());

    const IniFile ini(dir.filePath(QStringLiteral("JUVA.INI")));
    QVERIFY(ini.exists());
    QCOMPARE(ini.value(QStringLiteral("Database"), QStringLiteral("DBtype")), QStringLiteral("ACCESS"));
    const QString dbFile = ini.value(QStringLiteral("Database"), QStringLiteral("Database"));
    QVERIFY(QFileInfo(ini.value(QStringLiteral("DataPaths"), QStringLiteral("FLOWpath"))).isDir());

    TJUVAConnection connection(QStringLiteral("demo-check"));
    connection.SetupConnection(QStringLiteral("ACCESS"), QString(), dbFile, QString());
    connection.Connect();
    TJUVAQuery q;
    q.DBConnection = &connection;

    q.SetSQLText(QStringLiteral("SELECT DBVer, Company FROM J_PARM"));
    q.PrepareSQL();
    q.Execute();
    QVERIFY(q.Fetch());
    QVERIFY(q.GetFieldInteger(1) >= 400);
    QVERIFY(!q.GetFieldString(2).isEmpty());

    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT COUNT(*), MIN(SecLvl), MAX(SecLvl) FROM J_USER_V4"));
    q.PrepareSQL();
    q.Execute();
    QVERIFY(q.Fetch());
    QVERIFY(q.GetFieldInteger(1) >= 3);
    QVERIFY(q.GetFieldInteger(2) < q.GetFieldInteger(3));

    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT FullKey, TheFileType, TheFileData FROM J_PROC_V4 ORDER BY FullKey"));
    q.PrepareSQL();
    q.Execute();
    QHash<QString, int> types;
    while (q.Fetch()) {
        const QString key = q.GetFieldString(1);
        const QString type = q.GetFieldString(2);
        const QByteArray data = q.GetFieldBlob(3);
        QCOMPARE(key.size(), 17);
        ++types[type];
        QString error;
        if (type == QLatin1String("RTF")) {
            QTextDocument doc;
            QVERIFY2(RichText::read(data, &doc, &error), qPrintable(key + QLatin1Char(' ') + error));
            QVERIFY(!doc.toPlainText().isEmpty());
        } else if (type == QLatin1String("XLS")) {
            SpreadsheetBook book;
            QVERIFY2(Spreadsheet::read(data, &book, &error), qPrintable(key + QLatin1Char(' ') + error));
            QCOMPARE(book.sheets.size(), 2);
        } else {
            QCOMPARE(type, QStringLiteral("DWG"));
            QVERIFY(data.startsWith("0\nSECTION"));
        }
    }
    QVERIFY(types.value(QStringLiteral("RTF")) >= 10);
    QVERIFY(types.value(QStringLiteral("XLS")) >= 3);
    QVERIFY(types.value(QStringLiteral("DWG")) >= 2);

    // The What's New pages in the data folder.
    const QString data = ini.value(QStringLiteral("DataPaths"), QStringLiteral("DataPath"));
    for (const char* name : {"WNfeat.RTF", "WNbugs.RTF"}) {
        QFile f(data + QLatin1Char('/') + QLatin1String(name));
        QVERIFY2(f.open(QIODevice::ReadOnly), name);
        QTextDocument doc;
        QVERIFY2(RichText::read(f.readAll(), &doc, nullptr), name);
        QVERIFY(!doc.toPlainText().isEmpty());
    }
}

// The counts after logon and the reminder timers find what the demo prepared.
void TestDemoDatabase::usersFindTheirPendingWork()
{
    QTemporaryDir dir;
    DemoDatabase::create(dir.path());
    const IniFile ini(dir.filePath(QStringLiteral("JUVA.INI")));
    const QString dbFile = ini.value(QStringLiteral("Database"), QStringLiteral("Database"));
    DataWrapper = new TJUVADataWrapper;
    for (int c : {1, 2}) {
        DataWrapper->Connection(c).SetupConnection(QStringLiteral("ACCESS"), QString(), dbFile, QString());
        DataWrapper->Connection(c).Connect();
    }
    GlobalParms = new CParm;
    QVERIFY(GlobalParms->TimeOn.Value);
    QCOMPARE(GlobalParms->TimeProc, 1);

    struct Expected
    {
        const char* user;
        int unread, rejectedDrafts, expired, newRejected;
    };
    for (const Expected& e : {Expected {"JSMITH", 7, 2, 1, 2}, Expected {"MBROWN", 2, 1, 1, 1},
                              Expected {"ADMIN", 0, 0, 2, 0}}) {
        CurrentUserID = QString::fromLatin1(e.user);
        PendingWork::RunCounts(QDate::currentDate());
        QCOMPARE(UnreadCount, e.unread);
        QCOMPARE(RejectedDraftCount, e.rejectedDrafts);
        QCOMPARE(ExpiredDocCount, e.expired);
        QCOMPARE(PendingWork::CountNewRejectedRequests(DataWrapper->Connection(2), CurrentUserID), e.newRejected);
        QCOMPARE(PendingWork::CountNewUnread(DataWrapper->Connection(2), CurrentUserID), e.unread);
    }
    delete GlobalParms;
    GlobalParms = nullptr;
    delete DataWrapper;
    DataWrapper = nullptr;
}

QTEST_MAIN(TestDemoDatabase)
#include "tst_demodatabase.moc"
