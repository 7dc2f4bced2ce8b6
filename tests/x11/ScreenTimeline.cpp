/*
 * Follows, over its own X connection, the top-level windows of the current process: those whose
 * _NET_WM_PID matches and that are not override-redirect. For each it tracks the map state along
 * the window's parent chain, its WM_STATE and _NET_WM_STATE, whether _NET_CLIENT_LIST lists it,
 * and the stacking order of the root's children. The constructor takes a snapshot; a background
 * thread then handles each event and calls record(), which appends a Change whenever a window's
 * state or the stacking differs. Only the change list is shared across threads, under m_mutex. A
 * Mark is a count of changes. mark() round-trips a property change on a private marker window, so
 * every event the server sent before it is already recorded; the query methods then read the list
 * up to given Marks.
 */
#include "ScreenTimeline.h"

#include <QCoreApplication>

#include <cstdlib>

#include "WmView.h"
#include "Xcb.h"

using Xcb::FrameDepth;
using Xcb::reply;

bool ScreenTimeline::State::maximised() const
{
    // netState holds the names without their _NET_WM_STATE_ prefix, as readProperty stores them.
    return netState.contains(QStringLiteral("MAXIMIZED_VERT")) && netState.contains(QStringLiteral("MAXIMIZED_HORZ"));
}

QString ScreenTimeline::State::text() const
{
    // wmState is -1 when the WM_STATE property is absent; values not listed here print as numbers.
    static const QHash<int, QString> states = {{-1, QStringLiteral("no WM_STATE")},
                                               {0, QStringLiteral("Withdrawn")},
                                               {NormalState, QStringLiteral("Normal")},
                                               {IconicState, QStringLiteral("Iconic")}};
    // For example: "mapped, Normal, {MAXIMIZED_HORZ MAXIMIZED_VERT}, on the task bar".
    return QStringLiteral("%1, %2, {%3}%4")
        .arg(mapped ? QStringLiteral("mapped") : QStringLiteral("unmapped"),
             states.value(wmState, QString::number(wmState)), netState.join(QLatin1Char(' ')),
             listed ? QStringLiteral(", on the task bar") : QString());
}

ScreenTimeline::ScreenTimeline()
{
    m_connection = Xcb::connect(m_root);
    m_wmState = atom("WM_STATE");
    m_netWmState = atom("_NET_WM_STATE");
    m_pid = atom("_NET_WM_PID");
    m_clientList = atom("_NET_CLIENT_LIST");
    m_markAtom = atom("_JUVA_TEST_MARK");

    // The marker, made before the root is watched: it is no window of the program's.
    m_marker = xcb_generate_id(m_connection);
    // An input-only 1x1 window at -1,-1 that selects only property changes, so its marker property
    // events reach this connection.
    const quint32 markerMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, 0, m_marker, m_root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &markerMask);
    // Substructure events report creation, destruction, reparenting, restacking and circulation of
    // root children; property events report _NET_CLIENT_LIST.
    const quint32 rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &rootMask);

    // What stands now; the events from here on tell what changes.
    const auto tree = reply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
    if (tree) {
        const xcb_window_t* ids = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
            m_rootChildren.append(ids[i]);
    }
    for (const xcb_window_t w : std::as_const(m_rootChildren))
        considerRootChild(w, 0);
    readClientList();
    // The clock starts just before the first record, so the initial state is stamped near 0 ms.
    m_clock.start();
    record();
    // The thread starts last because run() touches the same members without a lock.
    m_thread = std::thread([this] { run(); });
}

ScreenTimeline::~ScreenTimeline()
{
    // Because the flag is set before the mark, run() returns right after handling the marker
    // event, and join() can then complete.
    m_stopping = true;
    mark();
    m_thread.join();
    xcb_disconnect(m_connection);
}

xcb_atom_t ScreenTimeline::atom(const char* name) const
{
    return Xcb::atom(m_connection, name);
}

QList<quint32> ScreenTimeline::property(xcb_window_t w, xcb_atom_t name) const
{
    return Xcb::property(m_connection, w, name);
}

void ScreenTimeline::selectEvents(xcb_window_t w)
{
    const quint32 mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, w, XCB_CW_EVENT_MASK, &mask);
}

// Searches from a root child down to FrameDepth levels for the process's windows; depth 0 is the
// root child itself, and the search stops below a watched window.
void ScreenTimeline::considerRootChild(xcb_window_t w, int depth)
{
    // Events first, then the reads: a change after the read is told by an event.
    selectEvents(w);
    watchIfOurs(w);
    if (m_watched.contains(w) || depth >= FrameDepth)
        return;
    const auto tree = reply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, w), nullptr));
    if (!tree)
        return;
    const xcb_window_t* ids = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        considerRootChild(ids[i], depth + 1);
}

