#include "core/ModalWindow.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "core/DoubleClickOrigin.h"
#include "core/MinimiseTogether.h"
#include "core/SteppingAside.h"
#include "platform/MessageBox.h"
#include "platform/WindowManager.h"
#include "platform/WindowOwner.h"

namespace {

// The windows that Run runs, innermost last.
QList<QPointer<QDialog>>& running()
{
    static QList<QPointer<QDialog>> windows;
    return windows;
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// Puts w back on top: shown again when it stepped aside, brought back when
// the desktop minimised it with the window that owns it.
void bringBack(QWidget& w)
{
    if (!SteppingAside::ComeBack(w))
        return;
    if (w.isMinimized())
        w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
    WindowManager::Activate(w);
}

class WaitingWindows;

// The runs under way, the innermost last.
QList<const WaitingWindows*>& runs()
{
    static QList<const WaitingWindows*> all;
    return all;
}

// Whether w waits on a window that runs.
bool waitsOnAny(const QWidget* w);

// Whether w waits on the window front, the one the user must answer: a
// window that waits on a run, or any other window of the program while a
// message box or file dialog (Qt's modal dialog) is open, but the windows
// opened over front. Menus and tips are no windows that wait.
bool waitsOn(const QWidget& w, const QWidget& front)
{
    const Qt::WindowType type = w.windowType();
    if (&w == &front || (type != Qt::Window && type != Qt::Dialog))
        return false;
    if (waitsOnAny(&w))
        return true;
    if (QApplication::activeModalWidget() != &front)
        return false;
    const QWindow* frontWindow = front.windowHandle();
    for (const QWindow* over = w.windowHandle(); over; over = over->transientParent()) {
        if (over == frontWindow)
            return false;
    }
    return true;
}

// A waiting window that took the focus (the user activated it, or the
// desktop gave it the focus when another window closed) leaves it to the
// window in front of it (the window the program waits on, or the one the user
// works in while that one is aside). The focus the desktop hands on
// after a minimise brings nothing back: not while the window waited on is
// minimised (as the desktop has it now: Qt reports it after the focus), nor
// while the program is minimised, coming back or about to go down.
void bringForward()
{
    QWidget* front = ModalWindow::InFront();
    if (!front || !MinimiseTogether::Program().HandsFocusOn(*front) || WindowManager::Minimised(*front))
        return;
    WindowManager::Activate(*front);
}

// The window the user must answer stays in front of the windows that wait on
// it, whatever the window manager made of the program's requests (a window
// giving up its on-top state goes back where it stood) and of the user's raise
// of a waiting window without the focus (a pager's): when the stacking shows
// it covered by one, it is raised and activated, the request every window
// manager obeys. One that puts the waiting window back over it each time is
// not asked for ever.
void keepFrontAboveWaiting()
{
    static int requestsInARow = 0;
    constexpr int MostRequestsInARow = 3;
    const QWidget* front = ModalWindow::InFront();
    const QList<QWidget*> stacking = front ? WindowManager::Stacking() : QList<QWidget*>();
    const qsizetype at = stacking.indexOf(front);
    if (at < 0 || std::none_of(stacking.cbegin() + at + 1, stacking.cend(), [front](const QWidget* w) {
            return waitsOn(*w, *front) && !WindowManager::Minimised(*w);
        })) {
        requestsInARow = 0;
        return;
    }
    if (requestsInARow >= MostRequestsInARow)
        return;
    ++requestsInARow;
    bringForward();
}

void followStacking()
{
    static const bool following = [] {
        WindowManager::FollowStacking(*qApp, &keepFrontAboveWaiting);
        return true;
    }();
    Q_UNUSED(following);
}

// The windows that wait while one window runs: disabled from construction to
// destruction, then the window the user came from goes back on top. The
// running window is transient for the window it was opened from, and the
// windows kept on top give that state up meanwhile. A waiting window that the
// user activates (its task-bar entry, a click on its title bar) brings the
// window the program waits on in front. A disabled widget still shows its
// input to event filters; input for a waiting window goes nowhere.
class WaitingWindows : public QObject
{
public:
    WaitingWindows(QDialog& modal, const QWidget* opener)
        : m_modal(&modal)
        , m_cameFrom(WindowOwner::KeepAbove(modal, opener ? opener : modal.parentWidget()))
        , m_onTopGivenUp(modal)
    {
        // The window that stepped aside for this one (a GAF for the tree) is
        // the one the user came from: it goes back on top when this one ends,
        // once the program has brought it back.
        if (const QWidget* from = opener ? opener : modal.parentWidget();
            from && SteppingAside::SteppedAside(*from->window()))
            m_cameFrom = from->window();
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows) {
            if (w != &modal && w->isVisible() && w->isEnabled())
                m_disabled.append(w);
        }
        for (const QPointer<QWidget>& w : std::as_const(m_disabled))
            w->setEnabled(false);
        // Disabling a window disables the windows it owns; the modal one is not held by its owner.
        modal.setEnabled(true);
        running().append(m_modal);
        runs().append(this);
        qApp->installEventFilter(this);
        followStacking();
    }

    ~WaitingWindows()
    {
        runs().removeAll(this);
        running().removeAll(m_modal);
        running().removeAll(nullptr);
        for (const QPointer<QWidget>& w : std::as_const(m_disabled)) {
            if (w)
                w->setEnabled(true);
        }
        if (m_cameFrom && m_cameFrom->isVisible() && m_cameFrom != m_modal) {
            m_cameFrom->raise();
            m_cameFrom->activateWindow();
        }
        // What the modal window covered is painted again at once.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                w->update();
        }
    }

    WaitingWindows(const WaitingWindows&) = delete;
    WaitingWindows& operator=(const WaitingWindows&) = delete;

