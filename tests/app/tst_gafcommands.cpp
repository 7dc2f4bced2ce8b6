/*
 * Tests how GafCommandHandler reacts to GAF command codes. Each test replays scripts of codes
 * through the handler and compares a shared log with the expected steps. Fake GAF windows and fake
 * return windows both append to m_log. init gives a fresh TGAFFlowList a CreateWindow factory, so
 * each opened GAF gets a RecordedGafWindow under its number, and any key beginning with BAD fails
 * while it is displayed. initTestCase seeds two flow rows: A points at a picture that exists and B
 * at one that does not, which drives the thumbnail cases.
 */
#include <QtTest>

#include <QDir>
#include <QImage>
#include <QWidget>

#include "app/GafCommandHandler.h"
#include "core/TJreadMessageHandler.h"
#include "core/data/CIni.h"
#include "gaf/TGAFFlowList.h"
#include "library/Level3Document.h"
#include "platform/MessageBox.h"
#include "support/TestDatabase.h"

namespace {

// A GAF window that writes what is asked of it into a shared log.
class RecordedGafWindow : public GafWindow
{
public:
    // Keeps a reference to the log, so the log must outlive the window; here both the log and the
    // windows live inside the test object.
    RecordedGafWindow(QStringList& log, int index)
        : m_log(log)
        , m_index(index)
    {
    }
    void SetFlow(TGAFFlowRecord*, TGAFFlowDataList*) override {}
    // Stores the handler's callback so that send() can raise commands later. It logs before it may
    // throw, so a GAF that fails to build still leaves "display N" in the log, as
    // gafThatCannotBeOpened expects.
    void Display(const GafCommandEvent& onCommand, int, const QString&, const QString& workFolder) override
    {
        m_onCommand = onCommand;
        m_log << QStringLiteral("display %1 in %2").arg(m_index).arg(workFolder);
        // The throw comes after the log entry and after the callback is stored, which lets the
        // handler go on to hide and close the failed GAF.
        if (m_failDisplay)
            throw GafBuildError(QStringLiteral("The icon picture X.BMP cannot be read."));
    }
    // Reports failure without writing any picture.
    bool SaveImage(const GafCommandEvent&, int, const QString&, const QString&, const QString&) override { return false; }
    void Show() override { m_log << QStringLiteral("show %1").arg(m_index); }
    void Hide() override { m_log << QStringLiteral("hide %1").arg(m_index); }
    void Minimize() override { m_log << QStringLiteral("min %1").arg(m_index); }
    void Maximize() override { m_log << QStringLiteral("max %1").arg(m_index); }

    // The window sends a command, as its close button does with 3.
    void send(quint8 code, QString text = QString())
    {
        // Raises the command as coming from this GAF's number, with no sender and no caller form.
        // It only works after Display has stored the callback.
        m_onCommand(nullptr, code, nullptr, m_index, text);
    }

    // Set by the factory in init for keys that start with "BAD".
    bool m_failDisplay = false;

private:
    QStringList& m_log;
    int m_index;
    // Empty until Display has been called.
    GafCommandEvent m_onCommand;
};

// A window the relay returns to: its hides, shows (with the state it is
// shown in) and state changes are logged.
class ReturnWindow : public QWidget
{
public:
    ReturnWindow(QStringList& log, const QString& name)
        : m_log(log)
        , m_name(name)
    {
    }

protected:
    // Logs at the moment Qt delivers the event, so the order of hides and shows in the log is the
    // order the handler caused them.
    bool event(QEvent* event) override
    {
        const auto state = [this] {
            // Anything but maximised reads as " normal", including a minimised window.
            return windowState() & Qt::WindowMaximized ? QStringLiteral(" max") : QStringLiteral(" normal");
        };
        if (event->type() == QEvent::Show)
            m_log << m_name + QStringLiteral(" shown") + state();
        else if (event->type() == QEvent::Hide)
            m_log << m_name + QStringLiteral(" hidden");
        else if (event->type() == QEvent::WindowStateChange)
            m_log << m_name + state();
        // Passes the event on so the widget still handles it normally.
        return QWidget::event(event);
    }

private:
    QStringList& m_log;
    QString m_name;
};

} // namespace

class TestGafCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void sequences_data();
    void sequences();
    void searchQuestions();
    void viewerClosedMeanwhile();
    void thumbnail();
    void withoutGafWindows();
    void gafThatCannotBeOpened();
    void relayForwardsOnlyWhenAssigned();

