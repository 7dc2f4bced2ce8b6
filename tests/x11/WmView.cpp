/*
 * Gives the tests a second X connection that sees what the window manager shows and acts on the
 * screen as a user or a task bar would. Reading goes through client(), which gathers one managed
 * window's properties, map state and frame into a Client, and stacking(), which finds the client
 * inside each child of the root, bottom first. Each action (a client message to the root, a
 * restack, an XTest click or key) first lets the program catch up and drops this connection's
 * queued events, so that waitForFocusTurn sees only what came after. The WmCheck functions turn
 * such views into a failure text, empty when all is as it should be. waitFor and waitForLasting
 * poll a check and add what changed on the way and the whole stacking to a failure.
 */
#include "WmView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QWidget>

#include <xcb/xtest.h>

#include "Xcb.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using Xcb::FrameDepth;
using Xcb::reply;

// The WM_STATE value that iconify asks the window manager for with WM_CHANGE_STATE.
constexpr quint32 IconicState = 3;
// What the X server answers for the focus when no window has it.
constexpr xcb_window_t PointerRoot = 1;

// Names a window the program does not own by its id, e.g. 255 gives "0xff".
QString hex(xcb_window_t id)
{
    return QStringLiteral("0x") + QString::number(id, 16);
}

} // namespace

// Viewable means the window and all its ancestors are mapped; with WM_STATE Normal (1) as well, a
// mapped but iconic or withdrawn window does not count as shown.
bool WmView::Client::shown() const
{
    return viewable && wmState == 1;
}

WmView::WmView()
{
    m_connection = Xcb::connect(m_root);
    // The window manager's changes of the root's properties (the active window).
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Only property changes of the root are selected, so that the queue holds just those;
    // waitForFocusTurn reads them for _NET_ACTIVE_WINDOW, and the flush puts the selection in
    // force before the first action.
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

WmView::~WmView()
{
    xcb_disconnect(m_connection);
}

// Each name costs a round trip the first time only; the cache is filled from const methods.
xcb_atom_t WmView::atom(const char* name) const
{
    const auto known = m_atoms.constFind(name);
    if (known != m_atoms.cend())
        return *known;
    const xcb_atom_t a = Xcb::atom(m_connection, name);
    m_atoms.insert(name, a);
    return a;
}

QString WmView::atomName(xcb_atom_t a) const
{
    const auto known = m_atomNames.constFind(a);
    if (known != m_atomNames.cend())
        return *known;
    // A failed reply gives an empty name and is not cached, so the name is asked for again next
    // time.
    const auto r = reply(xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, a), nullptr));
    if (!r)
        return QString();
    const QString name =
        QString::fromLatin1(xcb_get_atom_name_name(r.get()), xcb_get_atom_name_name_length(r.get()));
    m_atomNames.insert(a, name);
    return name;
}

QList<quint32> WmView::property(xcb_window_t w, xcb_atom_t prop) const
{
    return Xcb::property(m_connection, w, prop);
}

// The children as the X server lists them, bottom first; empty when the query fails, e.g. for a
// window already destroyed.
QList<xcb_window_t> WmView::children(xcb_window_t w) const
{
    const auto r = reply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, w), nullptr));
    QList<xcb_window_t> list;
    if (!r)
        return list;
    const xcb_window_t* ids = xcb_query_tree_children(r.get());
    for (int i = 0; i < xcb_query_tree_children_length(r.get()); ++i)
        list.append(ids[i]);
    return list;
}

// Depth first, the first window with WM_STATE, which the window manager sets on each client it
// manages. At depth FrameDepth the window itself is still checked but not its children, so a
// client nested deeper in a frame is not found.
xcb_window_t WmView::clientIn(xcb_window_t w, int depth) const
{
    if (!property(w, atom("WM_STATE")).isEmpty())
        return w;
    if (depth >= FrameDepth)
        return XCB_WINDOW_NONE;
    for (xcb_window_t child : children(w)) {
        if (const xcb_window_t found = clientIn(child, depth + 1); found != XCB_WINDOW_NONE)
            return found;
    }
    return XCB_WINDOW_NONE;
}

