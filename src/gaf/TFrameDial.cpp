/*
 * Shows one dial gauge under a title and a "[From: ...]" label. Setup parses the dial settings;
 * type 0 hides the gauge and stops there. Otherwise it builds a DialCount for the user, takes the
 * shelf values from GlobalParms when they exist, and RefreshGauge reads the value and sets the
 * scale, value and colour. A left double-click on the frame opens the dial grid with the count's
 * detail SQL.
 */
#include "gaf/TFrameDial.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/ModalWindow.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "gaf/FrameParams.h"
#include "gaf/TDialGauge.h"
#include "gaf/TfrmDialGrid.h"

TFrameDial::TFrameDial(QWidget* panel)
    : TGafFrame(panel)
    , lblTitle(new QLabel(this))
    , lblFrom(new QLabel(this))
    , Gauge(new TDialGauge(this))
    , m_labels(new QBoxLayout(QBoxLayout::LeftToRight))
{
    setObjectName(QStringLiteral("FrameDial"));
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblFrom->setObjectName(QStringLiteral("lblFrom"));
    QFont italic = lblFrom->font();
    italic.setItalic(true);
    lblFrom->setFont(italic);
    m_labels->setContentsMargins(2, 0, 2, 0);
    m_labels->setSpacing(0);
    m_labels->addWidget(lblTitle, 0, Qt::AlignLeft);
    m_labels->addWidget(lblFrom, 1, Qt::AlignLeft);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(m_labels);
    layout->addWidget(Gauge, 1);
}

bool TFrameDial::Setup()
{
    FillPanel();
    Gauge->setToolTip(Inputs.FrameTitle);
    const FrameParams::DialSettings settings = FrameParams::parse(Inputs).Dial;
    if (settings.DialType == 0) {
        Gauge->hide();
        return true;
    }
    Count = DialCount(settings, Inputs.UserID);
    if (GlobalParms) {
        Count.ShelfNum = GlobalParms->ShelfNum;
        Count.ShelfLifeDivDep = bool(GlobalParms->ShelfLifeDivDep);
    }
    RefreshGauge();
    return true;
}

// The labels sit side by side when both fit in the parent's width minus the margins, and stack
// otherwise. For example, with room 300, title 200 and from-text 120, the total is 320, so they
// stack; the title does not wrap because 200 is at most 300.
void TFrameDial::refreshLabels()
{
    lblTitle->setText(Inputs.FrameTitle.trimmed());
    lblFrom->setText(QStringLiteral(" [From: ") + Count.GetFromDate() + QLatin1Char(']'));
    setToolTip(Inputs.FrameTitle);
    const QMargins margins = m_labels->contentsMargins();
    const int room = parentWidget()->width() - margins.left() - margins.right();
    const int title = lblTitle->fontMetrics().horizontalAdvance(lblTitle->text());
    m_labels->setDirection(title + lblFrom->fontMetrics().horizontalAdvance(lblFrom->text()) <= room
                               ? QBoxLayout::LeftToRight
                               : QBoxLayout::TopToBottom);
    // A title longer than the frame is wide wraps.
    lblTitle->setWordWrap(title > room);
}

void TFrameDial::RefreshGauge()
{
    refreshLabels();
    Gauge->setEnabled(true);
    Gauge->Divisions = Count.Settings.DivisionCount;
    // The scale maximum and the colour are both derived from the value just read.
    Value = Count.GetValue(DataWrapper->Query(1));
    Gauge->MaxValue = Count.ScaleMaximum(Value);
    Gauge->Value = Value;
    Gauge->Colour = Count.Colour(Value);
    // Clicks on the gauge belong to the frame.
    Gauge->setEnabled(false);
    Gauge->update();
}

// A dial grid that is already running is brought back instead of opened again. Labels are
// refreshed first so the caption carries the current from-date. The shared frmDialGrid is reused
// when it exists; otherwise a grid local to this call is built.
void TFrameDial::FrameDblClick()
{
    if (frmDialGrid && ModalWindow::BringBackRunning(*frmDialGrid))
        return;
    refreshLabels();
    const auto prepare = [this](TfrmDialGrid& grid) {
        grid.DetailSQL = Count.DetailSQL;
        grid.DialType = Count.Settings.DialType;
        grid.CaptionText = lblTitle->text() + lblFrom->text();
    };
    if (frmDialGrid) {
        prepare(*frmDialGrid);
        ModalWindow::Run(*frmDialGrid);
        return;
    }
    TfrmDialGrid grid(window());
    prepare(grid);
    ModalWindow::Run(grid);
}

void TFrameDial::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A dial without a type shows nothing and lists nothing.
    if (Gauge->isHidden() || event->button() != Qt::LeftButton) {
        TGafFrame::mouseDoubleClickEvent(event);
        return;
    }
    FrameDblClick();
}
