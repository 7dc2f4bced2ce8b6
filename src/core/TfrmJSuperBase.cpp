#include "core/TfrmJSuperBase.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include <utility>

#include "core/ModalWindow.h"

namespace {

constexpr int ConfirmMinimiseMs = 200;

// Set while the program itself minimises or brings back windows.
bool programChangesStates = false;

// The windows minimised together with the application, to come back together.
QList<QPointer<QWidget>>& minimisedTogether()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

struct ProgramChange
{
    ProgramChange() { programChangesStates = true; }
    ~ProgramChange() { programChangesStates = false; }
    ProgramChange(const ProgramChange&) = delete;
    ProgramChange& operator=(const ProgramChange&) = delete;
};

void minimiseApplication(QWidget& first)
{
    // A desktop that minimises the windows a window owns along with it
    // reports each of them: they join the windows minimised already.
    const ProgramChange change;
    QList<QPointer<QWidget>>& together = minimisedTogether();
    together.removeAll(nullptr);
    if (!together.contains(&first))
        together.append(&first);
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w == &first || !w->isVisible() || (w->windowState() & Qt::WindowMinimized))
            continue;
        together.append(w);
        w->setWindowState(w->windowState() | Qt::WindowMinimized);
    }
}

// The windows minimised with the application come back, and the window the
// user must use next (the one the program waits on, else the one brought
// back) is in front with the focus.
void bringBackApplication(QWidget& first)
{
    if (!minimisedTogether().contains(&first))
        return;
    const QList<QPointer<QWidget>> windows = std::exchange(minimisedTogether(), {});
    const ProgramChange change;
    for (const QPointer<QWidget>& w : windows) {
        if (w && w != &first && w->isVisible() && (w->windowState() & Qt::WindowMinimized))
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    }
    QWidget* front = ModalWindow::Active();
    if (!front || !front->isVisible() || front->isMinimized())
        front = &first;
    front->raise();
    front->activateWindow();
}

} // namespace

TfrmJSuperBase::TfrmJSuperBase(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
}

void TfrmJSuperBase::MinimizeOwnWindow()
{
    MinimizeAlone(*this);
}

void TfrmJSuperBase::MinimizeAlone(QWidget& window)
{
    const ProgramChange change;
    minimisedTogether().removeAll(&window);
    window.setWindowState(window.windowState() | Qt::WindowMinimized);
}

void TfrmJSuperBase::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (programChangesStates || event->type() != QEvent::WindowStateChange)
        return;
    const bool was = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
    const bool is = windowState() & Qt::WindowMinimized;
    // A desktop may report a window it is bringing back as minimised once
    // more: a minimise counts once it has lasted a moment.
    if (is && !was) {
        QTimer::singleShot(ConfirmMinimiseMs, this, [this] {
            if (!programChangesStates && isVisible() && isMinimized())
                minimiseApplication(*this);
        });
    }
    else if (was && !is)
        bringBackApplication(*this);
}
