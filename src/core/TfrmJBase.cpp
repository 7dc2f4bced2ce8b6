/*
 * Builds the common window frame: a content widget above a three-panel status bar whose first two
 * panels are filled from the logged-on user each time the window is shown. showEvent runs the base
 * show first and then the virtual FormShow, so overrides run with the window already visible. An
 * event filter on the bar and on each panel turns a double click or a mouse release into
 * BaseStatusBarDblClick, which opens System Information for this window.
 */
#include "core/TfrmJBase.h"

#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "core/CurrentUser.h"
#include "core/TfrmSystemInfo.h"

TfrmJBase::TfrmJBase(QWidget* parent)
    : TfrmJSuperBase(parent)
    , m_content(new QWidget(this))
    , m_statusBar(new QStatusBar(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch 1 gives all extra height to the content area, so the status bar keeps only its own
    // height.
    layout->addWidget(m_content, 1);
    layout->addWidget(m_statusBar);

    m_statusBar->setObjectName(QStringLiteral("BaseStatusBar"));
    // 25 pixels high, or as high as a larger font needs.
    m_statusBar->setMinimumHeight(25);
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->setToolTip(QStringLiteral("Double click to show System Info!"));
    // Minimum widths of panels 1 to 3 in pixels; panel 3 also gets stretch 1, so it takes the rest
    // of the bar's width.
    const int widths[3] = {100, 20, 50};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(m_statusBar);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        m_panels[i]->setMinimumWidth(widths[i]);
        // A click on a label goes to the label, not to the bar, so each panel needs the filter as
        // well.
        m_panels[i]->installEventFilter(this);
        m_statusBar->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
    m_statusBar->installEventFilter(this);
}

QString TfrmJBase::statusPanelText(int panel) const
{
    // Panels are numbered 1 to 3; panel - 1 indexes m_panels with no range check, so other numbers
    // are outside the array.
    return m_panels[panel - 1]->text();
}

void TfrmJBase::setStatusPanelText(int panel, const QString& text)
{
    m_panels[panel - 1]->setText(text);
}

void TfrmJBase::showEvent(QShowEvent* event)
{
    TfrmJSuperBase::showEvent(event);
    FormShow();
}

void TfrmJBase::FormShow()
{
    // When the status bar is hidden, the panels are left as they are.
    if (!m_statusBar->isVisibleTo(this))
        return;
    if (StatusUserID.isEmpty()) {
        setStatusPanelText(1, QString());
        setStatusPanelText(2, QString());
        return;
    }
    // The user ID "Unknown" is shown as "Unknown Data Capture"; any other ID is shown as it is.
    setStatusPanelText(1, StatusUserID == QLatin1String("Unknown") ? QStringLiteral("Unknown Data Capture") : StatusUserID);
    setStatusPanelText(2, QString::number(StatusSecLvl));
}

void TfrmJBase::BaseStatusBarDblClick()
{
    ShowSystemInformation(this);
}

bool TfrmJBase::eventFilter(QObject* watched, QEvent* event)
{
    const bool onStatusBar =
        watched == m_statusBar || std::find(std::begin(m_panels), std::end(m_panels), watched) != std::end(m_panels);
    // A release counts too, so a single click also opens the dialog; returning true keeps the
    // event from the label and the bar.
    if (onStatusBar && (event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseButtonRelease)) {
        BaseStatusBarDblClick();
        return true;
    }
    return TfrmJSuperBase::eventFilter(watched, event);
}
