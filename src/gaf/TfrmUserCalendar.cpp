/*
 * Lets the user add one entry to their calendar. The caller fills Entry with the proposed fields,
 * and each showing resets the day to today, the time to 00:00 and the comments to empty. The
 * calendar's own navigation bar is hidden: the CalendarHeading above it shows the month, and its
 * two buttons move the selected day by a month. OK passes the selected day, the time, the comments
 * and Entry's fields to JCommon::AddCalendarItem, then announces the new entry. A database error
 * is reported and the dialog stays open.
 */
#include "gaf/TfrmUserCalendar.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/JCommon.h"
#include "core/data/DataMod.h"
#include "gaf/CalendarHeading.h"
#include "gaf/UserCalendar.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

TfrmUserCalendar* frmUserCalendar = nullptr;

namespace {

// Ranges from 0 to maximum (23 for hours, 59 for minutes), so TimeText always receives a valid
// time.
QSpinBox* spin(QWidget* parent, const char* name, int maximum)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, maximum);
    return box;
}

} // namespace

TfrmUserCalendar::TfrmUserCalendar(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmUserCalendar"));
    setWindowTitle(QStringLiteral("User Calendar"));
    QWidget* area = contentArea();

    pHeading = new CalendarHeading(area, QStringLiteral("Previous month"), QStringLiteral("Next month"));
    pHeading->setObjectName(QStringLiteral("pHeading"));
    pHeading->Previous->setObjectName(QStringLiteral("Button1"));
    pHeading->Next->setObjectName(QStringLiteral("Button2"));
    Calendar1 = new QCalendarWidget(area);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setNavigationBarVisible(false);

    auto* time = new QHBoxLayout;
    time->addWidget(new QLabel(QStringLiteral("Time:"), area));
    seHour = spin(area, "seHour", 23);
    time->addWidget(seHour);
    time->addWidget(new QLabel(QStringLiteral(":"), area));
    seMinute = spin(area, "seMinute", 59);
    time->addWidget(seMinute);
    time->addWidget(new QLabel(QStringLiteral("(24H)"), area));
    time->addStretch();

    mComments = new QPlainTextEdit(area);
    mComments->setObjectName(QStringLiteral("mComments"));
    mComments->setMaximumHeight(80);

    auto* ok = new QPushButton(QStringLiteral("OK"), area);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), area);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* outer = new QVBoxLayout(area);
    outer->addWidget(pHeading);
    outer->addWidget(Calendar1);
    outer->addLayout(time);
    outer->addWidget(new QLabel(QStringLiteral("Comments"), area));
    outer->addWidget(mComments);
    outer->addLayout(buttons);

    connect(pHeading->Previous, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(pHeading->Next, &QPushButton::clicked, this, [this] { Button2Click(); });
    // Keeps the heading in step when the shown month changes within the calendar itself, not only
    // through the heading's buttons.
    connect(Calendar1, &QCalendarWidget::currentPageChanged, this, [this] { ShowMonthHeading(); });
    connect(ok, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmUserCalendar::~TfrmUserCalendar()
{
    if (frmUserCalendar == this)
        frmUserCalendar = nullptr;
}

void TfrmUserCalendar::FormShow()
{
    TfrmJBase::FormShow();
    Calendar1->setSelectedDate(Clock::today());
    seHour->setValue(0);
    seMinute->setValue(0);
    mComments->clear();
    // Sets the heading for the month of the reset day.
    ShowMonthHeading();
}

void TfrmUserCalendar::ShowMonthHeading()
{
    // The heading follows the shown month, not the selected date. Day 1 keeps the QDate valid for
    // every month.
    pHeading->setText(UserCalendar::MonthYear(QDate(Calendar1->yearShown(), Calendar1->monthShown(), 1)));
}

void TfrmUserCalendar::Button1Click()
{
    // addMonths keeps the day where it can and otherwise clamps it to the target month's last day,
    // so 31 May one month back gives 30 April.
    Calendar1->setSelectedDate(Calendar1->selectedDate().addMonths(-1));
    // The heading is set here directly as well, without relying on the page-change signal.
    ShowMonthHeading();
}

void TfrmUserCalendar::Button2Click()
{
    Calendar1->setSelectedDate(Calendar1->selectedDate().addMonths(1));
    ShowMonthHeading();
}

void TfrmUserCalendar::BitBtn1Click()
{
    // The same ShortDate text is both stored with the entry and sent in the announcement.
    const QString date = Calendar1->selectedDate().toString(DateFormats::ShortDate);
    try {
        // The time passes as "HH:mm", so hour 9 and minute 5 give "09:05".
        JCommon::AddCalendarItem(Entry.CalendarType, date, UserCalendar::TimeText(seHour->value(), seMinute->value()),
                                 Entry.TheUserID, Entry.LinkToUse, Entry.AnySupportInfo, Entry.Title,
                                 Entry.OriginatedFrom, mComments->toPlainText());
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("The calendar entry could not be added.")));
        // Returning without accept keeps the dialog open for another try or Cancel, and nothing is
        // announced for an entry that was not added.
        return;
    }
    // Carries the user and the date text so that each listening frame can tell whether the day it
    // shows is affected.
    emit UserCalendar::Announcer::instance().entryAdded(Entry.TheUserID, date);
    accept();
}
