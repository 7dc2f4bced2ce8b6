/*
 * Paints the dial entirely in paintEvent from the public fields MaxValue, Value, Divisions and
 * Colour. Assigning those plain fields does not repaint by itself. DialRect gives the square,
 * AngleOf maps a value to a needle angle, and onCircle turns radius and angle into points for
 * ticks, numbers and the needle.
 */
#include "gaf/TDialGauge.h"

#include <QPainter>
#include <QtMath>

namespace {

// Angles are in degrees counter-clockwise from three o'clock. 225 is the lower left, and sweeping
// 270 clockwise ends at -45, the lower right.
constexpr double StartAngle = 225;
constexpr double Sweep = 270;

QPointF onCircle(const QPointF& centre, double radius, double degrees)
{
    const double a = qDegreesToRadians(degrees);
    // The y offset is negated because screen y grows downward, so 90 degrees lands straight above
    // the centre.
    return centre + QPointF(radius * qCos(a), -radius * qSin(a));
}

} // namespace

TDialGauge::TDialGauge(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DialGauge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumSize(40, 40);
}

QRectF TDialGauge::DialRect() const
{
    // The side is the smaller widget side less a 4 px margin, never negative. A 100x60 widget
    // gives a 56 px square at (22, 2).
    const double side = qMax(0, qMin(width(), height()) - 4);
    return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
}

double TDialGauge::AngleOf(double value) const
{
    // The share is clamped to 0..1, and a MaxValue of 0 or less pins the needle at the start. A
    // Value of 50 of 100 gives 225 - 135 = 90, straight up.
    const double share = MaxValue > 0 ? qBound(0.0, value / MaxValue, 1.0) : 0.0;
    return StartAngle - Sweep * share;
}

void TDialGauge::paintEvent(QPaintEvent*)
{
    const QRectF dial = DialRect();
    // Dials under 8 px across are not painted at all.
    if (dial.width() < 8)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = dial.center();
    const double radius = dial.width() / 2;
    const double rim = qMax(3.0, radius * 0.1);

    p.setPen(Qt::NoPen);
    p.setBrush(Colour);
    p.drawEllipse(dial);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius - rim, radius - rim);

    // The scale: a tick and its number at each division.
    const int divisions = qBound(0, Divisions, MostDivisionsDrawn);
    const double tickOuter = radius - rim - 2;
    const double tickInner = tickOuter - qMax(3.0, radius * 0.08);
    QFont font = p.font();
    font.setPixelSize(qMax(7, int(radius * 0.11)));
    p.setFont(font);
    p.setPen(QPen(Qt::black, 1));
    // Numbers are drawn only up to 20 divisions. Above that only ticks appear, capped at
    // MostDivisionsDrawn.
    const bool numbered = divisions > 0 && divisions <= 20;
    for (int i = 0; i <= divisions && divisions > 0; ++i) {
        const double degrees = StartAngle - Sweep * i / divisions;
        p.drawLine(onCircle(centre, tickInner, degrees), onCircle(centre, tickOuter, degrees));
        if (numbered) {
            // Each label rounds MaxValue * i / divisions, e.g. 100 over 3 divisions gives 0, 33,
            // 67, 100.
            const QString number = QString::number(qRound64(double(MaxValue) * i / divisions));
            const QPointF at = onCircle(centre, tickInner - font.pixelSize(), degrees);
            p.drawText(QRectF(at.x() - 30, at.y() - 10, 60, 20), Qt::AlignCenter, number);
        }
    }

    // The value below the hub, the needle and the hub.
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(centre.x() - radius / 2, centre.y() + radius * 0.3, radius, radius * 0.3), Qt::AlignCenter,
               QString::number(Value));
    p.setPen(QPen(Qt::black, qMax(1.5, radius * 0.03), Qt::SolidLine, Qt::RoundCap));
    // The needle stops one font size inside the ring where the numbers are centred.
    p.drawLine(centre, onCircle(centre, tickInner - 2 * font.pixelSize(), AngleOf(Value)));
    p.setPen(Qt::NoPen);
    p.setBrush(Colour);
    p.drawEllipse(centre, qMax(3.0, radius * 0.1), qMax(3.0, radius * 0.1));
}
