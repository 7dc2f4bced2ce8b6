#pragma once

#include "changerequests/DasEnquiry.h"
#include "core/TfrmJBase.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "DAS Request Summary by Committee": the votes of the request chosen in the
// status enquiry (SelectedDasCase), one member at a time.
class TfrmDASchk : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmDASchk(QWidget* parent = nullptr);
    ~TfrmDASchk() override;

    // Reads the votes and shows the first.
    void LoadVotes();
    void ShowVote();

    QLineEdit* dfCase;
    QLineEdit* dfComm;
    QLineEdit* dfUser;
    QLineEdit* dfEmail;
    QLineEdit* dfName;
    QLineEdit* dfTitle;
    QLineEdit* dfStatus;
    QLabel* StatusPicture;
    QLineEdit* dfDate;
    QPlainTextEdit* dfComment;
    QPushButton* btnBeginning;
    QPushButton* btnBack;
    QPushButton* btnForward;
    QPushButton* btnEnd;
    QPushButton* btnClose;

protected:
    void FormShow() override;

private:
    QList<DasEnquiry::Vote> m_votes;
    DasEnquiry::VoteCursor m_cursor;
};

extern TfrmDASchk* frmDASchk;
