#pragma once

class QWidget;

// When a window reloads on activation: on its first activation after being
// shown, and each time it becomes active again after another window of the
// program had the focus. Message boxes and the platform's own dialogs do not
// count as a return.
class ReturnActivation
{
public:
    // At show: the next activation is a first one.
    void reset() { m_activatedOnce = false; }
    // Called on each ActivationChange of window; answers whether the window
    // runs its activation work now.
    bool activationChanged(const QWidget& window);

private:
    bool m_activatedOnce = false;
    bool m_lostToProgramWindow = false;
};
