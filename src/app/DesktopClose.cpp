/*
 * Lets the desktop's close request reach a window that a Qt modal dialog blocks. The constructor
 * looks up the WM_PROTOCOLS and WM_DELETE_WINDOW atoms on the X connection, and it installs the
 * filter only when both exist. The filter then picks out the window manager's delete message for
 * the watched window while a modal widget is active, swallows the message and queues a close of
 * that window.
 */
#include "app/DesktopClose.h"

#include <QApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // With only_if_exists set, an atom the server does not know yet comes back as XCB_ATOM_NONE
    // instead of being created.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 1, uint16_t(qstrlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

DesktopClose::DesktopClose(QWidget& window)
    : m_window(&window)
{
    // The offscreen platform answers for X11 too, without a connection.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    m_protocols = atom(connection, "WM_PROTOCOLS");
    m_deleteWindow = atom(connection, "WM_DELETE_WINDOW");
    if (m_protocols != XCB_ATOM_NONE && m_deleteWindow != XCB_ATOM_NONE)
        qApp->installNativeEventFilter(this);
}

DesktopClose::~DesktopClose() = default;

bool DesktopClose::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks an event sent by another client, as the window manager sends this
    // message, so it is masked off before the type is compared.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* request = static_cast<const xcb_client_message_event_t*>(message);
    if (request->format != 32 || request->type != m_protocols || request->data.data32[0] != m_deleteWindow)
        return false;
    // An unblocked window gets its close event from Qt itself.
    if (!m_window || !m_window->isVisible() || request->window != xcb_window_t(m_window->winId())
        || !QApplication::activeModalWidget())
        return false;
    // Queued, so the close runs from the event loop after this filter has returned; the captured
    // guarded pointer skips a window freed meanwhile.
    QMetaObject::invokeMethod(
        m_window,
        [window = m_window] {
            if (window)
                window->close();
        },
        Qt::QueuedConnection);
    return true;
}
