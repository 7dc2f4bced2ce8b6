#include "platform/WindowManager.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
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

} // namespace

void WindowManager::Minimise(QWidget& window)
{
    xcb_connection_t* connection = x11();
    if (!connection) {
        window.setWindowState(window.windowState() | Qt::WindowMinimized);
        return;
    }
    const auto id = xcb_window_t(window.winId());
    const xcb_window_t root = rootOf(connection, id);
    constexpr quint32 IconicState = 3;
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = atom(connection, "WM_CHANGE_STATE");
    event.data.data32[0] = IconicState;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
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
