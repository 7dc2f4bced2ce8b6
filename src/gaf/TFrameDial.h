#pragma once

#include "gaf/DialCount.h"
#include "gaf/TGafFrame.h"

class QBoxLayout;
class QLabel;
class TDialGauge;

// The dial gauge frame (GAF object kind 21): the count of its dial type on a
// round gauge, green, orange or red against its two levels, under its title
// and the start of its period. The value is counted once, at set-up; a
// double-click lists the rows behind that count in the dial grid.
class TFrameDial : public TGafFrame
{
    Q_OBJECT
public:
    explicit TFrameDial(QWidget* panel);

    // Throws FrameParams::FrameParamError for a type that is not a number, and
    // the database error of a shelf-life count (type 5).
    bool Setup() override;
    void RefreshGauge();
    void FrameDblClick();

    DialCount Count;
    int Value = 0;
    QLabel* lblTitle;
    QLabel* lblFrom;
    TDialGauge* Gauge;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void refreshLabels();

    // The title and the period: one line when both fit, else one under the other.
    QBoxLayout* m_labels;
};
