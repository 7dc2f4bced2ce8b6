// JUVA_DB_TEST
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "Level3Fixture.h"
#include "app/TfrmJread.h"
#include "core/ModalWindow.h"
#include "core/data/CIni.h"
#include "library/DocumentDetails.h"
#include "library/TfrmImage.h"
#include "library/TfrmLevel3.h"
#include "library/TfrmShAmend.h"
#include "library/TfrmUnrd.h"
#include "platform/MessageBox.h"
#include "platform/WorkFolder.h"
#include "support/JuvaTestMain.h"
#include "support/LongRtf.h"

using namespace Level3Fixture;

namespace {

const QByteArray rtf = QByteArrayLiteral("{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}} Procedure text\\par}");

enum class Window { Viewer, Image, Amendments, Dashboard };

// Answers the message boxes of one run of window with key, as the user does,
// and closes window once it is back without a box. The desktop gives the
// focus back to the window under an answered box. A second box is answered
// too, and the window closed after it, so that a window that loads again
// ends its run all the same.
class BoxAnswers : public QObject
{
public:
    BoxAnswers(QDialog& window, Qt::Key key)
        : m_window(window)
        , m_key(key)
    {
        connect(&m_poll, &QTimer::timeout, this, &BoxAnswers::look);
        m_poll.start(10);
    }

    QStringList texts;

private:
    void look()
    {
        if (m_busy)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (!box->isVisible() || box == m_answered)
                return;
            m_answered = box;
            texts << box->text();
            // Outside this timer's call: a box the answer leads to must find the timer free.
            act([this, box = QPointer<QMessageBox>(box)] {
                if (box)
                    QTest::keyClick(box, m_key);
                if (texts.size() > 1)
                    m_window.close();
            });
            return;
        }
        if (texts.isEmpty() || QApplication::activeModalWidget() || !m_window.isVisible())
            return;
        if (!m_window.isActiveWindow())
            act([this] { m_window.activateWindow(); });
        else
            act([this] { m_window.close(); });
    }

    void act(const std::function<void()>& step)
    {
        m_busy = true;
        QTimer::singleShot(0, this, [this, step] {
            step();
            m_busy = false;
        });
    }

    QDialog& m_window;
    Qt::Key m_key;
    QTimer m_poll;
    QPointer<QMessageBox> m_answered;
    bool m_busy = false;
};

} // namespace

class TestLoadMessages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void boxOfALoadLoadsNothingAgain_data();
    void boxOfALoadLoadsNothingAgain();
    void boxOfAMoveLoadsNothingAgain_data();
    void boxOfAMoveLoadsNothingAgain();
    void closingTheMainWindowOverABoxEndsTheProgram();

private:
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_temp;
    CIni m_ini;
};

void TestLoadMessages::initTestCase()
{
    QVERIFY(WorkFolder::create({m_temp.path()}));
    m_ini.BMPpath = m_temp.path() + QStringLiteral("/pictures/");
    IniSettings = &m_ini;
    m_db = std::make_unique<TestDatabase>();
}

void TestLoadMessages::init()
{
    setUp(*m_db);
    emptyTables(*m_db);
    CurrentUserName = QStringLiteral("Test Reader");
    MessageBox::setTestMode(false);
    MessageBox::takeShown();
}

void TestLoadMessages::cleanupTestCase()
{
    MessageBox::setTestMode(true);
    IniSettings = nullptr;
    delete GlobalParms;
    GlobalParms = nullptr;
}

void TestLoadMessages::boxOfALoadLoadsNothingAgain_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("message");

    const QString key = keyFor(1);
    QTest::newRow("viewer, document not for the user")
        << Window::Viewer << "refused" << int(Qt::Key_Return)
        << QStringLiteral("You are not authorised to view the document %1.").arg(key);
    QTest::newRow("viewer, no such row") << Window::Viewer << "missing" << int(Qt::Key_Escape)
                                         << QStringLiteral("Fatal error retrieving J_PROC_V4 record");
    QTest::newRow("viewer, damaged file") << Window::Viewer << "damaged" << int(Qt::Key_Return)
                                          << QStringLiteral("The document %1 cannot be shown: ").arg(key);
    QTest::newRow("viewer, damaged long file read aside")
        << Window::Viewer << "damaged long" << int(Qt::Key_Escape)
        << QStringLiteral("The document %1 cannot be shown: The document is damaged or truncated.").arg(key);
    QTest::newRow("image window, no such picture")
        << Window::Image << "missing" << int(Qt::Key_Return) << DocumentDetails::ImageReadError;
    QTest::newRow("amendment window, history unreadable")
        << Window::Amendments << "table J_AUD_V4" << int(Qt::Key_Escape)
        << QStringLiteral("Error reading the amendment history");
    QTest::newRow("dashboard, audit unwritable") << Window::Dashboard << "table J_SYSTEM_AUDIT" << int(Qt::Key_Return)
                                                 << QString();
}

