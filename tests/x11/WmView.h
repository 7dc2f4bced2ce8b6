#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

#include <xcb/xcb.h>

class QWidget;

// What the window manager makes of the program's windows, read from the X
// server on a connection of its own, and what a user does through the window
// manager (the title bar's minimise, close and click, a task bar's click) or
// with the mouse and the keyboard (through the X server's XTEST extension, so
// that the window under the pointer or with the focus gets it, as a user's).
class WmView
{
public:
    struct Client
    {
        xcb_window_t id = XCB_WINDOW_NONE;
        // The child of the root that holds it: the window manager's frame, or
        // the client itself where it is not reparented.
        xcb_window_t topLevel = XCB_WINDOW_NONE;
        QString name;         // the widget's object name, else the window's title
        bool ours = false;    // a window of this program (_NET_WM_PID)
        int wmState = -1;     // WM_STATE: 0 withdrawn, 1 normal, 3 iconic; -1 none
        QStringList netState; // _NET_WM_STATE, without "_NET_WM_STATE_"
        QString type;         // the first _NET_WM_WINDOW_TYPE, without "_NET_WM_WINDOW_TYPE_"
        xcb_window_t transientFor = XCB_WINDOW_NONE;
        bool viewable = false;
        QRect area;      // the client window on the screen
        QRect frame;     // the same with the window manager's frame
        int titleBar = 0; // the frame's height above the client

        // Mapped and Normal: the user sees it unless it is covered (a HIDDEN
        // left in _NET_WM_STATE does not take a mapped window off the screen).
        bool shown() const;
        // Iconic: a window withdrawn or unmapped otherwise is not minimised.
        bool minimised() const { return wmState == 3; }
        bool stayOnTop() const { return netState.contains(QStringLiteral("ABOVE")); }
        bool maximised() const
        {
            return netState.contains(QStringLiteral("MAXIMIZED_VERT"))
                && netState.contains(QStringLiteral("MAXIMIZED_HORZ"));
        }
    };

    WmView();
    ~WmView();
    WmView(const WmView&) = delete;
    WmView& operator=(const WmView&) = delete;

    // The window manager's name, from the window that _NET_SUPPORTING_WM_CHECK names.
    QString windowManager() const;
    // The clients in the X server's stacking of the root's children, bottom
    // first: each child mapped to the client window in it (itself, or the
    // descendant that carries WM_STATE); children that hold none (the window
    // manager's own windows, menus and tips, Qt's unmapped group leader) are
    // left out.
    QList<Client> stacking() const;
    // The clients of this program in that stacking.
    QList<Client> ourWindows() const;
    Client client(xcb_window_t id) const;
    // A window as the window manager sees it.
    Client client(const QWidget* window) const;
    // The stacking, top first, one client a line, and the window with the focus.
    QString describe() const;
    QString describe(const Client& c) const;
    QString nameOf(xcb_window_t id) const;
    // The window with the X input focus (the one that gets what is typed).
    xcb_window_t inputFocus() const;
    // The window the window manager shows active (_NET_ACTIVE_WINDOW): its
    // title bar and task-bar entry are drawn so.
    xcb_window_t activeWindow() const;
    // Whether w is window or a window inside it.
    bool inside(xcb_window_t w, xcb_window_t window) const;
    // The screen's area for windows (_NET_WORKAREA), without panels.
    QRect workArea() const;
    // What the window manager lets the user do with window
    // (_NET_WM_ALLOWED_ACTIONS, without "_NET_WM_ACTION_"): MINIMIZE where it
    // gives the window a minimise button, and so on.
    QStringList allowedActions(const QWidget* window) const;
    // The title bar's maximise, or its restore when on is false (_NET_WM_STATE
    // from a pager).
    void setMaximised(const QWidget* window, bool on);

