#pragma once

class QWidget;

// Minimising a top-level window and bringing it back through the window
// manager. On X11 the requests go to the window manager as the ICCCM has them
// (WM_CHANGE_STATE to Iconic to minimise, mapping the window to bring it back)
// and the window's state follows once the window manager has acted: Qt's own
// state change also takes a maximised window out of its maximised state and
// puts it back, which a window manager may take for a request to show the
// window (icewm shows it again at once) or do in a visible flash. Elsewhere
// (the offscreen platform) through Qt's window state.
namespace WindowManager {

void Minimise(QWidget& window);
// Brings window back from minimised, placed as it was (maximised or not).
void Restore(QWidget& window);

} // namespace WindowManager
