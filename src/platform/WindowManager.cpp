#include "platform/WindowManager.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace {

// The X connection; nullptr when the program does not run on X11.
xcb_connection_t* x11()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window)
{
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    return geometry ? geometry->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Sends a client message about window to the window manager, as the ICCCM
// and the EWMH have it.
void tellWindowManager(xcb_connection_t* connection, xcb_window_t window, const char* type,
                       std::initializer_list<quint32> data)
{
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(connection, type);
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(connection, 0, rootOf(connection, window),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// Tells of the window manager's restacks: of any change to the windows on the
// root (the window manager's frames), seen on a connection of its own (the
// program's own events belong to Qt), once per turn of the event loop.
class StackingFollower : public QObject
{
public:
    explicit StackingFollower(QObject* parent)
        : QObject(parent)
        , m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const quint32 mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, rootWindow(m_connection), XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &StackingFollower::readEvents);
    }
    ~StackingFollower() override { xcb_disconnect(m_connection); }
    StackingFollower(const StackingFollower&) = delete;
    StackingFollower& operator=(const StackingFollower&) = delete;

    void add(QObject& context, const std::function<void()>& changed) { m_followers.append({&context, changed}); }

private:
    void readEvents()
    {
        bool any = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            any = true;
            std::free(event);
        }
        if (xcb_connection_has_error(m_connection)) {
            m_notifier->setEnabled(false);
            return;
        }
        if (any && !m_pending) {
            m_pending = true;
            QMetaObject::invokeMethod(this, &StackingFollower::tell, Qt::QueuedConnection);
        }
    }

    void tell()
    {
        m_pending = false;
        m_followers.removeIf([](const Follower& f) { return !f.context; });
        const QList<Follower> followers = m_followers;
        for (const Follower& f : followers) {
            if (f.context)
                f.changed();
        }
    }

    struct Follower
    {
        QPointer<QObject> context;
        std::function<void()> changed;
    };
    xcb_connection_t* m_connection;
    QSocketNotifier* m_notifier = nullptr;
    QList<Follower> m_followers;
    bool m_pending = false;
};

constexpr quint32 IconicState = 3;
// The source of a request as the EWMH has it: a pager's requests are obeyed by
// every window manager (the rules against a program taking the focus from the
// user's click do not hold them back).
constexpr quint32 FromApplication = 1;
constexpr quint32 FromPager = 2;

// The X server's time now, as a window manager compares it with the time of
// the user's last click: the time of a property change made for the purpose,
// on a connection of its own (the program's own events belong to Qt).
xcb_timestamp_t serverTime()
{
    struct Clock
    {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        xcb_window_t window = XCB_WINDOW_NONE;
        xcb_atom_t property = XCB_ATOM_NONE;
    };
    static Clock clock;
    xcb_connection_t* connection = clock.connection;
    if (xcb_connection_has_error(connection))
        return XCB_CURRENT_TIME;
    if (clock.window == XCB_WINDOW_NONE) {
        clock.window = xcb_generate_id(connection);
        const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, clock.window, rootWindow(connection), -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        clock.property = atom(connection, "_JUVA_CLOCK");
    }
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, clock.window, clock.property, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(connection);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        const bool tick = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->atom == clock.property;
        const xcb_timestamp_t time = change->time;
        std::free(event);
        if (tick)
            return time;
    }
    return XCB_CURRENT_TIME;
}

} // namespace

void WindowManager::Minimise(QWidget& window)
{
    xcb_connection_t* connection = x11();
    if (!connection) {
        window.setWindowState(window.windowState() | Qt::WindowMinimized);
        return;
    }
    tellWindowManager(connection, xcb_window_t(window.winId()), "WM_CHANGE_STATE", {IconicState});
}

void WindowManager::Restore(QWidget& window)
{
    xcb_connection_t* connection = x11();
    if (!connection) {
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        return;
    }
    xcb_map_window(connection, xcb_window_t(window.winId()));
    xcb_flush(connection);
}

bool WindowManager::Minimised(const QWidget& window)
{
    xcb_connection_t* connection = x11();
    if (!connection || !window.internalWinId())
        return window.isMinimized();
    const xcb_atom_t wmState = atom(connection, "WM_STATE");
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> state(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, xcb_window_t(window.internalWinId()), wmState, wmState, 0, 1),
            nullptr),
        &std::free);
    if (!state || state->format != 32 || xcb_get_property_value_length(state.get()) < 4)
        return window.isMinimized();
    return *static_cast<const quint32*>(xcb_get_property_value(state.get())) == IconicState;
}

void WindowManager::Activate(QWidget& window)
{
    window.raise();
    xcb_connection_t* connection = x11();
    if (!connection) {
        window.activateWindow();
        return;
    }
    const QWidget* active = QApplication::activeWindow();
    tellWindowManager(connection, xcb_window_t(window.winId()), "_NET_ACTIVE_WINDOW",
                      {FromPager, serverTime(), active ? quint32(active->internalWinId()) : quint32(XCB_WINDOW_NONE)});
}

void WindowManager::KeepOnTop(QWidget& window, bool on)
{
    xcb_connection_t* connection = x11();
    if (!connection || !window.isVisible())
        return;
    const auto id = xcb_window_t(window.winId());
    enum : quint32 { Remove = 0, Add = 1, OnTopLayer = 6 };
    // A window manager that keeps a window in the layer it was mapped in
    // (icewm) gives the on-top state up only once the window asked for that
    // layer itself; the others ignore this older request.
    if (!on)
        tellWindowManager(connection, id, "_WIN_LAYER", {OnTopLayer, XCB_CURRENT_TIME});
    tellWindowManager(connection, id, "_NET_WM_STATE",
                      {on ? Add : Remove, atom(connection, "_NET_WM_STATE_ABOVE"),
                       atom(connection, "_NET_WM_STATE_STAYS_ON_TOP"), FromApplication});
}

QList<QWidget*> WindowManager::Stacking()
{
    xcb_connection_t* connection = x11();
    if (!connection)
        return {};
    const auto tree = [connection](xcb_window_t window) {
        return std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)>(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    };
    const xcb_window_t root = rootWindow(connection);
    // Each shown window of the program and the window manager's frame around it.
    QList<std::pair<QWidget*, xcb_window_t>> framed;
    const QWidgetList ours = QApplication::topLevelWidgets();
    for (QWidget* w : ours) {
        xcb_window_t frame = xcb_window_t(w->internalWinId());
        if (!frame || !w->isVisible())
            continue;
        for (auto up = tree(frame); up && up->parent != root && up->parent != XCB_WINDOW_NONE; up = tree(frame))
            frame = up->parent;
        framed.append({w, frame});
    }
    QList<QWidget*> stacking;
    const auto top = tree(root);
    if (!top)
        return stacking;
    const xcb_window_t* children = xcb_query_tree_children(top.get());
    for (int i = 0; i < xcb_query_tree_children_length(top.get()); ++i) {
        for (const auto& [w, frame] : std::as_const(framed)) {
            if (frame == children[i])
                stacking.append(w);
        }
    }
    return stacking;
}

void WindowManager::FollowStacking(QObject& context, const std::function<void()>& changed)
{
    if (!x11())
        return;
    static QPointer<StackingFollower> follower;
    if (!follower)
        follower = new StackingFollower(qApp);
    follower->add(context, changed);
}
