#pragma once

#include "core/TfrmJBase.h"
#include "gaf/GafJoins.h"

class CalendarHeading;
class QCalendarWidget;
class QPlainTextEdit;
class QSpinBox;

// "User Calendar": a frame proposes an entry of the user's calendar (its six
// fields) and the user adds the date, the time and comments. OK adds the
// entry; Cancel adds nothing. Every showing starts from today, 00:00 and no
// comments.
class TfrmUserCalendar : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmUserCalendar(QWidget* parent = nullptr);
    ~TfrmUserCalendar() override;

    // Set by the caller before the dialog is shown.
    CalendarEntry Entry;

    CalendarHeading* pHeading;
    QCalendarWidget* Calendar1;
    QSpinBox* seHour;
    QSpinBox* seMinute;
    QPlainTextEdit* mComments;

    // "<<" and ">>": one month back or forward.
    void Button1Click();
    void Button2Click();
    // OK: the entry is added for the chosen day and time and the dialog closes.
    void BitBtn1Click();
    void ShowMonthHeading();

protected:
    void FormShow() override;
};

extern TfrmUserCalendar* frmUserCalendar;
