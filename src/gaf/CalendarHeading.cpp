/*
 * Builds a calendar's heading row: a "<<" button, a bold centred label and a ">>" button. It also
 * turns a double click anywhere on the row into the doubleClicked signal. Callers reach the
 * buttons through the public members to connect their clicks, and they set the label text through
 * setText.
 */
#include "gaf/CalendarHeading.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

QPushButton* arrow(QWidget* parent, const QString& text, const QString& hint)
{
    auto* button = new QPushButton(text, parent);
    button->setToolTip(hint);
    button->setFixedWidth(32);
    // Without this, a focused arrow in a dialog can become the default button, so that pressing
    // Enter would step the calendar.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CalendarHeading::CalendarHeading(QWidget* parent, const QString& previousHint, const QString& nextHint)
    : QWidget(parent)
    , Previous(arrow(this, QStringLiteral("<<"), previousHint))
    , Heading(new QLabel(this))
    , Next(arrow(this, QStringLiteral(">>"), nextHint))
{
    // The fixed object names let the parts be found with findChild or matched by style sheets.
    Previous->setObjectName(QStringLiteral("bPrevious"));
    Heading->setObjectName(QStringLiteral("lHeading"));
    Next->setObjectName(QStringLiteral("bNext"));
    Heading->setAlignment(Qt::AlignCenter);
    QFont bold = Heading->font();
    bold.setBold(true);
    Heading->setFont(bold);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(Previous);
    // A stretch of 1 gives the label all the spare width, so the two arrows keep their fixed 32
    // pixels at the edges.
    row->addWidget(Heading, 1);
    row->addWidget(Next);
}

void CalendarHeading::setText(const QString& text)
{
    Heading->setText(text);
}

QString CalendarHeading::text() const
{
    return Heading->text();
}

void CalendarHeading::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The event is accepted so that it is not also passed to the parent widget.
    event->accept();
    emit doubleClicked();
}