QString WmView::windowManager() const
{
    // The window named by _NET_SUPPORTING_WM_CHECK carries the window manager's name; no such
    // property gives an empty name.
    const QList<quint32> check = property(m_root, atom("_NET_SUPPORTING_WM_CHECK"));
    if (check.isEmpty())
        return QString();
    // The length is in 32-bit units, so at most 1024 bytes of the name are read.
    const auto r = reply(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, check.first(), atom("_NET_WM_NAME"), XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr));
    if (!r)
        return QString();
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                             xcb_get_property_value_length(r.get()));
}

// One Client per root child that holds a managed window within FrameDepth levels, bottom first;
// topLevel is that child, the frame when there is one.
QList<WmView::Client> WmView::stacking() const
{
    QList<Client> clients;
    // The root's children come bottom first.
    for (xcb_window_t top : children(m_root)) {
        const xcb_window_t id = clientIn(top, 0);
        if (id == XCB_WINDOW_NONE)
            continue;
        Client c = client(id);
        c.topLevel = top;
        clients.append(c);
    }
    return clients;
}

// Ours means _NET_WM_PID equals this process's pid, so windows of other processes, the window
// manager's own included, are left out.
QList<WmView::Client> WmView::ourWindows() const
{
    QList<Client> ours;
    for (const Client& c : stacking()) {
        if (c.ours)
            ours.append(c);
    }
    return ours;
}

// Tried in order: none, the pointer-root focus, the program's top-level widgets by object name or
// class name, the root, and last any other window by its hex id and WM_NAME.
QString WmView::nameOf(xcb_window_t id) const
{
    if (id == XCB_WINDOW_NONE)
        return QStringLiteral("nothing");
    if (id == PointerRoot)
        return QStringLiteral("the window under the pointer");
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* w : windows) {
        if (w->internalWinId() != id)
            continue;
        const QString name =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        // Windows of one kind (the GAF windows) are told apart by their titles.
        const bool shared = std::any_of(windows.cbegin(), windows.cend(), [w](const QWidget* other) {
            return other != w && other->objectName() == w->objectName() && other->internalWinId() != 0;
        });
        return shared ? QStringLiteral("%1 \"%2\"").arg(name, w->windowTitle()) : name;
    }
    if (id == m_root)
        return QStringLiteral("the root window");
    const auto r = reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, id, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr));
    // The title is empty when the reply fails; at most 1024 bytes are read.
    const QString title = r ? QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                                                xcb_get_property_value_length(r.get()))
                            : QString();
    return QStringLiteral("%1 \"%2\"").arg(hex(id), title);
}

