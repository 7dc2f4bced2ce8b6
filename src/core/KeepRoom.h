#pragma once

#include <initializer_list>

class QWidget;

namespace JCommon {

// Buttons that a window shows and hides while it is up keep their room in the
// layout when hidden: the buttons beside them stay where they are, so that a
// second click on the same spot never lands on a neighbour that moved there.
void KeepRoomWhenHidden(std::initializer_list<QWidget*> widgets);

} // namespace JCommon