// A window that reloads on activation shows the message of its load once:
// answering the box gives the focus back without a return, and the window
// then closes as usual.
void TestLoadMessages::boxOfALoadLoadsNothingAgain()
{
    QFETCH(Window, window);
    QFETCH(QString, fault);
    QFETCH(int, key);
    QFETCH(QString, message);

    CurrentDocKey = keyFor(1);
    if (fault == QLatin1String("refused")) {
        insertStructure(2, 2);
        insertDocument(1, QStringLiteral("RTF"), rtf);
    } else {
        insertStructure(5, 5);
    }
    if (fault == QLatin1String("damaged"))
        insertDocument(1, QStringLiteral("RTF"), rtf.left(20));
    if (fault == QLatin1String("damaged long"))
        insertDocument(1, QStringLiteral("RTF"), longRtf(4000).chopped(1));
    ImageName = QStringLiteral("Nothing");
    QString away;
    if (fault.startsWith(QLatin1String("table "))) {
        away = fault.mid(6);
        m_db->exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_AWAY").arg(away));
    }
    const auto restore = qScopeGuard([&] {
        if (!away.isEmpty())
            m_db->exec(QStringLiteral("ALTER TABLE %1_AWAY RENAME TO %1").arg(away));
    });

    std::unique_ptr<QDialog> w;
    switch (window) {
    case Window::Viewer:
        w = std::make_unique<TfrmLevel3>();
        break;
    case Window::Image:
        w = std::make_unique<TfrmImage>();
        break;
    case Window::Amendments:
        w = std::make_unique<TfrmShAmend>();
        break;
    case Window::Dashboard:
        w = std::make_unique<TfrmUnrd>();
        break;
    }
    BoxAnswers answers(*w, Qt::Key(key));
    QCOMPARE(ModalWindow::Run(*w), int(QDialog::Rejected));

    QVERIFY(!w->isVisible());
    QCOMPARE(answers.texts.size(), 1);
    QVERIFY2(answers.texts.first().startsWith(message), qPrintable(answers.texts.first()));
    if (window == Window::Viewer) {
        auto* viewer = static_cast<TfrmLevel3*>(w.get());
        // Nothing shown: no place in a workflow to move on from.
        const bool nothingShown = fault == QLatin1String("refused") || fault == QLatin1String("missing");
        QCOMPARE(viewer->dfTitle->text().isEmpty(), nothingShown);
        QCOMPARE(viewer->Next->isEnabled(), !nothingShown);
        QCOMPARE(viewer->Prev->isEnabled(), !nothingShown);
        QCOMPARE(auditRows(), 0);
    }
}

void TestLoadMessages::boxOfAMoveLoadsNothingAgain_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("message");
    QTest::newRow("Next at the last document")
        << "Next" << QStringLiteral("This appears to be the last document under this Workflow");
    QTest::newRow("Previous at the first document")
        << "Prev" << QStringLiteral("This appears to be the first document under this Workflow");
    QTest::newRow("document link without its row") << "LIN" << QStringLiteral(" Error getting J_LINK");
}

// A move to another document that finds none says so and leaves the viewer on
// the document it shows: answering the box loads nothing again.
void TestLoadMessages::boxOfAMoveLoadsNothingAgain()
{
    QFETCH(QString, move);
    QFETCH(QString, message);
    insertStructure(5, 5);
    insertDocument(1, QStringLiteral("RTF"), rtf);
    CurrentDocKey = keyFor(1);

    TfrmLevel3 viewer;
    BoxAnswers answers(viewer, Qt::Key_Return);
    QTimer start;
    connect(&start, &QTimer::timeout, &viewer, [&] {
        if (!viewer.isActiveWindow() || QApplication::activeModalWidget())
            return;
        start.stop();
        QTimer::singleShot(0, &viewer, [&] {
            if (move == QLatin1String("LIN"))
                viewer.RichViewEditL3Jump(QStringLiteral("***LIN***Nowhere"));
            else
                viewer.findChild<QToolButton*>(move)->click();
        });
    });
    start.start(10);
    QCOMPARE(ModalWindow::Run(viewer), int(QDialog::Rejected));

    QCOMPARE(answers.texts, QStringList{message});
    QCOMPARE(viewer.dfTitle->text().isEmpty(), false);
    QCOMPARE(auditRows(), 1);
}

// The desktop's close of the main window ends the program while a load's
// message box waits over a viewer run from it; nothing loads again on the way
// out. (Last: the application's loops do not run again after it.)
void TestLoadMessages::closingTheMainWindowOverABoxEndsTheProgram()
{
    insertStructure(2, 2);
    insertDocument(1, QStringLiteral("RTF"), rtf);
    CurrentDocKey = keyFor(1);
    auto* main = new TfrmJread;
    main->FirstActivation = false; // logged on
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));

    // The main window is closed over the first box; a box after that is
    // answered and ends the run with an error code.
    int boxes = 0;
    QTimer poll;
    connect(&poll, &QTimer::timeout, main, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        if (++boxes == 1) {
            QTimer::singleShot(0, main, [&] {
                main->close();
                poll.start();
            });
        } else {
            QTimer::singleShot(0, box, [box] {
                QTest::keyClick(box, Qt::Key_Escape);
                QCoreApplication::exit(1);
            });
        }
    });
    poll.start(10);
    bool ran = false;
    QEventLoop program;
    QTimer::singleShot(0, &program, [&] {
        TfrmLevel3 viewer(main);
        ModalWindow::Run(viewer);
        ran = true;
    });
    QCOMPARE(program.exec(), 0);
    QVERIFY(ran);
    QCOMPARE(boxes, 1);
    QVERIFY(!main->isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    delete main;
    m_db->installGlobalWrapper(); // the main window frees the data-access wrapper
}

JUVA_TEST_MAIN(TestLoadMessages)
#include "tst_LoadMessages.moc"
