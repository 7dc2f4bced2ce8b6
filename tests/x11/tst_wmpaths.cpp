// What a window manager makes of the program's windows on the demo
// installation, run under a real X server with the window manager that
// scripts/x11-tests.sh starts. The program starts as it does for a user and is
// driven as he does (clicks through the X server, the title bar's and the task
// bar's requests); after each step the window the user must use next is on the
// screen and in front of the program's other windows; the main window and the
// GAF windows are windows of their own, and every modal window is a dialog of
// the window it was opened from, in front of the program's other windows and
// with the keyboard whatever window the user turns to; the search steps aside
// for a GAF opened from it, hidden, and comes back at its own size when the GAF
// closes; minimising a window minimises the program, which stays so until the
// user brings a window back. What the X server did on the way is judged from
// its events (ScreenTimeline), so that a moment on the screen is seen.
#include <QtTest>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <cstdlib>
#include <memory>
#include <optional>

#include "ScreenTimeline.h"
#include "WmView.h"
#include "app/JreadToolbar.h"
#include "app/MainWindowCommands.h"
#include "app/StartupWindows.h"
#include "app/TfrmJread.h"
#include "changerequests/TfrmDASedit.h"
#include "changerequests/TfrmSelectTemplate.h"
#include "core/CurrentUser.h"
#include "core/ModalWindow.h"
#include "core/TAdvGridExt.h"
#include "core/TJreadMessageHandler.h"
#include "core/TfrmJLogon.h"
#include "gaf/TFrameCalendar.h"
#include "gaf/TFrameEditorBase.h"
#include "gaf/TGAFFlowData.h"
#include "gaf/TfrmCalendar.h"
#include "gaf/TfrmGAF.h"
#include "gaf/TfrmHdrDetGAF.h"
#include "library/TfrmLevel3.h"
#include "library/TfrmSrch.h"
#include "library/TfrmUnrd.h"
#include "platform/MessageBox.h"
#include "printing/Printer.h"
#include "printing/TfrmStretchToFit.h"
#include "support/DemoInstallation.h"
#include "support/JuvaTestMain.h"
#include "support/ModalScript.h"
#include "support/ShownGafs.h"

using Path = std::function<void()>;
Q_DECLARE_METATYPE(Path)

namespace {

// The X keysym of the Escape key.
constexpr quint32 EscapeKey = 0xff1b;
// How long an outcome that must last is watched.
constexpr int LastingMs = 1500;

// How the user turns to another window: a task bar's click, a click on its
// title bar, or a pager's raise, which leaves the focus where it is.
enum class Turn { TaskBar, TitleBar, PagerRaise };

QString turnName(Turn how)
{
    switch (how) {
    case Turn::TaskBar:
        return QStringLiteral("the task bar's click on");
    case Turn::TitleBar:
        return QStringLiteral("a click on the title bar of");
    case Turn::PagerRaise:
        return QStringLiteral("a pager's raise of");
    }
    return QString();
}

// Counts the windows of one GAF that the program shows.
class GafWindowsShown : public QObject
{
public:
    explicit GafWindowsShown(const QString& key)
        : m_key(key)
    {
        qApp->installEventFilter(this);
    }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            if (auto* gaf = qobject_cast<TfrmGAF*>(watched); gaf && gaf->FlwKey.trimmed() == m_key)
                ++m_count;
        }
        return false;
    }

private:
    QString m_key;
    int m_count = 0;
};

// The program's top-level widget of an X window.
QWidget* widgetOf(xcb_window_t id)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (xcb_window_t(w->internalWinId()) == id)
            return w;
    }
    return nullptr;
}

const QString MainMenu = QStringLiteral("MNUMNUMNU");
const QString TeamDesk = QStringLiteral("OPSMNTTDK");
const QString DocumentControl = QStringLiteral("QUADOCPRC");
// The GAF that the search for "torque" finds among the Graphical Filters.
const QString AssemblyGaf = QStringLiteral("OPSPRDASM");

// The row of grid whose column holds text; -1 when none does.
int rowOf(const TAdvGridExt& grid, int column, const QString& text)
{
    for (int row = 0; row < grid.model()->rowCount(); ++row) {
        if (grid.Cell(row, column).trimmed() == text)
            return row;
    }
    return -1;
}

} // namespace

class TestWmPaths : public QObject
{
    Q_OBJECT

private:
    using Mark = ScreenTimeline::Mark;

    QTemporaryDir m_dir;
    QString m_startFolder;
    TfrmJread* m_main = nullptr;
    WmView m_wm;
    // Everything the X server tells of the program's windows, from the start.
    ScreenTimeline m_screen;
    QStringList m_failures;
    // Ends a path that hangs: its windows are closed and the row fails.
    QTimer m_watchdog;

    // Waits until check holds; a failure is kept for the row with the step it was seen after.
    void expect(const QString& step, const std::function<QString()>& check)
    {
        const QString failure = WmCheck::waitFor(m_wm, check);
        if (!failure.isEmpty())
            m_failures.append(QStringLiteral("after %1: %2").arg(step, failure));
    }
    // Waits until check holds, and then it must go on holding for a lasting moment.
    void expectLasting(const QString& step, const std::function<QString()>& check)
    {
        const QString failure = WmCheck::waitForLasting(m_wm, check, LastingMs);
        if (!failure.isEmpty())
            m_failures.append(QStringLiteral("after %1: %2").arg(step, failure));
    }
    void expectInFront(const QString& step, const QWidget* w)
    {
        expect(step, [this, w] { return WmCheck::inFront(m_wm, w); });
    }
    // In front, and what the user types goes there.
    void expectInFrontWithKeyboard(const QString& step, const QWidget* w)
    {
        expect(step, [this, w] {
            return WmCheck::all({[this, w] { return WmCheck::inFront(m_wm, w); },
                                 [this, w] { return WmCheck::hasFocus(m_wm, w); }});
        });
    }
    // A main window or GAF window: its own window, in front.
    void expectOwnWindowInFront(const QString& step, const QWidget* w)
    {
        expect(step, [this, w] {
            return WmCheck::all({[this, w] { return WmCheck::inFront(m_wm, w); },
                                 [this, w] { return WmCheck::normalWindow(m_wm, w); }});
        });
    }
    // The window the user works in next: its own window, in front, with the keyboard.
    void expectInUse(const QString& step, const QWidget* w)
    {
        expect(step, [this, w] {
            return WmCheck::all({[this, w] { return WmCheck::inFront(m_wm, w); },
                                 [this, w] { return WmCheck::hasFocus(m_wm, w); },
                                 [this, w] { return WmCheck::normalWindow(m_wm, w); }});
        });
    }
    // A modal window: a dialog of opener, in front, with the keyboard.
    void expectDialogInFront(const QString& step, const QWidget* w, const QWidget* opener)
    {
        expect(step, [this, w, opener] {
            return WmCheck::all({[this, w] { return WmCheck::inFront(m_wm, w); },
                                 [this, w] { return WmCheck::hasFocus(m_wm, w); },
                                 [this, w, opener] { return WmCheck::dialogOf(m_wm, w, opener); }});
        });
    }
    void fail(const QString& what) { m_failures.append(what); }
    // Each failure in full (QtTest cuts a failure's text short), then the
    // first line of each as the row's failure.
    void verifyNoFailures()
    {
        QStringList summary;
        for (const QString& failure : std::as_const(m_failures)) {
            qWarning().noquote() << failure;
            summary.append(failure.section(QLatin1Char('\n'), 0, 0));
        }
        QVERIFY2(m_failures.isEmpty(), qPrintable(summary.join(QStringLiteral("\n"))));
    }

    // ---- What the user does ----------------------------------------------------

