#include "core/ReturnActivation.h"

#include <QApplication>
#include <QMainWindow>

#include "core/ModalWindow.h"
#include "core/TfrmJSuperBase.h"

bool ReturnActivation::activationChanged(const QWidget& window)
{
    if (!window.isActiveWindow()) {
        QWidget* next = QApplication::activeWindow();
        m_lostToProgramWindow = qobject_cast<TfrmJSuperBase*>(next) || qobject_cast<QMainWindow*>(next)
                                || ModalWindow::IsModal(next);
        return false;
    }
    const bool returning = !m_activatedOnce || m_lostToProgramWindow;
    m_activatedOnce = true;
    m_lostToProgramWindow = false;
    return returning;
}

ReturnActivation::OutsideStep::OutsideStep(ReturnActivation& activation, bool& mark)
    : m_activation(activation)
    , m_mark(mark)
{
    m_mark = true;
}

ReturnActivation::OutsideStep::~OutsideStep()
{
    m_mark = false;
    m_activation.m_lostToProgramWindow = false;
}
