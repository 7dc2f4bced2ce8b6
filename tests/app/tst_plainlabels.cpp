// A name from outside (stored in a row, typed in a chooser or the print
// dialog) that looks like HTML is shown as the text it is, in the program's
// windows and in the boxes Qt builds inside its own dialogs. Laid out as rich
// text, a picture it names would be opened by Qt itself, outside the file
// gate: naming the program's database, that drops every SQLite lock of the
// process, and another client then writes over the program's pages.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

#include "core/Common.h"
#include "core/InputQueryBox.h"
#include "core/ModalWindow.h"
#include "core/TfrmDASRedirectQuestion.h"
#include "core/data/CIni.h"
#include "core/data/DataMod.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/ShellOpener.h"
#include "printing/PrintDialog.h"
#include "support/JuvaTestMain.h"
#include "support/LockWitness.h"
#include "support/TestDatabase.h"

namespace {

// What a modal window showed while it was up.
struct Seen
{
    QString text;         // its labels' texts, one per line
    bool allPlain = true; // every label was plain text
};

// Waits for the next modal window that answer picks (it answers null for the
// others), lays it out and paints it as the screen would, notes what its
// labels show, and closes it with close.
class NextModal : public QObject
{
public:
    NextModal(std::function<QWidget*()> find, std::function<void(QWidget*)> close)
        : m_find(std::move(find))
        , m_close(std::move(close))
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, this, [this] { look(); });
        m_poll.start();
    }

    bool seen() const { return m_seen; }
    const Seen& what() const { return m_what; }

private:
    void look()
    {
        QWidget* window = m_find();
        if (!window || !window->isVisible())
            return;
        m_poll.stop();
        window->grab(); // laid out and painted: what Qt would load, it has loaded now
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (label->text().isEmpty())
                continue;
            m_what.text += label->text() + QLatin1Char('\n');
            m_what.allPlain = m_what.allPlain && label->textFormat() == Qt::PlainText;
        }
        m_seen = true;
        m_close(window);
    }

    std::function<QWidget*()> m_find;
    std::function<void(QWidget*)> m_close;
    QTimer m_poll;
    bool m_seen = false;
    Seen m_what;
};

// Qt's own message box, shown by one of its dialogs.
QWidget* qtBox()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

void closeBox(QWidget* box)
{
    static_cast<QMessageBox*>(box)->reject();
}

// The ways Qt's own dialogs quote a name typed in them.
enum class Quoted { FileNotFound, FileExists, NotWritable, MessageBox };

// Where a label asked its size before it is shown lives.
enum class Made { Alone, InWindow, InputBox };

} // namespace

Q_DECLARE_METATYPE(Quoted)
Q_DECLARE_METATYPE(Made)

