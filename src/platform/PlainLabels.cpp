#include "platform/PlainLabels.h"

#include <QApplication>
#include <QLabel>

namespace PlainLabels {

namespace {

// Every widget is polished before it is first laid out or shown: Qt's own
// dialogs, message boxes and the tool tip's label included.
class Guard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto* label = qobject_cast<QLabel*>(watched))
                label->setTextFormat(Qt::PlainText);
        }
        return false;
    }
};

} // namespace

void install(QApplication& app)
{
    app.installEventFilter(new Guard(&app));
}

} // namespace PlainLabels
