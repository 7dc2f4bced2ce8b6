#include "core/SteppingAside.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

// The windows aside, each with where its frame stood. A window leaves the
// list once it is shown again, by ComeBack or any other way, after its own
// show handling has seen the mark.
class Aside : public QObject
{
public:
    static Aside& instance()
    {
        static Aside* aside = new Aside(QCoreApplication::instance());
        return *aside;
    }

    void add(QWidget& window)
    {
        m_windows.removeIf([](const Window& w) { return !w.window; });
        if (find(window))
            return;
        m_windows.append({&window, window.pos()});
        window.installEventFilter(this);
    }
    const QPoint* framePosition(const QWidget& window) const
    {
        const Window* w = find(window);
        return w ? &w->framePosition : nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Sent once the window's show is done.
        if (event->type() == QEvent::ShowToParent && watched->isWidgetType()) {
            watched->removeEventFilter(this);
            m_windows.removeIf([watched](const Window& w) { return w.window == watched; });
        }
        return false;
    }

private:
    using QObject::QObject;

    struct Window
    {
        QPointer<QWidget> window;
        QPoint framePosition;
    };

    const Window* find(const QWidget& window) const
    {
        const auto it = std::find_if(m_windows.cbegin(), m_windows.cend(),
                                     [&window](const Window& w) { return w.window == &window; });
        return it != m_windows.cend() ? &*it : nullptr;
    }

    QList<Window> m_windows;
};

} // namespace

void SteppingAside::StepAside(QWidget& window)
{
    if (!window.isVisible())
        return;
    Aside::instance().add(window);
    window.hide();
}

bool SteppingAside::SteppedAside(const QWidget& window)
{
    return Aside::instance().framePosition(window) != nullptr;
}

bool SteppingAside::ComeBack(QWidget& window)
{
    if (const QPoint* framePosition = Aside::instance().framePosition(window)) {
        // Mapped with its frame where it stood: the window manager would
        // otherwise take the window's own position for its frame's, a
        // title bar lower each time.
        window.move(*framePosition);
        window.show();
    }
    return window.isVisible();
}
