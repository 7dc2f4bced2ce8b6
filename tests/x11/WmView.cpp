#include "WmView.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <memory>

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* r)
{
    return Reply<T>(r, &std::free);
}

constexpr quint32 IconicState = 3;

QString hex(xcb_window_t id)
{
    return QStringLiteral("0x") + QString::number(id, 16);
}

} // namespace

bool WmView::Client::shown() const
{
    return viewable && wmState == 1 && !netState.contains(QStringLiteral("HIDDEN"));
}

WmView::WmView()
{
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection))
        qFatal("No X server: DISPLAY=%s", qgetenv("DISPLAY").constData());
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    m_root = it.data->root;
}

WmView::~WmView()
{
    xcb_disconnect(m_connection);
}

xcb_atom_t WmView::atom(const char* name) const
{
    const auto r = reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(qstrlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QString WmView::atomName(xcb_atom_t a) const
{
    const auto r = reply(xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, a), nullptr));
    if (!r)
        return QString();
    return QString::fromLatin1(xcb_get_atom_name_name(r.get()), xcb_get_atom_name_name_length(r.get()));
}

QList<quint32> WmView::property(xcb_window_t w, xcb_atom_t prop) const
{
    const auto r = reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, w, prop, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr));
    QList<quint32> values;
    if (!r || r->format != 32)
        return values;
    const auto* data = static_cast<const quint32*>(xcb_get_property_value(r.get()));
    const int n = xcb_get_property_value_length(r.get()) / 4;
    for (int i = 0; i < n; ++i)
        values.append(data[i]);
    return values;
}

QString WmView::windowManager() const
{
    const QList<quint32> check = property(m_root, atom("_NET_SUPPORTING_WM_CHECK"));
    if (check.isEmpty())
        return QString();
    const auto r = reply(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, check.first(), atom("_NET_WM_NAME"), XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr));
    if (!r)
        return QString();
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                             xcb_get_property_value_length(r.get()));
}

QList<WmView::Client> WmView::stacking() const
{
    QList<Client> clients;
    for (quint32 id : property(m_root, atom("_NET_CLIENT_LIST_STACKING")))
        clients.append(client(id));
    return clients;
}

QString WmView::nameOf(xcb_window_t id) const
{
    if (id == XCB_WINDOW_NONE)
        return QStringLiteral("nothing");
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w->internalWinId() == id)
            return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    }
    if (id == m_root)
        return QStringLiteral("the root window");
    const auto r = reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, id, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr));
    const QString title = r ? QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                                                xcb_get_property_value_length(r.get()))
                            : QString();
    return QStringLiteral("%1 \"%2\"").arg(hex(id), title);
}

WmView::Client WmView::client(xcb_window_t id) const
{
    Client c;
    c.id = id;
    c.name = nameOf(id);
    const QList<quint32> state = property(id, atom("WM_STATE"));
    if (!state.isEmpty())
        c.wmState = int(state.first());
    for (quint32 a : property(id, atom("_NET_WM_STATE")))
        c.netState.append(atomName(a).remove(QStringLiteral("_NET_WM_STATE_")));
    for (quint32 a : property(id, atom("_NET_WM_WINDOW_TYPE"))) {
        const QString type = atomName(a);
        // Qt puts KDE's own types first; a window manager takes the first it knows.
        if (type.startsWith(QLatin1String("_NET_WM_WINDOW_TYPE_"))) {
            c.type = type.mid(int(qstrlen("_NET_WM_WINDOW_TYPE_")));
            break;
        }
    }
    const QList<quint32> transient = property(id, XCB_ATOM_WM_TRANSIENT_FOR);
    if (!transient.isEmpty())
        c.transientFor = transient.first();
    const auto attributes = reply(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, id), nullptr));
    c.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    const auto geometry = reply(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, id), nullptr));
    const auto onRoot = reply(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, id, m_root, 0, 0), nullptr));
    if (geometry && onRoot) {
        c.frame = QRect(onRoot->dst_x, onRoot->dst_y, geometry->width, geometry->height);
        const QList<quint32> extents = property(id, atom("_NET_FRAME_EXTENTS"));
        if (extents.size() == 4)
            c.frame.adjust(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
    }
    return c;
}

WmView::Client WmView::client(const QWidget* window) const
{
    return client(xcb_window_t(window->internalWinId()));
}

QString WmView::describe(const Client& c) const
{
    static const QHash<int, QString> states = {
        {-1, QStringLiteral("no WM_STATE")}, {0, QStringLiteral("Withdrawn")}, {1, QStringLiteral("Normal")},
        {3, QStringLiteral("Iconic")}};
    return QStringLiteral("%1: %2%3, type %4, transient for %5, state {%6}, frame %7,%8 %9x%10")
        .arg(c.name, states.value(c.wmState, QString::number(c.wmState)),
             c.viewable ? QStringLiteral(", mapped") : QStringLiteral(", unmapped"),
             c.type.isEmpty() ? QStringLiteral("none") : c.type, nameOf(c.transientFor), c.netState.join(QLatin1Char(' ')))
        .arg(c.frame.x())
        .arg(c.frame.y())
        .arg(c.frame.width())
        .arg(c.frame.height());
}

