#pragma once

#include "core/TfrmJBase.h"

class QLabel;
class QLineEdit;

// Company Information: the company, its administrator with extension and the
// mail host from the global parameters, and the company picture.
class TfrmCoInfo : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmCoInfo(QWidget* parent = nullptr);
    ~TfrmCoInfo() override;

    QLineEdit* dfCompany;
    QLineEdit* dfAdmin;
    QLineEdit* dfExt;
    QLineEdit* dfEmail;
    QLabel* PicBufImage1;

    // Fills the fields and loads the picture named by JAimage from BMPpath.
    void FormActivate();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TfrmCoInfo* frmCoInfo;
