// The program's SQLite connection keeps its locks while a file chooser shows
// the database's folder. SQLite's locks are POSIX locks: a chooser that read
// the database's files to tell their types would drop them by closing its
// descriptors, and another client closing its connection would then take the
// program for gone and remove the -wal file under it.
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QtTest>

#include "platform/FileDialog.h"
#include "support/JuvaTestMain.h"
#include "support/LockWitness.h"
#include "support/TestDatabase.h"

namespace {

// How a chooser of the program, or a file view that Qt builds by itself, is
// opened on a folder; answers the model that lists it.
enum class View { Open, Save, Directory, QtFileDialog, PrintFileName };

} // namespace

class TestFileDialogLocks : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QPrinter> m_printer;
    QString m_folder;

    // The rows a view shows for the folder: every entry, or only the
    // folders for a chooser of folders.
    int shownRows(View view) const
    {
        const QDir::Filters which = view == View::Directory ? QDir::Dirs : QDir::AllEntries;
        return int(QDir(m_folder).entryList(which | QDir::NoDotAndDotDot).size());
    }

    // Opens the view on the database's folder; answers the model listing it.
    QFileSystemModel* open(View view, std::unique_ptr<QWidget>& window)
    {
        switch (view) {
        case View::Open:
        case View::Save:
        case View::Directory: {
            const auto kind = view == View::Open ? FileDialog::Kind::Open
                : view == View::Save             ? FileDialog::Kind::Save
                                                 : FileDialog::Kind::Directory;
            window = FileDialog::create(nullptr, kind, QStringLiteral("Choose"), m_folder);
            window->show();
            return window->findChild<QFileSystemModel*>();
        }
        case View::QtFileDialog:
            // A chooser that Qt opens by itself.
            window = std::make_unique<QFileDialog>(nullptr, QStringLiteral("Print To File ..."), m_folder);
            window->show();
            return window->findChild<QFileSystemModel*>();
        case View::PrintFileName: {
            // The print dialog's output file name, typed up to the folder.
            m_printer = std::make_unique<QPrinter>();
            window = std::make_unique<QPrintDialog>(m_printer.get());
            window->show();
            for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
                auto* model = edit->completer() ? qobject_cast<QFileSystemModel*>(edit->completer()->model()) : nullptr;
                if (!model)
                    continue;
                edit->setFocus();
                edit->clear();
                QTest::keyClicks(edit, m_folder + QLatin1Char('/'));
                return model;
            }
            return nullptr;
        }
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(QStringLiteral("/usr/bin/sqlite3")).isExecutable(), "sqlite3 is not installed");
    }

    // A database of its own for each view: locks once lost stay lost.
    void init()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        m_folder = QFileInfo(m_db->database()).absolutePath();
        QVERIFY(QDir(m_folder).mkdir(QStringLiteral("Reports")));
    }

    void cleanup() { m_db.reset(); }

    void viewKeepsDatabaseLocks_data()
    {
        QTest::addColumn<int>("view");
        QTest::newRow("open") << int(View::Open);
        QTest::newRow("save") << int(View::Save);
        QTest::newRow("directory") << int(View::Directory);
        QTest::newRow("Qt file dialog") << int(View::QtFileDialog);
        QTest::newRow("print file name") << int(View::PrintFileName);
    }

    void viewKeepsDatabaseLocks()
    {
        QFETCH(int, view);
        // A change under way, as the program makes one; another client writes meanwhile.
        LockWitness witness(*m_db, QString::fromLatin1(QTest::currentDataTag()));

        std::unique_ptr<QWidget> window;
        QFileSystemModel* model = open(View(view), window);
        QVERIFY(model);
        QTRY_COMPARE(model->rowCount(model->index(m_folder)), shownRows(View(view)));
        const QModelIndex folder = model->index(m_folder);
        for (int row = 0; row < model->rowCount(folder); ++row) {
            const QModelIndex name = model->index(row, 0, folder);
            QVERIFY(!model->data(name, Qt::DecorationRole).isNull());
            QVERIFY(!model->data(model->index(row, 2, folder), Qt::DisplayRole).toString().isEmpty());
        }
        window.reset();

        const QString wrong = witness.finish();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
};

JUVA_TEST_MAIN(TestFileDialogLocks)
#include "tst_filedialoglocks.moc"
