#include "platform/MaximisedWindow.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Places its window as the program shows it: the show event comes before
// the window is mapped.
class PlaceWhenShown : public QObject
{
public:
    PlaceWhenShown(QWidget& window, const QSize& preferred)
        : QObject(&window)
        , m_preferred(preferred)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Show && !event->spontaneous())
            MaximisedWindow::Place(*static_cast<QWidget*>(watched), m_preferred);
        return false;
    }

private:
    QSize m_preferred;
};

// Maximises its window once the window is mapped, and goes: on the turn of the
// event loop after Qt mapped it (asked for while Qt maps it, the maximised
// state still reaches icewm as the state the window was mapped with).
class MaximiseWhenMapped : public QObject
{
public:
    static constexpr const char* Name = "MaximiseWhenMapped";

    explicit MaximiseWhenMapped(QWidget& window)
        : QObject(&window)
    {
        setObjectName(Name);
        window.winId();
        connect(window.windowHandle(), &QWindow::visibleChanged, this, [this, &window](bool visible) {
            if (!visible)
                return;
            QMetaObject::invokeMethod(
                this,
                [this, &window] {
                    // A minimise of the user's meanwhile stays.
                    window.setWindowState((window.windowState() & Qt::WindowMinimized) | Qt::WindowMaximized);
                    deleteLater();
                },
                Qt::QueuedConnection);
        });
    }
};

// Puts a window the user restores from maximised at its normal geometry
// when the window manager leaves it covering the screen: icewm takes the size
// hints Qt sends again while the window is maximised (its contents asking for
// another least size once a document is in) for its normal geometry.
class KeepRestoredGeometry : public QObject
{
public:
    static void Set(QWidget& window, const QRect& restored)
    {
        QObject* found = window.findChild<QObject*>(QLatin1String(Name), Qt::FindDirectChildrenOnly);
        auto* keeper = found ? static_cast<KeepRestoredGeometry*>(found) : new KeepRestoredGeometry(window);
        keeper->m_restored = restored;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != parent() || event->type() != QEvent::WindowStateChange)
            return false;
        auto* window = static_cast<QWidget*>(watched);
        const Qt::WindowStates was = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        // A window coming back from minimised passes through other states for
        // a moment (kwin_x11), which the program puts right itself: only a
        // restore of a window that has stayed up is the user's.
        if ((was | window->windowState()) & Qt::WindowMinimized) {
            m_minimised.start();
            return false;
        }
        // The window manager's sizes arrive with the state or just after it.
        if (was == Qt::WindowMaximized && window->windowState() == Qt::WindowNoState && stayedUp())
            QTimer::singleShot(SettleMs, this, [this, window] { putRight(*window); });
        return false;
    }

private:
    static constexpr const char* Name = "KeepRestoredGeometry";
    // The window manager's sizes follow the restore within this.
    static constexpr int SettleMs = 300;
    // The states a window passes through coming back from minimised are over
    // by then.
    static constexpr int StayedUpMs = 2000;

    explicit KeepRestoredGeometry(QWidget& window)
        : QObject(&window)
    {
        setObjectName(QLatin1String(Name));
        window.installEventFilter(this);
    }

    bool stayedUp() const { return !m_minimised.isValid() || m_minimised.elapsed() > StayedUpMs; }

    void putRight(QWidget& window) const
    {
        const QScreen* screen = window.screen();
        if (!screen || window.windowState() != Qt::WindowNoState || !window.isVisible() || !stayedUp())
            return;
        const QSize most = screen->availableGeometry().size() * 9 / 10;
        if (window.width() > most.width() || window.height() > most.height())
            window.windowHandle()->setGeometry(m_restored);
    }

    QRect m_restored;
    QElapsedTimer m_minimised; // since the window was last minimised or came back
};

} // namespace

QRect MaximisedWindow::RestoredGeometry(const QRect& available, const QSize& preferred)
{
    const QSize wanted = preferred.isValid() ? preferred : available.size() * 3 / 4;
    const QSize size = wanted.boundedTo(available.size() * 9 / 10);
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, available);
}

void MaximisedWindow::Place(QWidget& window, const QSize& preferred)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect restored = RestoredGeometry(screen->availableGeometry(), preferred);
    KeepRestoredGeometry::Set(window, restored);
    delete window.findChild<QObject*>(QLatin1String(MaximiseWhenMapped::Name), Qt::FindDirectChildrenOnly);
    // Out of any state first (metacity makes a window the size of the screen
    // full-screen).
    window.setWindowState(Qt::WindowNoState);
    if (QWindow* handle = window.windowHandle(); handle && handle->isVisible()) {
        handle->setGeometry(restored);
        window.setWindowState(Qt::WindowMaximized);
        return;
    }
    // Mapped at that geometry (set, not asked of the contents, so that Qt
    // leaves it as it is), then maximised: icewm restores a window mapped
    // maximised to the whole screen, whatever geometry it was mapped with.
    window.setGeometry(restored);
    new MaximiseWhenMapped(window);
}

void MaximisedWindow::OpensMaximised(QWidget& window, const QSize& preferred)
{
    new PlaceWhenShown(window, preferred);
}
