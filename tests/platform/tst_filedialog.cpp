/*
 * Tests FileDialog's save dialog against a temporary home. initTestCase points XDG_CONFIG_HOME at
 * that home, names "Papers" there as the documents folder, and puts FileDialog and MessageBox into
 * test mode. In test mode, setNextAnswer supplies the answers the hook returns instead of showing
 * a dialog, lastSaveStart reports where the dialog would have started, and MessageBox::takeShown
 * drains the messages shown so far. savedName and savedNameInDialog share rows, so the hook and
 * the real QFileDialog are held to the same expectations.
 */
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

// Where a save dialog starts (the user's documents folder unless the caller
// names a folder this machine has), and the name it gives back: the filter's
// extension added, wildcards refused, in the test hook and in the dialog.
class TestFileDialog : public QObject
{
    Q_OBJECT

private:
    // Holds the config folder, the documents folder and the files the rows name; QTemporaryDir
    // removes it at the end.
    QTemporaryDir m_home;

    // Only a path; the folder exists only when saveStart creates it for a row.
    QString documents() const { return m_home.filePath(QStringLiteral("Papers")); }

    // The desktop's user folders name the documents folder.
    void nameDocumentsFolder() const
    {
        QFile dirs(m_home.filePath(QStringLiteral("config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        // Writes a line such as XDG_DOCUMENTS_DIR="<home>/Papers". The file is closed when dirs
        // goes out of scope.
        dirs.write("XDG_DOCUMENTS_DIR=\"" + documents().toUtf8() + "\"\n");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("config")));
        // Set before any lookup of user folders, so the lookup finds this configuration and not
        // the real one.
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        nameDocumentsFolder();
        FileDialog::setTestMode(true);
        MessageBox::setTestMode(true);
    }

    void saveStart_data()
    {
        QTest::addColumn<bool>("documentsExist");
        QTest::addColumn<QString>("asked");
        // "<documents>" and "<user's home>" stand for the folders; never the
        // working folder, which holds the program's database.
        QTest::addColumn<QString>("start");

        QTest::newRow("no folder") << true << QString() << "<documents>";
        // A bare file name is placed in the documents folder.
        QTest::newRow("a file name only") << true << "PRD-ASM-GEN-00001.PDF" << "<documents>/PRD-ASM-GEN-00001.PDF";
        QTest::newRow("a file in a folder of this machine") << true << "<home>/x.rtf" << "<home>/x.rtf";
        QTest::newRow("a folder of this machine") << true << "<home>/" << "<home>/";
        // The folder is missing, but the file name is kept and moved to the documents folder.
        QTest::newRow("a file in a folder this machine lacks")
            << true << "/srv/juva/out/x.rtf" << "<documents>/x.rtf";
        // A stored "c:\" mapped to a drive folder that is not there.
        QTest::newRow("a drive folder this machine lacks") << true << "<home>/drives/c/" << "<documents>";
        // Without a documents folder the start is QDir::homePath(), the real home and not m_home.
        QTest::newRow("no documents folder") << false << QString() << "<user's home>";
        QTest::newRow("no documents folder, a file name") << false << "Route.pptx" << "<user's home>/Route.pptx";
    }

    void saveStart()
    {
        QFETCH(bool, documentsExist);
        QFETCH(QString, asked);
        QFETCH(QString, start);
        // Each row creates or removes the documents folder itself, so rows left in any state by
        // earlier ones still start alike.
        if (documentsExist)
            QVERIFY(QDir().mkpath(documents()));
        else
            QVERIFY(QDir(documents()).removeRecursively());
        // An empty answer makes the call return empty, as a cancel would; only the start is
        // checked.
        FileDialog::setNextAnswer(QString());
        asked.replace(QStringLiteral("<home>"), m_home.path());
        QCOMPARE(FileDialog::getSaveFileName(nullptr, QStringLiteral("Save"), asked), QString());
        start.replace(QStringLiteral("<home>"), m_home.path());
        start.replace(QStringLiteral("<documents>"), documents());
        start.replace(QStringLiteral("<user's home>"), QDir::homePath());
        QCOMPARE(FileDialog::lastSaveStart(), start);
    }

    void savedName_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("taken"); // empty: refused, the dialog stays open
        QTest::addColumn<QString>("message");

        // For example, "report1" becomes report1.pdf. "REPORT1.PDF" is kept, since its extension
        // matches whatever the case. "report.v2" keeps its own extension.
        const QString pdf = QStringLiteral("PDF (*.pdf)");
        // The name is quoted as typed, before any extension is added.
        const auto wildcard = [](const char* typed) {
            return QStringLiteral("The file name \"%1\" holds a wildcard (*, ? or [).").arg(QLatin1String(typed));
        };
        QTest::newRow("no extension") << pdf << "report1" << "report1.pdf" << "";
        QTest::newRow("the filter's extension") << pdf << "report1.pdf" << "report1.pdf" << "";
        QTest::newRow("in capitals") << pdf << "REPORT1.PDF" << "REPORT1.PDF" << "";
        QTest::newRow("an extension of its own") << pdf << "report.v2" << "report.v2" << "";
        QTest::newRow("a filter in capitals") << "RTF (*.RTF)" << "letter" << "letter.RTF" << "";
        QTest::newRow("the first of two patterns") << "PDF files (*.pdf *.PDF)" << "a" << "a.pdf" << "";
        QTest::newRow("the first filter") << "CSV (*.csv);;Excel (*.xlsx)" << "data" << "data.csv" << "";
        QTest::newRow("every file") << "All files (*)" << "notes" << "notes" << "";
        QTest::newRow("no filter") << "" << "notes" << "notes" << "";
        QTest::newRow("a star") << pdf << "*" << "" << wildcard("*");
        QTest::newRow("a star and the extension") << pdf << "*.pdf" << "" << wildcard("*.pdf");
        QTest::newRow("a question mark") << pdf << "report?" << "" << wildcard("report?");
        QTest::newRow("a bracket") << pdf << "[draft].pdf" << "" << wildcard("[draft].pdf");
    }

