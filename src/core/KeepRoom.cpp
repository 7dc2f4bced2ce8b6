/*
 * Sets each given widget's size policy to keep its layout space while the widget is hidden.
 */
#include "core/KeepRoom.h"

#include <QSizePolicy>
#include <QWidget>

void JCommon::KeepRoomWhenHidden(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* w : widgets) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
}