// Each field costs one or more round trips, so a Client is a snapshot taken over several requests,
// not at one instant.
WmView::Client WmView::client(xcb_window_t id) const
{
    Client c;
    c.id = id;
    c.topLevel = id;
    c.name = nameOf(id);
    const QList<quint32> pid = property(id, atom("_NET_WM_PID"));
    c.ours = !pid.isEmpty() && qint64(pid.first()) == QCoreApplication::applicationPid();
    const QList<quint32> state = property(id, atom("WM_STATE"));
    // Without WM_STATE, wmState keeps the value Client starts with.
    if (!state.isEmpty())
        c.wmState = int(state.first());
    for (quint32 a : property(id, atom("_NET_WM_STATE")))
        c.netState.append(atomName(a).remove(QStringLiteral("_NET_WM_STATE_")));
    for (quint32 a : property(id, atom("_NET_WM_WINDOW_TYPE"))) {
        const QString type = atomName(a);
        // Qt puts KDE's own types first; a window manager takes the first it knows.
        if (type.startsWith(QLatin1String("_NET_WM_WINDOW_TYPE_"))) {
            // The prefix's length from qstrlen, so _NET_WM_WINDOW_TYPE_DIALOG gives DIALOG; a
            // window with no such atom keeps an empty type.
            c.type = type.mid(int(qstrlen("_NET_WM_WINDOW_TYPE_")));
            break;
        }
    }
    const QList<quint32> transient = property(id, XCB_ATOM_WM_TRANSIENT_FOR);
    if (!transient.isEmpty())
        c.transientFor = transient.first();
    const auto attributes = reply(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, id), nullptr));
    // A failed attributes reply counts as not viewable.
    c.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    const auto geometry = reply(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, id), nullptr));
    // Where the window's own 0,0 lies on the root, whatever frames hold it.
    const auto onRoot = reply(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, id, m_root, 0, 0), nullptr));
    // Without both replies area and frame stay empty, and so does titleBar.
    if (geometry && onRoot) {
        c.area = QRect(onRoot->dst_x, onRoot->dst_y, geometry->width, geometry->height);
        c.frame = c.area;
        const QList<quint32> extents = property(id, atom("_NET_FRAME_EXTENTS"));
        if (extents.size() == 4) {
            // _NET_FRAME_EXTENTS holds left, right, top, bottom. Extents 4,4,24,4 around an area
            // at 100,100 of 640x480 give a frame at 96,76 of 648x508 and a title bar of 24.
            c.frame.adjust(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
            c.titleBar = int(extents[2]);
        }
    }
    return c;
}

WmView::Client WmView::client(const QWidget* window) const
{
    return client(xcb_window_t(window->internalWinId()));
}

// A failed reply gives none; the focus may also be the pointer-root value or a window deep inside
// a client.
xcb_window_t WmView::inputFocus() const
{
    const auto r = reply(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    return r ? r->focus : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_window_t WmView::activeWindow() const
{
    const QList<quint32> active = property(m_root, atom("_NET_ACTIVE_WINDOW"));
    return active.isEmpty() ? xcb_window_t(XCB_WINDOW_NONE) : xcb_window_t(active.first());
}

// Walks the parents from w up: true when window is w or holds it. The walk stops at none, the
// pointer-root value, the root, or after 64 steps, so the root itself is never found inside.
bool WmView::inside(xcb_window_t w, xcb_window_t window) const
{
    for (int depth = 0; w != XCB_WINDOW_NONE && w != PointerRoot && w != m_root && depth < 64; ++depth) {
        if (w == window)
            return true;
        const auto r = reply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, w), nullptr));
        w = r ? r->parent : xcb_window_t(XCB_WINDOW_NONE);
    }
    return false;
}

QRect WmView::workArea() const
{
    const QList<quint32> desktop = property(m_root, atom("_NET_CURRENT_DESKTOP"));
    // _NET_WORKAREA holds four numbers per desktop; desktop 1 gives at 4, so eight values are
    // needed and areas[4] to areas[7] are used.
    const qsizetype at = 4 * (desktop.isEmpty() ? 0 : qsizetype(desktop.first()));
    const QList<quint32> areas = property(m_root, atom("_NET_WORKAREA"));
    if (areas.size() >= at + 4)
        return QRect(int(areas[at]), int(areas[at + 1]), int(areas[at + 2]), int(areas[at + 3]));
    // Without a work area, the whole root; an empty rect when even its geometry fails.
    const auto geometry =
        reply(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_root), nullptr));
    return geometry ? QRect(0, 0, geometry->width, geometry->height) : QRect();
}