    // The user's click (count 2: double click) on widget, at point at of it
    // (its middle when null), where the X server shows it; once the program
    // has put its windows in their places. False, and the row fails, when he
    // cannot make it.
    bool userClick(const QWidget* widget, const QString& what, int count = 1, const QPoint& at = QPoint())
    {
        const QString refused = WmCheck::waitFor(m_wm, [&] { return m_wm.clickOn(widget, count, at); });
        if (refused.isEmpty())
            return true;
        fail(QStringLiteral("the user cannot click %1: %2").arg(what, refused));
        return false;
    }
    // The user's click on widget opens windows that script answers in turn:
    // waits until each has come, and the window that took the user's answer
    // before the click (none at the start of a path) takes it again.
    void clickThrough(const QWidget* widget, const QString& what, const ModalScript& script, int count = 1,
                      const QPoint& at = QPoint())
    {
        const QWidget* before = ModalWindow::Active();
        if (!userClick(widget, what, count, at))
            return;
        constexpr int PathMs = 60000;
        if (!QTest::qWaitFor([&] { return script.done() && ModalWindow::Active() == before; }, PathMs))
            fail(QStringLiteral("after a click on %1: a window of the path did not come up, or did not close").arg(what));
    }
    // Waits until done holds, the program going on; false, and the row fails
    // saying what did not happen, when it does not within timeoutMs.
    bool waitUntil(const std::function<bool()>& done, const QString& what, int timeoutMs = 10000)
    {
        if (QTest::qWaitFor(done, timeoutMs))
            return true;
        fail(QStringLiteral("%1\n%2").arg(what, m_wm.describe()));
        return false;
    }
    // The task bar's click on window's entry: it comes in front.
    void bringForward(QWidget* window)
    {
        m_wm.activate(window);
        expectInFront(QStringLiteral("the task bar's click on %1").arg(window->objectName()), window);
    }
    // The task bar's click on window's entry, and the program takes it as
    // its active window: a click on it then reaches what the user aims at
    // (a window manager may take the first click on another window to
    // activate it).
    void turnTo(QWidget* window)
    {
        m_wm.activate(window);
        waitUntil([window] { return QApplication::activeWindow() == window; },
                  QStringLiteral("%1 did not become the active window").arg(window->objectName()));
    }
    // The main window brought forward with the task bar, then the click on
    // its toolbar button, which opens what script answers.
    void clickMainToolbar(const QString& name, const ModalScript& script)
    {
        bringForward(m_main);
        clickThrough(m_main->Commands().Toolbar->button(name), QStringLiteral("the main window's %1").arg(name), script);
    }
    // The logon dialog answered with user and the demo's password, or
    // cancelled when user is empty: what is typed goes into its fields, the
    // button is clicked.
    void answer(TfrmJLogon& logon, const QString& user)
    {
        if (!user.isEmpty()) {
            logon.eUser()->setText(user);
            logon.ePassword()->setText(QStringLiteral("DEMO"));
        }
        const QString button = user.isEmpty() ? QStringLiteral("btnCancel") : QStringLiteral("btnOK");
        userClick(logon.findChild<QPushButton*>(button), QStringLiteral("the logon's %1").arg(button));
    }
    // The GAF that the main-menu GAF's object for key opens, clicked by the
    // user; nullptr when it does not come up.
    TfrmGAF* openFromMainMenu(const QString& key)
    {
        TfrmGAF* menu = shownGaf(MainMenu);
        if (!menu) {
            fail(QStringLiteral("the main-menu GAF is not up to open %1 from").arg(key));
            return nullptr;
        }
        bringForward(menu);
        QWidget* object = nullptr;
        for (int i = 0; menu->Objects && i < menu->Objects->Count() && !object; ++i) {
            const TGAFFlowData& o = menu->Objects->Item(i);
            if (o.Record.LnkKey.trimmed() == key && o.ElementKind() == GafKind::IconGaf)
                object = menu->ObjectControl(o.Position);
        }
        if (!object) {
            fail(QStringLiteral("the main-menu GAF has no icon for %1").arg(key));
            return nullptr;
        }
        // The user scrolls the GAF to the icon.
        menu->ScrollBox->ensureWidgetVisible(object);
        if (!userClick(object, QStringLiteral("the main menu's icon of %1").arg(key)))
            return nullptr;
        TfrmGAF* gaf = nullptr;
        waitUntil([&] { return (gaf = shownGaf(key)) != nullptr; }, QStringLiteral("%1 did not open").arg(key));
        return gaf;
    }
    // The user's click on a tab of the search.
    void openSearchTab(int tab)
    {
        QTabBar* bar = frmSrch->PageControl->tabBar();
        userClick(bar, QStringLiteral("the search's tab %1").arg(bar->tabText(tab)), 1, bar->tabRect(tab).center());
        waitUntil([tab] { return frmSrch->PageControl->currentIndex() == tab; },
                  QStringLiteral("the click on the search's tab did not open it"));
    }
    // The search for text, as the user starts it, and then the user's click
    // on the result tab: the row of its grid's column that holds key, -1 when
    // none does.
    int search(const QString& text, int tab, TAdvGridExt* grid, int column, const QString& key)
    {
        userClick(frmSrch->rbFull, QStringLiteral("the search's Full Text"));
        frmSrch->dfText->setPlainText(text);
        int row = -1;
        if (!userClick(frmSrch->fnOK, QStringLiteral("the search's OK"))
            || !waitUntil(
                [&] { return frmSrch->PageControl->isTabVisible(tab) && (row = rowOf(*grid, column, key)) >= 0; },
                QStringLiteral("the search for \"%1\" did not find %2").arg(text, key)))
            return -1;
        openSearchTab(tab);
        return row;
    }
    // ---- What the X server showed on the way ----------------------------------

    // The program's windows that the record shows on the screen at a mark.
    QList<xcb_window_t> shownAt(Mark at) const
    {
        QList<xcb_window_t> shown;
        for (const xcb_window_t id : m_screen.windows()) {
            if (m_screen.stateAt(id, at).shown())
                shown.append(id);
        }
        return shown;
    }
    // The first change of window's state between from and to that breaks
    // rule (given the state before and after it), as a line with the
    // window's whole way; empty when none does.
    QString brokenOnTheWay(xcb_window_t window, Mark from, Mark to, const QString& what,
                           const std::function<bool(const ScreenTimeline::State& before,
                                                    const ScreenTimeline::State& after)>& rule) const
    {
        ScreenTimeline::State before = m_screen.stateAt(window, from);
        for (const ScreenTimeline::Change& c : m_screen.changes(from, to)) {
            if (c.window != window)
                continue;
            if (!rule(before, c.state))
                return QStringLiteral("%1 %2 at %3 ms:\n%4")
                    .arg(m_wm.nameOf(window), what, QString::number(c.ms), m_screen.history(m_wm, window, from, to));
            before = c.state;
        }
        return QString();
    }

    // What the user's minimise left: the windows that were on the screen
    // minimised (WM_STATE Iconic), and those that step aside for a window
    // opened from them hidden (unmapped, withdrawn, off the task bar).
    struct Minimised
    {
        Mark before = 0;
        QList<xcb_window_t> shown;
        QList<xcb_window_t> maximised;
        QList<xcb_window_t> steppingAside;
    };
    QString downNow(const Minimised& m) const
    {
        QStringList wrong;
        for (const xcb_window_t id : m_screen.windows()) {
            const ScreenTimeline::State s = m_screen.stateNow(id);
            if (m.shown.contains(id) && !s.minimised())
                wrong.append(QStringLiteral("%1 is not minimised (%2)").arg(m_wm.nameOf(id), s.text()));
            else if (m.steppingAside.contains(id) && (!s.hidden() || s.listed))
                wrong.append(QStringLiteral("%1 is not hidden (%2)").arg(m_wm.nameOf(id), s.text()));
            else if (s.shown() && !m.shown.contains(id))
                wrong.append(QStringLiteral("%1 came on the screen").arg(m_wm.nameOf(id)));
        }
        return wrong.join(QStringLiteral("; "));
    }
    // Every change between m.before and to kept the windows down: one that was
    // on the screen, once minimised, never back on it and never hidden (the
    // program hiding a window is no minimise); one stepping aside, once
    // hidden, never mapped or minimised; any other never on the screen and
    // never minimised anew.
    QString downThroughout(const Minimised& m, Mark to) const
    {
        QStringList wrong;
        for (const xcb_window_t id : m_screen.windows()) {
            QString broken;
            if (m.shown.contains(id)) {
                bool down = false;
                broken = brokenOnTheWay(id, m.before, to, QStringLiteral("was not kept down"),
                                        [&down](const ScreenTimeline::State&, const ScreenTimeline::State& s) {
                                            down = down || s.minimised();
                                            return !s.hidden() && !(down && s.shown());
                                        });
            } else if (m.steppingAside.contains(id)) {
                bool hidden = false;
                broken = brokenOnTheWay(id, m.before, to, QStringLiteral("did not stay aside"),
                                        [&hidden](const ScreenTimeline::State&, const ScreenTimeline::State& s) {
                                            hidden = hidden || s.hidden();
                                            return !s.minimised() && !(hidden && s.mapped);
                                        });
            } else {
                broken = brokenOnTheWay(id, m.before, to, QStringLiteral("came up"),
                                        [](const ScreenTimeline::State& was, const ScreenTimeline::State& s) {
                                            return !s.shown() && (was.minimised() || !s.minimised());
                                        });
            }
            if (!broken.isEmpty())
                wrong.append(broken);
        }
        return wrong.join(QLatin1Char('\n'));
    }

