#pragma once

#include <QHash>
#include <QWidget>

#include <functional>

#include "core/MainToolbar.h"

class QToolButton;
struct ToolbarState;

// The main window's toolbar (Panel1, with the group Panel3 at its right edge):
// one picture button per command. A click in help-pointer mode shows the
// button's help topic instead of acting; a button with a pressed picture is
// shown pressed while its action runs.
class JreadToolbar : public QWidget
{
    Q_OBJECT
public:
    explicit JreadToolbar(QWidget* parent = nullptr);

    QToolButton* button(const QString& name) const { return m_buttons.value(name); }
    QWidget* Panel3() const { return m_panel3; }

    void setAction(const QString& name, std::function<void()> action);
    // The enabled and visible switches the start-up sequence left.
    void apply(const ToolbarState& state);

    // The widgets whose cursor shows the help-pointer mode.
    void setHelpCursorWidgets(const QList<QWidget*>& widgets) { m_cursorWidgets = widgets; }
    // The Help button: switches the help-pointer mode on, or off when it is on.
    void HelpClick();
    void LeaveHelpPointerMode();
    // A click on the window, the logo panel or the logo.
    void BackgroundClick();
    // A command given from the button or the popup menu: in help-pointer mode
    // the button's topic is shown and the mode left, and the answer is true
    // (the command does not act); otherwise false.
    bool RouteHelpClick(const QString& buttonName);

private:
    void click(const MainToolbar::Button& spec);
    void setHelpCursor(bool on);

    QHash<QString, QToolButton*> m_buttons;
    QHash<QString, std::function<void()>> m_actions;
    QWidget* m_panel3;
    QList<QWidget*> m_cursorWidgets;
};