private:
    // Parses and sends each command of a script in turn; see the comment above its definition.
    void run(const QString& script);
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TGAFFlowList> m_flows;
    std::unique_ptr<GafCommandHandler> m_handler;
    // GAF number to window, filled by the factory. These pointers do not own the windows:
    // ownership leaves in the unique_ptr the factory returns.
    QHash<int, RecordedGafWindow*> m_windows;
    QStringList m_log;
    // The windows a GAF can be opened from, recreated before each test.
    std::unique_ptr<ReturnWindow> m_tree, m_viewer, m_search;
};

// Runs once for the whole class. It installs the database as the global wrapper and sets up a
// global CIni whose FLOWpath lies in the temporary folder, then writes an 8x8 green PNG into its
// pics folder.
void TestGafCommands::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    m_db->installGlobalWrapper();
    IniSettings = new CIni;
    IniSettings->FLOWpath = m_db->tempPath() + QStringLiteral("/flow/");
    QVERIFY(QDir().mkpath(IniSettings->FLOWpath + QStringLiteral("pics")));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(IniSettings->FLOWpath + QStringLiteral("pics/gafa.png")));
    // A's picture is stored as "PICS\\GAFA.PNG" with upper case and a backslash. The thumbnail
    // test still expects the lowercase file "pics/gafa.png" on disk.
    m_db->exec(QStringLiteral("INSERT INTO J_FLOW_V4 (FlwKey, TheImage, Title) VALUES (?,?,?)"),
               {QStringLiteral("A"), QStringLiteral("PICS\\GAFA.PNG"), QStringLiteral("Screen A")});
    // B's picture file is never created, so its thumbnail cannot be built.
    m_db->exec(QStringLiteral("INSERT INTO J_FLOW_V4 (FlwKey, TheImage, Title) VALUES (?,?,?)"),
               {QStringLiteral("B"), QStringLiteral("pics\\missing.png"), QStringLiteral("Screen B")});
}

void TestGafCommands::cleanupTestCase()
{
    // Deletes the global settings and sets the pointer null before the database goes.
    delete IniSettings;
    IniSettings = nullptr;
    m_db.reset();
}

// Runs before every test. A new flow list and handler make GAF numbers start again at 1, and the
// log and window map start empty.
void TestGafCommands::init()
{
    m_log.clear();
    m_windows.clear();
    m_flows = std::make_unique<TGAFFlowList>();
    // The handler opens every GAF through this factory. withoutGafWindows sets it to null to test
    // the case where no windows can be made.
    m_flows->CreateWindow = [this](int index, const QString& key) {
        auto w = std::make_unique<RecordedGafWindow>(m_log, index);
        w->m_failDisplay = key.startsWith(QLatin1String("BAD"));
        // Recorded before ownership is handed back, so tests can reach the window by its number.
        m_windows.insert(index, w.get());
        return w;
    };
    // The handler keeps the flow list it is given, so the list is created first.
    m_handler = std::make_unique<GafCommandHandler>(*m_flows);
    // This path is what every "display N in /work/" entry shows.
    m_handler->WorkFolderPath = QStringLiteral("/work/");
    m_tree = std::make_unique<ReturnWindow>(m_log, QStringLiteral("tree"));
    m_viewer = std::make_unique<ReturnWindow>(m_log, QStringLiteral("viewer"));
    m_search = std::make_unique<ReturnWindow>(m_log, QStringLiteral("search"));
    // On the screen, as when a GAF is opened from them.
    m_viewer->setWindowState(Qt::WindowMaximized);
    for (ReturnWindow* w : {m_tree.get(), m_viewer.get(), m_search.get()})
        w->show();
    // Showing the three windows logged entries; they are cleared so each test's log starts empty.
    m_log.clear();
    // A global that code 4 sets; cleared so viewerClosedMeanwhile starts with no current document.
    CurrentDocKey.clear();
}

// A script is a list of commands separated by ";": code, index, text and the
// window to return to (tree, viewer, search), separated by blanks.
void TestGafCommands::run(const QString& script)
{
    // Empty parts are skipped, so a trailing ";" does nothing.
    for (const QString& command : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // simplified() drops the blank after each ";". For example " 13 1 B" becomes the three
        // parts "13", "1" and "B".
        const QStringList part = command.simplified().split(QLatin1Char(' '));
        QString text = part.value(2);
        const QString caller = part.value(3);
        // An unknown or missing fourth word gives no caller. The cast gives the whole conditional
        // the QWidget* type.
        QWidget* callerForm = caller == QLatin1String("tree") ? m_tree.get()
            : caller == QLatin1String("viewer")               ? m_viewer.get()
            : caller == QLatin1String("search")               ? static_cast<QWidget*>(m_search.get())
                                                              : nullptr;
        // A missing index means -1, the main window; "5" alone sends code 5 with index -1 and
        // empty text. text is passed as a variable, which the handler can write into (see
        // searchQuestions).
        m_handler->HandleGafCommand(nullptr, quint8(part.at(0).toInt()), callerForm, part.value(1, QStringLiteral("-1")).toInt(),
                                    text);
    }
}

