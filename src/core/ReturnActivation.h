#pragma once

#include <memory>

class QObject;
class QWidget;

// When a window reloads on activation: on its first activation after being
// shown, and each time it becomes active again after another window of the
// program had the focus: one of the system's windows, or any window that runs
// modally (a message box, the print dialog, a preview; a Qt modal dialog that
// blocks the window counts however the focus moves). A modeless helper of the
// window (the find dialog) is no return.
//
// An outside step that the window takes itself (a print with its dialogs and
// preview) sets a mark first, which keeps its activations from reloading; the
// mark is cleared when the step ends, whatever windows the step used, and the
// activation that the step leaves behind is no return.
class ReturnActivation
{
public:
    ReturnActivation();
    ~ReturnActivation();
    ReturnActivation(const ReturnActivation&) = delete;
    ReturnActivation& operator=(const ReturnActivation&) = delete;

    // At show: the next activation is a first one.
    void reset() { m_activatedOnce = false; }
    // Called on each ActivationChange of window; answers whether the window
    // runs its activation work now.
    bool activationChanged(QWidget& window);

    // One outside step: sets mark for its lifetime.
    class OutsideStep
    {
    public:
        OutsideStep(ReturnActivation& activation, bool& mark);
        ~OutsideStep();
        OutsideStep(const OutsideStep&) = delete;
        OutsideStep& operator=(const OutsideStep&) = delete;

    private:
        ReturnActivation& m_activation;
        bool& m_mark;
    };

private:
    bool m_activatedOnce = false;
    bool m_lostToProgramWindow = false;
    // Notes the window's blocking by a Qt modal dialog.
    std::unique_ptr<QObject> m_blockWatch;
};