QString WmView::describe(const Client& c) const
{
    // A WM_STATE not in this table is printed as its number.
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

// The clients top first, one line each, then where the keyboard's focus is.
QString WmView::describe() const
{
    QStringList lines;
    const QList<Client> clients = stacking();
    for (auto it = clients.crbegin(); it != clients.crend(); ++it)
        lines.append(QStringLiteral("  ") + describe(*it));
    // The focus is named by the client it is in.
    const xcb_window_t focus = inputFocus();
    QString focusName = nameOf(focus);
    // The list is bottom first, so when several clients contain the focus the highest one names
    // it.
    for (const Client& c : clients) {
        if (inside(focus, c.id))
            focusName = c.name;
    }
    return QStringLiteral("%1 stacks (top first):\n%2\n  the keyboard's focus is in %3")
        .arg(windowManager(), lines.join(QLatin1Char('\n')), focusName);
}

// The round trip on the program's own connection returns only once the X server has handled every
// request the program sent before it, so the events those caused are in by the next processEvents.
// Without the X11 native interface only the events are processed.
void WmView::programCatchesUp() const
{
    // Twice: what the program does with what the first pass brought in may
    // bring in more.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    for (int pass = 0; pass < 2; ++pass) {
        QCoreApplication::processEvents();
        if (x11) {
            xcb_connection_t* program = x11->connection();
            std::free(xcb_get_input_focus_reply(program, xcb_get_input_focus(program), nullptr));
        }
    }
    QCoreApplication::processEvents();
}

void WmView::forgetEvents()
{
    // Drops what this connection has queued, so the next wait sees only events that come after the
    // action.
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
        std::free(event);
}

// True at the first change of the root's _NET_ACTIVE_WINDOW; every other event met on the way is
// dropped. False once timeoutMs has run out.
bool WmView::waitForFocusTurn(int timeoutMs)
{
    const xcb_atom_t activeWindow = atom("_NET_ACTIVE_WINDOW");
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            // The mask takes off the bit the X server sets on events sent by a client.
            const bool turned = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->window == m_root
                && change->atom == activeWindow;
            std::free(event);
            if (turned)
                return true;
        }
        // The program goes on meanwhile: it answers what the window manager did.
        QTest::qWait(5);
    }
    return false;
}

// An EWMH client message: data beyond five words is dropped and missing words stay zero from the
// zeroed event. Sent to the root with the substructure masks, so the window manager that selects
// redirection on the root gets it.
void WmView::sendToRoot(xcb_window_t w, xcb_atom_t type, const QList<quint32>& data)
{
    programCatchesUp();
    forgetEvents();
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

// The client's window itself is restacked, as a program would do it; what comes of it on the
// screen is the window manager's choice.
void WmView::raise(const QWidget* window)
{
    programCatchesUp();
    forgetEvents();
    const quint32 mode = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(m_connection, xcb_window_t(window->internalWinId()), XCB_CONFIG_WINDOW_STACK_MODE, &mode);
    xcb_flush(m_connection);
}

void WmView::close(const QWidget* window)
{
    // Data: the current time, then source 2 as for activate.
    sendToRoot(xcb_window_t(window->internalWinId()), atom("_NET_CLOSE_WINDOW"), {XCB_CURRENT_TIME, 2});
}

QStringList WmView::allowedActions(const QWidget* window) const
{
    QStringList actions;
    // Each action loses its prefix, e.g. _NET_WM_ACTION_CLOSE becomes CLOSE.
    for (const quint32 a : property(xcb_window_t(window->internalWinId()), atom("_NET_WM_ALLOWED_ACTIONS")))
        actions.append(atomName(a).remove(QStringLiteral("_NET_WM_ACTION_")));
    return actions;
}

void WmView::setMaximised(const QWidget* window, bool on)
{
    // Action 1 adds, 0 removes, both maximised states at once, from source 2.
    sendToRoot(xcb_window_t(window->internalWinId()), atom("_NET_WM_STATE"),
               {on ? 1u : 0u, atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 2});
}

void WmView::fakeInput(quint8 type, quint8 detail, const QPoint& at)
{
    // No event of the program is handled between the parts of one press of
    // a button or key: what the press opens (a modal window with its own
    // loop) must not run before the release is on its way.
    xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, m_root, int16_t(at.x()), int16_t(at.y()),
                        XCB_NONE);
    xcb_flush(m_connection);
}

