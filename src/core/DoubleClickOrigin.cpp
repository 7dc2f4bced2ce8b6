#include "core/DoubleClickOrigin.h"

#include <QMouseEvent>

bool DoubleClickOrigin::begunElsewhere(const QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return false;
    const quint64 time = static_cast<const QMouseEvent*>(event)->timestamp();
    if (type == QEvent::MouseButtonPress) {
        // A press passed on to the parents is seen again with its time.
        if (m_presses == 0 || time != m_lastPress)
            ++m_presses;
        m_lastPress = time;
        return false;
    }
    const bool ownPressSeen = m_presses > 0 && time == m_lastPress;
    return m_presses - (ownPressSeen ? 1 : 0) < 1;
}