void TestGafCommands::sequences_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("log");
    // "open" lists the numbers of flows that are not closed, in list order.
    QTest::addColumn<QList<int>>("open");

    QTest::newRow("13 from the main window hides nothing")
        << "13 -1 A" << QStringList{"display 1 in /work/", "show 1"} << QList<int>{1};
    QTest::newRow("13 from a GAF hides it after the new one is shown")
        << "13 -1 A; 13 1 B" << QStringList{"display 1 in /work/", "show 1", "display 2 in /work/", "show 2", "hide 1"}
        << QList<int>{1, 2};
    // C opens as GAF 3 from GAF 2, which hides 2. Closing 3 shows 2 again, and 1 stays hidden but
    // open.
    QTest::newRow("closing a GAF opened from a GAF shows the last open one")
        << "13 -1 A; 13 1 B; 13 2 C; 3 3"
        << QStringList{"display 1 in /work/", "show 1", "display 2 in /work/", "show 2", "hide 1",
                       "display 3 in /work/", "show 3", "hide 2", "show 2"}
        << QList<int>{1, 2};
    // B is opened from the tree as GAF 2, so the tree hides. Opening A again from 2 gives GAF 3,
    // hides 2, and then hides the earlier A window, GAF 1. All three stay open, only hidden.
    QTest::newRow("a GAF opened again makes its earlier window make way")
        << "13 -1 A; 15 -1 B tree; 13 2 A"
        << QStringList{"display 1 in /work/", "show 1", "display 2 in /work/", "show 2", "tree hidden",
                       "display 3 in /work/", "show 3", "hide 2", "hide 1"}
        << QList<int>{1, 2, 3};
    // The window a GAF is opened from steps aside (hidden) once the GAF is
    // shown, and comes back as it was when the GAF closes, never through
    // another state.
    QTest::newRow("closing a GAF opened from the tree")
        << "15 -1 A tree; 3 1" << QStringList{"display 1 in /work/", "show 1", "tree hidden", "tree shown normal"}
        << QList<int>{};
    QTest::newRow("closing a GAF opened from the search window")
        << "16 -1 A search; 3 1" << QStringList{"display 1 in /work/", "show 1", "search hidden", "search shown normal"}
        << QList<int>{};
    QTest::newRow("closing a GAF opened from a viewer")
        << "14 -1 A viewer; 3 1" << QStringList{"display 1 in /work/", "show 1", "viewer hidden", "viewer shown max"}
        << QList<int>{};
    // Code 8 from GAF 1 first brings the search back, then hides 1, then opens the home key H as
    // GAF 2.
    QTest::newRow("home brings back the search that stepped aside for a GAF it closes")
        << "16 -1 A search; 8 1 H"
        << QStringList{"display 1 in /work/", "show 1", "search hidden", "search shown normal", "hide 1",
                       "display 2 in /work/", "show 2"}
        << QList<int>{2};
    // Home from GAF 2 hides every open GAF, the last first (2 and then 1), and then opens H as GAF
    // 3.
    QTest::newRow("home closes all and opens one")
        << "13 -1 A; 13 1 B; 8 2 H"
        << QStringList{"display 1 in /work/", "show 1", "display 2 in /work/", "show 2", "hide 1",
                       "hide 2", "hide 1", "display 3 in /work/", "show 3"}
        << QList<int>{3};
    QTest::newRow("minimise and maximise all, the last first")
        << "13 -1 A; 13 -1 B; 5; 6"
        << QStringList{"display 1 in /work/", "show 1", "display 2 in /work/", "show 2", "min 2", "min 1", "max 2", "max 1"}
        << QList<int>{1, 2};
    QTest::newRow("closed GAFs keep their numbers")
        << "13 -1 A; 3 1; 13 -1 B" << QStringList{"display 1 in /work/", "show 1", "display 2 in /work/", "show 2"}
        << QList<int>{2};
    // Closing the only GAF logs nothing, since no other GAF is left to show. Unknown number 7 and
    // a second close of 1 are ignored.
    QTest::newRow("closing an unknown or closed GAF changes nothing")
        << "13 -1 A; 3 7; 3 1; 3 1" << QStringList{"display 1 in /work/", "show 1"} << QList<int>{};
    // No window is logged and no flow stays open.
    QTest::newRow("codes not listed are ignored")
        << "2 -1 A; 7 -1 A; 9 -1 A; 12 -1 A; 17 -1 A" << QStringList{} << QList<int>{};
}

