#pragma once

class QWidget;

// A window steps aside for a window opened from it (the search, the viewer or
// the tree for the GAF it opens, the GAF windows for the tree): it is hidden,
// not minimised, so that it has no task-bar entry of its own meanwhile and
// nothing the window manager does with minimised windows can bring it back
// or take the program down with it. A window that runs modally keeps running
// while it is aside. It comes back, at its own size and placement, when the
// window it made way for closes.
namespace SteppingAside {

void StepAside(QWidget& window);
// Whether window is aside now; still true while its show on coming back is
// under way, so that the window can tell that show from a new showing.
bool SteppedAside(const QWidget& window);
// Shows window again if it stepped aside; true when it is on the screen now
// (a window closed meanwhile stays closed).
bool ComeBack(QWidget& window);

} // namespace SteppingAside
