#include "core/MinimiseTogether.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "core/ModalWindow.h"
#include "platform/WindowManager.h"

namespace {

constexpr Qt::WindowStates Placement = Qt::WindowMaximized | Qt::WindowFullScreen;

// The program's top-level windows on the desktop; their state changes go to
// the state machine.
class ProgramWindows : public QObject, public MinimiseTogether::Desk
{
public:
    explicit ProgramWindows(QObject* application)
        : QObject(application)
        , m_together(*this)
    {
        if (application)
            application->installEventFilter(this);
    }

    MinimiseTogether& Together() { return m_together; }

    QList<QWidget*> Windows() const override
    {
        QList<QWidget*> windows;
        const QWidgetList all = QApplication::topLevelWidgets();
        for (QWidget* w : all) {
            if (w->isVisible() && onDesk(*w))
                windows.append(w);
        }
        return windows;
    }
    Qt::WindowStates State(const QWidget& w) const override { return w.windowState(); }
    void Minimise(QWidget& w) override { WindowManager::Minimise(w); }
    void Restore(QWidget& w) override { WindowManager::Restore(w); }
    void Place(QWidget& w, Qt::WindowStates placement) override
    {
        w.setWindowState((w.windowState() & ~Placement) | placement);
    }
    void Raise(QWidget& w) override { w.raise(); }
    void PutInFront(QWidget& w) override { WindowManager::Activate(w); }
    QWidget* KeptAbove(const QWidget& w) const override
    {
        const QWindow* window = w.windowHandle();
        const QWindow* above = window ? window->transientParent() : nullptr;
        const QWidgetList all = QApplication::topLevelWidgets();
        for (QWidget* candidate : all) {
            if (above && candidate->windowHandle() == above)
                return candidate;
        }
        return nullptr;
    }
    QWidget* WaitedOn() const override { return ModalWindow::InFront(); }
    QWidget* Active() const override { return QApplication::activeWindow(); }

protected:
    // The state changes of the program's top-level windows, whoever made
    // them, and the program's hiding of one (a window closed while the
    // program is minimised leaves it).
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::WindowStateChange && type != QEvent::Hide) || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && (type == QEvent::WindowStateChange || !event->spontaneous()))
            m_together.Changed(*w, !event->spontaneous());
        return false;
    }

private:
    // A window the desktop manages (not a menu, a tip or a splash screen).
    static bool onDesk(const QWidget& w)
    {
        const Qt::WindowType type = w.windowType();
        return w.windowHandle() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen
            && type != Qt::Desktop && !w.windowFlags().testFlag(Qt::X11BypassWindowManagerHint);
    }

    MinimiseTogether m_together;
};

QPointer<ProgramWindows>& programWindows()
{
    static QPointer<ProgramWindows> windows;
    return windows;
}

void followProgramWindows()
{
    if (!programWindows())
        programWindows() = new ProgramWindows(QCoreApplication::instance());
}
Q_COREAPP_STARTUP_FUNCTION(followProgramWindows)

} // namespace

MinimiseTogether::MinimiseTogether(Desk& desk)
    : m_desk(desk)
{
    m_lasting.setSingleShot(true);
    m_lasting.setInterval(LastingMs);
    connect(&m_lasting, &QTimer::timeout, this, &MinimiseTogether::Settle);
}

MinimiseTogether& MinimiseTogether::Program()
{
    followProgramWindows();
    return programWindows()->Together();
}

template <typename Requests>
void MinimiseTogether::request(Requests requests)
{
    const bool requesting = std::exchange(m_requesting, true);
    requests();
    m_requesting = requesting;
}

bool MinimiseTogether::minimised(const QWidget& w) const
{
    return m_desk.State(w).testFlag(Qt::WindowMinimized);
}

MinimiseTogether::Member* MinimiseTogether::member(const QWidget* w)
{
    const auto it = std::find_if(m_members.begin(), m_members.end(), [w](const Member& m) { return m.window == w; });
    return it != m_members.end() ? &*it : nullptr;
}

Qt::WindowStates MinimiseTogether::placedBefore(const QWidget* w) const
{
    const auto it = std::find_if(m_placed.cbegin(), m_placed.cend(), [w](const Member& m) { return m.window == w; });
    return it != m_placed.cend() ? it->placement : m_desk.State(*w) & Placement;
}

void MinimiseTogether::notePlacements(const QList<QWidget*>& windows)
{
    m_placed.clear();
    for (QWidget* w : windows) {
        if (!minimised(*w))
            m_placed.append({w, m_desk.State(*w) & Placement});
    }
}

void MinimiseTogether::notePlacement(QWidget& w)
{
    m_placed.removeIf([&w](const Member& m) { return !m.window || m.window == &w; });
    m_placed.append({&w, m_desk.State(w) & Placement});
}

void MinimiseTogether::Minimise()
{
    const QList<QWidget*> windows = m_desk.Windows();
    if (m_mode == Mode::Shown && !windows.isEmpty())
        minimise(windows);
}

bool MinimiseTogether::AtRest() const
{
    return m_mode == Mode::Shown && !m_minimiseSeen;
}

bool MinimiseTogether::HandsFocusOn(const QWidget& waitedOn) const
{
    return AtRest() && !minimised(waitedOn);
}

