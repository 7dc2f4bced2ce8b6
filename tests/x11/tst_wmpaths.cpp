// What a window manager makes of the program's windows on the demo
// installation, run under a real X server with the window manager that
// scripts/x11-tests.sh starts. The program starts as it does for a user, is
// driven through its own windows, and after each step the window the user must
// use next is on the screen and in front of the program's other windows; the
// main window and the GAF windows are windows of their own, and every modal
// window is a dialog of the window it was opened from, in front of the
// program's other windows and with the keyboard whatever window the user turns
// to; minimising a window minimises the program, which stays so until the user
// brings a window back.
#include <QtTest>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>

#include <cstdlib>
#include <memory>
#include <optional>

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

// How the user turns to a window that is not the one in front: its task-bar
// entry, or a click on its title bar.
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

// What the window manager does to some windows moment by moment, from the X
// server's events on a connection of its own: each change of a window's
// WM_STATE and each map of it, in the order they came, so that a window that
// comes back on the screen is seen however short its moment there. Also the
// window the window manager names active (_NET_ACTIVE_WINDOW).
class ScreenMoments
{
public:
    explicit ScreenMoments(const QList<xcb_window_t>& windows = {})
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            qFatal("No X server: DISPLAY=%s", qgetenv("DISPLAY").constData());
        const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        for (const xcb_window_t w : windows) {
            xcb_change_window_attributes(m_connection, w, XCB_CW_EVENT_MASK, &mask);
            m_off.insert(w, false);
        }
        m_wmState = atom("WM_STATE");
        // Events selected before the round trip come from here on.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        m_clock.start();
    }
    ~ScreenMoments() { xcb_disconnect(m_connection); }
    ScreenMoments(const ScreenMoments&) = delete;
    ScreenMoments& operator=(const ScreenMoments&) = delete;

    // A line for each time since the last call that a watched window came
    // back on the screen (mapped, or WM_STATE Normal) after it had gone off
    // it (WM_STATE Iconic).
    QStringList cameBack(const WmView& wm)
    {
        QStringList lines;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            const quint8 type = event->response_type & 0x7f;
            xcb_window_t w = XCB_WINDOW_NONE;
            bool back = false;
            if (type == XCB_MAP_NOTIFY) {
                w = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window;
                back = true;
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                if (change->atom == m_wmState && change->state == XCB_PROPERTY_NEW_VALUE) {
                    w = change->window;
                    const int state = wmState(w);
                    if (state == IconicState && m_off.contains(w))
                        m_off[w] = true;
                    back = state == NormalState;
                }
            }
            std::free(event);
            if (back && m_off.value(w)) {
                lines.append(QStringLiteral("%1 came back on the screen at %2 ms")
                                 .arg(wm.nameOf(w), QString::number(m_clock.elapsed())));
                m_off[w] = false;
            }
        }
        return lines;
    }

    xcb_window_t activeWindow() const
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const QList<quint32> active = property(root, atom("_NET_ACTIVE_WINDOW"));
        return active.isEmpty() ? xcb_window_t(XCB_WINDOW_NONE) : active.first();
    }

private:
    static constexpr int NormalState = 1;
    static constexpr int IconicState = 3;

    xcb_atom_t atom(const char* name) const
    {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, uint16_t(qstrlen(name)), name),
                                  nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    QList<quint32> property(xcb_window_t w, xcb_atom_t name) const
    {
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, w, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 16),
                                   nullptr),
            &std::free);
        QList<quint32> values;
        if (!reply || reply->format != 32)
            return values;
        const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
        for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
            values.append(data[i]);
        return values;
    }
    int wmState(xcb_window_t w) const
    {
        const QList<quint32> state = property(w, m_wmState);
        return state.isEmpty() ? -1 : int(state.first());
    }

    xcb_connection_t* m_connection;
    xcb_atom_t m_wmState = XCB_ATOM_NONE;
    // Each window watched, and whether it has gone off the screen.
    QHash<xcb_window_t, bool> m_off;
    QElapsedTimer m_clock;
};

const QString MainMenu = QStringLiteral("MNUMNUMNU");
const QString TeamDesk = QStringLiteral("OPSMNTTDK");
const QString DocumentControl = QStringLiteral("QUADOCPRC");
// The GAF that the search for "torque" finds among the Graphical Filters.
const QString AssemblyGaf = QStringLiteral("OPSPRDASM");

