#include "platform/PlainLabels.h"

#include <QApplication>
#include <QLabel>

namespace PlainLabels {

namespace {

// A label is made plain text at the first of two moments, whichever comes
// first: when it is polished (before it is shown or asked its size hint; Qt's
// own dialogs, message boxes and the tool tip's label included), or when a
// text it would take for rich text is set (QLabel::setText turns mouse
// tracking on for such a text, before anything lays it out), so that asking
// its height for a width before it is polished finds it plain too. Qt lays a
// label's text out only when it is measured or painted.
class Guard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish || event->type() == QEvent::MouseTrackingChange) {
            if (auto* label = qobject_cast<QLabel*>(watched); label && label->textFormat() != Qt::PlainText)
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