void TestGafCommands::sequences()
{
    QFETCH(QString, script);
    QFETCH(QStringList, log);
    QFETCH(QList<int>, open);
    run(script);
    QCOMPARE(m_log, log);
    QList<int> stillOpen;
    // Collects the numbers of the flows that are not marked closed, in list order.
    for (int i = 0; i < m_flows->Count(); ++i) {
        if (!m_flows->Flow(i).Closed)
            stillOpen << m_flows->Flow(i).Index;
    }
    QCOMPARE(stillOpen, open);
}

void TestGafCommands::searchQuestions()
{
    QString text;
    SearchOpen = true;
    // The answer is written back into text from the global SearchOpen.
    m_handler->HandleGafCommand(nullptr, GafCommand::AskSearchOpen, nullptr, 1, text);
    QCOMPARE(text, QStringLiteral("YES"));
    SearchOpen = false;
    m_handler->HandleGafCommand(nullptr, GafCommand::AskSearchOpen, nullptr, 1, text);
    QCOMPARE(text, QStringLiteral("NO"));

    SearchOrigin = 1;
    // Of "2", "3", "x" and "", only "2" changes the origin; the other three leave it at 2.
    for (const char* t : {"2", "3", "x", ""}) {
        text = QLatin1String(t);
        m_handler->HandleGafCommand(nullptr, GafCommand::SetSearchOrigin, nullptr, 1, text);
    }
    QCOMPARE(SearchOrigin, 2);
    // "0" is also accepted and sets the origin to 0.
    text = QStringLiteral("0");
    m_handler->HandleGafCommand(nullptr, GafCommand::SetSearchOrigin, nullptr, 1, text);
    QCOMPARE(SearchOrigin, 0);
}

void TestGafCommands::viewerClosedMeanwhile()
{
    // A document clicked in a GAF becomes current; the viewer that opened the
    // GAF gets its own document back when the GAF closes.
    run(QStringLiteral("4 -1 DOC-1; 14 -1 A viewer; 4 1 DOC-2"));
    QCOMPARE(CurrentDocKey, QStringLiteral("DOC-2"));
    // Closing GAF 1 gives the viewer its own DOC-1 back.
    m_windows.value(1)->send(GafCommand::Close);
    QCOMPARE(CurrentDocKey, QStringLiteral("DOC-1"));

    // Closed and freed before its GAF: nothing refers to the freed window and
    // the last open GAF is shown.
    run(QStringLiteral("13 -1 B; 14 2 C viewer"));
    // Destroys the viewer while GAF 3 still names it as its return window.
    m_viewer.reset();
    // Cleared so only what the close does is compared.
    m_log.clear();
    m_windows.value(3)->send(GafCommand::Close);
    QCOMPARE(m_log, QStringList{QStringLiteral("show 2")});
}

