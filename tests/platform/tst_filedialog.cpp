#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/FileDialog.h"

// Where a save dialog starts: in the user's documents folder when the caller
// names no folder, else where the caller says.
class TestFileDialog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

    QString documents() const { return m_home.filePath(QStringLiteral("Papers")); }

    // The desktop's user folders name the documents folder.
    void nameDocumentsFolder() const
    {
        QFile dirs(m_home.filePath(QStringLiteral("config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"" + documents().toUtf8() + "\"\n");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("config")));
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        nameDocumentsFolder();
        FileDialog::setTestMode(true);
    }

    void saveStart_data()
    {
        QTest::addColumn<bool>("documentsExist");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("start"); // "<documents>" and "<working>" stand for the folders

        QTest::newRow("no folder") << true << QString() << "<documents>";
        QTest::newRow("a file name only") << true << "PRD-ASM-GEN-00001.PDF" << "<documents>/PRD-ASM-GEN-00001.PDF";
        QTest::newRow("a folder of the caller") << true << "/srv/juva/out/x.rtf" << "/srv/juva/out/x.rtf";
        QTest::newRow("no documents folder") << false << QString() << "<working>";
        QTest::newRow("no documents folder, a file name") << false << "Route.pptx" << "<working>/Route.pptx";
    }

    void saveStart()
    {
        QFETCH(bool, documentsExist);
        QFETCH(QString, asked);
        QFETCH(QString, start);
        if (documentsExist)
            QVERIFY(QDir().mkpath(documents()));
        else
            QVERIFY(QDir(documents()).removeRecursively());
        FileDialog::setNextAnswer(QString());
        QCOMPARE(FileDialog::getSaveFileName(nullptr, QStringLiteral("Save"), asked), QString());
        start.replace(QStringLiteral("<documents>"), documents());
        start.replace(QStringLiteral("<working>"), QDir::currentPath());
        QCOMPARE(FileDialog::lastSaveStart(), start);
    }
};

QTEST_GUILESS_MAIN(TestFileDialog)
#include "tst_filedialog.moc"