class TestPlainLabels : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;
    CIni m_ini;
    QString m_workingFolder;

    // The database's file name alone: Qt resolves a picture's relative name
    // in the working folder, which the program shares with its database.
    QString databaseName() const { return QFileInfo(m_db->database()).fileName(); }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(QStringLiteral("/usr/bin/sqlite3")).isExecutable(), "sqlite3 is not installed");
        IniSettings = &m_ini;
        ShellOpener::setRecording(true);
        FileDialog::setTestMode(false);
        m_workingFolder = QDir::currentPath();
    }

    // A database of its own for each case: locks once lost stay lost.
    void init()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        QVERIFY(QDir::setCurrent(QFileInfo(m_db->database()).path()));
        MessageBox::setTestMode(true);
        MessageBox::takeShown();
    }

    void cleanup()
    {
        QDir::setCurrent(m_workingFolder);
        m_db.reset();
    }

    void cleanupTestCase() { IniSettings = nullptr; }

    // The redirect question names the file as the row stores it.
    void redirectQuestion()
    {
        QTemporaryDir redirect;
        const QString stored = QStringLiteral("<img src=%1>").arg(databaseName());
        QFile named(QDir(redirect.path()).filePath(stored));
        QVERIFY(named.open(QIODevice::WriteOnly));
        named.close();
        m_ini.RedirectPath = redirect.path() + QLatin1Char('/');
        m_db->exec(QStringLiteral("INSERT INTO J_PROC_V4 (PrcKey, RefNo, FullKey, RedirectOLE, DASRedirect) "
                                  "VALUES ('QUAAUDPLN', 1, 'QUA-AUD-PLN-00001', ?, 'Y')"),
                   {stored});

        LockWitness witness(*m_db, QStringLiteral("redirect"));
        NextModal question([] { return qobject_cast<TfrmDASRedirectQuestion*>(ModalWindow::Active()); },
                           [](QWidget* window) {
                               window->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
                           });
        QCOMPARE(Common::OpenRedirectedDocument(QStringLiteral("QUA-AUD-PLN-00001")),
                 Common::RedirectOutcome::Cancelled);
        QVERIFY(question.seen());
        const QString wrong = witness.finish();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(question.what().allPlain);
        QVERIFY2(question.what().text.contains(QStringLiteral("Redirect to: ") + QFileInfo(named).canonicalFilePath()),
                 qPrintable(question.what().text));
        QVERIFY(ShellOpener::takeRecorded().isEmpty());
    }

    void qtBoxQuotesName_data()
    {
        QTest::addColumn<Quoted>("quoted");
        QTest::newRow("Open chooser: not found") << Quoted::FileNotFound;
        QTest::newRow("Save chooser: already there") << Quoted::FileExists;
        QTest::newRow("print dialog: not writable") << Quoted::NotWritable;
        QTest::newRow("the program's message box") << Quoted::MessageBox;
    }

    // Each box is Qt's own, shown as Qt shows it, with the name typed.
    void qtBoxQuotesName()
    {
        QFETCH(Quoted, quoted);
        QTemporaryDir chosen;
        const QString relative = QStringLiteral("<img src=%1>").arg(databaseName());
        const QString absolute = QStringLiteral("<img src=\"%1\">").arg(m_db->database());
        LockWitness witness(*m_db, QString::fromLatin1(QTest::currentDataTag()));
        NextModal box(qtBox, closeBox);
        QString name;

        switch (quoted) {
        case Quoted::FileNotFound:
        case Quoted::FileExists: {
            const bool open = quoted == Quoted::FileNotFound;
            name = open ? relative : relative + QStringLiteral(".pdf");
            if (!open) {
                QFile there(QDir(chosen.path()).filePath(name));
                QVERIFY(there.open(QIODevice::WriteOnly));
            }
            const auto dialog = FileDialog::create(nullptr, open ? FileDialog::Kind::Open : FileDialog::Kind::Save,
                                                   QStringLiteral("Choose"), chosen.path(),
                                                   QStringLiteral("PDF (*.pdf)"));
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(field);
            field->setFocus();
            QTest::keyClicks(field, name);
            QMetaObject::invokeMethod(dialog.get(), "accept", Qt::DirectConnection);
            QVERIFY(dialog->isVisible()); // the box was answered No: nothing chosen
            break;
        }
        case Quoted::NotWritable: {
            name = QStringLiteral("/no-such-folder/x%1.pdf").arg(absolute);
            QPrinter printer(QPrinter::HighResolution);
            PrintDialog dialog(&printer);
            QVERIFY(dialog.OffersPrintToFile());
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
            field->setFocus();
            field->clear();
            QTest::keyClicks(field, name);
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            QVERIFY(dialog.isVisible());
            break;
        }
        case Quoted::MessageBox:
            name = absolute + QStringLiteral(" and ") + relative;
            MessageBox::setTestMode(false);
            MessageBox::error(nullptr, QStringLiteral("Cannot read %1").arg(name));
            break;
        }

        QVERIFY(box.seen());
        const QString wrong = witness.finish();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(box.what().allPlain);
        QVERIFY2(box.what().text.contains(name), qPrintable(box.what().text));
    }

    void sizeAskedBeforeShown_data()
    {
        QTest::addColumn<Made>("made");
        QTest::addColumn<bool>("forWidth"); // its height for a width, else its size hint
        QTest::newRow("a label alone, its height for a width") << Made::Alone << true;
        QTest::newRow("a label alone, its size hint") << Made::Alone << false;
        QTest::newRow("a label in a window, its height for a width") << Made::InWindow << true;
        QTest::newRow("a label in a window, its size hint") << Made::InWindow << false;
        QTest::newRow("the input box's prompt") << Made::InputBox << true;
    }

    // A label asked its size before it is first polished or shown (as the
    // input box sizes its prompt) lays its text out as plain text too.
    void sizeAskedBeforeShown()
    {
        QFETCH(Made, made);
        QFETCH(bool, forWidth);
        const QString text = QStringLiteral("<img src=\"%1\"> <b>%1</b>").arg(databaseName());
        QLabel plain(text);
        plain.setTextFormat(Qt::PlainText);
        plain.setWordWrap(true);
        const int width = 200;
        LockWitness witness(*m_db, QString::fromLatin1(QTest::currentDataTag()));

        std::unique_ptr<QWidget> owner;
        QLabel* label = nullptr;
        switch (made) {
        case Made::Alone:
            owner = std::make_unique<QLabel>(text);
            label = static_cast<QLabel*>(owner.get());
            break;
        case Made::InWindow:
            owner = std::make_unique<QWidget>();
            label = new QLabel(text, owner.get());
            break;
        case Made::InputBox:
            owner = std::make_unique<InputQueryBox>(QStringLiteral("Caption"), text, QString(), 0);
            label = owner->findChild<QLabel*>(QStringLiteral("Prompt"));
            break;
        }
        QVERIFY(label);
        if (made == Made::InputBox) {
            QCOMPARE(label->height(), plain.heightForWidth(label->width()));
        } else {
            label->setWordWrap(true);
            if (forWidth)
                QCOMPARE(label->heightForWidth(width), plain.heightForWidth(width));
            else
                QCOMPARE(label->sizeHint(), plain.sizeHint());
        }
        QCOMPARE(label->textFormat(), Qt::PlainText);
        const QString wrong = witness.finish();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
};

JUVA_TEST_MAIN(TestPlainLabels)
#include "tst_plainlabels.moc"