void TestGafCommands::thumbnail()
{
    // Before any GAF is shown, the thumbnail holds the empty placeholder.
    QCOMPARE(m_handler->Thumbnail().Caption, QStringLiteral("No current GAF"));
    run(QStringLiteral("13 -1 A"));
    QCOMPARE(m_handler->Thumbnail().Caption, QStringLiteral("A"));
    QCOMPARE(m_handler->Thumbnail().Hint, QStringLiteral("Screen A"));
    // Tag holds the number of the GAF the thumbnail shows.
    QCOMPARE(m_handler->Thumbnail().Tag, 1);
    QVERIFY(m_handler->Thumbnail().PictureFile.endsWith(QStringLiteral("pics/gafa.png")));

    // B's picture is missing: the thumbnail was cleared and stays empty.
    run(QStringLiteral("13 1 B"));
    QCOMPARE(m_handler->Thumbnail().Caption, QStringLiteral("No current GAF"));
    QCOMPARE(m_handler->Thumbnail().Tag, 0);
    QVERIFY(m_handler->Thumbnail().PictureFile.isEmpty());

    // Closing B shows A again and fills the thumbnail from it; a click
    // rebuilds and shows A.
    m_windows.value(2)->send(GafCommand::Close);
    QCOMPARE(m_handler->Thumbnail().Tag, 1);
    m_log.clear();
    // A click rebuilds and shows the GAF the Tag names.
    m_handler->ThumbnailClick();
    QCOMPARE(m_log, (QStringList{QStringLiteral("display 1 in /work/"), QStringLiteral("show 1")}));
    m_log.clear();
    // A refresh only rebuilds the thumbnail; no window is displayed or shown.
    m_handler->RefreshCurrentGafThumbnail();
    QVERIFY(m_log.isEmpty());
    QCOMPARE(m_handler->Thumbnail().Caption, QStringLiteral("A"));

    // B opened from the search and closed again: the search comes back, and
    // the picture names A, which is still open.
    run(QStringLiteral("16 -1 B search"));
    QCOMPARE(m_handler->Thumbnail().Caption, QStringLiteral("No current GAF"));
    m_windows.value(3)->send(GafCommand::Close);
    QVERIFY(m_log.contains(QStringLiteral("search shown normal")));
    QCOMPARE(m_handler->Thumbnail().Caption, QStringLiteral("A"));
    QCOMPARE(m_handler->Thumbnail().Tag, 1);
}

void TestGafCommands::withoutGafWindows()
{
    // With no factory, no GAF window can be made.
    m_flows->CreateWindow = nullptr;
    int told = 0;
    m_handler->WindowsUnavailable = [&told] { ++told; };
    run(QStringLiteral("13 -1 A; 15 -1 A tree; 8 -1 H"));
    // Each of the three commands, including home, reports once that windows are unavailable, and
    // no flow is recorded.
    QCOMPARE(told, 3);
    QCOMPARE(m_flows->Count(), 0);
}

void TestGafCommands::gafThatCannotBeOpened()
{
    // Test mode records boxes instead of showing them. takeShown() throws away any recorded
    // earlier.
    MessageBox::setTestMode(true);
    MessageBox::takeShown();
    // Building fails: the user is told the key and the cause, the new GAF is
    // closed and never shown, the GAF it was opened from stays, and so does
    // a window it was asked for from (no step aside).
    run(QStringLiteral("13 -1 A; 16 1 BAD search"));
    QCOMPARE(m_log, (QStringList{"display 1 in /work/", "show 1", "display 2 in /work/", "hide 2"}));
    QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().text.contains(QStringLiteral("BAD")));
    QVERIFY(shown.first().text.contains(QStringLiteral("X.BMP")));
    // Flow(1) is the second entry in the list, GAF 2; Flow(0) is GAF 1.
    QVERIFY(m_flows->Flow(1).Closed);
    QVERIFY(!m_flows->Flow(0).Closed);

    // The objects cannot be read: nothing is displayed or shown.
    m_log.clear();
    // Hides the object table so that loading B's data fails before any window is made. The rename
    // is undone at once because the database serves the later tests too.
    m_db->exec(QStringLiteral("ALTER TABLE J_FLDATA_V4 RENAME TO J_FLDATA_AWAY"));
    run(QStringLiteral("13 1 B"));
    m_db->exec(QStringLiteral("ALTER TABLE J_FLDATA_AWAY RENAME TO J_FLDATA_V4"));
    QVERIFY(m_log.isEmpty());
    shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().text.startsWith(QStringLiteral("The GAF B cannot be opened.")));
    // The failed attempt still adds a third entry, marked closed.
    QCOMPARE(m_flows->Count(), 3);
    QVERIFY(m_flows->Flow(2).Closed);
    QCOMPARE(m_handler->Thumbnail().Tag, 0);
    MessageBox::setTestMode(false);
}

void TestGafCommands::relayForwardsOnlyWhenAssigned()
{
    TJreadMessageHandler relay;
    QString text = QStringLiteral("A");
    // With no OnMessage assigned, the relay drops the message.
    relay.SendMessage(nullptr, GafCommand::Open, nullptr, -1, text); // nothing assigned: nothing happens
    // From now on the relay forwards to the handler's callback, so the same Open displays and
    // shows GAF 1.
    relay.OnMessage = m_handler->Event();
    relay.SendMessage(nullptr, GafCommand::Open, nullptr, -1, text);
    QCOMPARE(m_log, (QStringList{QStringLiteral("display 1 in /work/"), QStringLiteral("show 1")}));
}

QTEST_MAIN(TestGafCommands)
#include "tst_gafcommands.moc"
