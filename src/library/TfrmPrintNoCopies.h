#pragma once

#include "core/TfrmJBase.h"

class QSpinBox;

// "Number of copies to print": the copies of a controlled document, 1 to 50.
class TfrmPrintNoCopies : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmPrintNoCopies(QWidget* parent = nullptr);

    QSpinBox* seNoOfCopies;

    // Shows the instance made at start-up (made here when there is none)
    // modally with the value 1 and answers the value it is closed with.
    static int Ask();

    // Test hooks: in test mode the dialog is not shown; Ask answers the next
    // queued value, or 1.
    static void setTestMode(bool on);
    static void setNextAnswer(int copies);
};

extern TfrmPrintNoCopies* frmPrintNoCopies;
