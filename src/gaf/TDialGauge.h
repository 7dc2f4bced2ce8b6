#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

// A round gauge painted by our own code: an outer rim and a hub in the
// gauge's colour around a white face, a scale of divisions over three
// quarters of a turn from the lower left to the lower right, and a needle at
// the value. Mouse events pass through to the widget beneath.
class TDialGauge : public QWidget
{
    Q_OBJECT
public:
    explicit TDialGauge(QWidget* parent = nullptr);

    // Scales with more divisions are drawn with this many.
    static constexpr int MostDivisionsDrawn = 100;

    int MaxValue = 100;
    int Value = 0;
    int Divisions = 10;
    QColor Colour = QColor(0, 128, 0); // of the rim and the hub

    // The square the dial takes in the widget.
    QRectF DialRect() const;
    // The needle's angle for a value in degrees, counter-clockwise from
    // three o'clock: 225 at 0, -45 at MaxValue.
    double AngleOf(double value) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
