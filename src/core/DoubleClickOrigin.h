#pragma once

#include <QtGlobal>

class QEvent;

// A window that comes up under the pointer on a click (a list opened by a
// double click, a GAF brought back by a click) gets the user's second click of
// a double click: the desktop makes it a double click of the widget now under
// the pointer. Such a double click was begun elsewhere and counts only when
// the window has had its first press. The desktop's second press comes as the
// double click alone, or as a press followed by the double click with the
// same time.
class DoubleClickOrigin
{
public:
    // The window comes up: no press of it seen yet.
    void reset() { m_presses = 0; }
    // Notes a press of the window; true for a double click whose first press
    // the window did not have. Any other event (a release, a key, the wheel)
    // gives false.
    bool begunElsewhere(const QEvent* event);

private:
    int m_presses = 0;
    quint64 m_lastPress = 0;
};
