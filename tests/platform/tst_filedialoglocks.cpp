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
#include <QScopeGuard>
#include <QtTest>

#include "core/data/DataMod.h"
#include "platform/FileDialog.h"
#include "support/DatabaseLocks.h"
#include "support/JuvaTestMain.h"
#include "support/TestDatabase.h"

namespace {

using DatabaseLocks::sqlite3;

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

    void run(const QString& sql, const QString& tag = QString())
    {
        TJUVAQuery& q = DataWrapper->Query(1);
        q.CloseQuery();
        q.SetSQLText(sql);
        q.PrepareSQL();
        if (!tag.isEmpty())
            q.SetParamString(1, tag);
        q.Execute();
        q.CloseQuery();
    }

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
        TJUVAQuery& q = DataWrapper->Query(1);
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("PRAGMA journal_mode"));
        q.PrepareSQL();
        q.Execute();
        QVERIFY(q.Fetch());
        QCOMPARE(q.GetFieldString(1), QStringLiteral("wal"));
        q.CloseQuery();
        run(QStringLiteral("CREATE TABLE TST_NOTE (Tag VARCHAR(40), Writer VARCHAR(10))"));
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
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const QString database = m_db->database();
        const QString insert = QStringLiteral("INSERT INTO TST_NOTE (Tag, Writer) VALUES (?, 'program')");

        // A change under way, as the program makes one.
        TJUVAConnection& connection = DataWrapper->Connection(1);
        connection.StartTransaction();
        const auto ended = qScopeGuard([&] { connection.Rollback(); });
        run(insert, tag);
        const QStringList databaseLocks = DatabaseLocks::held(database);
        const QStringList shmLocks = DatabaseLocks::held(database + QStringLiteral("-shm"));
        QVERIFY(!databaseLocks.isEmpty());
        QVERIFY(!shmLocks.isEmpty());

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

        QCOMPARE(DatabaseLocks::held(database), databaseLocks);
        QCOMPARE(DatabaseLocks::held(database + QStringLiteral("-shm")), shmLocks);
        connection.Commit();

        // Another client writes and closes; the program writes again.
        QCOMPARE(sqlite3(database, QStringLiteral("INSERT INTO TST_NOTE (Tag, Writer) VALUES ('%1', 'other')").arg(tag)),
                 QString());
        QVERIFY(QFileInfo::exists(database + QStringLiteral("-wal")));
        run(insert, tag);

        QCOMPARE(sqlite3(database, QStringLiteral("SELECT Writer, COUNT(*) FROM TST_NOTE WHERE Tag = '%1' "
                                                  "GROUP BY Writer ORDER BY Writer").arg(tag)),
                 QStringLiteral("other|1\nprogram|2"));
        QCOMPARE(sqlite3(database, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }
};

JUVA_TEST_MAIN(TestFileDialogLocks)
#include "tst_filedialoglocks.moc"
