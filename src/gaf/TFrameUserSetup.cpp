/*
 * Shows a 57 by 57 clickable icon that opens the user setup window. Setup loads the icon from
 * Inputs.IconFile and reports false when the icon cannot be read. Clicks reach Image1Click through
 * an event filter on the label. That handler brings back a window already running or else runs it
 * as a new modal window.
 */
#include "gaf/TFrameUserSetup.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

#include "core/ModalWindow.h"
#include "core/NotAvailable.h"
#include "gaf/TfrmUserSetup.h"
#include "platform/Picture.h"

TFrameUserSetup::TFrameUserSetup(QWidget* panel)
    : TGafFrame(panel)
{
    setObjectName(QStringLiteral("FrameUserSetup"));
    setToolTip(QStringLiteral("User Setup"));
    setGeometry(0, 0, 57, 57);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setToolTip(QStringLiteral("User setup"));
    Image1->setGeometry(0, 0, 57, 57);
    Image1->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so this frame filters the label's events to catch the button
    // release.
    Image1->installEventFilter(this);
    show();
}

bool TFrameUserSetup::Setup()
{
    const QImage icon = Picture::read(Inputs.IconFile);
    // A null image leaves the label empty and makes Setup report failure.
    if (icon.isNull())
        return false;
    Image1->setPixmap(QPixmap::fromImage(icon));
    return true;
}

void TFrameUserSetup::Image1Click()
{
    if (!frmUserSetup) {
        ShowNotAvailable(this, QStringLiteral("Session User Setup"));
        return;
    }
    // A window that is already running is brought back instead of being run a second time.
    if (ModalWindow::BringBackRunning(*frmUserSetup))
        return;
    ModalWindow::Run(*frmUserSetup);
}

bool TFrameUserSetup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        Image1Click();
        // Returning true consumes the release, so the label does not handle it as well.
        return true;
    }
    return TGafFrame::eventFilter(watched, event);
}
