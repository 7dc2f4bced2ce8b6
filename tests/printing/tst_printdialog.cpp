// The print dialog itself (Qt's, shown without a loop of its own): a file of
// the program's database typed as the file to print to is refused before Qt
// opens it. SQLite's locks are POSIX locks, dropped by the close of any
// descriptor on the file; Qt's own check opens the file typed to ask whether
// to overwrite it. The refusal is one message, the dialog stays open and
// prints where the user then types, the program keeps its locks and another
// client's rows stay.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "printing/PrintDialog.h"
#include "support/JuvaTestMain.h"
#include "support/LockWitness.h"
#include "support/PdfFile.h"
#include "support/TestDatabase.h"

class TestPrintDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_prints;
    QByteArray m_home;

    static QLineEdit* fileField(QDialog& dialog) { return dialog.findChild<QLineEdit*>(QStringLiteral("filename")); }

    // Types name into the file field as a user does, then clicks Print.
    static void printTo(QDialog& dialog, const QString& name)
    {
        QLineEdit* field = fileField(dialog);
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, name);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }

    static void paintText(QPrinter& printer, const QString& text)
    {
        QPainter painter(&printer);
        painter.drawText(QPointF(100, 200), text);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(QStringLiteral("/usr/bin/sqlite3")).isExecutable(), "sqlite3 is not installed");
        MessageBox::setTestMode(true);
        FileDialog::setTestMode(true);
        m_home = qgetenv("HOME");
    }

    // A database of its own for each case: locks once lost stay lost.
    void init()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        MessageBox::takeShown();
    }

    void cleanup()
    {
        qputenv("HOME", m_home);
        m_db.reset();
    }

    void databaseFileRefused_data()
    {
        QTest::addColumn<QString>("typed"); // relative to the database's folder
        QTest::addColumn<bool>("homeThere"); // the user's home folder is the database's
        QTest::newRow("the database") << "juva.db" << false;
        QTest::newRow("its -wal") << "juva.db-wal" << false;
        QTest::newRow("its -shm") << "juva.db-shm" << false;
        QTest::newRow("a link to it") << "links/juva-link.pdf" << false;
        QTest::newRow("a link to its -shm") << "links/shm-link" << false;
        QTest::newRow("its name alone, home there") << "juva.db" << true;
    }

    void databaseFileRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, homeThere);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const QString database = m_db->database();
        const QDir folder = QFileInfo(database).dir();
        QVERIFY(folder.mkdir(QStringLiteral("links")));
        QVERIFY(QFile::link(database, folder.filePath(QStringLiteral("links/juva-link.pdf"))));
        QVERIFY(QFile::link(database + QStringLiteral("-shm"), folder.filePath(QStringLiteral("links/shm-link"))));
        // A name without a folder is the home folder's, where Qt's printer writes it.
        if (homeThere)
            qputenv("HOME", QFile::encodeName(folder.path()));
        const QString name = homeThere ? typed : folder.filePath(typed);

        // A change under way, as the program makes one; another client writes meanwhile.
        LockWitness witness(*m_db, tag);

        QPrinter printer(QPrinter::HighResolution);
        PrintDialog dialog(&printer);
        QVERIFY(dialog.OffersPrintToFile());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        printTo(dialog, name);
        if (homeThere) {
            // The first Print shows where the name alone goes; the next prints there.
            QVERIFY(MessageBox::takeShown().isEmpty());
            QCOMPARE(fileField(dialog)->text(), folder.filePath(typed));
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        }

        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MessageBox::Error);
        QCOMPARE(shown[0].parent.data(), &dialog);
        const QString field = fileField(dialog)->text();
        QCOMPARE(QFileInfo(field).absoluteFilePath(), folder.filePath(typed));
        QVERIFY2(shown[0].text.startsWith(field) && shown[0].text.contains(QStringLiteral("the program's database")),
                 qPrintable(shown[0].text));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        const QString wrong = witness.finish();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

        // The dialog prints where the user then types.
        const QString pdf = m_prints.filePath(tag + QStringLiteral(".pdf"));
        printTo(dialog, pdf);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(printer.outputFileName(), pdf);
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    // A file of the user's own is printed to as Qt's dialog prints: a name
    // alone in the home folder, shown there by the first Print, printed by the
    // next.
    void printsToFile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written"); // in the prints folder
        QTest::newRow("a full name") << m_prints.filePath(QStringLiteral("full.pdf")) << "full.pdf";
        QTest::newRow("a name alone, in the home folder") << "alone.pdf" << "alone.pdf";
    }

    void printsToFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        qputenv("HOME", QFile::encodeName(m_prints.path()));
        const QString file = m_prints.filePath(written);
        QPrinter printer(QPrinter::HighResolution);
        PrintDialog dialog(&printer);
        dialog.show();
        printTo(dialog, typed);
        if (QDir::isRelativePath(typed)) {
            QVERIFY(dialog.isVisible());
            QLineEdit* field = fileField(dialog);
            QCOMPARE(field->text(), file);
            QCOMPARE(field->selectedText(), typed);
            QVERIFY(!QFileInfo::exists(file));
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QVERIFY(MessageBox::takeShown().isEmpty());
        QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
        QCOMPARE(printer.outputFileName(), file);
        // Qt's check made the file and removed it again.
        QVERIFY(!QFileInfo::exists(file));
        paintText(printer, QStringLiteral("Printed to %1").arg(written));
        QVERIFY(PdfFile::text(file).contains(QStringLiteral("Printed to %1").arg(written)));
    }

    // "..." runs the program's own save chooser from the file typed; a
    // database file chosen there is refused in the chooser, which stays open.
    void browseRunsProgramChooser()
    {
        QPrinter printer(QPrinter::HighResolution);
        PrintDialog dialog(&printer);
        dialog.show();
        const QString typed = m_prints.filePath(QStringLiteral("typed.pdf"));
        fileField(dialog)->setText(typed);
        FileDialog::setNextAnswer(m_db->database() + QStringLiteral("-wal"));
        FileDialog::setNextAnswer(m_prints.filePath(QStringLiteral("chosen")));
        dialog.findChild<QToolButton*>(QStringLiteral("fileBrowser"))->click();

        QCOMPARE(FileDialog::lastSaveStart(), typed);
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(QStringLiteral("is part of the program's database")), qPrintable(shown[0].text));
        QCOMPARE(fileField(dialog)->text(), m_prints.filePath(QStringLiteral("chosen.pdf")));
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        QCOMPARE(printers->currentIndex(), printers->count() - 1);
        QVERIFY(dialog.isVisible());
    }
};

JUVA_TEST_MAIN(TestPrintDialog)
#include "tst_printdialog.moc"
