#include "platform/WindowOwner.h"

#include "platform/WindowManager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// The windows that were active, the last one last.
QList<QPointer<QWindow>>& activated()
{
    static QList<QPointer<QWindow>> windows;
    return windows;
}

// The windows kept on top that have given that state up, while a window the
// user must answer is open.
QList<QPointer<QWidget>>& givenUp()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

QWidget* widgetOf(const QWindow* window)
{
    if (!window)
        return nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w->windowHandle() == window)
            return w;
    }
    return nullptr;
}

void noteActivation(QWindow* window)
{
    QList<QPointer<QWindow>>& windows = activated();
    windows.removeAll(nullptr);
    windows.removeAll(window);
    if (window)
        windows.append(window);
    constexpr qsizetype Kept = 64;
    if (windows.size() > Kept)
        windows.remove(0, windows.size() - Kept);
}

void watchActivations()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(app, &QGuiApplication::focusWindowChanged, app, &noteActivation);
}
Q_COREAPP_STARTUP_FUNCTION(watchActivations)

// A window that another one can be kept above: shown, not minimised, not a
// menu or a tip.
bool canOwn(const QWidget* w, const QWidget* opened)
{
    if (!w || w == opened || !w->isVisible() || w->isMinimized())
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

} // namespace

QWidget* WindowOwner::Of(const QWidget* opener, const QWidget* opened)
{
    if (opener && canOwn(opener->window(), opened))
        return opener->window();
    // A window that waits on another (disabled) is in use only when no other is shown.
    for (const bool waitingToo : {false, true}) {
        const auto inUse = [opened, waitingToo](const QWidget* w) {
            return canOwn(w, opened) && (waitingToo || w->isEnabled());
        };
        if (QWidget* active = QApplication::activeWindow(); inUse(active))
            return active;
        const QList<QPointer<QWindow>>& windows = activated();
        for (qsizetype i = windows.size() - 1; i >= 0; --i) {
            if (QWidget* w = widgetOf(windows.at(i)); inUse(w))
                return w;
        }
    }
    return nullptr;
}

void WindowOwner::StandAlone(QWidget& window, Qt::WindowFlags hints)
{
    // Qt's X11 layer marks a window of type Qt::Window as normal and transient
    // for nothing; a QDialog would be a dialog transient for the program's
    // hidden group leader, which some desktops give no minimise button and
    // minimise together with every other window of the program.
    window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint | hints);
}

QWidget* WindowOwner::KeepAbove(QWidget& opened, const QWidget* opener)
{
    QWidget* owner = Of(opener, &opened);
    opened.winId();
    QWindow* self = opened.windowHandle();
    if (!self)
        return owner;
    QWindow* over = owner ? owner->windowHandle() : nullptr;
    // A window over `opened` (opened from it earlier) would close a loop.
    int depth = 0;
    for (QWindow* w = over; w && depth < 64; w = w->transientParent(), ++depth) {
        if (w->transientParent() == self) {
            QWindow* former = self->transientParent();
            w->setTransientParent(former != w ? former : nullptr);
            break;
        }
    }
    self->setTransientParent(over);
    return owner;
}

WindowOwner::OnTopGivenUp::OnTopGivenUp(const QWidget& answering)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w == &answering || !w->isVisible() || !HoldsOnTop(*w))
            continue;
        m_windows.append(w);
        givenUp().append(w);
        WindowManager::KeepOnTop(*w, false);
    }
}

WindowOwner::OnTopGivenUp::~OnTopGivenUp()
{
    for (const QPointer<QWidget>& w : std::as_const(m_windows)) {
        givenUp().removeAll(w);
        if (w)
            WindowManager::KeepOnTop(*w, true);
    }
    givenUp().removeAll(nullptr);
}

bool WindowOwner::HoldsOnTop(const QWidget& window)
{
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) && !givenUp().contains(&window);
}
