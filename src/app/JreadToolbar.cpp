/*
 * Builds the main toolbar from MainToolbar::Buttons(). Each button goes either into this panel or
 * into the right-hand group Panel3, is registered by name, and on a click goes through click(),
 * which first tries help routing and then runs the action given to setAction. The help-pointer
 * mode is a flag plus a What's This cursor on this panel, on Panel3 and on the widgets from
 * setHelpCursorWidgets. apply() maps a ToolbarState onto the buttons' enabled and visible
 * switches.
 */
#include "app/JreadToolbar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

#include "app/StartupSequence.h"
#include "core/KeepRoom.h"
#include "core/TJreadMessageHandler.h"

namespace {

// The pictures come from the Breeze icon theme (Debian's breeze-icon-theme).
QIcon themeIcon(const QString& name)
{
    // The theme name is set once, on the first call, before any icon is looked up.
    static const bool themeSet = [] {
        QIcon::setThemeName(QStringLiteral("breeze"));
        return true;
    }();
    Q_UNUSED(themeSet);
    return QIcon::fromTheme(name);
}

} // namespace

JreadToolbar::JreadToolbar(QWidget* parent)
    : QWidget(parent)
    , m_panel3(new QWidget(this))
{
    setObjectName(QStringLiteral("Panel1"));
    m_panel3->setObjectName(QStringLiteral("Panel3"));
    setMinimumHeight(37);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* right = new QHBoxLayout(m_panel3);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(2);

    for (const MainToolbar::Button& spec : MainToolbar::Buttons()) {
        // Buttons of the right group are parented to Panel3 and laid out in its own layout.
        auto* b = new QToolButton(spec.RightGroup ? m_panel3 : this);
        b->setObjectName(spec.Name);
        b->setToolTip(spec.Hint);
        b->setAutoRaise(true);
        // A button without an icon name shows text only and is at least 160 pixels wide; while it
        // has no text it shows its hint (below).
        if (spec.Icon.isEmpty()) {
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            b->setMinimumWidth(160);
        } else {
            b->setIcon(themeIcon(spec.Icon));
            b->setIconSize(QSize(28, 28));
        }
        // Without the picture (no icon theme on this desktop) the button shows its hint.
        if (b->icon().isNull() && b->text().isEmpty())
            b->setText(spec.Hint);
        m_buttons.insert(spec.Name, b);
        (spec.RightGroup ? right : layout)->addWidget(b);
        // The spec is copied into the lambda, so each click hands click() that button's own
        // description.
        connect(b, &QToolButton::clicked, this, [this, spec] { click(spec); });
    }
    // The stretch pushes Panel3 to the right edge.
    layout->addStretch(1);
    layout->addWidget(m_panel3);

    setAction(QStringLiteral("cmdHelp"), [this] { HelpClick(); });
    // The buttons that each logon shows or hides.
    JCommon::KeepRoomWhenHidden({button(QStringLiteral("Image4")), button(QStringLiteral("MQXButton")),
                                 button(QStringLiteral("sbExpirySummary")), button(QStringLiteral("CoInfo"))});
    // These three stay hidden until apply() makes them visible for a state that allows them.
    button(QStringLiteral("CoInfo"))->hide();
    button(QStringLiteral("sbExpirySummary"))->hide();
    button(QStringLiteral("MQXButton"))->hide();
}

void JreadToolbar::setAction(const QString& name, std::function<void()> action)
{
    m_actions.insert(name, std::move(action));
}

bool JreadToolbar::RouteHelpClick(const QString& buttonName)
{
    const MainToolbar::Button* spec = MainToolbar::FindButton(buttonName);
    // A name not among the buttons is never routed; otherwise MainToolbar::RouteHelpClick decides
    // whether the click shows help, and when it does, the What's This cursor is removed.
    if (!spec || !MainToolbar::RouteHelpClick(spec->HelpContext))
        return false;
    setHelpCursor(false);
    return true;
}

void JreadToolbar::click(const MainToolbar::Button& spec)
{
    if (RouteHelpClick(spec.Name))
        return;
    // A name with no action set gives an empty function, so the click does nothing beyond the
    // pressed picture.
    const auto action = m_actions.value(spec.Name);
    QToolButton* b = button(spec.Name);
    if (spec.PressedPicture) {
        // The pressed picture is painted before the action runs, since the action may block (a
        // modal window); the button is raised again once the action returns.
        b->setDown(true);
        QApplication::processEvents();
    }
    if (action)
        action();
    if (spec.PressedPicture)
        b->setDown(false);
}

void JreadToolbar::HelpClick()
{
    if (HelpPointerMode) {
        LeaveHelpPointerMode();
        return;
    }
    HelpPointerMode = true;
    setHelpCursor(true);
}

void JreadToolbar::LeaveHelpPointerMode()
{
    HelpPointerMode = false;
    setHelpCursor(false);
}

void JreadToolbar::BackgroundClick()
{
    if (!HelpPointerMode)
        return;
    // MainToolbar::BackgroundClick runs only in help-pointer mode, and the What's This cursor is
    // removed afterwards.
    MainToolbar::BackgroundClick();
    setHelpCursor(false);
}

void JreadToolbar::setHelpCursor(bool on)
{
    // A copy, so that this panel and Panel3 are added without changing the stored list.
    QList<QWidget*> widgets = m_cursorWidgets;
    widgets << this << m_panel3;
    for (QWidget* w : widgets) {
        if (on)
            w->setCursor(Qt::WhatsThisCursor);
        else
            w->unsetCursor();
    }
}

void JreadToolbar::apply(const ToolbarState& state)
{
    // Commands that an unreadable module table switches off.
    for (const char* name : {"cmdLogon", "cmdChgPsw", "cmdHome", "cmdZoom", "cmdSrch", "cmdMprt", "cmdRpt", "cmdDAS",
                             "cmdDraft", "cmdDasEnq", "cmdChg", "Image2", "cmdInfo", "cmdHelp"})
        button(QLatin1String(name))->setEnabled(state.commandsEnabled);
    // Macro print and the home GAF each need their own switch on top of commandsEnabled, so these
    // lines override what the loop set.
    button(QStringLiteral("cmdMprt"))->setEnabled(state.commandsEnabled && state.macroPrintEnabled);
    button(QStringLiteral("cmdHome"))->setEnabled(state.commandsEnabled && state.homeGafEnabled);
    button(QStringLiteral("MQXButton"))->setVisible(state.clientEditionVisible);
    button(QStringLiteral("MQXButton"))->setEnabled(state.clientEditionEnabled);
    button(QStringLiteral("Image4"))->setVisible(state.mainMenuGafVisible);
    button(QStringLiteral("CoInfo"))->setVisible(state.companyVisible);
    button(QStringLiteral("CoInfo"))->setText(state.companyCaption);
    button(QStringLiteral("sbExpirySummary"))->setVisible(state.expiredDocumentsVisible);
}
