#pragma once

#include "core/TfrmJBase.h"

class QLineEdit;

// Change Password: the current password, the new one and its confirmation.
class TfrmChgPswd : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmChgPswd(QWidget* parent = nullptr);
    ~TfrmChgPswd() override;

    QLineEdit* eCurrent() const { return m_current; }
    QLineEdit* eNew() const { return m_new; }
    QLineEdit* eConfirm() const { return m_confirm; }

    // Clears the three edits; runs whenever the dialog is shown.
    void FormActivate();
    void fnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_current;
    QLineEdit* m_new;
    QLineEdit* m_confirm;
};

extern TfrmChgPswd* frmChgPswd;
