#pragma once

#include "core/TfrmJBase.h"

class QLabel;

// The About box: the product picture and name (or the brand's), and the
// credits.
class TAboutBox : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    QLabel* AboutImage;

    // Closes the box (the Close button).
    void fnOKClick();

protected:
    // With branding on, the brand's logo from Badgepath and the brand's caption.
    void FormShow() override;
};

extern TAboutBox* AboutBox;
