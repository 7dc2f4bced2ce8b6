// A GAF opened from a window that runs modally is a window of its own: a click
// on one of its hot spots acts while the window that opened it is still open,
// and once that window closes nothing it made wait stays disabled. Run on the
// demo database with the main window's GAF command handling.
#include <QtTest>

#include <QStandardItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QTextEdit>
#include <QTableWidget>
#include <QToolButton>

#include "SeedData.h"
#include "app/JreadToolbar.h"
#include "app/MainWindowCommands.h"
#include "app/TfrmJread.h"
#include "core/CurrentUser.h"
#include "core/MainToolbar.h"
#include "core/TAdvGridExt.h"
#include "core/ModalWindow.h"
#include "core/PendingWork.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "gaf/TGAFFlowData.h"
#include "gaf/TfrmGAF.h"
#include "gaf/TfrmLibrarianGAF.h"
#include "library/Level3Document.h"
#include "library/TfrmFrequencyDisplay.h"
#include "library/TfrmLevel3.h"
#include "library/TfrmSrch.h"
#include "library/TfrmUnrd.h"
#include "platform/MessageBox.h"
#include "platform/WorkFolder.h"
#include "support/DemoInstallation.h"
#include "support/JuvaTestMain.h"
#include "support/ModalScript.h"
#include "support/ShownGafs.h"

using Opener = std::function<QDialog*()>;
// Opens the GAF from the opener, and runs whileOpen while the window that
// opened it is still up.
using Trigger = std::function<void(QDialog& opener, const std::function<void()>& whileOpen)>;
Q_DECLARE_METATYPE(Opener)
Q_DECLARE_METATYPE(Trigger)
// Puts the GAF out of the user's way; toMain brings the main window to the front.
using PutAway = std::function<void(TfrmGAF& gaf, const std::function<void()>& toMain)>;
Q_DECLARE_METATYPE(PutAway)

namespace {

const QString GafKey = QStringLiteral("QUADOCPRC");

// The next viewer that runs over the opener: its title is kept, and it is closed.
void closeNextViewer(QString* title, QWidget* opener)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, title, opener] {
        auto* viewer = qobject_cast<TfrmLevel3*>(ModalWindow::Active());
        if (!viewer || viewer == opener || !viewer->isActiveWindow())
            return;
        poll->deleteLater();
        *title = viewer->dfTitle->text();
        viewer->close();
    });
    poll->start(10);
}

// The search finds "Document Control" and the GAF row of GafKey on its
// Graphical Filters tab is clicked; answers the number of GAF rows found.
int openGafFromSearch(TfrmSrch& search)
{
    search.dfText->setPlainText(QStringLiteral("Document Control"));
    search.fnOKClick();
    const int found = search.pgFlow->model()->rowCount();
    for (int row = 0; row < found; ++row) {
        if (search.pgFlow->Cell(row, 0).trimmed() == GafKey)
            search.pgFlowClick(row);
    }
    return found;
}

// A hot spot of the GAF that opens a document.
QWidget* documentHotSpot(TfrmGAF& gaf)
{
    for (QWidget* w : gaf.findChildren<QWidget*>()) {
        const QVariant position = w->property("gafPosition");
        if (!position.isValid() || !gaf.Objects)
            continue;
        const TGAFFlowData* object = gaf.Objects->Find(position.toInt());
        if (object && object->ElementKind() == GafKind::HotSpotDocument && w->isVisible())
            return w;
    }
    return nullptr;
}

// The window states a window takes, each as the program sets it.
class WindowStatesSeen : public QObject
{
public:
    explicit WindowStatesSeen(QWidget& window)
    {
        window.installEventFilter(this);
    }
    bool everHad(Qt::WindowState state) const { return m_seen.testFlag(state); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange)
            m_seen |= static_cast<QWidget*>(watched)->windowState();
        return false;
    }

private:
    Qt::WindowStates m_seen;
};

} // namespace

