#include "platform/WindowOwner.h"

#include <QApplication>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>

#include <xcb/xcb.h>

namespace {

// The windows that were active, the last one last.
QList<QPointer<QWindow>>& activated()
{
    static QList<QPointer<QWindow>> windows;
    return windows;
}

void noteActivation(QWindow* window)
{
    QList<QPointer<QWindow>>& windows = activated();
    windows.removeAll(nullptr);
    windows.removeAll(window);
    if (window)
        windows.append(window);
    constexpr qsizetype Kept = 64;
    if (windows.size() > Kept)
        windows.remove(0, windows.size() - Kept);
}

void watchActivations()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(app, &QGuiApplication::focusWindowChanged, app, &noteActivation);
}
Q_COREAPP_STARTUP_FUNCTION(watchActivations)

QWidget* widgetOf(const QWindow* window)
{
    if (!window)
        return nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w->windowHandle() == window)
            return w;
    }
    return nullptr;
}

// A window that another one can be kept above: shown, not minimised, not a
// menu or a tip.
bool canOwn(const QWidget* w, const QWidget* opened)
{
    if (!w || w == opened || !w->isVisible() || w->isMinimized())
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

} // namespace

QWidget* WindowOwner::Of(const QWidget* opener, const QWidget* opened)
{
    if (opener && canOwn(opener->window(), opened))
        return opener->window();
    // A window that waits on another (disabled) is in use only when no other is shown.
    for (const bool waitingToo : {false, true}) {
        const auto inUse = [opened, waitingToo](const QWidget* w) {
            return canOwn(w, opened) && (waitingToo || w->isEnabled());
        };
        if (QWidget* active = QApplication::activeWindow(); inUse(active))
            return active;
        const QList<QPointer<QWindow>>& windows = activated();
        for (qsizetype i = windows.size() - 1; i >= 0; --i) {
            if (QWidget* w = widgetOf(windows.at(i)); inUse(w))
                return w;
        }
    }
    return nullptr;
}

void WindowOwner::StandAlone(QWidget& window, Qt::WindowFlags hints)
{
    // Qt's X11 layer marks a window of type Qt::Window as normal and transient
    // for nothing; a QDialog would be a dialog transient for the program's
    // hidden group leader, which some desktops give no minimise button and
    // minimise together with every other window of the program.
    window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint | hints);
}

QWidget* WindowOwner::KeepAbove(QWidget& opened, const QWidget* opener)
{
    QWidget* owner = Of(opener, &opened);
    opened.winId();
    QWindow* self = opened.windowHandle();
    if (!self)
        return owner;
    QWindow* over = owner ? owner->windowHandle() : nullptr;
    // A window over `opened` (opened from it earlier) would close a loop.
    int depth = 0;
    for (QWindow* w = over; w && depth < 64; w = w->transientParent(), ++depth) {
        if (w->transientParent() == self) {
            QWindow* former = self->transientParent();
            w->setTransientParent(former != w ? former : nullptr);
            break;
        }
    }
    self->setTransientParent(over);
    return owner;
}

namespace {

// The windows kept on top that have given that state up, while a window the
// user must answer is open.
QList<QPointer<QWidget>>& givenUp()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Tells the desktop to keep window, shown, on top of the others or not. Qt
// itself would change the window's flags, and then make the window anew the
// next time it is shown; the desktop is told directly instead.
void tellOnTop(const QWidget& window, bool on)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    const QWindow* handle = window.windowHandle();
    if (!connection || !handle || !window.isVisible())
        return;
    const auto id = xcb_window_t(handle->winId());
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
    if (!geometry)
        return;
    const auto ask = [connection, id, root = geometry->root](const char* type, std::initializer_list<quint32> data) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = atom(connection, type);
        std::copy(data.begin(), data.end(), event.data.data32);
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    };
    enum : quint32 { Remove = 0, Add = 1, FromApplication = 1, OnTopLayer = 6 };
    // A desktop that keeps a window in the layer it was mapped in (icewm)
    // gives the on-top state up only once the window asked for that layer
    // itself; the others ignore this older request.
    if (!on)
        ask("_WIN_LAYER", {OnTopLayer, XCB_CURRENT_TIME});
    ask("_NET_WM_STATE", {on ? Add : Remove, atom(connection, "_NET_WM_STATE_ABOVE"),
                          atom(connection, "_NET_WM_STATE_STAYS_ON_TOP"), FromApplication});
    xcb_flush(connection);
}

} // namespace

WindowOwner::OnTopGivenUp::OnTopGivenUp(const QWidget& answering)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w == &answering || !w->isVisible() || !HoldsOnTop(*w))
            continue;
        m_windows.append(w);
        givenUp().append(w);
        tellOnTop(*w, false);
    }
}

WindowOwner::OnTopGivenUp::~OnTopGivenUp()
{
    for (const QPointer<QWidget>& w : std::as_const(m_windows)) {
        givenUp().removeAll(w);
        if (w)
            tellOnTop(*w, true);
    }
    givenUp().removeAll(nullptr);
}

bool WindowOwner::HoldsOnTop(const QWidget& window)
{
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) && !givenUp().contains(&window);
}
