#pragma once

#include "core/TfrmJBase.h"

class QLineEdit;
class QPushButton;

// "Header Details" of the current document (CurrentDocKey): nine read-only
// fields filled at every show; "Show Amendments" opens the amendment history
// when the global parameters track amendments.
class TfrmHdr : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmHdr(QWidget* parent = nullptr);
    ~TfrmHdr() override;

    void AmendClick();

    QLineEdit* dfISOref;
    QLineEdit* dfEffDate;
    QLineEdit* dfRevDate;
    QLineEdit* EditShelfDate;
    QLineEdit* dfRevNo;
    QLineEdit* dfPrepBy;
    QLineEdit* dfAppBy;
    QLineEdit* dfHdr1;
    QLineEdit* dfHdr2;
    QPushButton* Amend;
    QPushButton* Exit;

protected:
    void FormShow() override;

private:
    QList<QLineEdit*> fields() const
    {
        return {dfISOref, dfEffDate, dfRevDate, EditShelfDate, dfRevNo, dfPrepBy, dfAppBy, dfHdr1, dfHdr2};
    }
    void clearFields();
};

extern TfrmHdr* frmHdr;
