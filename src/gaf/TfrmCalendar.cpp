/*
 * A stand-alone, always-on-top window holding one calendar frame. It is made once through
 * Instance, and the global frmCalendar tracks it until the destructor clears it.
 */
#include "gaf/TfrmCalendar.h"

#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "gaf/TFrameCalendar.h"
#include "platform/WindowOwner.h"

TfrmCalendar* frmCalendar = nullptr;

TfrmCalendar::TfrmCalendar(QWidget* parent)
    : QWidget(parent)
    , FrameCalendar1(new TFrameCalendar(this))
{
    WindowOwner::StandAlone(*this, Qt::WindowStaysOnTopHint);
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(QStringLiteral("frmCalendar"));
    FrameCalendar1->setObjectName(QStringLiteral("FrameCalendar1"));
    FrameCalendar1->Button3->setText(QStringLiteral("On Top"));
}

TfrmCalendar::~TfrmCalendar()
{
    // The global is cleared only when it points at this window, so destroying any other instance
    // leaves it alone.
    if (frmCalendar == this)
        frmCalendar = nullptr;
}

void TfrmCalendar::ShowOver(const QWidget& opener)
{
    // The size is reset on every call, also when the window is already shown.
    resize(435, 275);
    if (isHidden()) {
        const QWidget* over = opener.window();
        // With no screen the rect is empty, and then the opener's geometry alone is used.
        QRect area = over->screen() ? over->screen()->availableGeometry() : QRect();
        if (over->isVisible() && over != this)
            area = area.isValid() ? area & over->geometry() : over->geometry();
        // Room for the window manager's frame around it.
        constexpr int Margin = 24;
        // Worked case: an area of (0,0) 1920 x 1040, less 24 on each side, is (24,24) 1872 x 992.
        // The 435 x 275 window then goes to (1461,741).
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignRight | Qt::AlignBottom, size(),
                                        area.marginsRemoved(QMargins(Margin, Margin, Margin, Margin))));
    }
    show();
    raise();
}

TfrmCalendar& TfrmCalendar::Instance()
{
    // The window is made without a parent and is not freed here, so it lasts the rest of the run.
    if (!frmCalendar)
        frmCalendar = new TfrmCalendar;
    return *frmCalendar;
}