void ScreenTimeline::watchIfOurs(xcb_window_t w)
{
    if (m_watched.contains(w))
        return;
    const QList<quint32> pid = property(w, m_pid);
    // A window without _NET_WM_PID, or with another process's id, is ignored here; a later change
    // to its pid property retries.
    if (pid.isEmpty() || qint64(pid.first()) != QCoreApplication::applicationPid())
        return;
    // Menus and tips: no window manager's window, they come and go with the pointer.
    const auto attributes =
        reply(xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, w), nullptr));
    if (!attributes || attributes->override_redirect)
        return;
    selectEvents(w);
    m_watched.insert(w, Watched{});
    // readClientList refreshes the listed flag of every watched window, including this new one.
    followChain(w);
    readProperty(w, m_wmState);
    readProperty(w, m_netWmState);
    readClientList();
}

// Walks parents from the window up to but excluding the root, taking at most 16 windows; a client
// under a frame gives [client, frame]. The chain's last window is the root child that ourStacking
// orders by. A failed tree query ends the walk.
void ScreenTimeline::followChain(xcb_window_t window)
{
    QList<xcb_window_t> chain;
    for (xcb_window_t w = window; w != XCB_WINDOW_NONE && w != m_root && chain.size() < 16;) {
        chain.append(w);
        const auto tree = reply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, w), nullptr));
        w = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
    }
    for (const xcb_window_t w : std::as_const(chain)) {
        if (m_mapped.contains(w))
            continue;
        selectEvents(w);
        readMapped(w);
    }
    m_watched[window].chain = chain;
}

// Stores the request's sequence number, so handle() ignores map and unmap events the server sent
// before this read.
void ScreenTimeline::readMapped(xcb_window_t w)
{
    const xcb_get_window_attributes_cookie_t cookie = xcb_get_window_attributes(m_connection, w);
    const auto attributes = reply(xcb_get_window_attributes_reply(m_connection, cookie, nullptr));
    m_mapped[w] = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    m_mappedKnownFrom[w] = cookie.sequence;
}

void ScreenTimeline::readProperty(xcb_window_t window, xcb_atom_t name)
{
    // WM_STATE keeps only its first value. For _NET_WM_STATE, each atom is named, its prefix
    // stripped, and the list sorted, so two identical sets compare equal in record().
    State& state = m_watched[window].state;
    const QList<quint32> values = property(window, name);
    if (name == m_wmState) {
        state.wmState = values.isEmpty() ? -1 : int(values.first());
        return;
    }
    state.netState.clear();
    for (const quint32 a : values) {
        const auto r = reply(xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, a), nullptr));
        if (r)
            state.netState.append(
                QString::fromLatin1(xcb_get_atom_name_name(r.get()), xcb_get_atom_name_name_length(r.get()))
                    .remove(QStringLiteral("_NET_WM_STATE_")));
    }
    state.netState.sort();
}

void ScreenTimeline::readClientList()
{
    // A window counts as listed only when the root's _NET_CLIENT_LIST holds its id.
    const QList<quint32> listed = property(m_root, m_clientList);
    for (auto it = m_watched.begin(); it != m_watched.end(); ++it)
        it->state.listed = listed.contains(it.key());
}

// m_rootChildren runs bottom to top, so raising a window to the top appends it.
void ScreenTimeline::restack(xcb_window_t w, xcb_window_t above, bool toTop)
{
    m_rootChildren.removeAll(w);
    if (toTop) {
        m_rootChildren.append(w);
        return;
    }
    // Right above its sibling; at the bottom without one.
    m_rootChildren.insert(above == XCB_WINDOW_NONE ? 0 : m_rootChildren.indexOf(above) + 1, w);
}