    // The user minimises window with its title bar's minimise: every window
    // of the program that was on the screen goes off it (Iconic) and stays
    // off for a lasting moment, none coming back however short its moment on
    // the screen; the windows in steppingAside, which step aside for a window
    // opened from them, end hidden and never minimised; no other window comes
    // up. Answers what was on the screen.
    Minimised expectMinimiseHolds(QWidget* window, const QList<const QWidget*>& steppingAside = {})
    {
        Minimised m;
        m.before = m_screen.mark();
        for (const QWidget* w : steppingAside)
            m.steppingAside.append(xcb_window_t(w->internalWinId()));
        for (const xcb_window_t id : shownAt(m.before)) {
            if (m.steppingAside.contains(id))
                continue;
            m.shown.append(id);
            if (m_screen.stateAt(id, m.before).maximised())
                m.maximised.append(id);
        }
        const QString minimise = QStringLiteral("the minimise of %1").arg(window->objectName());
        if (!m.shown.contains(xcb_window_t(window->internalWinId()))) {
            fail(QStringLiteral("%1 cannot be done: it is not on the screen\n%2").arg(minimise, m_wm.describe()));
            return m;
        }
        m_wm.iconify(window);
        expect(minimise, [this, &m] { return downNow(m); });
        QTest::qWait(LastingMs);
        const Mark after = m_screen.mark();
        if (const QString wrong = WmCheck::all({[&] { return downThroughout(m, after); }, [&] { return downNow(m); }});
            !wrong.isEmpty())
            fail(QStringLiteral("after %1: %2\n%3").arg(minimise, wrong, m_wm.describe()));
        return m;
    }

    // The program brought back by the task bar's click on clicked: the
    // windows that were on the screen come back and stay, and no other comes
    // up (those stepping aside stay hidden); the window to answer (given as
    // answering, else the window the program waits on where it was on the
    // screen, else clicked) is in front with the keyboard, and clicked right
    // under it, over the program's other windows, as the X server stacks
    // their frames; the maximised ones are maximised.
    void expectBroughtBackBy(QWidget* clicked, const Minimised& m, QWidget* answering = nullptr)
    {
        const Mark before = m_screen.mark();
        m_wm.activate(clicked);
        QWidget* front = answering ? answering : ModalWindow::Active();
        if (!front || !m.shown.contains(xcb_window_t(front->internalWinId())))
            front = clicked;
        const QString step = QStringLiteral("the task bar's click on %1").arg(clicked->objectName());
        expectLasting(step, [&] {
            QStringList wrong;
            for (const xcb_window_t id : m_screen.windows()) {
                const bool shown = m_screen.stateNow(id).shown();
                if (shown != m.shown.contains(id))
                    wrong.append(shown ? QStringLiteral("%1 is back on the screen but was not before").arg(m_wm.nameOf(id))
                                       : QStringLiteral("%1 is not back").arg(m_wm.nameOf(id)));
            }
            QStringList order; // the program's windows on the screen, the topmost first
            for (const WmView::Client& c : m_wm.ourWindows()) {
                if (c.shown())
                    order.prepend(c.name);
            }
            QStringList top = {m_wm.nameOf(xcb_window_t(front->internalWinId()))};
            if (clicked != front)
                top.append(m_wm.nameOf(xcb_window_t(clicked->internalWinId())));
            if (order.mid(0, top.size()) != top)
                wrong.append(QStringLiteral("the windows on the screen, the topmost first, are %1, not %2 first")
                                 .arg(order.join(QStringLiteral(", ")), top.join(QStringLiteral(", "))));
            wrong.append(WmCheck::inFront(m_wm, front));
            wrong.append(WmCheck::hasFocus(m_wm, front));
            for (const xcb_window_t id : m.maximised) {
                const QWidget* w = widgetOf(id);
                wrong.append(w ? WmCheck::maximised(m_wm, w)
                               : QStringLiteral("%1 is no window of the program any more").arg(m_wm.nameOf(id)));
            }
            wrong.removeAll(QString());
            return wrong.join(QStringLiteral(", "));
        });
        // Once back, none went down again, and none came up that was not there.
        const Mark after = m_screen.mark();
        QStringList wrong;
        for (const xcb_window_t id : m_screen.windows()) {
            bool back = false;
            const QString broken =
                m.shown.contains(id)
                    ? brokenOnTheWay(id, before, after, QStringLiteral("went down again"),
                                     [&back](const ScreenTimeline::State&, const ScreenTimeline::State& s) {
                                         const bool wentDown = back && !s.shown();
                                         back = back || s.shown();
                                         return !wentDown;
                                     })
                    : brokenOnTheWay(id, before, after, QStringLiteral("came up"),
                                     [](const ScreenTimeline::State&, const ScreenTimeline::State& s) {
                                         return !s.mapped;
                                     });
            if (!broken.isEmpty())
                wrong.append(broken);
        }
        if (!wrong.isEmpty())
            fail(QStringLiteral("after %1: %2").arg(step, wrong.join(QLatin1Char('\n'))));
    }

    // The user minimises window and brings the program back with back's
    // task-bar entry.
    void minimiseAndBringBack(QWidget* window, QWidget* back)
    {
        expectBroughtBackBy(back, expectMinimiseHolds(window));
    }

    // ---- Turning to another window while a dialog is open ---------------------

    // The window the user deals with now: in front, what he types goes there
    // and the window manager shows it active.
    QString answersNow(const QWidget* window) const
    {
        return WmCheck::all({[this, window] { return WmCheck::inFront(m_wm, window); },
                             [this, window] { return WmCheck::hasFocus(m_wm, window); },
                             [this, window] { return WmCheck::isActive(m_wm, window); }});
    }

    // With dialog (a modal window) open, the user turns to window `to` the
    // way how says: the window manager does it (the row fails when it does
    // not: what follows would prove nothing), and then dialog comes back in
    // front, with the keyboard and shown active, and stays so. Where it does
    // not, the user goes back to it (its task-bar entry) for the rest of the
    // path.
    void turnWhileOpen(QWidget* dialog, const QWidget* to, Turn how)
    {
        const QString step =
            QStringLiteral("%1 %2 with %3 open").arg(turnName(how), to->objectName(), dialog->objectName());
        const Mark before = m_screen.mark();
        switch (how) {
        case Turn::TaskBar:
            m_wm.activate(to);
            break;
        case Turn::TitleBar:
            // The program puts the windows in their places a moment after
            // the dialog came up: the user's click waits for that.
            if (const QString refused = WmCheck::waitFor(m_wm, [&] { return m_wm.clickTitleBar(to); });
                !refused.isEmpty())
                return fail(QStringLiteral("%1 cannot be done: %2").arg(step, refused));
            break;
        case Turn::PagerRaise:
            m_wm.raise(to);
            break;
        }
        if (how == Turn::PagerRaise) {
            // The raise itself, seen in the X server's stacking of the frames.
            const xcb_window_t raised = xcb_window_t(to->internalWinId());
            const xcb_window_t answering = xcb_window_t(dialog->internalWinId());
            if (!QTest::qWaitFor([&] { return m_screen.firstAbove(raised, answering, before, m_screen.recorded()) >= 0; },
                                 5000))
                return fail(QStringLiteral("after %1: the window manager did not raise %2 over %3\n%4\n%5")
                                .arg(step, m_wm.nameOf(raised), m_wm.nameOf(answering),
                                     m_screen.stackingHistory(m_wm, before, m_screen.mark()), m_wm.describe()));
        } else if (!m_wm.waitForFocusTurn()) {
            // The window manager turns to the window first; what the program
            // does about it is judged from then on.
            return fail(QStringLiteral("after %1: the window manager did not turn the focus\n%2").arg(step, m_wm.describe()));
        }
        const QString failure = WmCheck::waitForLasting(m_wm, [this, dialog] { return answersNow(dialog); }, LastingMs);
        if (failure.isEmpty())
            return;
        fail(QStringLiteral("after %1: %2").arg(step, failure));
        m_wm.activate(dialog);
        WmCheck::waitFor(m_wm, [this, dialog] { return WmCheck::hasFocus(m_wm, dialog); });
    }

