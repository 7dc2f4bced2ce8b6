#pragma once

#include <functional>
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
// The window's own work (its load) may show a message box: that box takes the
// focus and gives it back without a return, so that answering it never loads
// again (which would show the box again).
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
    // Called on each ActivationChange of window: runs load, as the window's
    // own work, when the window returns.
    void activationChanged(QWidget& window, const std::function<void()>& load);

    // The window's own work for its lifetime: a load that an action runs at
    // once (Next, a link) or that ends later (a text read aside) holds one.
    class OwnWork
    {
    public:
        explicit OwnWork(ReturnActivation& activation);
        ~OwnWork();
        OwnWork(const OwnWork&) = delete;
        OwnWork& operator=(const OwnWork&) = delete;

    private:
        ReturnActivation& m_activation;
    };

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
    void noteLoss() { m_lostToProgramWindow = m_lostToProgramWindow || m_ownWork == 0; }

    bool m_activatedOnce = false;
    bool m_lostToProgramWindow = false;
    // Depth of the window's own work under way.
    int m_ownWork = 0;
    // Notes the window's blocking by a Qt modal dialog.
    std::unique_ptr<QObject> m_blockWatch;
};
