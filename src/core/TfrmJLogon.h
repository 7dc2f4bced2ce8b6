#pragma once

#include "core/LogonRules.h"
#include "core/TfrmJBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

// The logon dialog: user code and password, in the colours of the module.
class TfrmJLogon : public TfrmJBase
{
    Q_OBJECT
public:
    TfrmJLogon(QWidget* owner, int moduleNo);

    QLineEdit* eUser() const { return m_user; }
    QLineEdit* ePassword() const { return m_password; }
    // True when the program must end at once (administrator-only refusal,
    // three wrong passwords).
    bool EndRequested() const { return m_endRequested; }

    // Esc and the window's close box leave the dialog as Cancel does.
    void reject() override;

protected:
    void FormShow() override;

private:
    void fnOKClick();
    void fnCanClick();

    LogonRules::LogonAttempts m_attempts;
    int m_module;
    QFrame* m_panel;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QList<QLabel*> m_pictures;
    bool m_endRequested = false;
};