    bool waits(const QWidget* w) const
    {
        return std::any_of(m_disabled.cbegin(), m_disabled.cend(), [w](const QPointer<QWidget>& d) { return d == w; });
    }
    QDialog* modal() const { return m_modal; }
    // The window the user last turned to among those opened since this one
    // ran, while it is on the screen: where he works while this one is aside.
    QWidget* workedIn() const { return m_workedIn && m_workedIn->isVisible() ? m_workedIn.data() : nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        // The innermost run answers for the windows of every run.
        if (event->type() == QEvent::WindowActivate && watched == window)
            activated(window);
        if (!isInput(event->type()))
            return false;
        if (window == m_modal && m_doubleClick.begunElsewhere(event))
            return true;
        const bool waiting = waits(window);
        if (waiting && event->type() == QEvent::MouseButtonPress)
            bringBackInnermost();
        return waiting;
    }

    void activated(QWidget* window)
    {
        const QWidget* before = std::exchange(m_lastActive, window);
        if (window != m_modal && !waitsOnAny(window))
            m_workedIn = window;
        if (runs().constLast() != this || !waitsOnAny(window))
            return;
        // Asked back at once, a window the user is minimising would come up
        // again (ModalWindow::FocusSettledMs).
        if (before != ModalWindow::InFront())
            QTimer::singleShot(0, this, &bringForward);
        QTimer::singleShot(ModalWindow::FocusSettledMs, this, [] {
            if (waitsOnAny(QApplication::activeWindow()))
                bringForward();
        });
    }

    // A click on a waiting window brings back the window the program waits on.
    static void bringBackInnermost()
    {
        if (QWidget* front = ModalWindow::InFront())
            bringBack(*front);
    }

private:
    QPointer<QDialog> m_modal;
    QPointer<QWidget> m_cameFrom;
    WindowOwner::OnTopGivenUp m_onTopGivenUp;
    QList<QPointer<QWidget>> m_disabled;
    QPointer<QWidget> m_workedIn;
    // The window that last took the focus.
    QPointer<QWidget> m_lastActive;
    DoubleClickOrigin m_doubleClick;
};

bool waitsOnAny(const QWidget* w)
{
    return std::any_of(runs().cbegin(), runs().cend(), [w](const WaitingWindows* run) { return run->waits(w); });
}

// The innermost run that goes on: its window on the screen or aside (a window
// hidden otherwise is ending its run); nullptr when none.
const WaitingWindows* goingOn()
{
    for (auto it = runs().crbegin(); it != runs().crend(); ++it) {
        const QDialog* w = (*it)->modal();
        if (w && (w->isVisible() || SteppingAside::SteppedAside(*w)))
            return *it;
    }
    return nullptr;
}

// Ends the loop when the window is hidden by the program (not when the
// desktop minimises it, nor when it steps aside).
class HideWatch : public QObject
{
public:
    explicit HideWatch(QEventLoop& loop)
        : m_loop(loop)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous()
            && !SteppingAside::SteppedAside(*static_cast<QWidget*>(watched)))
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& m_loop;
};

} // namespace

bool ModalWindow::BringBackRunning(QDialog& window, const QString& refusal)
{
    if (!running().contains(&window))
        return false;
    // A window that waits on one opened after it cannot be used until that
    // one ends: the window in front is brought back instead (bringing back the
    // waiting one as well would let the desktop, which restores a minimised
    // window late, put it over the window in front and its message).
    QWidget* front = window.isEnabled() ? &window : ModalWindow::InFront();
    bringBack(front ? *front : window);
    MessageBox::information(front ? front : &window,
                            refusal.isEmpty() ? QStringLiteral("\"%1\" is open already.").arg(window.windowTitle())
                                              : refusal);
    return true;
}

int ModalWindow::Run(QDialog& window, const QWidget* opener)
{
    // A window that runs already (the search asked for again from a GAF it
    // opened) comes back on top instead of running a second time.
    if (running().contains(&window)) {
        bringBack(window);
        return QDialog::Rejected;
    }
    QPointer<QDialog> guarded(&window);
    WaitingWindows waiting(window, opener);
    QEventLoop loop;
    HideWatch watch(loop);
    QObject::connect(&window, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Qt's modality would block the windows opened while this one runs.
    window.setWindowModality(Qt::NonModal);
    window.setResult(0);
    window.show();
    window.raise();
    window.activateWindow();
    window.installEventFilter(&watch);
    if (window.isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (!guarded)
        return QDialog::Rejected;
    window.removeEventFilter(&watch);
    // The end of the program ends the loop with the window still up.
    if (window.isVisible())
        window.hide();
    return window.result();
}

bool ModalWindow::BringBackWaitedOn(const QWidget& window)
{
    // A window aside (the search under the GAF opened from it) is no window
    // waited on until it comes back: the window the user works in is.
    QWidget* front = waitsOnAny(&window) ? ModalWindow::InFront() : nullptr;
    if (!front || front == &window)
        return false;
    bringBack(*front);
    return true;
}

bool ModalWindow::IsModal(const QWidget* w)
{
    if (!w)
        return false;
    if (w->isModal())
        return true;
    return std::any_of(running().cbegin(), running().cend(), [w](const QPointer<QDialog>& r) { return r == w; });
}

QWidget* ModalWindow::Active()
{
    if (QWidget* dialog = QApplication::activeModalWidget())
        return dialog;
    const WaitingWindows* run = goingOn();
    return run && run->modal()->isVisible() ? run->modal() : nullptr;
}

QWidget* ModalWindow::InFront()
{
    if (QWidget* active = Active())
        return active;
    const WaitingWindows* run = goingOn();
    return run ? run->workedIn() : nullptr;
}
