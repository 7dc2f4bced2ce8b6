#pragma once

#include "core/TfrmJBase.h"

class QPushButton;
class TAdvGridExt;

// The request a row of the status enquiry names, for the summary window.
extern QString SelectedDasCase;
extern QString SelectedDasCommittee;

// "DAS Status Enquiry": every request the user raised, with its status; a
// click on a request with a committee opens its summary.
class TfrmDASEnq : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmDASEnq(QWidget* parent = nullptr);
    ~TfrmDASEnq() override;

    void LoadList();
    void DASGridClick(int row);

    TAdvGridExt* DASGrid;
    QPushButton* btnClose;
    QPushButton* btnHelp;

protected:
    void FormShow() override;
};

extern TfrmDASEnq* frmDASEnq;
