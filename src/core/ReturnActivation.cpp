#include "core/ReturnActivation.h"

#include <QApplication>
#include <QMainWindow>

#include "core/TfrmJSuperBase.h"

bool ReturnActivation::activationChanged(const QWidget& window)
{
    if (!window.isActiveWindow()) {
        QWidget* next = QApplication::activeWindow();
        m_lostToProgramWindow = qobject_cast<TfrmJSuperBase*>(next) || qobject_cast<QMainWindow*>(next);
        return false;
    }
    const bool returning = !m_activatedOnce || m_lostToProgramWindow;
    m_activatedOnce = true;
    m_lostToProgramWindow = false;
    return returning;
}
