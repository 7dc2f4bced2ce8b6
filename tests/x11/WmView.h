#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

#include <xcb/xcb.h>

class QWidget;

// What the window manager makes of the program's windows, read from the X
// server on a connection of its own, and what a user does through the window
// manager (the title bar's minimise and close, a task bar's click).
class WmView
{
public:
    struct Client
    {
        xcb_window_t id = XCB_WINDOW_NONE;
        QString name;         // the widget's object name, else the window's title
        int wmState = -1;     // WM_STATE: 0 withdrawn, 1 normal, 3 iconic; -1 none
        QStringList netState; // _NET_WM_STATE, without "_NET_WM_STATE_"
        QString type;         // the first _NET_WM_WINDOW_TYPE, without "_NET_WM_WINDOW_TYPE_"
        xcb_window_t transientFor = XCB_WINDOW_NONE;
        bool viewable = false;
        QRect frame; // on the screen, with the window manager's frame

        // Mapped, Normal and not hidden: the user sees it unless it is covered.
        bool shown() const;
        bool stayOnTop() const { return netState.contains(QStringLiteral("ABOVE")); }
    };

    WmView();
    ~WmView();
    WmView(const WmView&) = delete;
    WmView& operator=(const WmView&) = delete;

    // The window manager's name, from the window that _NET_SUPPORTING_WM_CHECK names.
    QString windowManager() const;
    // The clients of _NET_CLIENT_LIST_STACKING, bottom first.
    QList<Client> stacking() const;
    Client client(xcb_window_t id) const;
    // A window as the window manager sees it.
    Client client(const QWidget* window) const;
    // The stacking, top first, one client a line.
    QString describe() const;
    QString describe(const Client& c) const;
    QString nameOf(xcb_window_t id) const;

    // The title bar's minimise (WM_CHANGE_STATE to Iconic).
    void iconify(const QWidget* window);
    // A task bar's click on the window's entry (_NET_ACTIVE_WINDOW from a pager).
    void activate(const QWidget* window);
    // The title bar's close (_NET_CLOSE_WINDOW).
    void close(const QWidget* window);

private:
    xcb_atom_t atom(const char* name) const;
    QString atomName(xcb_atom_t a) const;
    QList<quint32> property(xcb_window_t w, xcb_atom_t prop) const;
    void sendToRoot(xcb_window_t w, xcb_atom_t type, const QList<quint32>& data);

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
};

// The checks of what the window manager shows: each answers what is wrong,
// empty when all is well.
namespace WmCheck {

// Mapped, Normal, and neither stacked below another window of the program
// (stay-on-top windows that do not overlap it aside) nor covered by one.
QString inFront(const WmView& wm, const QWidget* window);
// A window of its own: type NORMAL, transient for nothing.
QString normalWindow(const WmView& wm, const QWidget* window);
// A modal window: type DIALOG, transient for opener's window.
QString dialogOf(const WmView& wm, const QWidget* window, const QWidget* opener);
// Iconic or hidden: not on the screen.
QString minimised(const WmView& wm, const QWidget* window);
// Every check of checks, the failures joined.
QString all(const QList<std::function<QString()>>& checks);

// Polls check until it holds or timeoutMs pass; answers the last failure, with
// the window manager's name and its stacking, or empty.
QString waitFor(const WmView& wm, const std::function<QString()>& check, int timeoutMs = 5000);

} // namespace WmCheck
