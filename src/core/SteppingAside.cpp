#include "core/SteppingAside.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

// The windows aside. A window leaves the list once it is shown again, by
// ComeBack or any other way, after its own show handling has seen the mark.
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
        m_windows.removeAll(nullptr);
        if (contains(window))
            return;
        m_windows.append(&window);
        window.installEventFilter(this);
    }
    bool contains(const QWidget& window) const
    {
        return std::any_of(m_windows.cbegin(), m_windows.cend(),
                           [&window](const QPointer<QWidget>& w) { return w == &window; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Sent once the window's show is done.
        if (event->type() == QEvent::ShowToParent && watched->isWidgetType()) {
            watched->removeEventFilter(this);
            m_windows.removeAll(static_cast<QWidget*>(watched));
        }
        return false;
    }

private:
    using QObject::QObject;

    QList<QPointer<QWidget>> m_windows;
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
    return Aside::instance().contains(window);
}

bool SteppingAside::ComeBack(QWidget& window)
{
    if (SteppedAside(window))
        window.show();
    return window.isVisible();
}
