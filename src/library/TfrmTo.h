#pragma once

#include "core/TfrmJBase.h"

class QComboBox;
class QPushButton;

// "Please Enter the To Address": the recipient of a mail, typed or chosen from
// the users' addresses; in restricted mode only the document's address (or,
// when it has none, one of the users' addresses) can be chosen.
class TfrmTo : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmTo(QWidget* parent = nullptr);
    ~TfrmTo() override;

    // Set by the caller before the show.
    bool RestrictedMode = false;
    QString RestrictedAddress;
    // Read by the caller after it: an address was submitted.
    bool AddressGiven = false;

    QString Address() const;

    inline static const QString NoAddressMessage = QStringLiteral("Please enter the To address.");

    QComboBox* ComboEmail;
    QPushButton* Button1; // "Submit"

protected:
    void FormShow() override;
};

extern TfrmTo* frmTo;