QString WmView::describe() const
{
    QStringList lines;
    const QList<Client> clients = stacking();
    for (auto it = clients.crbegin(); it != clients.crend(); ++it)
        lines.append(QStringLiteral("  ") + describe(*it));
    return QStringLiteral("%1 stacks (top first):\n%2").arg(windowManager(), lines.join(QLatin1Char('\n')));
}

void WmView::sendToRoot(xcb_window_t w, xcb_atom_t type, const QList<quint32>& data)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = type;
    for (int i = 0; i < data.size() && i < 5; ++i)
        event.data.data32[i] = data[i];
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
}

void WmView::iconify(const QWidget* window)
{
    sendToRoot(xcb_window_t(window->internalWinId()), atom("WM_CHANGE_STATE"), {IconicState});
}

void WmView::activate(const QWidget* window)
{
    // Source 2: a pager or task bar, which window managers obey without
    // their focus-stealing rules.
    sendToRoot(xcb_window_t(window->internalWinId()), atom("_NET_ACTIVE_WINDOW"), {2, XCB_CURRENT_TIME, 0});
}

void WmView::close(const QWidget* window)
{
    sendToRoot(xcb_window_t(window->internalWinId()), atom("_NET_CLOSE_WINDOW"), {XCB_CURRENT_TIME, 2});
}

namespace WmCheck {

QString inFront(const WmView& wm, const QWidget* window)
{
    const xcb_window_t id = xcb_window_t(window->internalWinId());
    const QList<WmView::Client> clients = wm.stacking();
    int index = -1;
    for (int i = 0; i < clients.size(); ++i) {
        if (clients[i].id == id)
            index = i;
    }
    const QString name = wm.nameOf(id);
    if (id == XCB_WINDOW_NONE || index < 0)
        return QStringLiteral("%1 is not a window the window manager manages").arg(window->objectName());
    const WmView::Client& target = clients[index];
    if (!target.shown())
        return QStringLiteral("%1 is not on the screen (%2)").arg(name, wm.describe(target));
    QStringList above;
    for (int i = index + 1; i < clients.size(); ++i) {
        const WmView::Client& c = clients[i];
        if (!c.shown())
            continue;
        if (c.frame.intersects(target.frame))
            above.append(c.name + QStringLiteral(" covers it"));
        else if (!c.stayOnTop())
            above.append(c.name + QStringLiteral(" is stacked above it"));
    }
    if (!above.isEmpty())
        return QStringLiteral("%1 is not in front: %2").arg(name, above.join(QStringLiteral(", ")));
    return QString();
}

QString normalWindow(const WmView& wm, const QWidget* window)
{
    const WmView::Client c = wm.client(window);
    QStringList wrong;
    if (c.type != QLatin1String("NORMAL"))
        wrong.append(QStringLiteral("type %1").arg(c.type.isEmpty() ? QStringLiteral("none") : c.type));
    if (c.transientFor != XCB_WINDOW_NONE)
        wrong.append(QStringLiteral("transient for %1").arg(wm.nameOf(c.transientFor)));
    if (wrong.isEmpty())
        return QString();
    return QStringLiteral("%1 is no window of its own: %2").arg(c.name, wrong.join(QStringLiteral(", ")));
}

QString dialogOf(const WmView& wm, const QWidget* window, const QWidget* opener)
{
    const WmView::Client c = wm.client(window);
    QStringList wrong;
    if (c.type != QLatin1String("DIALOG"))
        wrong.append(QStringLiteral("type %1").arg(c.type.isEmpty() ? QStringLiteral("none") : c.type));
    if (c.transientFor != xcb_window_t(opener->internalWinId()))
        wrong.append(QStringLiteral("transient for %1").arg(wm.nameOf(c.transientFor)));
    if (wrong.isEmpty())
        return QString();
    return QStringLiteral("%1 is no dialog of %2: %3")
        .arg(c.name, wm.nameOf(xcb_window_t(opener->internalWinId())), wrong.join(QStringLiteral(", ")));
}

QString minimised(const WmView& wm, const QWidget* window)
{
    const WmView::Client c = wm.client(window);
    if (c.wmState == IconicState || c.netState.contains(QStringLiteral("HIDDEN")))
        return QString();
    return QStringLiteral("%1 is not minimised").arg(c.name);
}

QString all(const QList<std::function<QString()>>& checks)
{
    QStringList failures;
    for (const auto& check : checks) {
        const QString failure = check();
        if (!failure.isEmpty())
            failures.append(failure);
    }
    return failures.join(QStringLiteral("; "));
}

QString waitFor(const WmView& wm, const std::function<QString()>& check, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QString failure = check();
    while (!failure.isEmpty() && !deadline.hasExpired()) {
        QTest::qWait(20);
        failure = check();
    }
    if (failure.isEmpty())
        return QString();
    return QStringLiteral("[%1] %2\n%3").arg(qEnvironmentVariable("JUVA_TEST_WM", wm.windowManager()), failure,
                                              wm.describe());
}

} // namespace WmCheck