// Waits until a new click at onScreen cannot join the last one. Last click 300 ms ago at 100,100
// and now at 105,103: 8 pixels apart, under 16, so it waits 700 ms and answers true. Otherwise it
// answers false at once.
bool WmView::awayFromLastClick(const QPoint& onScreen)
{
    // Beyond every window manager's and Qt's double-click time and distance.
    constexpr qint64 BeyondDoubleClickMs = 1000;
    constexpr int BeyondDoubleClickDistance = 16;
    // The first click ever, one over a second old, or one 16 pixels or more away needs no wait.
    if (!m_lastClick.isValid() || m_lastClick.elapsed() >= BeyondDoubleClickMs
        || (onScreen - m_lastClickAt).manhattanLength() >= BeyondDoubleClickDistance)
        return false;
    QTest::qWait(int(BeyondDoubleClickMs - m_lastClick.elapsed()));
    return true;
}

// A motion to the point, then a press and release of button 1; the time and place are kept for the
// next click.
void WmView::click(const QPoint& onScreen)
{
    awayFromLastClick(onScreen);
    programCatchesUp();
    forgetEvents();
    fakeInput(XCB_MOTION_NOTIFY, 0, onScreen);
    fakeInput(XCB_BUTTON_PRESS, 1);
    fakeInput(XCB_BUTTON_RELEASE, 1);
    m_lastClick.start();
    m_lastClickAt = onScreen;
}

// Clicks the window's title bar and answers empty, or answers why it could not; covering receives
// the windows that covered each point tried, only when no point was free.
QString WmView::clickTitleBar(const QWidget* window, QList<xcb_window_t>* covering)
{
    const xcb_window_t id = xcb_window_t(window->internalWinId());
    const QList<Client> clients = stacking();
    qsizetype index = -1;
    // The loop keeps the last match, as inFront does.
    for (qsizetype i = 0; i < clients.size(); ++i) {
        if (clients[i].id == id)
            index = i;
    }
    if (index < 0)
        return QStringLiteral("%1 is not a window the window manager manages").arg(nameOf(id));
    const Client& target = clients[index];
    if (!target.shown())
        return QStringLiteral("it is not on the screen (%1)").arg(describe(target));
    if (target.titleBar <= 0)
        return QStringLiteral("it has no title bar (%1)").arg(describe(target));
    // Along the middle half of the title bar (its buttons are at the ends),
    // from the middle out: the first point on the screen that no window above covers.
    const QRect screen = workArea();
    // Halfway down the title bar above the client's area: area top 100 and title bar 24 give y 88.
    const int y = target.area.top() - (target.titleBar + 1) / 2;
    const int middle = target.frame.center().x();
    QList<xcb_window_t> coveredBy;
    // Offsets 0, 8, 16 and on up to a quarter of the frame's width, on both sides; a frame 648
    // wide goes to 160. Offset 0 tries the middle twice.
    for (int offset = 0; offset <= target.frame.width() / 4; offset += 8) {
        for (const int x : {middle - offset, middle + offset}) {
            const QPoint point(x, y);
            if (!screen.contains(point))
                continue;
            // Only clients above the target in the stacking, and only shown ones, can cover it.
            const auto above = std::find_if(clients.cbegin() + index + 1, clients.cend(), [&point](const Client& c) {
                return c.shown() && c.frame.contains(point);
            });
            if (above != clients.cend()) {
                if (!coveredBy.contains(above->id))
                    coveredBy.append(above->id);
                continue;
            }
            click(point);
            return QString();
        }
    }
    if (covering)
        *covering = coveredBy;
    if (coveredBy.isEmpty())
        return QStringLiteral("its title bar is off the screen's area for windows (%1)").arg(describe(target));
    QStringList names;
    for (const xcb_window_t id : std::as_const(coveredBy))
        names.append(nameOf(id));
    return QStringLiteral("its title bar is covered by %1").arg(names.join(QStringLiteral(", ")));
}

