#pragma once

#include "core/ReturnActivation.h"
#include "core/TfrmJBase.h"

class QPushButton;
class TAdvGridExt;

// "Amendment History" of the current document: its amendment entries, read
// again at every activation.
class TfrmShAmend : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmShAmend(QWidget* parent = nullptr);
    ~TfrmShAmend() override;

    void FormActivate();

    TAdvGridExt* ProfGrid1;
    QPushButton* fnClose;

protected:
    void FormShow() override;
    void changeEvent(QEvent* event) override;

private:
    ReturnActivation m_activation;
};

extern TfrmShAmend* frmShAmend;
