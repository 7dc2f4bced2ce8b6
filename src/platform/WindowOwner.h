#pragma once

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
// closed). Never `opened` itself; nullptr when no window is shown.
QWidget* Of(const QWidget* opener, const QWidget* opened = nullptr);

// Makes the top-level window `opened` transient for Of(opener, &opened), to
// be shown after this, and answers that window. A window that was transient
// for `opened` and would close a loop goes over `opened`'s former owner.
QWidget* KeepAbove(QWidget& opened, const QWidget* opener);

} // namespace WindowOwner