// A first click as click() makes it, then a second 100 ms later from another thread; afterwards
// the time and place are kept as after a single click.
void WmView::doubleClick(const QPoint& onScreen)
{
    awayFromLastClick(onScreen);
    programCatchesUp();
    forgetEvents();
    fakeInput(XCB_MOTION_NOTIFY, 0, onScreen);
    fakeInput(XCB_BUTTON_PRESS, 1);
    fakeInput(XCB_BUTTON_RELEASE, 1);
    // A user's hand: the second click comes 100 ms after the first, however
    // long the program takes over the first meanwhile (its connection to the
    // X server may be used from another thread).
    std::atomic<bool> sent = false;
    std::thread secondClick([this, &sent] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        fakeInput(XCB_BUTTON_PRESS, 1);
        fakeInput(XCB_BUTTON_RELEASE, 1);
        sent = true;
    });
    // The test keeps running the program's events meanwhile, so the program handles the first
    // click before the second is in; xcb lets the two threads share this connection.
    while (!sent)
        QTest::qWait(5);
    secondClick.join();
    m_lastClick.start();
    m_lastClickAt = onScreen;
}

// Answers empty when it clicked, else why it could not aim; a count of 2 gives a double click, any
// other a single one.
QString WmView::clickOn(const QWidget* widget, int count, const QPoint& at)
{
    // The user aims where the widget is once the program has caught up and
    // the window manager has placed its window: again after waiting for his
    // last click to be past (a window may move meanwhile).
    QPoint point;
    do {
        programCatchesUp();
        if (const QString refused = aim(widget, at, point); !refused.isEmpty())
            return refused;
    } while (awayFromLastClick(point));
    // The point is the one aimed at after the last wait, when awayFromLastClick had nothing more
    // to wait for.
    if (count == 2)
        doubleClick(point);
    else
        click(point);
    return QString();
}

// Sets point to the place on the screen and answers empty, or answers why the widget cannot be
// clicked; point is then not to be used.
QString WmView::aim(const QWidget* widget, const QPoint& at, QPoint& point) const
{
    const QWidget* window = widget->window();
    const xcb_window_t id = xcb_window_t(window->internalWinId());
    const QList<Client> clients = stacking();
    const auto target = std::find_if(clients.cbegin(), clients.cend(), [id](const Client& c) { return c.id == id; });
    if (target == clients.cend())
        return QStringLiteral("%1 is not a window the window manager manages").arg(nameOf(id));
    if (!target->shown())
        return QStringLiteral("%1 is not on the screen (%2)").arg(target->name, describe(*target));
    if (!widget->isVisible())
        return QStringLiteral("%1 is not shown in %2").arg(widget->objectName(), target->name);
    if (!widget->isEnabled())
        return QStringLiteral("%1 in %2 is disabled").arg(widget->objectName(), target->name);
    // An at of 0,0 counts as none given, so the widget's middle is aimed at.
    const QPoint local = at.isNull() ? widget->rect().center() : at;
    if (!widget->visibleRegion().contains(local))
        return QStringLiteral("%1 is not shown at %2,%3 of it in %4 (scrolled away or covered by another widget)")
            .arg(widget->objectName())
            .arg(local.x())
            .arg(local.y())
            .arg(target->name);
    // The client's area on the screen plus the place within its window, e.g. area at 100,100 and
    // the widget's point at 20,30 of the window give 120,130.
    point = target->area.topLeft() + widget->mapTo(window, local);
    if (!target->area.contains(point))
        return QStringLiteral("%1 lies outside %2 (%3)").arg(widget->objectName(), target->name, describe(*target));
    // Only shown clients above the target in the stacking count as covering it.
    for (auto above = target + 1; above != clients.cend(); ++above) {
        if (above->shown() && above->frame.contains(point))
            return QStringLiteral("%1 in %2 is covered by %3").arg(widget->objectName(), target->name, above->name);
    }
    return QString();
}

