// Every text view of the program reads rich text through the file gate: its
// document is a RichTextDocument, so that what is shown, typed, pasted or
// dropped there loads the pictures it names only through the gate. A stored
// document shown in the viewer, or a text pasted into the draft editor, that
// names the database as a picture shows the placeholder, and the program
// keeps its SQLite locks; another client's rows stay.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextEdit>
#include <QtTest>

#include "../library/Level3Fixture.h"
#include "app/TfrmWN.h"
#include "changerequests/TfrmDASapp.h"
#include "changerequests/TfrmDASedit.h"
#include "changerequests/TfrmL3FormsOnline.h"
#include "core/HelpTopics.h"
#include "gaf/TFrameCallCentreGraphical.h"
#include "library/TfrmLevel3.h"
#include "library/TfrmSrch.h"
#include "platform/MessageBox.h"
#include "platform/RichTextDocument.h"
#include "platform/ShellOpener.h"
#include "platform/WorkFolder.h"
#include "support/JuvaTestMain.h"
#include "support/LockWitness.h"
#include "support/Pixels.h"

using WindowFactory = std::function<QWidget*()>;
Q_DECLARE_METATYPE(WindowFactory)

namespace {

template <typename Window>
WindowFactory make()
{
    return [] { return new Window; };
}

// How the text comes to the screen.
enum class Arrival { StoredDocument, Pasted };

const QRgb OrdinaryColour = qRgb(0x10, 0x40, 0xc0);

} // namespace

class TestRichTextViews : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_temp;
    std::unique_ptr<TestDatabase> m_db;

    // Shows the text as it arrives; the view it is in (owned by window).
    QTextEdit* show(Arrival arrival, const QString& html, std::unique_ptr<QWidget>& window)
    {
        if (arrival == Arrival::StoredDocument) {
            Level3Fixture::insertDocument(1, QStringLiteral("RTF"), html.toUtf8());
            CurrentDocKey = Level3Fixture::keyFor(1);
            auto* viewer = new TfrmLevel3;
            window.reset(viewer);
            viewer->resize(1000, 700);
            viewer->FormActivate();
            return viewer->RichViewEditL3;
        }
        auto* editor = new TfrmDASedit;
        window.reset(editor);
        editor->resize(1000, 700);
        editor->show();
        editor->RichViewEditDASEdit->setReadOnly(false);
        auto* pasted = new QMimeData;
        pasted->setHtml(html);
        QApplication::clipboard()->setMimeData(pasted);
        editor->RichViewEditDASEdit->paste();
        return editor->RichViewEditDASEdit;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(QStringLiteral("/usr/bin/sqlite3")).isExecutable(), "sqlite3 is not installed");
        MessageBox::setTestMode(true);
        ShellOpener::setRecording(true);
        QVERIFY(WorkFolder::create({m_temp.path()}));
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(OrdinaryColour);
        QVERIFY(picture.save(m_temp.filePath(QStringLiteral("ordinary.png"))));
    }

    // A database of its own for each case: locks once lost stay lost.
    void init()
    {
        m_db = std::make_unique<TestDatabase>();
        Level3Fixture::setUp(*m_db);
        Level3Fixture::insertStructure(5, 5);
        MessageBox::takeShown();
    }

    void cleanup()
    {
        CurrentDocKey.clear();
        m_db.reset();
    }

    void everyViewTakesAGatedDocument_data()
    {
        QTest::addColumn<WindowFactory>("create");
        QTest::newRow("viewer") << make<TfrmLevel3>();
        QTest::newRow("draft editor") << make<TfrmDASedit>();
        QTest::newRow("committee evaluation") << make<TfrmDASapp>();
        QTest::newRow("Forms Online") << make<TfrmL3FormsOnline>();
        QTest::newRow("search") << make<TfrmSrch>();
        QTest::newRow("What's New") << make<TfrmWN>();
        QTest::newRow("call-centre question") << WindowFactory([] {
            auto* panel = new QWidget;
            new TFrameCallCentreGraphical(panel);
            return panel;
        });
        QTest::newRow("help") << WindowFactory([] {
            HelpTopics::ShowContext(0);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmHelpTopic"))
                    return w;
            return static_cast<QWidget*>(nullptr);
        });
    }

    void everyViewTakesAGatedDocument()
    {
        QFETCH(WindowFactory, create);
        std::unique_ptr<QWidget> window(create());
        QVERIFY(window);
        const QList<QTextEdit*> views = window->findChildren<QTextEdit*>();
        QVERIFY(!views.isEmpty());
        for (QTextEdit* view : views)
            QVERIFY2(qobject_cast<RichTextDocument*>(view->document()), qPrintable(view->objectName()));
    }

    void databaseAsPicture_data()
    {
        QTest::addColumn<int>("arrival");
        QTest::addColumn<QString>("suffix");
        for (const auto& [name, arrival] : QList<QPair<const char*, Arrival>>{
                 {"stored document", Arrival::StoredDocument}, {"pasted", Arrival::Pasted}})
            for (const char* suffix : {"", "-wal", "-shm"})
                QTest::addRow("%s, database%s", name, suffix) << int(arrival) << QString::fromLatin1(suffix);
    }

    void databaseAsPicture()
    {
        QFETCH(int, arrival);
        QFETCH(QString, suffix);

        // The locks of a program that has written and waits (the viewer
        // writes its audit row as it shows the document); another client
        // writes meanwhile.
        LockWitness witness(*m_db, QString::fromLatin1(QTest::currentDataTag()), LockWitness::Change::Committed);

        const QString html = QStringLiteral("<html><body><p>Procedure <img src=\"%1\"> <img src=\"%2\"></p></body></html>")
                                 .arg(m_db->database() + suffix, m_temp.filePath(QStringLiteral("ordinary.png")));
        std::unique_ptr<QWidget> window;
        QTextEdit* view = show(Arrival(arrival), html, window);
        QVERIFY(view->toPlainText().contains(QStringLiteral("Procedure")));
        const QImage shown = view->viewport()->grab().toImage();
        window.reset();

        const QString wrong = witness.finish();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(PixelsOf(shown, OrdinaryColour) >= 16 * 16);
        // Most of the placeholder is its light fill (Qt's own "no picture"
        // icon has a few such pixels).
        QVERIFY(PixelsOf(shown, RichTextDocument::placeholder().pixel(16, 2)) >= 400);
    }
};

JUVA_TEST_MAIN(TestRichTextViews)
#include "tst_richtextviews.moc"