void ScreenTimeline::handle(const xcb_generic_event_t* event)
{
    // Masking with 0x7f drops the flag that marks events sent by a client.
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (e->window == m_marker && e->atom == m_markAtom) {
            // The count of changes is taken under the lock before record() runs for this event;
            // the marker changes no watched state.
            const QMutexLocker lock(&m_mutex);
            ++m_marksSeen;
            m_lastMark = m_changes.size();
            m_marked.wakeAll();
        } else if (e->window == m_root && e->atom == m_clientList) {
            readClientList();
        } else if (m_watched.contains(e->window) && (e->atom == m_wmState || e->atom == m_netWmState)) {
            readProperty(e->window, e->atom);
        } else if (e->atom == m_pid) {
            watchIfOurs(e->window);
        }
        break;
    }
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY: {
        const bool map = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        const xcb_window_t w = map ? reinterpret_cast<const xcb_map_notify_event_t*>(event)->window
                                   : reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window;
        // An event from before the window's map state was read is counted in it.
        if (m_mapped.contains(w) && event->full_sequence >= m_mappedKnownFrom.value(w))
            m_mapped[w] = map;
        break;
    }
    case XCB_CREATE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(event);
        // A new window is created on top of its siblings, hence the append.
        if (e->parent == m_root && e->window != m_marker) {
            restack(e->window, XCB_WINDOW_NONE, true);
            considerRootChild(e->window, 0);
        }
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const xcb_window_t w = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
        m_rootChildren.removeAll(w);
        m_mapped.remove(w);
        // The entry stays with a default State, and its chain keeps pointing at windows now absent
        // from m_mapped, so record() logs it as unmapped.
        if (auto it = m_watched.find(w); it != m_watched.end())
            it->state = State{};
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        // Only reparents reported to the root change its child list: a window arriving at the root
        // goes on top, and one leaving is removed.
        if (e->event == m_root) {
            if (e->parent == m_root)
                restack(e->window, XCB_WINDOW_NONE, true);
            else
                m_rootChildren.removeAll(e->window);
        }
        if (m_watched.contains(e->window))
            followChain(e->window);
        else if (e->parent == m_root)
            considerRootChild(e->window, 0);
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        // Only root children already in the list are moved.
        if (e->event == m_root && m_rootChildren.contains(e->window))
            restack(e->window, e->above_sibling, false);
        break;
    }
    case XCB_CIRCULATE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_circulate_notify_event_t*>(event);
        if (e->event == m_root)
            restack(e->window, XCB_WINDOW_NONE, e->place == XCB_PLACE_ON_TOP);
        break;
    }
    default:
        break;
    }
}

// Goes over the root children bottom to top and takes each watched window whose chain ends at that
// child, so the result is also bottom first.
QList<xcb_window_t> ScreenTimeline::ourStacking() const
{
    QList<xcb_window_t> order;
    for (const xcb_window_t top : m_rootChildren) {
        for (auto it = m_watched.cbegin(); it != m_watched.cend(); ++it) {
            if (!it->chain.isEmpty() && it->chain.last() == top)
                order.append(it.key());
        }
    }
    return order;
}

void ScreenTimeline::record()
{
    const qint64 ms = m_clock.elapsed();
    const QList<xcb_window_t> stacking = ourStacking();
    QList<Change> fresh;
    // A window counts as mapped only if its chain is non-empty and every window in it is mapped.
    // Each window whose state differs from its last recorded state gets a Change carrying the
    // whole stacking.
    for (auto it = m_watched.begin(); it != m_watched.end(); ++it) {
        bool mapped = !it->chain.isEmpty();
        for (const xcb_window_t w : std::as_const(it->chain))
            mapped = mapped && m_mapped.value(w);
        it->state.mapped = mapped;
        const auto recorded = m_recorded.constFind(it.key());
        if (recorded == m_recorded.cend() || *recorded != it->state) {
            m_recorded.insert(it.key(), it->state);
            fresh.append(Change{ms, it.key(), it->state, stacking});
        }
    }
    if (stacking != m_lastStacking) {
        m_lastStacking = stacking;
        // A stacking change with no state change is logged under XCB_WINDOW_NONE, so stackingAt
        // still sees it.
        if (fresh.isEmpty())
            fresh.append(Change{ms, XCB_WINDOW_NONE, State{}, stacking});
    }
    if (fresh.isEmpty())
        return;
    // Only the append needs the lock; the other members belong to the event thread.
    const QMutexLocker lock(&m_mutex);
    m_changes.append(fresh);
}

void ScreenTimeline::run()
{
    // xcb_wait_for_event returns null once the connection fails, which ends the loop. Events are
    // released with free, as xcb requires.
    while (xcb_generic_event_t* event = xcb_wait_for_event(m_connection)) {
        handle(event);
        std::free(event);
        record();
        if (m_stopping)
            return;
    }
}

ScreenTimeline::Mark ScreenTimeline::mark()
{
    QMutexLocker lock(&m_mutex);
    // Each call raises the asked count; waiting releases the mutex until the event thread has seen
    // at least this many marker events.
    const quint64 number = ++m_marksAsked;
    const quint32 value = quint32(number);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_marker, m_markAtom, XCB_ATOM_CARDINAL, 32, 1, &value);
    xcb_flush(m_connection);
    while (m_marksSeen < number)
        m_marked.wait(&m_mutex);
    return m_lastMark;
}

ScreenTimeline::Mark ScreenTimeline::recorded() const
{
    const QMutexLocker lock(&m_mutex);
    // The current count, taken without a round trip to the server, so events still in flight are
    // not included.
    return m_changes.size();
}

