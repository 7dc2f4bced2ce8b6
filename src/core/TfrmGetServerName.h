#pragma once

#include "core/TfrmJBase.h"

class QLineEdit;
class QPushButton;
class QToolButton;

// "Please enter the Server Name": asked while a remote user's set-up cannot
// reach the server. After it closes EnteredServerName holds the typed name,
// or is empty when it was cancelled or left through its exit picture.
class TfrmGetServerName : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmGetServerName(QWidget* parent = nullptr);
    ~TfrmGetServerName() override;

    QLineEdit* EditServer;
    QToolButton* ExitImage;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void FormShow() override;
};

extern TfrmGetServerName* frmGetServerName;
extern QString EnteredServerName;