    // The title bar's minimise (WM_CHANGE_STATE to Iconic).
    void iconify(const QWidget* window);
    // A task bar's click on the window's entry (_NET_ACTIVE_WINDOW from a pager).
    void activate(const QWidget* window);
    // A pager's raise of window over the others, without the focus: the
    // request to stack it above them that the window manager takes for it
    // (a ConfigureRequest; xfwm4 leaves a _NET_RESTACK_WINDOW of a pager
    // undone).
    void raise(const QWidget* window);
    // The title bar's close (_NET_CLOSE_WINDOW).
    void close(const QWidget* window);
    // A click with the mouse on a part of window's title bar that no window
    // covers. Answers why the user cannot click it (not on the screen, no
    // title bar, covered and by what), empty once clicked; covering, when
    // given, gets the windows that cover it.
    QString clickTitleBar(const QWidget* window, QList<xcb_window_t>* covering = nullptr);
    // A click of the mouse (count 2: a double click) on widget where the X
    // server shows it, at point at of it (its middle when at is null).
    // Answers why the user cannot click there (its window not on the screen,
    // the point outside the window, another window covering it), empty once
    // clicked.
    QString clickOn(const QWidget* widget, int count = 1, const QPoint& at = QPoint());
    // A key pressed and released on the keyboard (an X keysym).
    void pressKey(quint32 keysym);
    // Waits until the window manager has turned the focus (_NET_ACTIVE_WINDOW)
    // since the user's last action through this view: what the window manager
    // does on an activation or a click is only then to be judged. False when
    // it has not within timeoutMs.
    bool waitForFocusTurn(int timeoutMs = 10000);

private:
    xcb_atom_t atom(const char* name) const;
    QString atomName(xcb_atom_t a) const;
    QList<quint32> property(xcb_window_t w, xcb_atom_t prop) const;
    QList<xcb_window_t> children(xcb_window_t w) const;
    xcb_window_t clientIn(xcb_window_t w, int depth) const;
    // What the program has still to tell the X server about what it was told
    // (Qt activates a window once it is mapped) reaches the server before a
    // user's action does: no user is that fast, and the window manager takes
    // requests in the order the server got them.
    void programCatchesUp() const;
    // Forgets what the window manager has done so far (before a user's action).
    void forgetEvents();
    void sendToRoot(xcb_window_t w, xcb_atom_t type, const QList<quint32>& data);
    void fakeInput(quint8 type, quint8 detail, const QPoint& at = QPoint());
    void click(const QPoint& onScreen);
    void doubleClick(const QPoint& onScreen);
    // Waits until a click at onScreen cannot be taken for the second of a
    // double click with the user's last one (of the window manager on a title
    // bar, or of the program); true when it waited.
    bool awayFromLastClick(const QPoint& onScreen);
    // Where on the screen the user clicks widget, at point at of it (its
    // middle when at is null), in point; why he cannot, else empty.
    QString aim(const QWidget* widget, const QPoint& at, QPoint& point) const;

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    mutable QHash<QByteArray, xcb_atom_t> m_atoms;
    mutable QHash<xcb_atom_t, QString> m_atomNames;
    // Since the last click: two clicks on a title bar within the window
    // manager's double-click time would maximise or shade the window.
    QElapsedTimer m_lastClick;
    QPoint m_lastClickAt;
};

// The checks of what the window manager shows: each answers what is wrong,
// empty when all is well.
namespace WmCheck {

// Mapped, Normal, and neither stacked below another window of the program
// (stay-on-top windows that do not overlap it aside) nor covered by one.
QString inFront(const WmView& wm, const QWidget* window);
// The X input focus is in window: what the user types goes there.
QString hasFocus(const WmView& wm, const QWidget* window);
// The window manager shows window active (_NET_ACTIVE_WINDOW).
QString isActive(const WmView& wm, const QWidget* window);
// A window of its own: type NORMAL, transient for nothing.
QString normalWindow(const WmView& wm, const QWidget* window);
// A modal window: type DIALOG, transient for opener's window.
QString dialogOf(const WmView& wm, const QWidget* window, const QWidget* opener);
// Maximised to the window manager, filling the screen's area for windows, and
// laid out by the program over the whole window.
QString maximised(const WmView& wm, const QWidget* window);
// The program laid window out over the whole area the window manager gave it.
QString laidOutOverArea(const WmView& wm, const QWidget* window);
// A rectangle as "WxH at X,Y".
QString rectText(const QRect& rect);
// Every check of checks, the failures joined.
QString all(const QList<std::function<QString()>>& checks);

// Polls check until it holds or timeoutMs pass; answers the last failure, with
// the window manager's name and its stacking, or empty.
QString waitFor(const WmView& wm, const std::function<QString()>& check, int timeoutMs = 5000);
// As waitFor, and then check keeps holding for holdMs: the outcome lasts.
QString waitForLasting(const WmView& wm, const std::function<QString()>& check, int holdMs = 1500,
                       int timeoutMs = 5000);

} // namespace WmCheck
