#include "gaf/TfrmCalendar.h"

#include <QPushButton>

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
    resize(435, 275);
    FrameCalendar1->setObjectName(QStringLiteral("FrameCalendar1"));
    FrameCalendar1->Button3->setText(QStringLiteral("On Top"));
}

TfrmCalendar::~TfrmCalendar()
{
    if (frmCalendar == this)
        frmCalendar = nullptr;
}

TfrmCalendar& TfrmCalendar::Instance()
{
    if (!frmCalendar)
        frmCalendar = new TfrmCalendar;
    return *frmCalendar;
}
