#pragma once

#include <QDate>

#include "core/TJreadMessageHandler.h"
#include "gaf/TGafFrame.h"

class CalendarHeading;
class QCalendarWidget;
class QLabel;
class QPushButton;
class QTableWidget;

// The calendar frame (GAF object kind 17): the logged-on user's calendar as a
// month or as one day. The day view first turns the user's re-reading
// reminders due that day into entries, then lists the day's entries. The
// frame opens on the view its parameter text asks for ("OPENAS=MONTH;"; the
// day view otherwise) at today; "StayOnTop" shows the same calendar in the
// small window that stays on top of the others (TfrmCalendar).
class TFrameCalendar : public TGafFrame
{
    Q_OBJECT
public:
    static constexpr int Kind = 17;

    explicit TFrameCalendar(QWidget* panel);

    bool Setup() override;
    void ShowMonth();
    void ShowDay();
    // Reads the day's entries into the grid (after making the reminders' ones).
    void FillDay();

    // The day shown (the month view's chosen day).
    QDate CalendarDate() const;

    void bMonthPrevMonthClick();
    void bMonthNextMonthClick();
    void Calendar1DblClick();
    void bDayPrevClick();
    void bDayNextClick();
    void pDayHeadingDblClick();
    void ProfGrid1DblClick();
    void Button1Click(); // "Show details"
    void Button2Click(); // "Back to monthly"
    void Button3Click(); // "StayOnTop"

    bool MonthView = false;
    // Raised with command 13 (open the GAF) and the entry's link on a double
    // click on an entry, when assigned.
    GafCommandEvent OnFrameCommand;

    QWidget* HeadingPanel;
    QLabel* lHeading;
    QPushButton* Button3;
    QWidget* LeftMargin;
    QWidget* MonthPanel;
    CalendarHeading* pMonthHeading;
    QCalendarWidget* Calendar1;
    QWidget* DayPanel;
    CalendarHeading* pDayHeading;
    QTableWidget* ProfGrid1;
    QWidget* DayFooter;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    QList<TonedPanel> TonedPanels() const override;

private:
    void showMonthView();
    void showDayView();
    // Moves the calendar and shows the day view again.
    void moveDay(int days);
    // The entry id of the grid's current row, 0 when no data row is current.
    int currentEntry() const;
    // Runs a handler that reads the database; a failure is shown.
    void guarded(const std::function<void()>& handler);
};