    // Through the test hook: the name a caller gets, and writes.
    void savedName()
    {
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, taken);
        QFETCH(QString, message);
        MessageBox::takeShown();
        // Typed names are answered inside the temporary home, so expected paths are built with the
        // same prefix.
        FileDialog::setNextAnswer(m_home.filePath(typed));
        if (taken.isEmpty())
            FileDialog::setNextAnswer(QString()); // then Cancel, as the dialog stays open
        QCOMPARE(FileDialog::getSaveFileName(nullptr, QStringLiteral("Save"), m_home.path(), filter),
                 taken.isEmpty() ? QString() : m_home.filePath(taken));
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(shown.first().kind, MessageBox::Error);
            QVERIFY2(shown.first().text.contains(message), qPrintable(shown.first().text));
        }
    }

    void savedNameInDialog_data() { savedName_data(); }

    // The same names typed into the dialog itself.
    void savedNameInDialog()
    {
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, taken);
        QFETCH(QString, message);
        MessageBox::takeShown();
        const auto dialog = FileDialog::create(nullptr, FileDialog::Kind::Save, QStringLiteral("Save"), m_home.path(),
                                               filter.section(QStringLiteral(";;"), 0, 0));
        QStringList selected;
        connect(dialog.get(), &QFileDialog::fileSelected, this, [&](const QString& file) { selected << file; });
        dialog->show();
        // fileNameEdit is the object name of the name field in Qt's own widget dialog; the QVERIFY
        // fails if it is not there.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(typed);
        QMetaObject::invokeMethod(dialog.get(), "accept"); // as its Save button does
        if (taken.isEmpty()) {
            // A refused name keeps the dialog open and emits no fileSelected.
            QVERIFY(dialog->isVisible());
            QVERIFY(selected.isEmpty());
        } else {
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
            QCOMPARE(selected, QStringList{m_home.filePath(taken)});
        }
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(shown.first().text.contains(message), qPrintable(shown.first().text));
    }
};

QTEST_MAIN(TestFileDialog)
#include "tst_filedialog.moc"
