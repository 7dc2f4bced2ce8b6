/*
 * Decides when a window reloads on activation. The first call installs a BlockWatch filter on the
 * window. A loss is noted when the focus moves to another program window, or when a Qt modal
 * dialog blocks the window. The load then runs, inside an OwnWork, on the first activation after
 * reset or after such a loss. OwnWork and OutsideStep are scope guards over the shared counter and
 * flags.
 */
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
    explicit BlockWatch(std::function<void()> blocked)
        : m_blocked(std::move(blocked))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // WindowBlocked arrives whenever a Qt modal dialog blocks the watched window, whichever
        // window gets the focus.
        if (event->type() == QEvent::WindowBlocked)
            m_blocked();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_blocked;
};

} // namespace

ReturnActivation::ReturnActivation() = default;
ReturnActivation::~ReturnActivation() = default;

void ReturnActivation::activationChanged(QWidget& window, const std::function<void()>& load)
{
    if (!m_blockWatch) {
        m_blockWatch = std::make_unique<BlockWatch>([this] { noteLoss(); });
        window.installEventFilter(m_blockWatch.get());
    }
    if (!window.isActiveWindow()) {
        QWidget* next = QApplication::activeWindow();
        if (qobject_cast<TfrmJSuperBase*>(next) || qobject_cast<QMainWindow*>(next) || ModalWindow::IsModal(next))
            noteLoss();
        return;
    }
    // Read before the flags are cleared.
    const bool returning = !m_activatedOnce || m_lostToProgramWindow;
    m_activatedOnce = true;
    m_lostToProgramWindow = false;
    if (returning) {
        // While this guard is held, noteLoss records nothing, so a message box shown by the load
        // does not count as a loss.
        const OwnWork work(*this);
        load();
    }
}

ReturnActivation::OwnWork::OwnWork(ReturnActivation& activation)
    : m_activation(activation)
{
    ++m_activation.m_ownWork;
}

ReturnActivation::OwnWork::~OwnWork()
{
    --m_activation.m_ownWork;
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
    // Drops any loss noted during the step, so the activation it leaves behind does not reload.
    m_activation.m_lostToProgramWindow = false;
}