// Finds the first keycode whose mapping holds the keysym in any column and presses and releases it
// alone, with no modifier; a keysym on no key ends the test.
void WmView::pressKey(quint32 keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto map = reply(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, quint8(count)), nullptr));
    if (!map)
        qFatal("The X server told no keyboard mapping");
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int perKey = map->keysyms_per_keycode;
    for (int i = 0; i < count * perKey; ++i) {
        if (syms[i] == keysym) {
            // Each keycode has perKey entries: with the lowest keycode 8 and 7 per key, entry 30
            // belongs to keycode 8 + 4 = 12.
            const quint8 keycode = quint8(setup->min_keycode + i / perKey);
            programCatchesUp();
            fakeInput(XCB_KEY_PRESS, keycode);
            fakeInput(XCB_KEY_RELEASE, keycode);
            return;
        }
    }
    qFatal("No key of the X server's keyboard gives keysym 0x%x", keysym);
}

namespace WmCheck {

// Answers empty when no shown window of the program above this one covers it; one above that does
// not overlap counts against it too, unless it stays on top.
QString inFront(const WmView& wm, const QWidget* window)
{
    const xcb_window_t id = xcb_window_t(window->internalWinId());
    const QList<WmView::Client> clients = wm.stacking();
    qsizetype index = -1;
    for (qsizetype i = 0; i < clients.size(); ++i) {
        if (clients[i].id == id)
            index = i;
    }
    const QString name = wm.nameOf(id);
    // No native window or no managed client: the window is named by its object name, since there
    // is no client to name.
    if (id == XCB_WINDOW_NONE || index < 0)
        return QStringLiteral("%1 is not a window the window manager manages").arg(window->objectName());
    const WmView::Client& target = clients[index];
    if (!target.shown())
        return QStringLiteral("%1 is not on the screen (%2)").arg(name, wm.describe(target));
    QStringList above;
    for (qsizetype i = index + 1; i < clients.size(); ++i) {
        const WmView::Client& c = clients[i];
        if (!c.ours || !c.shown())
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

// The focus may be in any window inside this one; otherwise the failure names the client that
// holds the focus, or the focus itself when no client does.
QString hasFocus(const WmView& wm, const QWidget* window)
{
    const xcb_window_t id = xcb_window_t(window->internalWinId());
    const xcb_window_t focus = wm.inputFocus();
    if (id != XCB_WINDOW_NONE && wm.inside(focus, id))
        return QString();
    QString holder = wm.nameOf(focus);
    for (const WmView::Client& c : wm.stacking()) {
        if (wm.inside(focus, c.id))
            holder = c.name;
    }
    return QStringLiteral("%1 does not get what is typed: the keyboard's focus is in %2")
        .arg(wm.nameOf(id), holder);
}

// Compares the root's _NET_ACTIVE_WINDOW with the window's own id.
QString isActive(const WmView& wm, const QWidget* window)
{
    const xcb_window_t id = xcb_window_t(window->internalWinId());
    const xcb_window_t active = wm.activeWindow();
    if (id != XCB_WINDOW_NONE && active == id)
        return QString();
    return QStringLiteral("%1 is not the window manager's active window: %2 is").arg(wm.nameOf(id), wm.nameOf(active));
}

// Answers empty for a window of type NORMAL that is transient for nothing; each thing wrong is
// listed.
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

// Answers empty for a window of type DIALOG that is transient for opener; each thing wrong is
// listed.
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

// The maximised state, then a frame that covers the whole work area, then the program's layout
// matching the window.
QString maximised(const WmView& wm, const QWidget* window)
{
    const WmView::Client c = wm.client(window);
    if (!c.maximised())
        return QStringLiteral("%1 is not maximised: %2").arg(c.name, wm.describe(c));
    const QRect work = wm.workArea();
    if (!c.frame.contains(work))
        return QStringLiteral("%1 is maximised but its frame is %2, the screen's area for windows %3")
            .arg(c.name, rectText(c.frame), rectText(work));
    return laidOutOverArea(wm, window);
}

// The widget's size against its X window's, so that a maximised window the program has not yet
// laid out anew is caught.
QString laidOutOverArea(const WmView& wm, const QWidget* window)
{
    const WmView::Client c = wm.client(window);
    if (window->size() != c.area.size())
        return QStringLiteral("%1's window is %2x%3 but the program laid it out in %4x%5")
            .arg(c.name)
            .arg(c.area.width())
            .arg(c.area.height())
            .arg(window->width())
            .arg(window->height());
    return QString();
}

// E.g. a rect at 10,20 of 300x200 gives "300x200 at 10,20".
QString rectText(const QRect& rect)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
}

// Every check runs, even after a failure; the failures are joined by "; ", and all passing gives
// an empty text.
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

namespace {

// The window manager's name, or the JUVA_TEST_WM environment variable when set, then the failure
// and the whole stacking at the time of failing.
QString withStacking(const WmView& wm, const QString& failure)
{
    return QStringLiteral("[%1] %2\n%3").arg(qEnvironmentVariable("JUVA_TEST_WM", wm.windowManager()), failure,
                                              wm.describe());
}

// Runs a check again and again, and keeps what it answered each time that
// changed, so that a failure tells what happened on the way (a window that
// went off the screen and came back).
class Poll
{
public:
    // The clock starts here, so the times in the history count from the poll's beginning.
    explicit Poll(const std::function<QString()>& check)
        : m_check(check)
    {
        m_clock.start();
    }

    // The first answer and each one that differs from the last are kept with their time; repeats
    // are not.
    QString next()
    {
        QString failure = m_check();
        if (m_seen.isEmpty() || failure != m_last) {
            m_seen.append(QStringLiteral("  at %1 ms: %2")
                              .arg(QString::number(m_clock.elapsed()),
                                   failure.isEmpty() ? QStringLiteral("as it should be") : failure));
            m_last = failure;
        }
        return failure;
    }

    // What was seen, when it changed at all.
    QString history() const
    {
        constexpr qsizetype Kept = 12;
        // One entry means the answer never changed, which the failure itself already tells.
        if (m_seen.size() < 2)
            return QString();
        // At most the last twelve: fifteen entries keep the last twelve and say so.
        const QStringList shown = m_seen.size() > Kept ? m_seen.mid(m_seen.size() - Kept) : m_seen;
        return QStringLiteral("\nseen on the way%1:\n%2")
            .arg(m_seen.size() > Kept ? QStringLiteral(" (the last %1 changes)").arg(Kept) : QString(),
                 shown.join(QLatin1Char('\n')));
    }

private:
    std::function<QString()> m_check;
    QElapsedTimer m_clock;
    QStringList m_seen;
    QString m_last;
};

// Checks at once, then every 20 ms while it fails and time is left; a timeout of 0 still checks
// once.
QString waitWith(Poll& poll, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QString failure = poll.next();
    while (!failure.isEmpty() && !deadline.hasExpired()) {
        QTest::qWait(20);
        failure = poll.next();
    }
    return failure;
}

} // namespace

// Empty when the check came to pass in time, else the last failure with what was seen on the way
// and the stacking.
QString waitFor(const WmView& wm, const std::function<QString()>& check, int timeoutMs)
{
    Poll poll(check);
    const QString failure = waitWith(poll, timeoutMs);
    return failure.isEmpty() ? QString() : withStacking(wm, failure + poll.history());
}

// Once the check passes, it must keep passing for holdMs, checked every 20 ms; the first failure
// in that time ends the wait.
QString waitForLasting(const WmView& wm, const std::function<QString()>& check, int holdMs, int timeoutMs)
{
    Poll poll(check);
    if (const QString failure = waitWith(poll, timeoutMs); !failure.isEmpty())
        return withStacking(wm, failure + poll.history());
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < holdMs) {
        QTest::qWait(20);
        if (const QString failure = poll.next(); !failure.isEmpty())
            return withStacking(wm, QStringLiteral("it held, but %1 ms later no more: %2%3")
                                        .arg(QString::number(held.elapsed()), failure, poll.history()));
    }
    return QString();
}

} // namespace WmCheck