class TestGafOpeners : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TfrmJread> m_main;

    void exec(const QString& sql)
    {
        TJUVAQuery& q = DataWrapper->Query(1);
        SeedData::exec(q, sql);
    }

    // The main-menu GAF (it grows from the centre when it opens), opened from
    // the main window's toolbar, then restored and moved by the user.
    TfrmGAF* restoredMainMenuGaf(const QRect& placed)
    {
        QTest::mouseClick(m_main->Commands().Toolbar->button(QStringLiteral("Image4")), Qt::LeftButton);
        TfrmGAF* gaf = shownGaf(QStringLiteral("MNUMNUMNU"));
        if (!gaf)
            return nullptr;
        gaf->setWindowState(Qt::WindowNoState);
        gaf->setGeometry(placed);
        return gaf;
    }

private slots:
    void initTestCase()
    {
        MessageBox::setTestMode(true);
        QVERIFY(OpenDemoInstallation(m_dir.path()));
        // A reminder of the week view and a librarian project that name the GAF.
        exec(QStringLiteral("UPDATE J_FREQUENCY_V4 SET RefNo = 'QUADOCPRC' WHERE FreqNo = (SELECT MIN(FreqNo) FROM "
                            "J_FREQUENCY_V4 WHERE TheUserID = 'JSMITH' AND FreqDefined = 'Y')"));
        exec(QStringLiteral("INSERT INTO J_LBR_PROJECTS (ProjectID, ProjectName, CreatedByUser, ParentID) VALUES "
                            "('AAA1', 'AAA Quality pages', 'JSMITH', '')"));
        exec(QStringLiteral("UPDATE J_FLOW_V4 SET LibUser = 'AAA1' WHERE FlwKey = 'QUADOCPRC'"));
        exec(QStringLiteral("UPDATE J_PARM SET ActivateUserPublic = 'Y'"));
        LogOnAsDemoUser();
        WeekTable = TWeekTable::For(QDate::currentDate());
        QVERIFY(WorkFolder::create({m_dir.path()}));
        // The main window relays the GAF commands and makes the GAF windows.
        m_main = ShowLoggedOnMainWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }

    void cleanupTestCase()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmGAF*>(w))
                w->close();
        m_main.reset();
    }

    void gafTakesClicksWhileItsOpenerRuns_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<Trigger>("openGaf");
        QTest::newRow("viewer GAF link") << Opener([] {
            CurrentDocKey = QStringLiteral("QUA-DOC-PRC-00001");
            return new TfrmLevel3;
        }) << Trigger([](QDialog& opener, const std::function<void()>& whileOpen) {
            static_cast<TfrmLevel3&>(opener).RichViewEditL3Jump(QStringLiteral("***GAF***Quality overview"));
            whileOpen();
        });
        QTest::newRow("search GAF row") << Opener([] { return new TfrmSrch; })
                                        << Trigger([](QDialog& opener, const std::function<void()>& whileOpen) {
            openGafFromSearch(static_cast<TfrmSrch&>(opener));
            whileOpen();
        });
        const auto weekViewRow = [](QDialog& opener, const std::function<void()>& whileOpen) {
            auto& week = static_cast<TfrmFrequencyDisplay&>(opener);
            for (int row = 0; row < week.ProfGrid1->rowCount(); ++row) {
                if (week.ProfGrid1->item(row, 1)->text().trimmed() == GafKey) {
                    week.ProfGrid1SelectCell(row);
                    week.ProfGrid1DblClick();
                }
            }
            whileOpen();
        };
        QTest::newRow("week-view GAF row") << Opener([] { return new TfrmFrequencyDisplay; }) << Trigger(weekViewRow);
        QTest::newRow("librarian page") << Opener([] { return new TfrmLibrarianGAF; })
                                        << Trigger([](QDialog& opener, const std::function<void()>& whileOpen) {
            auto& librarian = static_cast<TfrmLibrarianGAF&>(opener);
            librarian.ProjectGridSelectCell(0);
            librarian.ProjectGridDblClick();
            whileOpen();
        });
        // The dashboard opens the week view, which opens the GAF.
        QTest::newRow("dashboard") << Opener([] { return new TfrmUnrd; })
                                   << Trigger([weekViewRow](QDialog& opener, const std::function<void()>& whileOpen) {
            frmFrequencyDisplay = new TfrmFrequencyDisplay;
            whenActive(frmFrequencyDisplay, [weekViewRow, whileOpen] {
                weekViewRow(*frmFrequencyDisplay, whileOpen);
                frmFrequencyDisplay->close();
            });
            static_cast<TfrmUnrd&>(opener).ShowFrequencies();
        });
    }

    void gafTakesClicksWhileItsOpenerRuns()
    {
        QFETCH(Opener, open);
        QFETCH(Trigger, openGaf);
        std::unique_ptr<QDialog> opener(open());
        QString viewed;
        bool openerWasOpen = false;
        bool gafUsable = false;
        const auto checkGaf = [&] {
            TfrmGAF* gaf = shownGaf(GafKey);
            QVERIFY2(gaf, "no GAF window came up");
            QVERIFY(QTest::qWaitForWindowExposed(gaf));
            // Still running: shown, or aside for the GAF it opened.
            openerWasOpen = ModalWindow::IsModal(opener.get());
            // A window that Qt's modality blocks can be neither activated nor clicked.
            gaf->activateWindow();
            gafUsable = gaf->isEnabled() && QTest::qWaitForWindowActive(gaf, 1000);
            QWidget* spot = documentHotSpot(*gaf);
            QVERIFY(spot);
            closeNextViewer(&viewed, opener.get());
            // Through the window, as the desktop delivers a click.
            QTest::mouseClick(gaf->windowHandle(), Qt::LeftButton, {}, spot->mapTo(gaf, QPoint(5, 5)));
            gaf->close();
        };
        whenActive(opener.get(), [&] {
            openGaf(*opener, checkGaf);
            opener->close();
        });
        ModalWindow::Run(*opener);
        QVERIFY(openerWasOpen);
        QVERIFY(gafUsable);
        QVERIFY2(!viewed.isEmpty(), "the hot spot opened no document");
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QTRY_VERIFY(m_main->isActiveWindow());
        delete frmFrequencyDisplay;
        frmFrequencyDisplay = nullptr;
    }

    // A click on the main window acts on the main window: the GAF that comes
    // back in front now and then (after a window opened from it closes) does
    // not grow over the main window or move.
    void mainWindowClickActsOnTheMainWindow()
    {
        const QRect placed(60, 80, 640, 480);
        TfrmGAF* gaf = restoredMainMenuGaf(placed);
        QVERIFY(gaf);
        QTRY_COMPARE(gaf->geometry(), placed);
        QString sent;
        const GafCommandEvent relay = gaf->OnCommand;
        gaf->OnCommand = [&sent, relay](QWidget* s, quint8 code, QWidget* f, int i, QString& text) {
            sent += QString::number(code) + QLatin1Char(' ');
            relay(s, code, f, i, text);
        };
        // The GAF is activated again, and the user clicks the main window's
        // "DAS Drafts" meanwhile.
        MessageBox::takeShown();
        bool clicked = false;
        QTimer::singleShot(0, m_main.get(), [this, &clicked] {
            m_main->activateWindow();
            QTest::mouseClick(m_main->Commands().Toolbar->button(QStringLiteral("cmdDraft")), Qt::LeftButton);
            clicked = true;
        });
        gaf->activateWindow();
        QTRY_VERIFY(clicked);
        QTRY_VERIFY(m_main->isActiveWindow());
        QCOMPARE(MessageBox::lastText(), QStringLiteral("DAS Drafts is not available in this version."));
        QCOMPARE(gaf->windowState(), Qt::WindowNoState);
        QCOMPARE(gaf->geometry(), placed);
        QVERIFY(sent.isEmpty());
        gaf->OnCommand = relay;
        gaf->close();
    }

    // The search runs from one GAF and opens another, for which it steps
    // aside: that GAF's Search brings the running search back, in front, with
    // its text and results. Once the second GAF closes, the Current GAF picture
    // names the first one, which is still open.
    void runningSearchComesBackFromTheGafItOpened()
    {
        const std::unique_ptr<TfrmSrch> search(frmSrch = new TfrmSrch);
        QString planningKey = QStringLiteral("QUAAUDPLN");
        m_main->Commands().HandleGafCommand(m_main.get(), GafCommand::Open, nullptr, -1, planningKey);
        TfrmGAF* planning = shownGaf(planningKey);
        QVERIFY(planning);
        int found = 0;
        QString told;
        bool steppedAside = false;
        bool cameBack = false;
        QString text;
        int rows = 0;
        QString picture;
        whenActive(frmSrch, [&] {
            const auto closeSearch = qScopeGuard([] { frmSrch->close(); });
            found = openGafFromSearch(*frmSrch);
            TfrmGAF* documents = shownGaf(GafKey);
            if (!documents)
                return;
            steppedAside = !frmSrch->isVisible() && !ModalWindow::Active();
            MessageBox::takeShown();
            QTest::mouseClick(documents->Button(QStringLiteral("cmdSrch")), Qt::LeftButton);
            told = MessageBox::lastText();
            cameBack = !frmSrch->isMinimized() && frmSrch->isVisible() && ModalWindow::Active() == frmSrch
                && QTest::qWaitForWindowActive(frmSrch);
            text = frmSrch->dfText->toPlainText();
            rows = frmSrch->pgFlow->model()->rowCount();
            documents->close();
            picture = m_main->Commands().pCurrentGAF->text();
        });
        QTest::mouseClick(planning->Button(QStringLiteral("cmdSrch")), Qt::LeftButton);
        QVERIFY2(found > 0, "the search found no GAF");
        QVERIFY(steppedAside);
        QCOMPARE(told, MainToolbar::SearchAlreadyOpen);
        QVERIFY(cameBack);
        QCOMPARE(text, QStringLiteral("Document Control"));
        QCOMPARE(rows, found);
        QCOMPARE(picture, planningKey);
        planning->close();
    }

    // A GAF opened from the search: the search steps aside (hidden, its run
    // going on) and the GAF is in front. The GAF closed, the search comes back
    // at its own size, never maximised, with its text and results and the
    // keyboard; a GAF closed without a return (Home) brings it back too, so
    // that it is never left hidden with no way back.
    void searchStepsAsideForTheGafItOpens_data()
    {
        QTest::addColumn<bool>("home");
        QTest::newRow("the GAF closes") << false;
        QTest::newRow("Home closes every GAF") << true;
    }

    void searchStepsAsideForTheGafItOpens()
    {
        QFETCH(bool, home);
        const std::unique_ptr<TfrmSrch> search(frmSrch = new TfrmSrch);
        const QRect placed(120, 80, 700, 500);
        bool aside = false;
        bool gafActive = false;
        bool back = false;
        bool everMaximised = false;
        QString text;
        int found = 0;
        int rows = 0;
        whenActive(frmSrch, [&] {
            const auto closeSearch = qScopeGuard([] { frmSrch->close(); });
            frmSrch->setGeometry(placed);
            found = openGafFromSearch(*frmSrch);
            TfrmGAF* gaf = shownGaf(GafKey);
            if (!gaf)
                return;
            aside = !frmSrch->isVisible() && !frmSrch->isMinimized() && !ModalWindow::Active();
            gafActive = QTest::qWaitForWindowActive(gaf);
            WindowStatesSeen states(*frmSrch);
            if (home)
                QTest::mouseClick(gaf->Button(QStringLiteral("cmdHome")), Qt::LeftButton);
            else
                gaf->close();
            // Home puts the home GAF in front; a return gives the search the keyboard.
            back = frmSrch->isVisible() && frmSrch->geometry().size() == placed.size()
                && ModalWindow::Active() == frmSrch && (home || QTest::qWaitForWindowActive(frmSrch));
            everMaximised = states.everHad(Qt::WindowMaximized);
            text = frmSrch->dfText->toPlainText();
            rows = frmSrch->pgFlow->model()->rowCount();
        });
        QTest::mouseClick(m_main->Commands().Toolbar->button(QStringLiteral("cmdSrch")), Qt::LeftButton);
        QVERIFY2(found > 0, "the search found no GAF");
        QVERIFY(aside);
        QVERIFY(gafActive);
        QVERIFY(back);
        QVERIFY(!everMaximised);
        QCOMPARE(text, QStringLiteral("Document Control"));
        QCOMPARE(rows, found);
        m_main->Commands().CloseSessionWindows();
    }

    void currentGafPictureBringsTheGafBack_data()
    {
        QTest::addColumn<PutAway>("putAway");
        QTest::newRow("aside for the tree") << PutAway([](TfrmGAF& gaf, const std::function<void()>&) {
            gaf.Minimize();
        });
        QTest::newRow("behind the main window") << PutAway([](TfrmGAF&, const std::function<void()>& toMain) {
            toMain();
        });
        QTest::newRow("restored") << PutAway([](TfrmGAF& gaf, const std::function<void()>& toMain) {
            gaf.setWindowState(Qt::WindowNoState);
            toMain();
        });
    }

    void currentGafPictureBringsTheGafBack()
    {
        QFETCH(PutAway, putAway);
        QString key = GafKey;
        m_main->Commands().HandleGafCommand(m_main.get(), GafCommand::Open, nullptr, -1, key);
        TfrmGAF* gaf = shownGaf(GafKey);
        QVERIFY(gaf);
        QVERIFY(QTest::qWaitForWindowActive(gaf));
        QCOMPARE(m_main->Commands().pCurrentGAF->text().trimmed(), GafKey);
        putAway(*gaf, [this] {
            m_main->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        });
        QTest::mouseClick(m_main->Commands().iCurrentGAF, Qt::LeftButton);
        QVERIFY(gaf->isVisible());
        // Shown again from hidden, it is maximised once mapped.
        QTRY_COMPARE(gaf->windowState(), Qt::WindowMaximized);
        QVERIFY(QTest::qWaitForWindowActive(gaf));
        gaf->close();
    }

    // The GAF comes back under the pointer on the first click of a double
    // click on the Current GAF picture: the second click, which the desktop
    // makes a double click of the hot spot now there, opens nothing. The
    // user's own click on the hot spot then acts.
    void secondClickOnTheCurrentGafPictureIsNoClickOfTheGaf()
    {
        QString key = GafKey;
        m_main->Commands().HandleGafCommand(m_main.get(), GafCommand::Open, nullptr, -1, key);
        TfrmGAF* gaf = shownGaf(GafKey);
        QVERIFY(gaf);
        gaf->Minimize();
        QTest::mouseClick(m_main->Commands().iCurrentGAF, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(gaf));
        QWidget* spot = documentHotSpot(*gaf);
        QVERIFY(spot);

        QStringList sent;
        const GafCommandEvent relay = gaf->OnCommand;
        gaf->OnCommand = [&sent, relay](QWidget* s, quint8 code, QWidget* f, int i, QString& text) {
            sent << QString::number(code);
            relay(s, code, f, i, text);
        };
        int viewers = 0;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&viewers] {
            if (auto* viewer = qobject_cast<TfrmLevel3*>(ModalWindow::Active()); viewer && viewer->isVisible()) {
                ++viewers;
                viewer->close();
            }
        });
        closer.start(10);

        const QPointF at = spot->rect().center();
        const QPointF global = spot->mapToGlobal(at);
        QMouseEvent second(QEvent::MouseButtonDblClick, at, global, Qt::LeftButton, Qt::LeftButton, {});
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(spot, &second);
        QApplication::sendEvent(spot, &release);
        QVERIFY(sent.isEmpty());
        QCOMPARE(viewers, 0);

        QTest::mouseClick(spot, Qt::LeftButton, {}, spot->rect().center());
        QCOMPARE(viewers, 1);
        QVERIFY(sent.contains(QString::number(GafCommand::SetCurrentDoc)));
        gaf->OnCommand = relay;
        gaf->close();
    }
};

JUVA_TEST_MAIN(TestGafOpeners)
#include "tst_GafOpeners.moc"
