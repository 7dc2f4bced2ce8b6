#pragma once

#include <QList>
#include <QPointer>
#include <Qt>

class QWidget;

// Every window the program opens over another is transient for the window it
// was opened from, so that every desktop keeps it above that window (also
// above a window kept on top of the others, such as the search). The one
// place that chooses that window: modal windows, message boxes, input boxes,
// file and print dialogs all take it from here.
namespace WindowOwner {

// The window that a window opened now from opener goes above: opener's own
// window while it is shown (not hidden, not minimised); else the window in
// use: the active window, or the window last active that is still shown (the
// desktop may not have told yet which window took over from one just
// closed), a window that waits on another (disabled) only when no other is.
// Never `opened` itself; nullptr when no window is shown.
QWidget* Of(const QWidget* opener, const QWidget* opened = nullptr);

// Makes the top-level window `opened` transient for Of(opener, &opened), to
// be shown after this, and answers that window. A window that was transient
// for `opened` and would close a loop goes over `opened`'s former owner.
QWidget* KeepAbove(QWidget& opened, const QWidget* opener);

// Makes window a window of its own to the desktop, the way of the main
// window, the GAF windows and the windows a user keeps beside the others:
// normal, transient for nothing (whatever Qt window it is kept above),
// minimise and maximise buttons and a task-bar entry of its own. Every other
// window is a dialog over the window it was opened from. Called before the
// window is first shown; hints adds to it (kept on top, for instance).
void StandAlone(QWidget& window, Qt::WindowFlags hints = {});

// While one lives, a window the user must answer is open (a modal window, a
// message box, an input box, a file or print dialog): every other window
// kept on top of the others (the search, the calendar kept on top) gives that
// state up, so that raising it never covers the window to answer, and takes
// it back when this ends. They nest as the windows' loops do. Where the window
// manager leaves such a window over the one to answer, the program puts that
// one back in front (core/ModalWindow).
class OnTopGivenUp
{
public:
    explicit OnTopGivenUp(const QWidget& answering);
    ~OnTopGivenUp();
    OnTopGivenUp(const OnTopGivenUp&) = delete;
    OnTopGivenUp& operator=(const OnTopGivenUp&) = delete;

private:
    QList<QPointer<QWidget>> m_windows;
};

// Whether window is kept on top of the others and holds that state now.
bool HoldsOnTop(const QWidget& window);

} // namespace WindowOwner
