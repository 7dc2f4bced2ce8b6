/*
 * Shows one entry of the user's calendar read-only. The caller sets UserCalendar_ID, and each
 * showing clears the fields and fills them from the row that UserCalendar::ReadEntry returns. When
 * no row matches, only the id is shown. A database error is reported in a message box and the
 * fields stay empty.
 */
#include "gaf/TfrmShowCalendarItem.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/DataMod.h"
#include "gaf/UserCalendar.h"
#include "platform/MessageBox.h"

TfrmShowCalendarItem* frmShowCalendarItem = nullptr;

namespace {

// Makes a value label whose text the user can select with the mouse but not edit; name becomes its
// object name.
QLabel* value(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TfrmShowCalendarItem::TfrmShowCalendarItem(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmShowCalendarItem"));
    setWindowTitle(QStringLiteral("Calendar Item details"));
    QWidget* area = contentArea();
    lID = value(area, "lID");
    lDateTime = value(area, "lDateTime");
    lTitle = value(area, "lTitle");
    lTitle->setWordWrap(true);
    mComments = new QPlainTextEdit(area);
    mComments->setObjectName(QStringLiteral("mComments"));
    mComments->setReadOnly(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ID"), lID);
    form->addRow(QStringLiteral("Date/time"), lDateTime);
    form->addRow(QStringLiteral("Title"), lTitle);
    form->addRow(QStringLiteral("Comments"), mComments);
    auto* ok = new QPushButton(QStringLiteral("OK"), area);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    // As the default button, OK is pressed by Enter.
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* outer = new QVBoxLayout(area);
    outer->addLayout(form);
    outer->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    resize(380, 260);
}

TfrmShowCalendarItem::~TfrmShowCalendarItem()
{
    if (frmShowCalendarItem == this)
        frmShowCalendarItem = nullptr;
}

void TfrmShowCalendarItem::FormShow()
{
    TfrmJBase::FormShow();
    // The id is set before the read so that it shows even when no row matches or the read fails.
    lID->setText(QString::number(UserCalendar_ID));
    // The other fields are cleared first so that a previous showing's entry never lingers after a
    // failed or empty read.
    lDateTime->clear();
    lTitle->clear();
    mComments->clear();
    try {
        const std::optional<UserCalendar::Entry> entry =
            UserCalendar::ReadEntry(DataWrapper->Query(1), UserCalendar_ID);
        if (!entry)
            return;
        // Date and time are joined by a space and trimmed, so an entry without a time shows only
        // its date, with no trailing space.
        lDateTime->setText((entry->Date + QLatin1Char(' ') + entry->Time).trimmed());
        lTitle->setText(entry->Title);
        mComments->setPlainText(entry->Comments);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("The calendar entry could not be read.")));
    }
}
