/*
 * Intercepts every tool-tip event in the application and, when a widget's tool tip would be read
 * as rich text, shows its escaped plain-text rendering instead. shown() gives item models the same
 * conversion. Nothing is filtered until install() puts the filter on the application.
 */
#include "platform/PlainToolTips.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace PlainToolTips {

namespace {

// Shows a widget's tool tip itself when Qt would read it as rich text.
class Guard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QString text = widget->toolTip();
        if (text.isEmpty() || !Qt::mightBeRichText(text))
            return false;
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), shown(text), widget, QRect(),
                           widget->toolTipDuration());
        // Consuming the event keeps Qt from also showing the raw text as rich text.
        return true;
    }
};

} // namespace

void install(QApplication& app)
{
    app.installEventFilter(new Guard(&app));
}

QString shown(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

} // namespace PlainToolTips
