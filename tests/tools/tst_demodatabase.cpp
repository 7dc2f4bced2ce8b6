#include <QtTest>

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include "DemoDatabase.h"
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
    void viewerActionsHaveTheirDocuments();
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

void TestDemoDatabase::viewerActionsHaveTheirDocuments()
{
    QTemporaryDir dir;
    DemoDatabase::create(dir.path());
    TJUVAConnection connection(QStringLiteral("demo-viewer-check"));
    connection.SetupConnection(QStringLiteral("ACCESS"), QString(), dir.filePath(QStringLiteral("juva.db")), QString());
    connection.Connect();
    TJUVAQuery q;
    q.DBConnection = &connection;
    const auto first = [&q](const QString& sql, const QString& value = QString()) {
        q.CloseQuery();
        q.SetSQLText(sql);
        q.PrepareSQL();
        if (!value.isNull())
            q.SetParamString(1, value);
        q.Execute();
        return q.Fetch() ? q.GetFieldString(1) : QString();
    };

    for (const char* orientation : {"P", "L", "3"})
        QVERIFY(first(QStringLiteral("SELECT FullKey FROM J_PROC_V4 WHERE Orientation = '%1'")
                          .arg(QLatin1String(orientation)))
                    .size()
                == 17);
    QCOMPARE(first(QStringLiteral("SELECT ControlCopyNumber FROM J_PROC_V4 WHERE ControlCopy = 'Y' AND "
                                  "TheFileType = 'RTF' AND ControlCopyNumber > 0")),
             QStringLiteral("4"));
    QCOMPARE(first(QStringLiteral("SELECT PromptPrint FROM J_PARM")), QStringLiteral("Y"));
    QVERIFY(first(QStringLiteral("SELECT SecLvl FROM J_USER_V4 WHERE TheUserID = 'MBROWN'")).toInt()
            > first(QStringLiteral("SELECT PrSecLvl FROM J_PARM")).toInt());

    // The linked procedure: its text carries the four tags, each with its attachment.
    const QString key = first(QStringLiteral("SELECT LnkKey FROM J_OLE_V4"));
    QVERIFY(!key.isEmpty());
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT TheFileData FROM J_PROC_V4 WHERE FullKey = ?"));
    q.PrepareSQL();
    q.SetParamString(1, key);
    q.Execute();
    QVERIFY(q.Fetch());
    QTextDocument doc;
    QVERIFY(RichText::read(q.GetFieldBlob(1), &doc, nullptr));
    QStringList tags;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor() && !tags.contains(it.fragment().charFormat().anchorHref()))
                tags << it.fragment().charFormat().anchorHref();
    QCOMPARE(tags, (QStringList{"***IMA***Housing photo", "***LIN***Torque Settings", "***OLE***Assembly notes",
                                "***GAF***Main"}));
    for (const char* table : {"J_IMB WHERE ImKey", "J_LINK_V4 WHERE LnkKey", "J_OLE_V4 WHERE LnkKey"})
        QVERIFY(first(QStringLiteral("SELECT COUNT(*) FROM %1 = ?").arg(QLatin1String(table)), key).toInt() > 0);
    q.CloseQuery();
}

QTEST_MAIN(TestDemoDatabase)
#include "tst_demodatabase.moc"
