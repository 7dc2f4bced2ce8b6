#pragma once

#include "core/TfrmJBase.h"

class QProgressBar;
class QToolButton;
class TAdvGridExt;

// "Expiry of all users": every user's documents whose expiry waits, read-only.
// Filled again whenever it is shown; a user whose documents cannot be read is
// reported and the next user follows.
class TfrmUnreadExpirySummary : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmUnreadExpirySummary(QWidget* parent = nullptr);
    ~TfrmUnreadExpirySummary() override;

    void FillAll();

    QToolButton* CloseMe;
    TAdvGridExt* grExpiry;
    QProgressBar* ProgressBar1;

protected:
    void FormShow() override;
};

extern TfrmUnreadExpirySummary* frmUnreadExpirySummary;
