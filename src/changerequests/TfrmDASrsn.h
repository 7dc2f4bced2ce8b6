#pragma once

#include "core/TfrmJSuperBase.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Reason / Notes": the reason of a change request and its covering notes,
// asked before every submission and every draft save. OK submits, Save keeps
// a draft, Cancel leaves (PendingDasRequest.ReasonCancelled).
class TfrmDASrsn : public TfrmJSuperBase
{
    Q_OBJECT
public:
    enum class Choice { Cancelled, Submit, SaveDraft };

    explicit TfrmDASrsn(QWidget* parent = nullptr);
    ~TfrmDASrsn() override;

    // Shows the dialog modally and answers the choice. Without notes (a
    // deletion from the request form) the notes, Save and their labels are
    // hidden for this showing.
    Choice Ask(bool withNotes = true);
    Choice choice() const { return m_choice; }

    QLineEdit* dfReason;
    QPlainTextEdit* Memo1;
    QPushButton* fnOK;
    QPushButton* btnSave;
    QPushButton* bCancel;

    void fnOKClick();
    void btnSaveClick();
    void bCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool takeReason();
    void setNotesShown(bool shown);

    QLabel* m_notesLabel;
    QLabel* m_notesMax;
    QLabel* m_hint;
    Choice m_choice = Choice::Cancelled;
};

extern TfrmDASrsn* frmDASrsn;
