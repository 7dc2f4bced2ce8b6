#pragma once

#include "core/TfrmJSuperBase.h"

class QLineEdit;
class QPushButton;
class QTextDocument;

// "DAS Confirmation": creates the request in preparation and shows its case
// number; Yes offers to save the draft's text in a local RTF file.
class TfrmDASconf : public TfrmJSuperBase
{
    Q_OBJECT
public:
    explicit TfrmDASconf(QWidget* parent = nullptr);
    ~TfrmDASconf() override;

    // Creates the request while PendingDasRequest.SubmissionPending is set
    // (cleared at once, so it happens once) and shows the window modally with
    // its number. text is what Yes saves. False, after an error box, when no
    // request was created: nothing was written.
    bool Confirm(const QTextDocument* text);

    QLineEdit* dfCaseNo;
    QPushButton* FnYes;
    QPushButton* FnNo;

    void FnYesClick();

private:
    const QTextDocument* m_text = nullptr;
};

extern TfrmDASconf* frmDASconf;
