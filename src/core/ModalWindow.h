#pragma once

#include <QString>

#include <functional>
#include <type_traits>

class QDialog;
class QWidget;

// How the system's windows run modally. The windows open when one starts wait,
// disabled; a window opened while it runs (a GAF, a viewer opened from that
// GAF, a detail window) takes clicks and keys as usual, and may run a modal
// window of its own. Whatever ends the run (accept or reject, the close box,
// Esc, hiding or destroying the window, an exception, the end of the program)
// the waiting windows are enabled again and the window the user came from is
// put back on top. While it runs, the windows kept on top of the others give
// that state up (platform/WindowOwner), and a waiting window that the user
// activates brings the running window in front of it with the keyboard. Qt's
// own exec() stays for message boxes and file dialogs.
namespace ModalWindow {

// A waiting window that takes the focus straight from the window in front
// hands it back once the focus has kept still this long: the window manager
// may be minimising that window for the user, having handed the focus on
// first (xfwm4), or may give the focus back to the window clicked (metacity,
// now and then, on a loaded machine).
constexpr int FocusSettledMs = 300;

// Shows window and returns when it is done, with its result (Rejected when the
// window was destroyed). The window is transient for the window it was opened
// from: opener's window (its parent's when opener is nullptr) while that is
// shown, else the window in use (platform/WindowOwner). A window that runs
// already is brought back on top and Run answers Rejected at once.
int Run(QDialog& window, const QWidget* opener = nullptr);

// Asked first by every routine that opens a window through Run, before it
// prepares anything: whether window runs already. If so, it is brought back
// on top (or, while it waits on a window it opened, that window is), the user
// is told with refusal (a text naming the window when empty), and true comes
// back: the routine leaves the window as it is.
bool BringBackRunning(QDialog& window, const QString& refusal = QString());

// A window that waits on a running one and is shown again by the program (a
// GAF that comes back when a GAF opened over it closes) leaves the window the
// program waits on in front: it is brought back on top, unless it stepped
// aside (core/SteppingAside). True when it was.
bool BringBackWaitedOn(const QWidget& window);

// Whether w runs modally: through Run, or as Qt's modal dialog.
bool IsModal(const QWidget* w);

// The window that takes the user's answer now: Qt's modal dialog (a message
// box, a file dialog) when one is open, else the innermost window that Run
// runs; nullptr when neither, or when that window stepped aside for a window
// opened from it (which the user works in meanwhile).
QWidget* Active();

// The window that stays in front of the windows that wait: Active(), or,
// while the innermost running window is aside, the window the user last
// turned to among those opened since it ran (the GAF the search made way
// for), while that is on the screen; nullptr when neither.
QWidget* InFront();

// Runs the window made at start-up (created), or else one made now for
// owner, after prepare has given it its inputs. A window made at start-up
// that runs already is only brought back.
template <typename Window>
void Open(Window* created, QWidget* owner, const std::function<void(std::type_identity_t<Window>&)>& prepare = {})
{
    if (created) {
        if (BringBackRunning(*created))
            return;
        if (prepare)
            prepare(*created);
        Run(*created);
        return;
    }
    Window window(owner);
    if (prepare)
        prepare(window);
    Run(window);
}

} // namespace ModalWindow
