#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// The windows the program opens maximised (the main window, the GAF windows,
// the viewer, the forms-online list, the print preview), the same under every
// window manager: each is mapped at the normal geometry that the user's
// restore comes back to, and maximised as it is mapped. A window mapped at
// the size of the screen could not be made smaller (xfwm4), one mapped at the
// size its contents ask for could stay at that size (kwin_x11), and icewm
// restores a window mapped maximised to the whole screen.
namespace MaximisedWindow {

// Where a window restored from maximised goes on a screen whose area for
// windows is available: preferred (three quarters of available when it is
// not valid), kept within nine tenths of available so that it never covers
// the whole screen, centred.
QRect RestoredGeometry(const QRect& available, const QSize& preferred = {});

// Maximises window with RestoredGeometry as its normal geometry: a hidden
// window (or one in its show event) is mapped at that geometry and maximised
// as it is mapped; a window on the screen (a GAF after its opening
// animation) is given that geometry through the window manager alone (its
// contents follow the sizes it gives) and maximised.
void Place(QWidget& window, const QSize& preferred = {});

// Each time the program shows window, it comes up placed so; a window the
// user brings back from minimised stays as he left it.
void OpensMaximised(QWidget& window, const QSize& preferred = {});

} // namespace MaximisedWindow