QList<xcb_window_t> ScreenTimeline::windows() const
{
    const QMutexLocker lock(&m_mutex);
    QList<xcb_window_t> seen;
    // Windows are listed in the order of their first change; stacking-only entries are skipped.
    for (const Change& c : std::as_const(m_changes)) {
        if (c.window != XCB_WINDOW_NONE && !seen.contains(c.window))
            seen.append(c.window);
    }
    return seen;
}

ScreenTimeline::State ScreenTimeline::stateAt(xcb_window_t window, Mark at) const
{
    const QMutexLocker lock(&m_mutex);
    // Looks through the first `at` changes from the last one back; at 5 it checks indexes 4 down
    // to 0. A window with no change there gets a default State.
    for (Mark i = qMin(at, m_changes.size()) - 1; i >= 0; --i) {
        if (m_changes[i].window == window)
            return m_changes[i].state;
    }
    return State{};
}

QList<xcb_window_t> ScreenTimeline::stackingAt(Mark at) const
{
    const QMutexLocker lock(&m_mutex);
    const Mark last = qMin(at, m_changes.size()) - 1;
    // Every Change carries the full stacking, so the last one before the mark is the current one.
    return last >= 0 ? m_changes[last].stacking : QList<xcb_window_t>();
}

QList<ScreenTimeline::Change> ScreenTimeline::changes(Mark from, Mark to) const
{
    const QMutexLocker lock(&m_mutex);
    // Both bounds are clamped to the list, and a `to` below `from` gives an empty range.
    from = qBound(Mark(0), from, m_changes.size());
    to = qBound(from, to, m_changes.size());
    return m_changes.mid(from, to - from);
}

ScreenTimeline::Mark ScreenTimeline::firstWhere(xcb_window_t window, Mark from, Mark to,
                                                const std::function<bool(const State&)>& pred) const
{
    const QList<Change> between = changes(from, to);
    for (qsizetype i = 0; i < between.size(); ++i) {
        if (between[i].window == window && pred(between[i].state))
            return from + i + 1;
    }
    return -1;
}

ScreenTimeline::Mark ScreenTimeline::firstAbove(xcb_window_t upper, xcb_window_t lower, Mark from, Mark to) const
{
    const QList<Change> between = changes(from, to);
    for (qsizetype i = 0; i < between.size(); ++i) {
        const QList<xcb_window_t>& order = between[i].stacking;
        const qsizetype up = order.indexOf(upper);
        const qsizetype low = order.indexOf(lower);
        // Stacking lists run bottom first, so a higher index means higher on screen.
        if (up >= 0 && low >= 0 && up > low)
            return from + i + 1;
    }
    return -1;
}

qint64 ScreenTimeline::msAt(Mark at) const
{
    const QMutexLocker lock(&m_mutex);
    const Mark last = qMin(at, m_changes.size()) - 1;
    // 0 ms when no change comes before the mark.
    return last >= 0 ? m_changes[last].ms : 0;
}

QString ScreenTimeline::history(const WmView& wm, xcb_window_t window, Mark from, Mark to) const
{
    // The first line gives the state at `from`; the following lines give each later change of that
    // window up to `to`.
    QStringList lines{QStringLiteral("  %1 at %2 ms: %3")
                          .arg(wm.nameOf(window), QString::number(msAt(from)), stateAt(window, from).text())};
    for (const Change& c : changes(from, to)) {
        if (c.window == window)
            lines.append(QStringLiteral("    at %1 ms: %2").arg(QString::number(c.ms), c.state.text()));
    }
    return lines.join(QLatin1Char('\n'));
}

QString ScreenTimeline::stackingHistory(const WmView& wm, Mark from, Mark to) const
{
    const auto text = [&wm](const QList<xcb_window_t>& order) {
        QStringList names;
        // The list is walked backwards so names print top first; below, only changes whose
        // stacking differs from the previous line are printed.
        for (auto it = order.crbegin(); it != order.crend(); ++it)
            names.append(wm.nameOf(*it));
        return names.join(QStringLiteral(", "));
    };
    QStringList lines{QStringLiteral("  the program's windows top first, at %1 ms: %2")
                          .arg(QString::number(msAt(from)), text(stackingAt(from)))};
    QList<xcb_window_t> last = stackingAt(from);
    for (const Change& c : changes(from, to)) {
        if (c.stacking == last)
            continue;
        last = c.stacking;
        lines.append(QStringLiteral("    at %1 ms: %2").arg(QString::number(c.ms), text(last)));
    }
    return lines.join(QLatin1Char('\n'));
}
