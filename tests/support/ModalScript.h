#pragma once

#include <QApplication>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "core/ModalWindow.h"

// Answers the modal windows of a flow in turn: each step waits for the window
// of its name to be the active modal one and then acts on it.
class ModalScript : public QObject
{
public:
    using Action = std::function<void(QWidget*)>;
    ModalScript()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* w = ModalWindow::Active();
            if (!w || m_steps.isEmpty() || w->objectName() != m_steps.first().first || !w->isVisible())
                return;
            // Run outside this timer's call: an action that opens the next
            // modal window must not hold the timer up.
            const Action action = m_steps.takeFirst().second;
            QTimer::singleShot(0, w, [action, w] { action(w); });
        });
        m_timer.start(10);
    }
    ModalScript& then(const QString& window, const Action& action)
    {
        m_steps.append({window, action});
        return *this;
    }
    bool done() const { return m_steps.isEmpty(); }

private:
    QTimer m_timer;
    QList<QPair<QString, Action>> m_steps;
};

// Runs step once window is the modal window in front and active.
inline void whenActive(QWidget* window, const std::function<void()>& step, int intervalMs = 10)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, window, step] {
        if (ModalWindow::Active() != window || !window->isActiveWindow())
            return;
        poll->deleteLater();
        step();
    });
    poll->start(intervalMs);
}
