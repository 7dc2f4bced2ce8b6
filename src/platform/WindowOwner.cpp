#include "platform/WindowOwner.h"

#include <QApplication>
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
    if (QWidget* active = QApplication::activeWindow(); canOwn(active, opened))
        return active;
    const QList<QPointer<QWindow>>& windows = activated();
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        if (QWidget* w = widgetOf(windows.at(i)); canOwn(w, opened))
            return w;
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

bool WindowOwner::IsStandAlone(const QWidget& window)
{
    return window.isWindow() && window.windowType() == Qt::Window;
}

bool WindowOwner::KeptOnTop(const QWidget& window)
{
    return window.isVisible() && !window.isMinimized() && window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

namespace {

// Marks a dialog kept on top for one showing, above a window kept on top.
const char* const OnTopForNowProperty = "juvaOnTopForNow";

} // namespace

void WindowOwner::OverWindowsOnTop(QWidget& dialog)
{
    if (IsStandAlone(dialog))
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool onTopShown = std::any_of(windows.cbegin(), windows.cend(), [&dialog](const QWidget* w) {
        return w != &dialog && KeptOnTop(*w);
    });
    const bool forNow = dialog.property(OnTopForNowProperty).toBool();
    if (onTopShown == forNow || (onTopShown && dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint)))
        return;
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, onTopShown);
    dialog.setProperty(OnTopForNowProperty, onTopShown);
}

QWidget* WindowOwner::KeepAbove(QWidget& opened, const QWidget* opener)
{
    OverWindowsOnTop(opened);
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
