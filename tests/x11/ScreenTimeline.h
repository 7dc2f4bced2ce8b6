#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <thread>

#include <xcb/xcb.h>

class WmView;

// What the X server tells of the program's top-level windows, moment by
// moment, in the order it did it: each map and unmap of a window or of a
// window manager's frame that holds it, each WM_STATE and _NET_WM_STATE the
// window manager sets (read as soon as the server tells of the change), each
// change of the task bar's list (_NET_CLIENT_LIST) and of the stacking of the
// frames. A thread of its own takes the events as they come, whatever the
// program and the test do meanwhile, so that a window on the screen for a
// few milliseconds is seen; a map is taken from the event itself.
class ScreenTimeline
{
public:
    struct State
    {
        bool mapped = false;  // the window and every window that holds it mapped
        int wmState = -1;     // WM_STATE: 0 withdrawn, 1 normal, 3 iconic; -1 none
        QStringList netState; // _NET_WM_STATE, without "_NET_WM_STATE_"
        bool listed = false;  // in _NET_CLIENT_LIST: the task bar shows it

        bool shown() const { return mapped && wmState == NormalState; }
        bool minimised() const { return wmState == IconicState; }
        // Off the screen and off the task bar: unmapped and withdrawn.
        bool hidden() const { return !mapped && wmState != NormalState && wmState != IconicState; }
        bool maximised() const;
        bool operator==(const State&) const = default;
        QString text() const;
    };
    static constexpr int NormalState = 1;
    static constexpr int IconicState = 3;

    // A place in the record: what the X server did before it was taken lies
    // before it, what it did after lies after.
    using Mark = qsizetype;

    struct Change
    {
        qint64 ms = 0;                       // since the record began
        xcb_window_t window = XCB_WINDOW_NONE; // none for a change of the stacking alone
        State state;                         // the window's, after the change
        QList<xcb_window_t> stacking;        // the program's windows, bottom first, after it
    };

    ScreenTimeline();
    ~ScreenTimeline();
    ScreenTimeline(const ScreenTimeline&) = delete;
    ScreenTimeline& operator=(const ScreenTimeline&) = delete;

    // The place after everything the X server has done so far (a round trip).
    Mark mark();
    // The place after what has been recorded so far, without a round trip.
    Mark recorded() const;

    // The program's windows that the record has seen.
    QList<xcb_window_t> windows() const;
    State stateAt(xcb_window_t window, Mark at) const;
    State stateNow(xcb_window_t window) const { return stateAt(window, recorded()); }
    // The program's windows as the X server stacked their frames, bottom first.
    QList<xcb_window_t> stackingAt(Mark at) const;
    // The changes between from and to, in the order they came.
    QList<Change> changes(Mark from, Mark to) const;
    // The first change of window between from and to after which pred holds
    // of its state; -1 when none.
    Mark firstWhere(xcb_window_t window, Mark from, Mark to, const std::function<bool(const State&)>& pred) const;
    // The first change between from and to after which upper is stacked above
    // lower; -1 when none.
    Mark firstAbove(xcb_window_t upper, xcb_window_t lower, Mark from, Mark to) const;
    qint64 msAt(Mark at) const;
    // What window went through between from and to, one line a change, for a
    // failure's text.
    QString history(const WmView& wm, xcb_window_t window, Mark from, Mark to) const;
    // The stacking of the program's windows between from and to, top first,
    // one line a change.
    QString stackingHistory(const WmView& wm, Mark from, Mark to) const;

private:
    struct Watched
    {
        QList<xcb_window_t> chain; // the window, then each window that holds it, up to a child of the root
        State state;
    };

    xcb_atom_t atom(const char* name) const;
    QList<quint32> property(xcb_window_t w, xcb_atom_t name) const;
    void selectEvents(xcb_window_t w);
    void considerRootChild(xcb_window_t w, int depth);
    void watchIfOurs(xcb_window_t w);
    void followChain(xcb_window_t window);
    void readMapped(xcb_window_t w);
    void readProperty(xcb_window_t window, xcb_atom_t name);
    void readClientList();
    void handle(const xcb_generic_event_t* event);
    void restack(xcb_window_t w, xcb_window_t above, bool toTop);
    // Records each watched window whose state differs from the one recorded,
    // and the stacking when it changed.
    void record();
    QList<xcb_window_t> ourStacking() const;
    void run();

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    // A window of the record's own, whose property it changes to take a mark.
    xcb_window_t m_marker = XCB_WINDOW_NONE;
    xcb_atom_t m_wmState = XCB_ATOM_NONE;
    xcb_atom_t m_netWmState = XCB_ATOM_NONE;
    xcb_atom_t m_pid = XCB_ATOM_NONE;
    xcb_atom_t m_clientList = XCB_ATOM_NONE;
    xcb_atom_t m_markAtom = XCB_ATOM_NONE;
    QElapsedTimer m_clock;

    // The thread's own: the root's children bottom first, each window that
    // holds a watched one and whether it is mapped, and from which request on
    // that is known (a map event from before it is already counted).
    QList<xcb_window_t> m_rootChildren;
    QHash<xcb_window_t, bool> m_mapped;
    QHash<xcb_window_t, quint32> m_mappedKnownFrom;
    QHash<xcb_window_t, Watched> m_watched;
    QList<xcb_window_t> m_lastStacking;
    QHash<xcb_window_t, State> m_recorded;

    mutable QMutex m_mutex;
    QWaitCondition m_marked;
    QList<Change> m_changes;
    quint64 m_marksAsked = 0;
    quint64 m_marksSeen = 0;
    Mark m_lastMark = 0;
    std::atomic_bool m_stopping = false;
    std::thread m_thread;
};