// The logon dialog answered with user and the demo's password, or cancelled
// when user is empty.
void answer(TfrmJLogon& logon, const QString& user)
{
    if (user.isEmpty()) {
        logon.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        return;
    }
    logon.eUser()->setText(user);
    logon.ePassword()->setText(QStringLiteral("DEMO"));
    logon.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
}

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
    QTemporaryDir m_dir;
    QString m_startFolder;
    TfrmJread* m_main = nullptr;
    WmView m_wm;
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
        const QString failure = WmCheck::waitForLasting(m_wm, check);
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

    // With window (a modal one) open, the user turns to another window the
    // way how says: window stays in front, with the keyboard and shown active.
    // Where it does not, the user goes back to it (its task-bar entry) for the
    // rest of the path.
    void turnWhileOpen(QWidget* window, const QWidget* to, Turn how)
    {
        QString step = QStringLiteral("%1 %2 with %3 open").arg(turnName(how), to->objectName(), window->objectName());
        if (how == Turn::TitleBar) {
            // The program puts the windows in their places a moment after the
            // window to answer came up: the user's click waits for that.
            QString refused;
            QList<xcb_window_t> covering;
            if (const QString failure = WmCheck::waitFor(m_wm,
                                                         [&] {
                                                             refused = m_wm.clickTitleBar(to, &covering);
                                                             return refused.isEmpty() || mayCover(window, covering)
                                                                 ? QString()
                                                                 : refused;
                                                         });
                !failure.isEmpty())
                return fail(QStringLiteral("%1 cannot be done: %2").arg(step, failure));
            if (!refused.isEmpty()) {
                // Out of the user's reach behind the window he must answer:
                // he turns to it by its task-bar entry.
                how = Turn::TaskBar;
                step = QStringLiteral("%1 %2 with %3 open").arg(turnName(how), to->objectName(), window->objectName());
            }
        }
        if (how == Turn::TaskBar)
            m_wm.activate(to);
        else if (how == Turn::PagerRaise) {
            m_wm.raise(to);
            // The window manager raises the window in its own time, the
            // program answers once it sees it: what stands then is judged.
            constexpr int RaiseAndAnswerMs = 1000;
            QTest::qWait(RaiseAndAnswerMs);
        }
        // The window manager turns to the window first; what the program does
        // about it is judged from then on.
        if (how != Turn::PagerRaise && !m_wm.waitForFocusTurn())
            fail(QStringLiteral("after %1: the window manager did not turn the focus\n%2").arg(step, m_wm.describe()));
        // The window manager brings a minimised window back on the task bar's click.
        if (how == Turn::TaskBar) {
            expect(step, [this, to] {
                return m_wm.client(to).shown() ? QString() : QStringLiteral("%1 is not back").arg(to->objectName());
            });
        }
        const QString failure = WmCheck::waitForLasting(m_wm, [this, window] { return answersNow(window); });
        if (failure.isEmpty())
            return;
        fail(QStringLiteral("after %1: %2").arg(step, failure));
        m_wm.activate(window);
        WmCheck::waitFor(m_wm, [this, window] { return WmCheck::hasFocus(m_wm, window); });
    }

    // Whether the windows covering another are ones that may: the window the
    // user must answer, and the window it is kept above, which window
    // managers raise together with it (a window that gave up its on-top
    // state stays below them until the dialog closes).
    bool mayCover(const QWidget* answering, const QList<xcb_window_t>& covering) const
    {
        QList<xcb_window_t> may{xcb_window_t(answering->internalWinId())};
        const QWindow* owner = answering->windowHandle() ? answering->windowHandle()->transientParent() : nullptr;
        if (owner)
            may.append(xcb_window_t(owner->winId()));
        return !covering.isEmpty()
            && std::all_of(covering.cbegin(), covering.cend(), [&may](xcb_window_t id) { return may.contains(id); });
    }

    // The window the user deals with now: in front, what he types goes there
    // and the window manager shows it active.
    QString answersNow(const QWidget* window) const
    {
        return WmCheck::all({[this, window] { return WmCheck::inFront(m_wm, window); },
                             [this, window] { return WmCheck::hasFocus(m_wm, window); },
                             [this, window] { return WmCheck::isActive(m_wm, window); }});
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
            QTest::keyClick(window, Qt::Key_Escape);
        }
    }

    // The user minimises window with its title bar's button: every window of
    // the program that was on the screen goes down and stays down, none coming
    // back on the way. Then the task bar's click on back brings back the
    // windows that were on the screen, and no other, the window the program
    // waits on (else back) in front with the keyboard, the maximised ones
    // still maximised.
    void minimiseAndBringBack(QWidget* window, QWidget* back)
    {
        QList<xcb_window_t> shown;
        QList<xcb_window_t> maximised;
        for (const WmView::Client& c : m_wm.ourWindows()) {
            if (!c.shown())
                continue;
            shown.append(c.id);
            if (c.maximised())
                maximised.append(c.id);
        }
        const QString minimise = QStringLiteral("the minimise of %1").arg(window->objectName());
        if (!shown.contains(xcb_window_t(window->internalWinId())))
            return fail(QStringLiteral("%1 cannot be done: it is not on the screen\n%2").arg(minimise, m_wm.describe()));
        m_wm.iconify(window);
        // Once minimised, a window that is on the screen again came back by itself.
        QList<xcb_window_t> down;
        QStringList cameBack;
        expectLasting(minimise, [&] {
            for (const WmView::Client& c : m_wm.ourWindows()) {
                if (c.minimised() && !down.contains(c.id))
                    down.append(c.id);
                else if (c.shown() && down.contains(c.id) && !cameBack.contains(c.name))
                    cameBack.append(c.name);
            }
            if (!cameBack.isEmpty())
                return QStringLiteral("back on the screen after it was minimised: %1")
                    .arg(cameBack.join(QStringLiteral(", ")));
            return WmCheck::everyWindowMinimised(m_wm, shown);
        });
        m_wm.activate(back);
        QWidget* front = ModalWindow::Active();
        if (!front || !shown.contains(xcb_window_t(front->internalWinId())))
            front = back;
        expectLasting(QStringLiteral("the task bar's click on %1").arg(back->objectName()), [&] {
            QList<std::function<QString()>> checks;
            checks.append([&] {
                const QList<WmView::Client> ours = m_wm.ourWindows();
                QStringList wrong;
                for (const xcb_window_t id : std::as_const(shown)) {
                    const auto c = std::find_if(ours.cbegin(), ours.cend(),
                                                [id](const WmView::Client& c) { return c.id == id; });
                    if (c == ours.cend())
                        wrong.append(QStringLiteral("%1 is not back: gone from the window manager's windows")
                                         .arg(m_wm.nameOf(id)));
                    else if (!c->shown())
                        wrong.append(QStringLiteral("%1 is not back (%2)").arg(c->name, m_wm.describe(*c)));
                }
                for (const WmView::Client& c : ours) {
                    if (c.shown() && !shown.contains(c.id))
                        wrong.append(QStringLiteral("%1 is back on the screen but was not before").arg(c.name));
                }
                return wrong.join(QStringLiteral(", "));
            });
            checks.append([&] { return WmCheck::inFront(m_wm, front); });
            checks.append([&] { return WmCheck::hasFocus(m_wm, front); });
            for (const xcb_window_t id : std::as_const(maximised)) {
                checks.append([this, id] {
                    const QWidget* w = widgetOf(id);
                    return w ? WmCheck::maximised(m_wm, w)
                             : QStringLiteral("%1 is no window of the program any more").arg(m_wm.nameOf(id));
                });
            }
            return WmCheck::all(checks);
        });
    }

    // The user minimises window with its title bar's button: every window of
    // the program that was on the screen goes off it (Iconic) and stays off
    // for a lasting moment, and none comes back on the screen on the way,
    // however short its moment there. Answers the windows that were on the
    // screen.
    QList<QPointer<QWidget>> expectMinimiseHolds(QWidget* window)
    {
        QList<QPointer<QWidget>> shown;
        QList<xcb_window_t> ids;
        for (const WmView::Client& c : m_wm.ourWindows()) {
            if (!c.shown())
                continue;
            ids.append(c.id);
            if (QWidget* w = widgetOf(c.id))
                shown.append(w);
        }
        ScreenMoments moments(ids);
        m_wm.iconify(window);
        QStringList cameBack;
        const QString failure = WmCheck::waitForLasting(m_wm, [&] {
            cameBack += moments.cameBack(m_wm);
            QStringList up;
            for (const WmView::Client& c : m_wm.ourWindows()) {
                if (ids.contains(c.id) && (c.wmState != 3 || c.viewable))
                    up.append(m_wm.describe(c));
            }
            QStringList wrong = cameBack;
            if (!up.isEmpty())
                wrong.append(QStringLiteral("not minimised: %1").arg(up.join(QStringLiteral("; "))));
            return wrong.join(QStringLiteral(", "));
        });
        if (!failure.isEmpty())
            fail(QStringLiteral("after the minimise of %1: %2").arg(window->objectName(), failure));
        return shown;
    }

    // The program brought back by the task bar's click on clicked: the
    // windows that were on the screen come back, and no other; the window the
    // program waits on (else clicked) is in front with the keyboard, and
    // clicked is right under it, over the program's other windows, as the X
    // server stacks their frames.
    void expectBroughtBackBy(QWidget* clicked, const QList<QPointer<QWidget>>& shown)
    {
        m_wm.activate(clicked);
        QWidget* front = ModalWindow::Active();
        if (!shown.contains(front))
            front = clicked;
        expectLasting(QStringLiteral("the task bar's click on %1").arg(clicked->objectName()), [&] {
            QStringList wrong;
            QStringList order; // the program's windows on the screen, the topmost first
            for (const WmView::Client& c : m_wm.ourWindows()) {
                QWidget* w = widgetOf(c.id);
                if (c.shown())
                    order.prepend(c.name);
                if (c.shown() != shown.contains(w))
                    wrong.append(c.shown() ? QStringLiteral("%1 is back on the screen but was not before").arg(c.name)
                                           : QStringLiteral("%1 is not back").arg(c.name));
            }
            QStringList top = {m_wm.nameOf(xcb_window_t(front->internalWinId()))};
            if (clicked != front)
                top.append(m_wm.nameOf(xcb_window_t(clicked->internalWinId())));
            if (order.mid(0, top.size()) != top)
                wrong.append(QStringLiteral("the windows on the screen, the topmost first, are %1, not %2 first")
                                 .arg(order.join(QStringLiteral(", ")), top.join(QStringLiteral(", "))));
            wrong.append(WmCheck::inFront(m_wm, front));
            wrong.append(WmCheck::hasFocus(m_wm, front));
            wrong.removeAll(QString());
            return wrong.join(QStringLiteral(", "));
        });
    }

    // With dialog open, the user brings window `to` forward with its
    // task-bar entry, then clicks a few times the title bar of a window that
    // waits on the dialog (the topmost whose title bar he can reach: the
    // window behind the dialog, unless the dialog covers it): each time the
    // dialog comes back in front, and it has the keyboard and is the window
    // the window manager names active, for a lasting moment.
    void titleBarClicksKeepDialog(QWidget* dialog, const QWidget* to)
    {
        ScreenMoments moments;
        const auto dialogIsActive = [this, &moments, dialog] {
            const xcb_window_t active = moments.activeWindow();
            return active == xcb_window_t(dialog->internalWinId())
                ? QString()
                : QStringLiteral("the window manager names %1 active").arg(m_wm.nameOf(active));
        };
        const auto dialogInUse = [&] {
            return WmCheck::all({[this, dialog] { return WmCheck::inFront(m_wm, dialog); },
                                 [this, dialog] { return WmCheck::hasFocus(m_wm, dialog); }, dialogIsActive});
        };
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
            if (const QString failure = WmCheck::waitForLasting(m_wm, dialogInUse); !failure.isEmpty())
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

    // The search for "torque" opens "Assembly of Pump Housings" from its
    // Documents tab and, with the search back beside the viewer, the viewer's
    // Change Request: the search brought forward and clicks on the title
    // bar of a window that waits leave Select Template, then the draft
    // editor, in front and active.
    void changeRequestWithTitleBarClicks()
    {
        ModalScript script;
        script.then(QStringLiteral("frmSrch"), [this](QWidget*) {
            const int row =
                search(QStringLiteral("torque"), frmSrch->pgProc, 1, QStringLiteral("Assembly of Pump Housings"));
            if (row >= 0) {
                frmSrch->PageControl->setCurrentIndex(TfrmSrch::ProcTab);
                frmSrch->pgProcDblClick(row);
            }
            frmSrch->close();
        });
        script.then(QStringLiteral("frmLevel3"), [this](QWidget* w) {
            expectInFront(QStringLiteral("a double click on the search's document row"), w);
            m_wm.activate(frmSrch);
            expect(QStringLiteral("the task bar's click on the search"), [this] {
                return m_wm.client(frmSrch).shown() ? QString() : QStringLiteral("the search is not back");
            });
            clickIn(w, static_cast<TfrmLevel3*>(w)->DASButton);
            w->close();
        });
        script.then(QStringLiteral("frmSelectTemplate"), [this](QWidget* w) {
            titleBarClicksKeepDialog(w, frmSrch);
            pressEscapeIn(w, QStringLiteral("the title-bar clicks"));
        });
        script.then(QStringLiteral("frmDASedit"), [this](QWidget* w) {
            titleBarClicksKeepDialog(w, frmSrch);
            frmDASedit->FnCancelClick();
        });
        clickMainToolbar(QStringLiteral("cmdSrch"));
        if (!script.done())
            fail(QStringLiteral("a window of the path did not come up"));
    }

    // The main window's GAF command, as a hot spot of a GAF sends it.
    TfrmGAF* openGaf(const QString& key)
    {
        QString text = key;
        m_main->Commands().HandleGafCommand(m_main, GafCommand::Open, nullptr, -1, text);
        return shownGaf(key);
    }

    // The main window brought to the front as a user's click on it does,
    // then the click on its toolbar button.
    void clickMainToolbar(const QString& name)
    {
        bringMainWindowForward();
        QTest::mouseClick(m_main->Commands().Toolbar->button(name), Qt::LeftButton);
    }
    // A click on a button of window: the window manager activates the window
    // on the press, before the button acts.
    void clickIn(QWidget* window, QWidget* button)
    {
        m_wm.activate(window);
        if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000))
            fail(QStringLiteral("%1 did not become the active window\n%2").arg(window->objectName(), m_wm.describe()));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void bringMainWindowForward()
    {
        m_wm.activate(m_main);
        expectInFront(QStringLiteral("a click on the main window"), m_main);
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
            QTest::mouseClick(frmUnrd->Image3, Qt::LeftButton);
        });
    }

    // The search for text on its tab; the row of the grid's column that holds key.
    int search(const QString& text, TAdvGridExt* grid, int column, const QString& key)
    {
        frmSrch->rbFull->setChecked(true);
        frmSrch->dfText->setPlainText(text);
        frmSrch->fnOKClick();
        const int row = rowOf(*grid, column, key);
        if (row < 0)
            fail(QStringLiteral("the search for \"%1\" did not find %2").arg(text, key));
        return row;
    }

    // The search, opened by opening, finds the Assembly GAF on its Graphical
    // Filters tab and opens it; withGaf acts on the GAF; the GAF is closed,
    // then the search.
    void searchToGaf(const std::function<void()>& opening,
                     const std::function<void(QWidget* search, TfrmGAF* gaf)>& withGaf = {})
    {
        ModalScript script;
        script.then(QStringLiteral("frmSrch"), [this, withGaf](QWidget* w) {
            expectInFront(QStringLiteral("Search"), w);
            const int row = search(QStringLiteral("torque"), frmSrch->pgFlow, 0, AssemblyGaf);
            if (row >= 0) {
                frmSrch->PageControl->setCurrentIndex(TfrmSrch::FlowTab);
                frmSrch->pgFlowClick(row);
                TfrmGAF* gaf = shownGaf(AssemblyGaf);
                if (!gaf) {
                    fail(QStringLiteral("no window of %1 came up").arg(AssemblyGaf));
                } else {
                    expectInUse(QStringLiteral("a click on the search's GAF row"), gaf);
                    // It opens maximised; the user turns to it once it has.
                    expectLasting(QStringLiteral("the GAF opened from the search"),
                                  [this, gaf] { return WmCheck::maximised(m_wm, gaf); });
                    if (withGaf)
                        withGaf(w, gaf);
                    gaf->close();
                    expectInFront(QStringLiteral("closing the GAF opened from the search"), w);
                }
            }
            frmSrch->close();
        });
        opening();
        if (!script.done())
            fail(QStringLiteral("the search did not come up"));
    }

    // The search for "torque" opens "Assembly of Pump Housings" from its
    // Documents tab, and the viewer its Change Request; Select Template is
    // left with Escape and the draft editor that follows is cancelled. With
    // how, the user turns to the search while each of them is open: they stay
    // in front with the keyboard. The viewer has the keyboard again after the
    // draft.
    void changeRequestFromSearch(std::optional<Turn> how)
    {
        ModalScript script;
        TfrmLevel3* viewer = nullptr;
        const auto turnToSearch = [this, how](QWidget* dialog) {
            if (how)
                turnWhileOpen(dialog, frmSrch, *how);
        };
        script.then(QStringLiteral("frmSrch"), [this](QWidget* w) {
            expectInFront(QStringLiteral("Search"), w);
            const int row =
                search(QStringLiteral("torque"), frmSrch->pgProc, 1, QStringLiteral("Assembly of Pump Housings"));
            if (row >= 0) {
                frmSrch->PageControl->setCurrentIndex(TfrmSrch::ProcTab);
                frmSrch->pgProcDblClick(row);
                expectInFront(QStringLiteral("closing the viewer"), w);
            }
            frmSrch->close();
        });
        script.then(QStringLiteral("frmLevel3"), [this, how, &viewer](QWidget* w) {
            viewer = static_cast<TfrmLevel3*>(w);
            expectInFront(QStringLiteral("a double click on the search's document row"), w);
            if (how == Turn::TitleBar || how == Turn::PagerRaise) {
                // The search, which made way for the viewer, back beside it.
                m_wm.activate(frmSrch);
                expect(QStringLiteral("the task bar's click on the search"), [this] {
                    return m_wm.client(frmSrch).shown() ? QString() : QStringLiteral("the search is not back");
                });
            }
            clickIn(w, viewer->DASButton);
            expectLasting(QStringLiteral("cancelling the draft"), [this, w] { return answersNow(w); });
            w->close();
        });
        script.then(QStringLiteral("frmSelectTemplate"), [this, &viewer, turnToSearch](QWidget* w) {
            expectDialogInFront(QStringLiteral("the viewer's Change Request"), w, viewer);
            turnToSearch(w);
            pressEscapeIn(w, QStringLiteral("Select Template came up"));
        });
        script.then(QStringLiteral("frmDASedit"), [this, &viewer, turnToSearch](QWidget* w) {
            expectDialogInFront(QStringLiteral("the template list's Cancel"), w, viewer);
            turnToSearch(w);
            frmDASedit->FnCancelClick();
        });
        clickMainToolbar(QStringLiteral("cmdSrch"));
        if (!script.done())
            fail(QStringLiteral("a window of the path did not come up"));
        expect(QStringLiteral("closing the search"), [this] { return WmCheck::inFront(m_wm, m_main); });
    }

    // The Team desk GAF with its calendar kept on top, moved by the user to
    // the middle of the screen; nullptr when either does not come up.
    TfrmGAF* teamDeskWithCalendar()
    {
        TfrmGAF* desk = openGaf(TeamDesk);
        if (!desk) {
            fail(QStringLiteral("the Team desk GAF did not open"));
            return nullptr;
        }
        expectInUse(QStringLiteral("opening the Team desk"), desk);
        auto* calendarFrame = desk->findChild<TFrameCalendar*>();
        if (!calendarFrame) {
            fail(QStringLiteral("the Team desk has no calendar frame"));
            return nullptr;
        }
        QTest::mouseClick(calendarFrame->Button3, Qt::LeftButton);
        if (!frmCalendar || !frmCalendar->isVisible()) {
            fail(QStringLiteral("the on-top calendar did not come up"));
            return nullptr;
        }
        const QRect screen = frmCalendar->screen()->availableGeometry();
        frmCalendar->move(screen.center() - frmCalendar->rect().center());
        expect(QStringLiteral("the calendar's StayOnTop"), [this] {
            const WmView::Client c = m_wm.client(frmCalendar);
            return c.shown() && c.frame.contains(frmCalendar->screen()->availableGeometry().center())
                ? QString()
                : QStringLiteral("the on-top calendar is not shown in the middle (%1)").arg(m_wm.describe(c));
        });
        return desk;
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

    // The message box that the program shows next for real, answered by its
    // first button once it is a dialog of opener in front with the keyboard;
    // act makes it come up.
    void expectMessageOver(const QString& step, const QWidget* opener, const std::function<void()>& act)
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
            box->buttons().constFirst()->click();
        });
        poll.start(10);
        act();
        MessageBox::setTestMode(true);
        if (!cameUp)
            fail(QStringLiteral("%1 showed no message box").arg(step));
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
                if (QWidget* w = ModalWindow::Active())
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

        QTest::newRow("GAF's search -> Graphical Filters -> GAF") << Path([this] {
            TfrmGAF* menu = shownGaf(MainMenu);
            if (!menu)
                return fail(QStringLiteral("the main-menu GAF is not up"));
            searchToGaf([menu] { QTest::mouseClick(menu->Button(QStringLiteral("cmdSrch")), Qt::LeftButton); });
            expectOwnWindowInFront(QStringLiteral("closing the search"), menu);
        });

        QTest::newRow("main window's search -> Graphical Filters -> GAF") << Path([this] {
            searchToGaf([this] { clickMainToolbar(QStringLiteral("cmdSrch")); });
            expect(QStringLiteral("closing the search"), [this] { return WmCheck::inFront(m_wm, m_main); });
        });

        QTest::newRow("search -> Documents -> viewer -> Change Request")
            << Path([this] { changeRequestFromSearch(std::nullopt); });
        for (const Turn how : {Turn::TaskBar, Turn::TitleBar, Turn::PagerRaise}) {
            QTest::addRow("viewer's Change Request, then %s the search", qPrintable(turnName(how)))
                << Path([this, how] { changeRequestFromSearch(how); });
        }

        QTest::newRow("GAF's Print, Header Details and a message box with the on-top calendar") << Path([this] {
            TfrmGAF* desk = teamDeskWithCalendar();
            if (!desk)
                return;
            ModalScript script;
            script.then(QStringLiteral("frmStretchToFit"), [this, desk](QWidget* w) {
                expectDialogInFront(QStringLiteral("the GAF's Print"), w, desk);
                w->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            });
            clickIn(desk, desk->Button(QStringLiteral("cmdPrint")));
            if (!script.done())
                fail(QStringLiteral("Stretch to Fit did not come up"));

            script.then(QStringLiteral("frmHdrDetGAF"), [this, desk](QWidget* w) {
                expectDialogInFront(QStringLiteral("the GAF's Header Details"), w, desk);
                static_cast<QDialog*>(w)->reject();
            });
            clickIn(desk, desk->Button(QStringLiteral("cmdHdr")));
            if (!script.done())
                fail(QStringLiteral("Header Details did not come up"));

            TFrameEditorBase* notes = nullptr;
            for (auto* editor : desk->findChildren<TFrameEditorBase*>()) {
                if (editor->Inputs.FrameTitle == QLatin1String("Shift notes"))
                    notes = editor;
            }
            if (!notes)
                return fail(QStringLiteral("the Team desk has no Shift notes"));
            // This box is shown for real: its place is what is checked.
            MessageBox::setTestMode(false);
            bool boxCameUp = false;
            QTimer poll;
            connect(&poll, &QTimer::timeout, this, [this, &poll, &boxCameUp, desk] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || !box->isVisible())
                    return;
                poll.stop();
                boxCameUp = true;
                expectDialogInFront(QStringLiteral("Shift notes' Delete"), box, desk);
                QAbstractButton* no = box->button(QMessageBox::No) ? box->button(QMessageBox::No)
                                                                    : box->button(QMessageBox::Ok);
                no->click();
            });
            poll.start(10);
            clickIn(desk, notes->sbDelete);
            MessageBox::setTestMode(true);
            if (!boxCameUp)
                fail(QStringLiteral("Shift notes' Delete showed no message box"));
            desk->close();
        });

        for (const Turn how : {Turn::TaskBar, Turn::TitleBar, Turn::PagerRaise}) {
            QTest::addRow("GAF's Print with the on-top calendar, then %s the calendar", qPrintable(turnName(how)))
                << Path([this, how] {
                       TfrmGAF* desk = teamDeskWithCalendar();
                       if (!desk)
                           return;
                       ModalScript script;
                       script.then(QStringLiteral("frmStretchToFit"), [this, desk, how](QWidget* w) {
                           expectDialogInFront(QStringLiteral("the GAF's Print"), w, desk);
                           turnWhileOpen(w, frmCalendar, how);
                           pressEscapeIn(w, QStringLiteral("turning to the calendar"));
                       });
                       clickIn(desk, desk->Button(QStringLiteral("cmdPrint")));
                       if (!script.done())
                           fail(QStringLiteral("Stretch to Fit did not come up"));
                       desk->close();
                   });
        }

        QTest::newRow("minimise a GAF and bring it back") << Path([this] {
            TfrmGAF* menu = shownGaf(MainMenu);
            if (!menu)
                return fail(QStringLiteral("the main-menu GAF is not up"));
            expectOwnWindowInFront(QStringLiteral("the start"), menu);
            minimiseAndBringBack(menu, menu);
        });

        QTest::newRow("minimise the main window and bring it back") << Path([this] {
            m_wm.activate(m_main);
            expectInUse(QStringLiteral("the task bar's click on the main window"), m_main);
            minimiseAndBringBack(m_main, m_main);
        });

        QTest::newRow("GAF from the search: minimise the GAF and bring it back") << Path([this] {
            searchToGaf([this] { clickMainToolbar(QStringLiteral("cmdSrch")); },
                        [this](QWidget*, TfrmGAF* gaf) { minimiseAndBringBack(gaf, gaf); });
        });

        // The search stepped aside for the GAF opened from it (hidden, out of
        // the task bar): the user's minimise of another window takes the
        // program down, and it comes back with the window he clicks in the
        // task bar, the search still aside.
        QTest::newRow("GAF from the search: minimise the main-menu GAF, then the main window") << Path([this] {
            TfrmGAF* menu = shownGaf(MainMenu);
            if (!menu)
                return fail(QStringLiteral("the main-menu GAF is not up"));
            searchToGaf([menu] { QTest::mouseClick(menu->Button(QStringLiteral("cmdSrch")), Qt::LeftButton); },
                        [this, menu](QWidget*, TfrmGAF*) { expectBroughtBackBy(m_main, expectMinimiseHolds(menu)); });
        });
        QTest::newRow("GAF from the search: minimise the main window at once, then the GAF") << Path([this] {
            searchToGaf([this] { clickMainToolbar(QStringLiteral("cmdSrch")); },
                        [this](QWidget*, TfrmGAF* gaf) { expectBroughtBackBy(gaf, expectMinimiseHolds(m_main)); });
        });

        QTest::newRow("Select Template and the draft: the search, then title-bar clicks on a waiting window")
            << Path([this] { changeRequestWithTitleBarClicks(); });
        QTest::newRow("Stretch to Fit: the on-top calendar, then title-bar clicks on a waiting window") << Path([this] {
            TfrmGAF* desk = teamDeskWithCalendar();
            if (!desk)
                return;
            ModalScript script;
            script.then(QStringLiteral("frmStretchToFit"), [this](QWidget* w) {
                titleBarClicksKeepDialog(w, frmCalendar);
                pressEscapeIn(w, QStringLiteral("the title-bar clicks"));
            });
            clickIn(desk, desk->Button(QStringLiteral("cmdPrint")));
            if (!script.done())
                fail(QStringLiteral("Stretch to Fit did not come up"));
            desk->close();
        });

        QTest::newRow("double click on a Graphical Filters row") << Path([this] {
            ModalScript script;
            script.then(QStringLiteral("frmSrch"), [this](QWidget* w) {
                expectInFront(QStringLiteral("Search"), w);
                const int row = search(QStringLiteral("torque"), frmSrch->pgFlow, 0, AssemblyGaf);
                if (row >= 0) {
                    frmSrch->PageControl->setCurrentIndex(TfrmSrch::FlowTab);
                    TAdvGridExt* grid = frmSrch->pgFlow;
                    const QModelIndex cell = grid->model()->index(row, 0);
                    grid->scrollTo(cell);
                    expectInFrontWithKeyboard(QStringLiteral("the Graphical Filters tab"), w);
                    const GafWindowsShown shown(AssemblyGaf);
                    MessageBox::takeShown();
                    m_wm.doubleClick(grid->viewport()->mapToGlobal(grid->visualRect(cell).center()));
                    expectLasting(QStringLiteral("a double click on the search's GAF row"), [this, &shown] {
                        TfrmGAF* gaf = shownGaf(AssemblyGaf);
                        if (!gaf)
                            return QStringLiteral("no window of %1 is up").arg(AssemblyGaf);
                        if (shown.count() != 1)
                            return QStringLiteral("%1 windows of %2 came up").arg(shown.count()).arg(AssemblyGaf);
                        return WmCheck::all({[this, gaf] { return WmCheck::inFront(m_wm, gaf); },
                                             [this, gaf] { return WmCheck::hasFocus(m_wm, gaf); },
                                             [this, gaf] { return WmCheck::normalWindow(m_wm, gaf); }});
                    });
                    for (const MessageBox::Shown& box : MessageBox::takeShown())
                        fail(QStringLiteral("the double click showed the message \"%1\"").arg(box.text));
                    if (shownGaf(AssemblyGaf)) {
                        for (TfrmGAF* gaf : shownGafs()) {
                            if (gaf->FlwKey.trimmed() == AssemblyGaf)
                                gaf->close();
                        }
                        expectInFront(QStringLiteral("closing the GAF opened from the search"), w);
                    }
                }
                frmSrch->close();
            });
            clickMainToolbar(QStringLiteral("cmdSrch"));
            if (!script.done())
                fail(QStringLiteral("the search did not come up"));
        });

        QTest::newRow("search -> Documents -> viewer three times: maximised, restored, maximised again") << Path([this] {
            ModalScript script;
            script.then(QStringLiteral("frmSrch"), [this](QWidget* w) {
                expectInFront(QStringLiteral("Search"), w);
                const int row = search(QStringLiteral("torque"), frmSrch->pgProc, 1, QStringLiteral("Torque Settings"));
                frmSrch->PageControl->setCurrentIndex(TfrmSrch::ProcTab);
                for (int i = 1; i <= 3 && row >= 0; ++i) {
                    // One viewer at a time: each is a window of the same name.
                    ModalScript viewer;
                    viewer.then(QStringLiteral("frmLevel3"), [this, i](QWidget* w) {
                        expectMaximisedInFront(QStringLiteral("opening the viewer (%1 of 3)").arg(i), w);
                        restoreAndMaximiseAgain(w);
                        w->close();
                    });
                    frmSrch->pgProcDblClick(row);
                    if (!viewer.done())
                        fail(QStringLiteral("the viewer did not come up (%1 of 3)").arg(i));
                }
                frmSrch->close();
            });
            clickMainToolbar(QStringLiteral("cmdSrch"));
            if (!script.done())
                fail(QStringLiteral("a window of the path did not come up"));
        });

        QTest::newRow("GAF's Print Screen preview: maximised, restored, maximised again, minimise") << Path([this] {
            TfrmGAF* menu = shownGaf(MainMenu);
            if (!menu)
                return fail(QStringLiteral("the main-menu GAF is not up"));
            ModalScript script;
            script.then(QStringLiteral("frmStretchToFit"), [](QWidget* w) {
                w->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            });
            script.then(QStringLiteral("TfrmPrintPreview"), [this](QWidget* w) {
                expectMaximisedInFront(QStringLiteral("the preview came up"), w);
                expect(QStringLiteral("the preview came up"), [this, w] { return offersMinimise(w); });
                restoreAndMaximiseAgain(w);
                static_cast<QDialog*>(w)->reject();
            });
            // The preview is shown for real: its place is what is checked.
            Printer::setTestMode(QString());
            clickIn(menu, menu->Button(QStringLiteral("cmdPrint")));
            Printer::setTestMode(m_dir.filePath(QStringLiteral("prints")));
            if (!script.done())
                fail(QStringLiteral("a window of the path did not come up"));
        });

        QTest::newRow("search's Help and message in front of the search") << Path([this] {
            ModalScript script;
            script.then(QStringLiteral("frmSrch"), [this](QWidget* w) {
                expectInFrontWithKeyboard(QStringLiteral("Search"), w);
                clickIn(w, frmSrch->fnHelp);
                if (QWidget* help = shownWindow(QStringLiteral("frmHelpTopic"))) {
                    expectLasting(QStringLiteral("the search's Help"), [this, help] {
                        return WmCheck::all({[this, help] { return WmCheck::inFront(m_wm, help); },
                                             [this, help] { return WmCheck::hasFocus(m_wm, help); }});
                    });
                    help->close();
                } else {
                    fail(QStringLiteral("the search's Help showed no help window"));
                }
                frmSrch->dfText->clear();
                expectMessageOver(QStringLiteral("the search's OK with no text"), w, [w] {
                    QTest::mouseClick(frmSrch->fnOK, Qt::LeftButton);
                });
                frmSrch->close();
            });
            clickMainToolbar(QStringLiteral("cmdSrch"));
            if (!script.done())
                fail(QStringLiteral("the search did not come up"));
        });

        QTest::newRow("on-top calendar clear of the GAF's toolbar, Stretch to Fit over the GAF") << Path([this] {
            TfrmGAF* desk = openGaf(TeamDesk);
            if (!desk)
                return fail(QStringLiteral("the Team desk GAF did not open"));
            expectInUse(QStringLiteral("opening the Team desk"), desk);
            auto* calendarFrame = desk->findChild<TFrameCalendar*>();
            if (!calendarFrame)
                return fail(QStringLiteral("the Team desk has no calendar frame"));
            clickIn(desk, calendarFrame->Button3);
            if (!frmCalendar || !frmCalendar->isVisible())
                return fail(QStringLiteral("the on-top calendar did not come up"));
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
            ModalScript script;
            script.then(QStringLiteral("frmStretchToFit"), [this, desk](QWidget* w) {
                expectDialogInFront(QStringLiteral("the GAF's Print"), w, desk);
                expect(QStringLiteral("the GAF's Print"), [this, w, desk] {
                    const QPoint offCentre = m_wm.client(w).frame.center() - m_wm.client(desk).area.center();
                    if (offCentre.manhattanLength() <= 64)
                        return QString();
                    return QStringLiteral("Stretch to Fit is %1,%2 off the GAF's centre")
                        .arg(offCentre.x())
                        .arg(offCentre.y());
                });
                w->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            });
            QTest::mouseClick(desk->Button(QStringLiteral("cmdPrint")), Qt::LeftButton);
            if (!script.done())
                fail(QStringLiteral("Stretch to Fit did not come up"));
            desk->close();
        });

        QTest::newRow("re-logon") << Path([this] {
            ModalScript script;
            scriptLogon(script, QStringLiteral("MBROWN"));
            clickMainToolbar(QStringLiteral("cmdLogon"));
            if (!script.done())
                fail(QStringLiteral("the re-logon did not run"));
            TfrmGAF* menu = shownGaf(MainMenu);
            if (!menu)
                return fail(QStringLiteral("the main-menu GAF did not open"));
            expectInUse(QStringLiteral("the re-logon"), menu);
        });

        QTest::newRow("cancelled re-logon") << Path([this] {
            TfrmGAF* documents = openGaf(DocumentControl);
            if (!documents)
                return fail(QStringLiteral("the Document Control GAF did not open"));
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
            bringMainWindowForward();
            const QStringList before = screen();
            ModalScript script;
            scriptLogon(script, QString());
            clickMainToolbar(QStringLiteral("cmdLogon"));
            if (!script.done())
                fail(QStringLiteral("the logon dialog did not come up"));
            expect(QStringLiteral("the logon's Cancel"), [&] {
                const QStringList after = screen();
                return after == before ? QString()
                                       : QStringLiteral("the windows on the screen (top first) were %1, now %2")
                                             .arg(before.join(QStringLiteral(", ")), after.join(QStringLiteral(", ")));
            });
            expectInUse(QStringLiteral("the logon's Cancel"), m_main);
            documents->close();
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
        script.then(QStringLiteral("frmJLogon"), [](QWidget* logon) {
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
