#pragma once

#include "core/TfrmJBase.h"

class QLineEdit;

// "Session User Setup": the company name, own name and telephone number that
// the graphical script frame puts into its questions. The three texts live in
// memory only, from one logon to the next (the logon empties them and, after
// the logon dialog, gives YourName the user's display name).
class TfrmUserSetup : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmUserSetup(QWidget* parent = nullptr);
    ~TfrmUserSetup() override;

    QString CompanyName;
    QString YourName;
    QString YourTel;

    QLineEdit* edCompanyName;
    QLineEdit* edYourName;
    QLineEdit* edYourTel;

    // Sets the three texts (the session join of the logon).
    void SetTexts(const QString& companyName, const QString& yourName, const QString& yourTel);
    // OK: the edits become the three texts and the dialog closes.
    void BitBtn1Click();

protected:
    void FormShow() override;
};

extern TfrmUserSetup* frmUserSetup;
