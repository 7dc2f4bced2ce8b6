#pragma once

#include "core/TfrmJBase.h"

class QLabel;
class QPlainTextEdit;

// "Calendar Item details": one entry of the user's calendar, read when shown.
class TfrmShowCalendarItem : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmShowCalendarItem(QWidget* parent = nullptr);
    ~TfrmShowCalendarItem() override;

    // Set by the caller before the dialog is shown.
    int UserCalendar_ID = 0;

    QLabel* lID;
    QLabel* lDateTime;
    QLabel* lTitle;
    QPlainTextEdit* mComments;

protected:
    void FormShow() override;
};

extern TfrmShowCalendarItem* frmShowCalendarItem;
