#include "core/DateField.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "core/data/DataMod.h"

DateField::DateField(QWidget* parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(DateFormats::ShortDate);
    // The text box takes the clicks: the part is chosen once it has placed
    // the cursor.
    lineEdit()->installEventFilter(this);
}

bool DateField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText()) {
        setSelectedSection(currentSection());
        m_movedOn = false;
    }
    return QDateEdit::eventFilter(watched, event);
}

void DateField::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    // A click chooses its own part (eventFilter); any other way in leaves the
    // cursor behind the date, where no digit fits, unless a part is selected.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason
        && !lineEdit()->hasSelectedText()) {
        setSelectedSection(sectionAt(0));
        m_movedOn = false;
    }
}

void DateField::keyPressEvent(QKeyEvent* event)
{
    const bool slash = event->text() == QLatin1String("/");
    if (slash && m_movedOn) {
        m_movedOn = false;
        event->accept();
        return;
    }
    const Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    const bool digit = event->text().size() == 1 && event->text().at(0).isDigit();
    m_movedOn = digit && currentSection() != before && lineEdit()->selectedText() == sectionText(currentSection());
}
