#include <QtTest>

#include <QTemporaryDir>
#include <QTextDocument>

#include "DemoDatabase.h"
#include "changerequests/CommitteeLookup.h"
#include "changerequests/PendingDasRequest.h"
#include "core/data/CIni.h"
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
    void changeRequestSetUp();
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

// Committees by level, the '[N]' committee with members, templates and one
// attachment of each kind: what raising a change request needs.
void TestDemoDatabase::changeRequestSetUp()
{
    QTemporaryDir dir;
    DemoDatabase::create(dir.path());
    const IniFile ini(dir.filePath(QStringLiteral("JUVA.INI")));
    TJUVAConnection connection(QStringLiteral("demo-das"));
    connection.SetupConnection(QStringLiteral("ACCESS"), QString(),
                               ini.value(QStringLiteral("Database"), QStringLiteral("Database")), QString());
    connection.Connect();
    TJUVAQuery q;
    q.DBConnection = &connection;
    auto count = [&q](const QString& sql) {
        q.CloseQuery();
        q.SetSQLText(sql);
        q.PrepareSQL();
        q.Execute();
        const int n = q.Fetch() ? q.GetFieldInteger(1) : -1;
        q.CloseQuery();
        return n;
    };

    QCOMPARE(Das::CommitteeLookup(q, QStringLiteral("QUA-DOC-PRC-00001")).committee, QStringLiteral("QUALITY"));
    QCOMPARE(Das::DocumentCommittee(q, QStringLiteral("QUA-AUD-PLN-00001")), QStringLiteral("QUALITY"));
    QCOMPARE(Das::CommitteeLookup(q, QStringLiteral("OPS-PRD-ASM-00001")).committee, QStringLiteral("PRODUCTION"));
    QCOMPARE(Das::CommitteeLookup(q, Das::NewDocumentKey).committee, QStringLiteral("NEW"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_DASCOM WHERE Dep = ' ' AND Wfl = ' ' AND FullKey = ' '")), 3);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_DASCOM WHERE Wfl <> ' ' AND FullKey = ' '")), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_DASCOM WHERE FullKey <> ' '")), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_USRCOM_V4 WHERE Comm = 'NEW' AND TheUserID IN ('ADMIN', 'MBROWN')")), 2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_USRCOM_V4 WHERE Comm = 'QUALITY' AND TheUserID IN ('ADMIN', 'JSMITH')")), 2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_PROC_V4 WHERE UseAsTemplate = 'Y' AND TheFileType = 'RTF'")), 2);
    const QString key = QStringLiteral("'QUA-DOC-PRC-00001'");
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_IMB WHERE ImKey = ") + key), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_LINK_V4 WHERE PrcOrFlow = 'N' AND LnkKey = ") + key), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_LINK_V4 WHERE PrcOrFlow = 'Y' AND LnkKey = ") + key), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_OLE_V4 WHERE LnkKey = ") + key), 1);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT OLEPath FROM J_OLE_V4"));
    q.PrepareSQL();
    q.Execute();
    QVERIFY(q.Fetch());
    QVERIFY(QFileInfo::exists(q.GetFieldString(1)));
    q.CloseQuery();
}

QTEST_MAIN(TestDemoDatabase)
#include "tst_demodatabase.moc"
