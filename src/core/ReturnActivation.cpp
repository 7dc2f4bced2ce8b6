#include "core/ReturnActivation.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>

#include "core/ModalWindow.h"
#include "core/TfrmJSuperBase.h"

namespace {

class BlockWatch : public QObject
{
public:
    explicit BlockWatch(bool& lost)
        : m_lost(lost)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowBlocked)
            m_lost = true;
        return QObject::eventFilter(watched, event);
    }

private:
    bool& m_lost;
};

} // namespace

ReturnActivation::ReturnActivation() = default;
ReturnActivation::~ReturnActivation() = default;

bool ReturnActivation::activationChanged(QWidget& window)
{
    if (!m_blockWatch) {
        m_blockWatch = std::make_unique<BlockWatch>(m_lostToProgramWindow);
        window.installEventFilter(m_blockWatch.get());
    }
    if (!window.isActiveWindow()) {
        QWidget* next = QApplication::activeWindow();
        m_lostToProgramWindow = m_lostToProgramWindow || qobject_cast<TfrmJSuperBase*>(next)
                                || qobject_cast<QMainWindow*>(next) || ModalWindow::IsModal(next);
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
