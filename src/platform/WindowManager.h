#pragma once

#include <QList>

#include <functional>

class QObject;
class QWidget;

// The program's requests to the window manager and what it reads of its
// stacking. Minimising a top-level window and bringing it back: on X11 the
// requests go to the window manager as the ICCCM has them (WM_CHANGE_STATE to
// Iconic to minimise, mapping the window to bring it back) and the window's
// state follows once the window manager has acted: Qt's own
// state change also takes a maximised window out of its maximised state and
// puts it back, which a window manager may take for a request to show the
// window (icewm shows it again at once) or do in a visible flash. Elsewhere
// (the offscreen platform) through Qt's window state.
namespace WindowManager {

void Minimise(QWidget& window);
// Brings window back from minimised, placed as it was (maximised or not).
void Restore(QWidget& window);
// Whether the window manager holds window minimised now: on X11 its WM_STATE
// read from the X server, which the window manager sets before it hands the
// focus on to another window (Qt reports the state later).
bool Minimised(const QWidget& window);
// Raises window and gives it the keyboard focus, as a task bar does: the
// window manager's rules against a program taking the focus from the user's
// last click do not hold the program's hand-over of the focus back (on X11
// _NET_ACTIVE_WINDOW from a pager, which every window manager obeys, with the
// X server's time now; Qt's own request carries the time of the last event Qt
// saw, and metacity refuses it, or one without a time, when the user's click
// on a title bar came later).
void Activate(QWidget& window);
// Keeps window, while it is shown, on top of the other windows, or lets it go
// back among them. Qt would change the window's flags, and then make the
// window anew the next time it is shown: the window manager is told directly.
void KeepOnTop(QWidget& window, bool on);
// The program's shown windows as the window manager stacks them, bottom
// first (on X11 the X server's order of the window manager's frames); empty
// where no window manager says.
QList<QWidget*> Stacking();
// Calls changed (queued, while context lives) after the window manager has
// restacked, moved, shown or hidden windows; never where it does not say.
void FollowStacking(QObject& context, const std::function<void()>& changed);

} // namespace WindowManager
