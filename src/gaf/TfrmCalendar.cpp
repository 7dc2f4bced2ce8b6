#include "gaf/TfrmCalendar.h"

#include <QPushButton>

#include "gaf/TFrameCalendar.h"

TfrmCalendar* frmCalendar = nullptr;

TfrmCalendar::TfrmCalendar(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , FrameCalendar1(new TFrameCalendar(this))
{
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
