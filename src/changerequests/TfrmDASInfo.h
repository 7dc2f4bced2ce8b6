#pragma once

#include "core/TfrmJBase.h"

class QPlainTextEdit;
class QPushButton;

// "Information From current DAS requests": the open requests on one document
// (DocKey, set by the viewer), read again each time the window is shown.
class TfrmDASInfo : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmDASInfo(QWidget* parent = nullptr);
    ~TfrmDASInfo() override;

    QString DocKey;
    QPlainTextEdit* Memo1;
    QPushButton* CloseButton;

protected:
    void FormShow() override;
};

extern TfrmDASInfo* frmDASInfo;
