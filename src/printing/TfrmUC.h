#pragma once

#include "core/TfrmJBase.h"

class QRadioButton;

// "Select": the user-committee report by user or by committee. The choice
// stays from one run to the next.
class TfrmUC : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmUC(QWidget* parent = nullptr);
    ~TfrmUC() override;

    QRadioButton* rbUser;
    QRadioButton* rbCommittee;

    bool ByCommittee() const;
};

extern TfrmUC* frmUC;