    // The user, with window in front, presses Escape on the keyboard: it
    // reaches window, which closes. Where it does not, window is closed for
    // the rest of the path.
    void pressEscapeIn(QWidget* window, const QString& step)
    {
        const QString focus = WmCheck::waitFor(m_wm, [this, window] { return WmCheck::hasFocus(m_wm, window); });
        if (focus.isEmpty())
            m_wm.pressKey(EscapeKey);
        if (!focus.isEmpty() || !QTest::qWaitFor([window] { return !window->isVisible(); }, 5000)) {
            fail(QStringLiteral("after %1: Escape on the keyboard did not close %2: %3")
                     .arg(step, window->objectName(), focus.isEmpty() ? m_wm.describe() : focus));
            window->close();
        }
    }

    // With dialog open, the user brings window `to` forward with its
    // task-bar entry, then clicks a few times the title bar of a window that
    // waits on the dialog (the topmost whose title bar he can reach): each
    // time the dialog comes back in front, and it has the keyboard and is the
    // window the window manager names active, for a lasting moment.
    void titleBarClicksKeepDialog(QWidget* dialog, const QWidget* to)
    {
        const auto clickWaitingTitleBar = [this] {
            const QList<WmView::Client> windows = m_wm.ourWindows();
            for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
                const QWidget* w = widgetOf(it->id);
                if (w && !w->isEnabled() && m_wm.clickTitleBar(w).isEmpty())
                    return it->name;
            }
            return QString();
        };
        m_wm.activate(to);
        QString turn = QStringLiteral("the task bar's click on %1").arg(to->objectName());
        for (int click = 1;; ++click) {
            if (!m_wm.waitForFocusTurn())
                return fail(QStringLiteral("after %1 with %2 open: the window manager did not turn the focus\n%3")
                                .arg(turn, dialog->objectName(), m_wm.describe()));
            if (const QString failure =
                    WmCheck::waitForLasting(m_wm, [this, dialog] { return answersNow(dialog); }, LastingMs);
                !failure.isEmpty())
                return fail(QStringLiteral("after %1 with %2 open: %3").arg(turn, dialog->objectName(), failure));
            if (click > 3)
                return;
            const QString clicked = clickWaitingTitleBar();
            if (clicked.isEmpty())
                return fail(QStringLiteral("with %1 open, the user can reach no title bar of a window that waits: %2")
                                .arg(dialog->objectName(), m_wm.describe()));
            turn = QStringLiteral("click %1 on the title bar of %2").arg(QString::number(click), clicked);
        }
    }

    // ---- The search and the GAF opened from it --------------------------------

    // The search, opened by the user's click on button of window, finds the
    // Assembly GAF on its Graphical Filters tab; inSearch acts with its row;
    // then the search's Exit.
    void withSearchForAssembly(QWidget* window, const QWidget* button, const std::function<void(int row)>& inSearch)
    {
        ModalScript script;
        script.then(QStringLiteral("frmSrch"), [this, inSearch](QWidget* w) {
            expectInFrontWithKeyboard(QStringLiteral("Search"), w);
            const int row = search(QStringLiteral("torque"), TfrmSrch::FlowTab, frmSrch->pgFlow, 0, AssemblyGaf);
            if (row >= 0)
                inSearch(row);
            userClick(frmSrch->fnExit, QStringLiteral("the search's Exit"));
        });
        bringForward(window);
        clickThrough(button, QStringLiteral("%1's Search").arg(window->objectName()), script);
    }

    // The search's window steps aside for the GAF opened from it since
    // opening: hidden now (unmapped, withdrawn, off the task bar), never
    // minimised on the way, and once hidden never mapped again.
    QString steppedAside(Mark opening) const
    {
        const xcb_window_t search = xcb_window_t(frmSrch->internalWinId());
        const ScreenTimeline::State now = m_screen.stateNow(search);
        if (!now.hidden() || now.listed)
            return QStringLiteral("the search did not step aside: %1").arg(now.text());
        bool hidden = false;
        return brokenOnTheWay(search, opening, m_screen.recorded(), QStringLiteral("did not step aside by being hidden"),
                              [&hidden](const ScreenTimeline::State&, const ScreenTimeline::State& s) {
                                  hidden = hidden || s.hidden();
                                  return !s.minimised() && !(hidden && s.mapped);
                              });
    }

    // The user's click (clicks 2: a double click) on the Assembly GAF's row
    // of the search's Graphical Filters tab: one window of it comes up and
    // no message; whenUp acts as soon as the window manager shows it; then it
    // is maximised, in front and with the keyboard, and the search has
    // stepped aside (steppedAside), a lasting moment. Answers the GAF,
    // nullptr when it did not come up; opening gets the mark before the click.
    TfrmGAF* openAssembly(int row, int clicks, Mark& opening, const std::function<void(TfrmGAF*)>& whenUp)
    {
        const GafWindowsShown windows(AssemblyGaf);
        MessageBox::takeShown();
        const QString step = clicks == 2 ? QStringLiteral("a double click on the search's GAF row")
                                         : QStringLiteral("a click on the search's GAF row");
        opening = m_screen.mark();
        if (!userClick(frmSrch->pgFlow->viewport(), step, clicks, rowPoint(frmSrch->pgFlow, row)))
            return nullptr;
        TfrmGAF* gaf = nullptr;
        if (!waitUntil(
                [&] {
                    gaf = shownGaf(AssemblyGaf);
                    return gaf && m_screen.stateNow(xcb_window_t(gaf->internalWinId())).shown();
                },
                QStringLiteral("after %1: no window of %2 came on the screen").arg(step, AssemblyGaf)))
            return nullptr;
        if (whenUp)
            whenUp(gaf);
        expectLasting(step, [&] {
            if (windows.count() != 1)
                return QStringLiteral("%1 windows of %2 came up").arg(windows.count()).arg(AssemblyGaf);
            return WmCheck::all({[&] { return WmCheck::inFront(m_wm, gaf); },
                                 [&] { return WmCheck::hasFocus(m_wm, gaf); },
                                 [&] { return WmCheck::normalWindow(m_wm, gaf); },
                                 [&] { return WmCheck::maximised(m_wm, gaf); }, [&] { return steppedAside(opening); }});
        });
        for (const MessageBox::Shown& box : MessageBox::takeShown())
            fail(QStringLiteral("%1 showed the message \"%2\"").arg(step, box.text));
        return gaf;
    }

    // The user closes gaf with its Exit button: the search, which was not on
    // the screen while gaf was open, comes back at the size it had (size),
    // in front with the keyboard, a lasting moment, and was never maximised
    // since opening.
    void closeAssembly(TfrmGAF* gaf, Mark opening, const QSize& size)
    {
        const xcb_window_t search = xcb_window_t(frmSrch->internalWinId());
        const QString step = QStringLiteral("the Exit of the GAF opened from the search");
        if (const QString aside = steppedAside(opening); !aside.isEmpty())
            fail(QStringLiteral("while the GAF opened from the search was open: %1").arg(aside));
        if (!userClick(gaf->Button(QStringLiteral("cmdExit")), QStringLiteral("the GAF's Exit"))) {
            // Closed by its title bar for the rest of the path.
            m_wm.close(gaf);
            waitUntil([gaf] { return !gaf->isVisible(); }, QStringLiteral("the title bar's close of the GAF"));
            return;
        }
        expectLasting(step, [&] {
            const QSize back = m_wm.client(frmSrch).area.size();
            return WmCheck::all({[&] { return WmCheck::inFront(m_wm, frmSrch); },
                                 [&] { return WmCheck::hasFocus(m_wm, frmSrch); },
                                 [&] {
                                     return back == size ? QString()
                                                         : QStringLiteral("the search came back at %1x%2, not %3x%4")
                                                               .arg(back.width())
                                                               .arg(back.height())
                                                               .arg(size.width())
                                                               .arg(size.height());
                                 },
                                 [&] {
                                     return gaf->isVisible() ? QStringLiteral("the GAF is still open") : QString();
                                 }});
        });
        const QString maximised = brokenOnTheWay(search, opening, m_screen.mark(), QStringLiteral("was maximised"),
                                                 [](const ScreenTimeline::State&, const ScreenTimeline::State& s) {
                                                     return !s.maximised();
                                                 });
        if (!maximised.isEmpty())
            fail(QStringLiteral("after %1: %2").arg(step, maximised));
    }

    // The Assembly GAF opened from the search's row and closed again
    // (openAssembly, closeAssembly).
    void assemblyRound(int row, int clicks, const std::function<void(TfrmGAF*)>& whenUp = {})
    {
        const QSize size = m_wm.client(frmSrch).area.size();
        Mark opening = 0;
        if (TfrmGAF* gaf = openAssembly(row, clicks, opening, whenUp))
            closeAssembly(gaf, opening, size);
    }

    // Where the user clicks a row of grid: its first cell, scrolled to.
    static QPoint rowPoint(TAdvGridExt* grid, int row)
    {
        const QModelIndex cell = grid->model()->index(row, 0);
        grid->scrollTo(cell);
        return grid->visualRect(cell).center();
    }

    // ---- The viewer's Change Request, the Team desk's Print ---------------------

    // The search for "torque" opens "Assembly of Pump Housings" from its
    // Documents tab with a double click; inViewer acts in the viewer, whose
    // title-bar close ends it; then the search's Exit. The rest of script
    // answers the windows inViewer opens.
    void viewerFromSearch(ModalScript& script, const std::function<void(TfrmLevel3* viewer)>& inViewer)
    {
        script.then(QStringLiteral("frmSrch"), [this, &script](QWidget* w) {
            expectInFrontWithKeyboard(QStringLiteral("Search"), w);
            const int row = search(QStringLiteral("torque"), TfrmSrch::ProcTab, frmSrch->pgProc, 1,
                                   QStringLiteral("Assembly of Pump Housings"));
            if (row >= 0) {
                clickThrough(frmSrch->pgProc->viewport(), QStringLiteral("a double click on the search's document row"),
                             script, 2, rowPoint(frmSrch->pgProc, row));
                expectInFront(QStringLiteral("closing the viewer"), w);
            }
            userClick(frmSrch->fnExit, QStringLiteral("the search's Exit"));
        });
        script.then(QStringLiteral("frmLevel3"), [this, inViewer](QWidget* w) {
            expectInFront(QStringLiteral("a double click on the search's document row"), w);
            inViewer(static_cast<TfrmLevel3*>(w));
            m_wm.close(w);
        });
    }

    // The viewer's Change Request, clicked by the user: Select Template and
    // then the draft editor, each answered by inDialog; the viewer in use
    // again after the draft.
    void changeRequest(TfrmLevel3* viewer, ModalScript& script, const std::function<void(QWidget* dialog)>& inDialog)
    {
        script.then(QStringLiteral("frmSelectTemplate"), [this, viewer, inDialog](QWidget* w) {
            expectDialogInFront(QStringLiteral("the viewer's Change Request"), w, viewer);
            inDialog(w);
            pressEscapeIn(w, QStringLiteral("Select Template came up"));
        });
        script.then(QStringLiteral("frmDASedit"), [this, viewer, inDialog](QWidget* w) {
            expectDialogInFront(QStringLiteral("the template list's Cancel"), w, viewer);
            inDialog(w);
            userClick(frmDASedit->FnCancel, QStringLiteral("the draft's Cancel"));
        });
        // The user turns back to the viewer for its button.
        turnTo(viewer);
        clickThrough(viewer->DASButton, QStringLiteral("the viewer's Change Request"), script);
        expectLasting(QStringLiteral("cancelling the draft"), [this, viewer] { return answersNow(viewer); });
    }

    // The search for "torque" opens "Assembly of Pump Housings", and the
    // viewer its Change Request; Select Template is left with Escape and the
    // draft editor that follows is cancelled. With a turn, the user turns to
    // a window that waits while each of them is open (the search, which the
    // user first brings back beside the viewer, or the viewer): they stay in
    // front with the keyboard.
    void changeRequestFromSearch(std::optional<Turn> how)
    {
        ModalScript script;
        viewerFromSearch(script, [this, how, &script](TfrmLevel3* viewer) {
            const QWidget* to = how == Turn::TitleBar ? static_cast<QWidget*>(viewer) : frmSrch;
            if (how && to == frmSrch) {
                m_wm.activate(frmSrch);
                expect(QStringLiteral("the task bar's click on the search"), [this] {
                    return m_wm.client(frmSrch).shown() ? QString() : QStringLiteral("the search is not back");
                });
            }
            changeRequest(viewer, script, [this, how, to](QWidget* dialog) {
                if (how)
                    turnWhileOpen(dialog, to, *how);
            });
        });
        clickMainToolbar(QStringLiteral("cmdSrch"), script);
        expect(QStringLiteral("closing the search"), [this] { return WmCheck::inFront(m_wm, m_main); });
    }

    // The Team desk GAF with its calendar kept on top, moved by the user to
    // the middle of the screen; nullptr when either does not come up.
    TfrmGAF* teamDeskWithCalendar()
    {
        TfrmGAF* desk = openFromMainMenu(TeamDesk);
        if (!desk)
            return nullptr;
        expectInUse(QStringLiteral("opening the Team desk"), desk);
        auto* calendarFrame = desk->findChild<TFrameCalendar*>();
        if (!calendarFrame) {
            fail(QStringLiteral("the Team desk has no calendar frame"));
            return nullptr;
        }
        userClick(calendarFrame->Button3, QStringLiteral("the calendar frame's StayOnTop"));
        if (!waitUntil([] { return frmCalendar && frmCalendar->isVisible(); },
                       QStringLiteral("the on-top calendar did not come up")))
            return nullptr;
        const QRect screen = frmCalendar->screen()->availableGeometry();
        frmCalendar->move(screen.center() - frmCalendar->rect().center());
        expect(QStringLiteral("the calendar's StayOnTop"), [this] {
            const WmView::Client c = m_wm.client(frmCalendar);
            return c.shown() && c.frame.contains(frmCalendar->screen()->availableGeometry().center())
                ? QString()
                : QStringLiteral("the on-top calendar is not shown in the middle (%1)").arg(m_wm.describe(c));
        });
        turnTo(desk);
        return desk;
    }

    // The Team desk's Print, clicked by the user: Stretch to Fit, answered by
    // inDialog, then left with Escape; then the desk's Exit.
    void printTeamDesk(TfrmGAF* desk, const std::function<void(QWidget* dialog)>& inDialog)
    {
        ModalScript script;
        script.then(QStringLiteral("frmStretchToFit"), [this, desk, inDialog](QWidget* w) {
            expectDialogInFront(QStringLiteral("the GAF's Print"), w, desk);
            inDialog(w);
            pressEscapeIn(w, QStringLiteral("Stretch to Fit"));
        });
        clickThrough(desk->Button(QStringLiteral("cmdPrint")), QStringLiteral("the Team desk's Print"), script);
        closeTeamDesk(desk);
    }

    // The user closes the Team desk with its Exit: the main-menu GAF it was
    // opened from comes back maximised with the keyboard (the on-top calendar
    // may stay over it), and he sees it there before he goes on.
    void closeTeamDesk(TfrmGAF* desk)
    {
        const QString step = QStringLiteral("the Team desk's Exit");
        userClick(desk->Button(QStringLiteral("cmdExit")), step);
        TfrmGAF* menu = nullptr;
        if (!waitUntil([&] { return !desk->isVisible() && (menu = shownGaf(MainMenu)) != nullptr; },
                       QStringLiteral("%1 did not bring back the main-menu GAF").arg(step)))
            return;
        expectLasting(step, [this, menu] {
            return WmCheck::all({[this, menu] { return WmCheck::hasFocus(m_wm, menu); },
                                 [this, menu] { return WmCheck::maximised(m_wm, menu); }});
        });
    }

    // ---- Windows opened maximised; windows opened from a window kept on top --------

    // A window the program opens maximised: maximised to the window manager,
    // filling the screen's area for windows, in front, lasting.
    void expectMaximisedInFront(const QString& step, const QWidget* w)
    {
        expectLasting(step, [this, w] {
            return WmCheck::all({[this, w] { return WmCheck::inFront(m_wm, w); },
                                 [this, w] { return WmCheck::maximised(m_wm, w); }});
        });
    }

    // The user restores window from maximised with its title bar's button: a
    // window smaller than the screen's area for windows and on it, laid out
    // by the program at the size it has. Maximised again, it fills the area.
    void restoreAndMaximiseAgain(QWidget* window)
    {
        const QString name = window->objectName();
        m_wm.setMaximised(window, false);
        expectLasting(QStringLiteral("the restore of %1").arg(name), [this, window] {
            const WmView::Client c = m_wm.client(window);
            const QRect work = m_wm.workArea();
            if (!c.shown() || c.maximised())
                return QStringLiteral("%1 is not restored: %2").arg(c.name, m_wm.describe(c));
            if (c.frame.width() >= work.width() || c.frame.height() >= work.height() || !work.contains(c.frame))
                return QStringLiteral("%1 restored is %2: no window smaller than the screen's area for windows, %3")
                    .arg(c.name, WmCheck::rectText(c.frame), WmCheck::rectText(work));
            return WmCheck::laidOutOverArea(m_wm, window);
        });
        m_wm.setMaximised(window, true);
        expectMaximisedInFront(QStringLiteral("maximising %1 again").arg(name), window);
    }

    // The window manager offers the user to minimise window (a minimise button).
    QString offersMinimise(const QWidget* window) const
    {
        const QStringList actions = m_wm.allowedActions(window);
        if (actions.contains(QStringLiteral("MINIMIZE")))
            return QString();
        return QStringLiteral("%1 has no minimise: the window manager allows %2")
            .arg(window->objectName(), actions.join(QStringLiteral(", ")));
    }

    // The message box that the program shows next for real once the user
    // clicks widget: a dialog of opener in front with the keyboard, answered
    // by the user's click on the button that answer picks.
    void expectMessageOver(const QString& step, const QWidget* opener, const QWidget* widget,
                           const std::function<QAbstractButton*(QMessageBox*)>& answer)
    {
        MessageBox::setTestMode(false);
        bool cameUp = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            cameUp = true;
            expectDialogInFront(step, box, opener);
            if (!userClick(answer(box), QStringLiteral("the message's button")))
                box->reject();
        });
        poll.start(10);
        if (userClick(widget, step))
            waitUntil([&] { return cameUp && !QApplication::activeModalWidget(); },
                      QStringLiteral("%1 showed no message box, or it did not close").arg(step));
        poll.stop();
        MessageBox::setTestMode(true);
    }

    // The program's window of that object name, shown; nullptr when none is.
    static QWidget* shownWindow(const QString& name)
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible())
                return w;
        }
        return nullptr;
    }

    // The logon dialog and then the dashboard, answered as user (empty: Cancel).
    void scriptLogon(ModalScript& script, const QString& user)
    {
        script.then(QStringLiteral("frmJLogon"), [this, user](QWidget* logon) {
            expectDialogInFront(QStringLiteral("the logon dialog came up"), logon, m_main);
            answer(*static_cast<TfrmJLogon*>(logon), user);
        });
        if (user.isEmpty())
            return;
        script.then(QStringLiteral("frmUnrd"), [this](QWidget* dashboard) {
            expectInFront(QStringLiteral("the dashboard came up"), dashboard);
            userClick(frmUnrd->Image3, QStringLiteral("the dashboard's arrow"));
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!m_wm.windowManager().isEmpty(), "no window manager runs on this display");
        MessageBox::setTestMode(true);
        Printer::setTestMode(m_dir.filePath(QStringLiteral("prints")));
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("prints"))));
        QVERIFY(OpenDemoInstallation(m_dir.path()));
        m_startFolder = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        // The program's start: the main window and the windows made once.
        m_main = new TfrmJread;
        frmJread = m_main;
        m_main->Arguments = {};
        QVERIFY(m_main->FormCreate());
        StartupWindows::Create(StartupWindows::BeforeLoading());
        StartupWindows::Create(StartupWindows::BehindLoading());
        m_watchdog.setSingleShot(true);
        m_watchdog.setInterval(60000);
        connect(&m_watchdog, &QTimer::timeout, this, [this] {
            fail(QStringLiteral("the path did not end within a minute\n") + m_wm.describe());
            // Closes whatever waits on the user, until the path's loops have ended.
            auto* closer = new QTimer(&m_watchdog);
            connect(closer, &QTimer::timeout, closer, [] {
                // A running window that stepped aside is no active one, but ends too.
                QWidget* w = ModalWindow::Active();
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (!w && qobject_cast<QDialog*>(top) && ModalWindow::IsModal(top))
                        w = top;
                }
                if (w)
                    w->close();
            });
            closer->start(100);
        });
    }

    void init()
    {
        m_failures.clear();
        m_watchdog.start();
    }

    void cleanup()
    {
        m_watchdog.stop();
        qDeleteAll(m_watchdog.findChildren<QTimer*>());
        MessageBox::setTestMode(true);
        if (frmCalendar)
            frmCalendar->hide();
    }

    void cleanupTestCase()
    {
        for (TfrmGAF* gaf : shownGafs())
            gaf->hide();
        StartupWindows::DestroyAll();
        delete m_main;
        QDir::setCurrent(m_startFolder);
    }

    void paths_data()
    {
        QTest::addColumn<Path>("path");

        QTest::newRow("logon to the main-menu GAF") << Path([this] {
            ModalScript script;
            scriptLogon(script, QStringLiteral("JSMITH"));
            m_main->showMaximized();
            m_main->FormActivate();
            if (!script.done())
                fail(QStringLiteral("the logon did not run"));
            TfrmGAF* menu = shownGaf(MainMenu);
            if (!menu)
                return fail(QStringLiteral("the main-menu GAF did not open"));
            expectInUse(QStringLiteral("the logon"), menu);
            expect(QStringLiteral("the logon"), [this] { return WmCheck::normalWindow(m_wm, m_main); });
        });

        QTest::newRow("GAF's search -> Graphical Filters: a click on the GAF's row, then its Exit") << Path([this] {
            TfrmGAF* menu = shownGaf(MainMenu);
            if (!menu)
                return fail(QStringLiteral("the main-menu GAF is not up"));
            withSearchForAssembly(menu, menu->Button(QStringLiteral("cmdSrch")), [this](int row) { assemblyRound(row, 1); });
            expectOwnWindowInFront(QStringLiteral("closing the search"), menu);
        });

        QTest::newRow("main window's search -> Graphical Filters: a double click on the GAF's row, three times")
            << Path([this] {
                   withSearchForAssembly(m_main, m_main->Commands().Toolbar->button(QStringLiteral("cmdSrch")),
                                         [this](int row) {
                                             for (int i = 0; i < 3; ++i)
                                                 assemblyRound(row, 2);
                                         });
                   expect(QStringLiteral("closing the search"), [this] { return WmCheck::inFront(m_wm, m_main); });
               });

        // The GAF's Search brings back the search that stepped aside for it,
        // which the user closes with the GAF left open; the main window's
        // search then opens the GAF again.
        QTest::newRow("main window's search -> Graphical Filters: a double click on the GAF's row while it is open")
            << Path([this] {
                   QWidget* searchButton = m_main->Commands().Toolbar->button(QStringLiteral("cmdSrch"));
                   TfrmGAF* earlier = nullptr;
                   withSearchForAssembly(m_main, searchButton, [this, &earlier](int row) {
                       Mark opening = 0;
                       earlier = openAssembly(row, 2, opening, {});
                       if (!earlier)
                           return;
                       userClick(earlier->Button(QStringLiteral("cmdSrch")), QStringLiteral("the GAF's Search"));
                       expectInFrontWithKeyboard(QStringLiteral("the Search of the GAF opened from the search"), frmSrch);
                   });
                   if (!earlier || !earlier->isVisible())
                       return fail(QStringLiteral("the GAF opened from the search did not stay open"));
                   withSearchForAssembly(m_main, searchButton, [this](int row) { assemblyRound(row, 2); });
                   // The earlier window made way and is still open: the main
                   // menu's Main Menu closes every GAF and opens it afresh.
                   TfrmGAF* menu = shownGaf(MainMenu);
                   if (!menu)
                       return fail(QStringLiteral("the main-menu GAF is not up"));
                   bringForward(menu);
                   userClick(menu->Button(QStringLiteral("cmdMainMenu")), QStringLiteral("the main-menu GAF's Main Menu"));
                   const QPointer<TfrmGAF> before = menu;
                   waitUntil(
                       [&before] {
                           TfrmGAF* opened = shownGaf(MainMenu);
                           return shownGafs().size() == 1 && opened && opened != before;
                       },
                       QStringLiteral("the Main Menu did not open the main-menu GAF alone on the screen"));
                   if (TfrmGAF* opened = shownGaf(MainMenu)) {
                       expectLasting(QStringLiteral("the main-menu GAF's Main Menu"), [this, opened] {
                           return WmCheck::all({[this, opened] { return WmCheck::inFront(m_wm, opened); },
                                                [this, opened] { return WmCheck::hasFocus(m_wm, opened); },
                                                [this, opened] { return WmCheck::maximised(m_wm, opened); }});
                       });
                   }
               });

        // The user minimises a window as soon as the GAF opened from the
        // search is on the screen, a moment later, and once all has settled:
        // the program goes down and stays down whatever it was doing.
        const QList<std::pair<QString, std::function<QWidget*(TfrmGAF*)>>> minimised = {
            {QStringLiteral("the GAF"), [](TfrmGAF* gaf) -> QWidget* { return gaf; }},
            {QStringLiteral("the main window"), [this](TfrmGAF*) -> QWidget* { return m_main; }},
        };
        for (const auto& [name, target] : minimised) {
            QTest::addRow("GAF from the search: the user minimises %s 0, 200 and 1000 ms after it came up, "
                          "the GAF's task-bar entry brings all back",
                          qPrintable(name))
                << Path([this, target = target] {
                       withSearchForAssembly(
                           m_main, m_main->Commands().Toolbar->button(QStringLiteral("cmdSrch")), [&](int row) {
                               for (const int delayMs : {0, 200, 1000}) {
                                   assemblyRound(row, 2, [&](TfrmGAF* gaf) {
                                       QTest::qWait(delayMs);
                                       expectBroughtBackBy(gaf, expectMinimiseHolds(target(gaf), {frmSrch}));
                                   });
                               }
                           });
                   });
        }

        // The GAF opened from the search of the main-menu GAF: a minimise of
        // a window that waits on the search brings the program down, and
        // another window's task-bar entry brings it back.
        QTest::newRow("GAF from the search: the user minimises the main-menu GAF, the main window's entry brings all back")
            << Path([this] {
                   TfrmGAF* menu = shownGaf(MainMenu);
                   if (!menu)
                       return fail(QStringLiteral("the main-menu GAF is not up"));
                   withSearchForAssembly(menu, menu->Button(QStringLiteral("cmdSrch")), [this, menu](int row) {
                       assemblyRound(row, 2, [this, menu](TfrmGAF* gaf) {
                           expectBroughtBackBy(m_main, expectMinimiseHolds(menu, {frmSrch}), gaf);
                       });
                   });
               });

        QTest::newRow("search -> Documents -> viewer -> Change Request")
            << Path([this] { changeRequestFromSearch(std::nullopt); });
        for (const Turn how : {Turn::TaskBar, Turn::TitleBar, Turn::PagerRaise}) {
            QTest::addRow("viewer's Change Request, then %s the %s", qPrintable(turnName(how)),
                          how == Turn::TitleBar ? "viewer" : "search")
                << Path([this, how] { changeRequestFromSearch(how); });
        }

        QTest::newRow("GAF's Print, Header Details and a message box with the on-top calendar") << Path([this] {
            TfrmGAF* desk = teamDeskWithCalendar();
            if (!desk)
                return;
            ModalScript script;
            script.then(QStringLiteral("frmStretchToFit"), [this, desk](QWidget* w) {
                expectDialogInFront(QStringLiteral("the GAF's Print"), w, desk);
                userClick(w->findChild<QPushButton*>(QStringLiteral("btnOK")), QStringLiteral("Stretch to Fit's OK"));
            });
            clickThrough(desk->Button(QStringLiteral("cmdPrint")), QStringLiteral("the GAF's Print"), script);

            script.then(QStringLiteral("frmHdrDetGAF"), [this, desk](QWidget* w) {
                expectDialogInFront(QStringLiteral("the GAF's Header Details"), w, desk);
                pressEscapeIn(w, QStringLiteral("the GAF's Header Details"));
            });
            clickThrough(desk->Button(QStringLiteral("cmdHdr")), QStringLiteral("the GAF's Header Details"), script);

            TFrameEditorBase* notes = nullptr;
            for (auto* editor : desk->findChildren<TFrameEditorBase*>()) {
                if (editor->Inputs.FrameTitle == QLatin1String("Shift notes"))
                    notes = editor;
            }
            if (!notes)
                return fail(QStringLiteral("the Team desk has no Shift notes"));
            // This box is shown for real: its place is what is checked.
            expectMessageOver(QStringLiteral("Shift notes' Delete"), desk, notes->sbDelete, [](QMessageBox* box) {
                return box->button(QMessageBox::No) ? box->button(QMessageBox::No) : box->button(QMessageBox::Ok);
            });
            closeTeamDesk(desk);
        });

        for (const Turn how : {Turn::TaskBar, Turn::TitleBar, Turn::PagerRaise}) {
            QTest::addRow("GAF's Print with the on-top calendar, then %s the %s", qPrintable(turnName(how)),
                          how == Turn::TitleBar ? "Team desk" : "calendar")
                << Path([this, how] {
                       TfrmGAF* desk = teamDeskWithCalendar();
                       if (!desk)
                           return;
                       const QWidget* to = how == Turn::TitleBar ? static_cast<QWidget*>(desk) : frmCalendar;
                       printTeamDesk(desk, [this, to, how](QWidget* dialog) { turnWhileOpen(dialog, to, how); });
                   });
        }

        QTest::newRow("minimise a GAF and bring it back") << Path([this] {
            TfrmGAF* menu = shownGaf(MainMenu);
            if (!menu)
                return fail(QStringLiteral("the main-menu GAF is not up"));
            bringForward(menu);
            expectOwnWindowInFront(QStringLiteral("the start"), menu);
            minimiseAndBringBack(menu, menu);
        });

        QTest::newRow("minimise the main window and bring it back") << Path([this] {
            m_wm.activate(m_main);
            expectInUse(QStringLiteral("the task bar's click on the main window"), m_main);
            minimiseAndBringBack(m_main, m_main);
        });

        QTest::newRow("Select Template and the draft: the search, then title-bar clicks on a waiting window")
            << Path([this] {
                   ModalScript script;
                   viewerFromSearch(script, [this, &script](TfrmLevel3* viewer) {
                       m_wm.activate(frmSrch);
                       expect(QStringLiteral("the task bar's click on the search"), [this] {
                           return m_wm.client(frmSrch).shown() ? QString() : QStringLiteral("the search is not back");
                       });
                       changeRequest(viewer, script, [this](QWidget* dialog) { titleBarClicksKeepDialog(dialog, frmSrch); });
                   });
                   clickMainToolbar(QStringLiteral("cmdSrch"), script);
               });
        QTest::newRow("Stretch to Fit: the on-top calendar, then title-bar clicks on a waiting window") << Path([this] {
            if (TfrmGAF* desk = teamDeskWithCalendar())
                printTeamDesk(desk, [this](QWidget* dialog) { titleBarClicksKeepDialog(dialog, frmCalendar); });
        });

        QTest::newRow("search -> Documents -> viewer three times: maximised, restored, maximised again") << Path([this] {
            ModalScript script;
            script.then(QStringLiteral("frmSrch"), [this](QWidget* w) {
                expectInFront(QStringLiteral("Search"), w);
                const int row = search(QStringLiteral("torque"), TfrmSrch::ProcTab, frmSrch->pgProc, 1,
                                       QStringLiteral("Torque Settings"));
                for (int i = 1; i <= 3 && row >= 0; ++i) {
                    // One viewer at a time: each is a window of the same name.
                    ModalScript viewer;
                    viewer.then(QStringLiteral("frmLevel3"), [this, i](QWidget* w) {
                        expectMaximisedInFront(QStringLiteral("opening the viewer (%1 of 3)").arg(i), w);
                        restoreAndMaximiseAgain(w);
                        m_wm.close(w);
                    });
                    clickThrough(frmSrch->pgProc->viewport(),
                                 QStringLiteral("a double click on the search's document row (%1 of 3)").arg(i), viewer, 2,
                                 rowPoint(frmSrch->pgProc, row));
                }
                userClick(frmSrch->fnExit, QStringLiteral("the search's Exit"));
            });
            clickMainToolbar(QStringLiteral("cmdSrch"), script);
        });

        QTest::newRow("GAF's Print Screen preview: maximised, restored, maximised again, minimise") << Path([this] {
            TfrmGAF* menu = shownGaf(MainMenu);
            if (!menu)
                return fail(QStringLiteral("the main-menu GAF is not up"));
            ModalScript script;
            script.then(QStringLiteral("frmStretchToFit"), [this](QWidget* w) {
                userClick(w->findChild<QPushButton*>(QStringLiteral("btnOK")), QStringLiteral("Stretch to Fit's OK"));
            });
            script.then(QStringLiteral("TfrmPrintPreview"), [this](QWidget* w) {
                expectMaximisedInFront(QStringLiteral("the preview came up"), w);
                expect(QStringLiteral("the preview came up"), [this, w] { return offersMinimise(w); });
                restoreAndMaximiseAgain(w);
                m_wm.close(w);
            });
            // The preview is shown for real: its place is what is checked.
            Printer::setTestMode(QString());
            bringForward(menu);
            clickThrough(menu->Button(QStringLiteral("cmdPrint")), QStringLiteral("the main-menu GAF's Print"), script);
            Printer::setTestMode(m_dir.filePath(QStringLiteral("prints")));
        });

        QTest::newRow("search's Help and message in front of the search") << Path([this] {
            ModalScript script;
            script.then(QStringLiteral("frmSrch"), [this](QWidget* w) {
                expectInFrontWithKeyboard(QStringLiteral("Search"), w);
                userClick(frmSrch->fnHelp, QStringLiteral("the search's Help"));
                QWidget* help = nullptr;
                if (waitUntil([&] { return (help = shownWindow(QStringLiteral("frmHelpTopic"))) != nullptr; },
                              QStringLiteral("the search's Help showed no help window"))) {
                    expectLasting(QStringLiteral("the search's Help"), [this, help] {
                        return WmCheck::all({[this, help] { return WmCheck::inFront(m_wm, help); },
                                             [this, help] { return WmCheck::hasFocus(m_wm, help); }});
                    });
                    m_wm.close(help);
                    waitUntil([help] { return !help->isVisible(); }, QStringLiteral("the help's close did not close it"));
                }
                frmSrch->dfText->clear();
                expectMessageOver(QStringLiteral("the search's OK with no text"), w, frmSrch->fnOK,
                                  [](QMessageBox* box) { return box->buttons().constFirst(); });
                userClick(frmSrch->fnExit, QStringLiteral("the search's Exit"));
            });
            clickMainToolbar(QStringLiteral("cmdSrch"), script);
        });

        QTest::newRow("on-top calendar clear of the GAF's toolbar, Stretch to Fit over the GAF") << Path([this] {
            TfrmGAF* desk = openFromMainMenu(TeamDesk);
            if (!desk)
                return;
            expectInUse(QStringLiteral("opening the Team desk"), desk);
            auto* calendarFrame = desk->findChild<TFrameCalendar*>();
            if (!calendarFrame)
                return fail(QStringLiteral("the Team desk has no calendar frame"));
            userClick(calendarFrame->Button3, QStringLiteral("the calendar frame's StayOnTop"));
            if (!waitUntil([] { return frmCalendar && frmCalendar->isVisible(); },
                           QStringLiteral("the on-top calendar did not come up")))
                return;
            expectLasting(QStringLiteral("the calendar's StayOnTop"), [this, desk] {
                const WmView::Client calendar = m_wm.client(frmCalendar);
                const QRect gaf = m_wm.client(desk).area;
                const QRect toolbar(desk->pToolbar->mapToGlobal(QPoint()), desk->pToolbar->size());
                QStringList wrong;
                if (!calendar.shown() || !calendar.stayOnTop())
                    wrong.append(QStringLiteral("it is not on the screen kept on top"));
                if (calendar.frame.intersects(toolbar))
                    wrong.append(QStringLiteral("it covers the GAF's toolbar"));
                if (calendar.frame.contains(gaf.center()))
                    wrong.append(QStringLiteral("it covers the middle of the GAF"));
                if (!gaf.contains(calendar.frame))
                    wrong.append(QStringLiteral("it is not within the GAF"));
                if (wrong.isEmpty())
                    return QString();
                return QStringLiteral("the on-top calendar is misplaced: %1 (%2)")
                    .arg(wrong.join(QStringLiteral(", ")), m_wm.describe(calendar));
            });
            // The user was in the calendar last: the GAF's Print, clicked
            // before the desktop has told the program of the turn back to the
            // GAF, still opens over the GAF it prints.
            m_wm.activate(frmCalendar);
            if (!QTest::qWaitFor([] { return frmCalendar->isActiveWindow(); }, 5000))
                fail(QStringLiteral("the calendar did not become the active window\n") + m_wm.describe());
            printTeamDesk(desk, [this, desk](QWidget* w) {
                expect(QStringLiteral("the GAF's Print"), [this, w, desk] {
                    const QPoint offCentre = m_wm.client(w).frame.center() - m_wm.client(desk).area.center();
                    if (offCentre.manhattanLength() <= 64)
                        return QString();
                    return QStringLiteral("Stretch to Fit is %1,%2 off the GAF's centre")
                        .arg(offCentre.x())
                        .arg(offCentre.y());
                });
            });
        });

        QTest::newRow("re-logon") << Path([this] {
            ModalScript script;
            scriptLogon(script, QStringLiteral("MBROWN"));
            clickMainToolbar(QStringLiteral("cmdLogon"), script);
            TfrmGAF* menu = nullptr;
            if (!waitUntil([&] { return (menu = shownGaf(MainMenu)) != nullptr; },
                           QStringLiteral("the main-menu GAF did not open")))
                return;
            expectInUse(QStringLiteral("the re-logon"), menu);
        });

        QTest::newRow("cancelled re-logon") << Path([this] {
            TfrmGAF* documents = openFromMainMenu(DocumentControl);
            if (!documents)
                return;
            expectInUse(QStringLiteral("opening a GAF"), documents);
            const auto screen = [this] {
                QStringList shown;
                for (const WmView::Client& c : m_wm.ourWindows()) {
                    if (c.shown())
                        shown.prepend(c.name);
                }
                return shown;
            };
            // The user turns to the main window for its Logon button.
            bringForward(m_main);
            const QStringList before = screen();
            ModalScript script;
            scriptLogon(script, QString());
            clickMainToolbar(QStringLiteral("cmdLogon"), script);
            expect(QStringLiteral("the logon's Cancel"), [&] {
                const QStringList after = screen();
                return after == before ? QString()
                                       : QStringLiteral("the windows on the screen (top first) were %1, now %2")
                                             .arg(before.join(QStringLiteral(", ")), after.join(QStringLiteral(", ")));
            });
            expectInUse(QStringLiteral("the logon's Cancel"), m_main);
            m_wm.close(documents);
        });
    }

    void paths()
    {
        QFETCH(Path, path);
        path();
        verifyNoFailures();
    }

    // The window manager's close of the main window while the logon's
    // dashboard is up ends the program: none of its windows stays on the screen.
    void closingTheMainWindowDuringTheDashboard()
    {
        for (TfrmGAF* gaf : shownGafs())
            gaf->close();
        delete m_main;
        auto* main = m_main = new TfrmJread;
        frmJread = main;
        main->Arguments = {};
        QVERIFY(main->FormCreate());
        main->showMaximized();
        ModalScript script;
        script.then(QStringLiteral("frmJLogon"), [this](QWidget* logon) {
            answer(*static_cast<TfrmJLogon*>(logon), QStringLiteral("JSMITH"));
        });
        script.then(QStringLiteral("frmUnrd"), [this, main](QWidget* dashboard) {
            expectInFront(QStringLiteral("the dashboard came up"), dashboard);
            m_wm.close(main);
        });
        QTimer::singleShot(0, main, &TfrmJread::FormActivate);
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, this, [this] {
            fail(QStringLiteral("the window manager's close did not end the program\n") + m_wm.describe());
            QCoreApplication::exit(1);
        });
        giveUp.start(20000);
        const int code = QCoreApplication::exec();
        giveUp.stop();
        QVERIFY(script.done());
        QCOMPARE(code, 0);
        expect(QStringLiteral("the end of the program"), [this] {
            QStringList shown;
            for (const WmView::Client& c : m_wm.ourWindows()) {
                if (c.shown())
                    shown.append(c.name);
            }
            return shown.isEmpty() ? QString()
                                   : QStringLiteral("still on the screen: %1").arg(shown.join(QStringLiteral(", ")));
        });
        verifyNoFailures();
    }
};

JUVA_TEST_MAIN(TestWmPaths)
#include "tst_wmpaths.moc"
