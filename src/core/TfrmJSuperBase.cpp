#include "core/TfrmJSuperBase.h"

#include <QApplication>
#include <QEvent>

TfrmJSuperBase::TfrmJSuperBase(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
}

void TfrmJSuperBase::MinimizeOwnWindow()
{
    m_minimizingSelf = true;
    setWindowState(windowState() | Qt::WindowMinimized);
    m_minimizingSelf = false;
}

void TfrmJSuperBase::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (m_minimizingSelf || event->type() != QEvent::WindowStateChange || !(windowState() & Qt::WindowMinimized))
        return;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w != this && w->isVisible() && !(w->windowState() & Qt::WindowMinimized))
            w->setWindowState(w->windowState() | Qt::WindowMinimized);
    }
}