void MinimiseTogether::Changed(QWidget& w, bool byProgram)
{
    if (m_requesting)
        return;
    const bool isMinimised = minimised(w);
    if (!byProgram && isMinimised)
        m_minimiseSeen = true;
    // The program's own placement of a window up holds at once: the user may
    // minimise the program before the windows have kept their states.
    if (byProgram && !isMinimised && m_mode == Mode::Shown)
        notePlacement(w);
    if (m_mode == Mode::Minimised) {
        if (Member* m = member(&w); m && isMinimised)
            m->seenMinimised = true;
        if (!isMinimised && !m_firstBack)
            m_firstBack = &w;
    }
    m_lasting.start();
}

void MinimiseTogether::Settle()
{
    m_lasting.stop();
    const bool minimiseSeen = std::exchange(m_minimiseSeen, false);
    const QList<QWidget*> windows = m_desk.Windows();
    if (m_mode == Mode::Returning) {
        finishReturn(windows);
        return;
    }
    if (m_mode == Mode::Shown) {
        // The user minimised the program, also when the desktop has brought
        // the window back since.
        const bool userMinimised =
            minimiseSeen || std::any_of(windows.cbegin(), windows.cend(), [this](const QWidget* w) { return minimised(*w); });
        settleShown(windows, userMinimised);
        return;
    }
    // Minimised. A window that the desktop has not minimised (yet) is not one
    // brought back.
    bool anyLeft = false;
    QList<QWidget*> back;
    for (QWidget* w : windows) {
        Member* m = member(w);
        if (!m)
            continue;
        anyLeft = true;
        if (minimised(*w))
            m->seenMinimised = true;
        else if (m->seenMinimised)
            back.append(w);
    }
    if (!back.isEmpty()) {
        bringBack(windows, back);
    } else if (!anyLeft) {
        // Every window minimised with the program was closed: nothing comes back.
        m_mode = Mode::Shown;
        m_members.clear();
    }
}

void MinimiseTogether::settleShown(const QList<QWidget*>& windows, bool userMinimised)
{
    if (userMinimised)
        minimise(windows);
    else
        notePlacements(windows);
}

void MinimiseTogether::minimise(const QList<QWidget*>& windows)
{
    m_mode = Mode::Minimised;
    m_firstBack = nullptr;
    m_members.clear();
    for (QWidget* w : windows)
        m_members.append({w, placedBefore(w)});
    // The window waited on and the windows it is kept above go last, the
    // outermost first.
    QList<QWidget*> last;
    for (QWidget* w = m_desk.WaitedOn(); w && windows.contains(w) && !last.contains(w); w = m_desk.KeptAbove(*w))
        last.prepend(w);
    QList<QWidget*> order;
    for (QWidget* w : windows) {
        if (!last.contains(w))
            order.append(w);
    }
    order.append(last);
    request([&] {
        for (QWidget* w : std::as_const(order)) {
            if (!minimised(*w))
                m_desk.Minimise(*w);
        }
    });
    // A desktop that minimises at once has done it now; the others report it.
    for (Member& m : m_members)
        m.seenMinimised = minimised(*m.window);
}

void MinimiseTogether::restore(QWidget& w)
{
    const Member* m = member(&w);
    const Qt::WindowStates placement = m ? m->placement : m_desk.State(w) & Placement;
    if (minimised(w))
        m_desk.Restore(w);
    else if ((m_desk.State(w) & Placement) != placement)
        m_desk.Place(w, placement);
}

void MinimiseTogether::bringBack(const QList<QWidget*>& windows, const QList<QWidget*>& back)
{
    // In front: the window the program waits on, else the one the user brought back.
    QWidget* active = m_desk.Active();
    m_chosen = back.contains(active) ? active : back.contains(m_firstBack.data()) ? m_firstBack.data() : back.first();
    QWidget* waitedOn = m_desk.WaitedOn();
    m_front = windows.contains(waitedOn) ? waitedOn : m_chosen.data();
    m_mode = Mode::Returning;
    request([&] { putInPlace(windows); });
    // The desktop shows them in its own time; what it shows then is checked.
    m_lasting.start();
}

void MinimiseTogether::putInPlace(const QList<QWidget*>& windows)
{
    // Bottom to top: the others, the window the user brought back (the
    // desktop showed it first, under the windows it brings back after it),
    // the one in front.
    const auto last = [this](const QWidget* w) { return w == m_chosen || w == m_front; };
    bool othersBack = false;
    for (QWidget* w : windows) {
        if (last(w))
            continue;
        othersBack = othersBack || minimised(*w);
        restore(*w);
    }
    if (m_chosen != m_front && windows.contains(m_chosen.data())) {
        restore(*m_chosen);
        if (othersBack)
            m_desk.Raise(*m_chosen);
    }
    if (windows.contains(m_front.data())) {
        restore(*m_front);
        m_desk.PutInFront(*m_front);
    }
}

void MinimiseTogether::finishReturn(const QList<QWidget*>& windows)
{
    request([&] { putInPlace(windows); });
    m_placed = m_members;
    m_mode = Mode::Shown;
    m_members.clear();
    m_chosen = nullptr;
    m_front = nullptr;
    m_firstBack = nullptr;
}
