#include "core/DoubleClickOrigin.h"

#include <QMouseEvent>

bool DoubleClickOrigin::begunElsewhere(const QEvent* event)
{
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonPress) {
        // A press passed on to the parents is seen again with its time.
        if (m_presses == 0 || mouse->timestamp() != m_lastPress)
            ++m_presses;
        m_lastPress = mouse->timestamp();
        return false;
    }
    if (event->type() != QEvent::MouseButtonDblClick)
        return false;
    const bool ownPressSeen = m_presses > 0 && mouse->timestamp() == m_lastPress;
    return m_presses - (ownPressSeen ? 1 : 0) < 1;
}
